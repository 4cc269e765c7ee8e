/*
 * Reads and writes LANDATA, the element holding a drawing's settings. Its one attribute comes from
 * a field table, and its children are dispatched through lanChildren, a constant table that pairs
 * each child name with a writer and a reader. The keyed tables FONT, LINEWIDTH, LINETYPE and FILL
 * are written as rows in key order and read back row by row into a hash under the row's key. The
 * single records DEFCOLOR through CONTENTS are written as one element each, and each is read by
 * resetting and refilling the record. PATH rows are spread over three tables by identflag. Writing
 * follows lanChildren's order, while reading matches each child by name in whatever order it
 * comes.
 */
#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"

using namespace sdxml;

namespace {

// 0 writes "S", 1 writes "B" and any other value writes "L". identflagCode maps "L" to 2, "B" to 1
// and everything else to 0, so an unknown or absent identflag reads and saves as "S".
QString identflagText(int identflag)
{
    if (identflag == 0)
        return QStringLiteral("S");
    if (identflag == 1)
        return QStringLiteral("B");
    return QStringLiteral("L");
}

int identflagCode(QStringView v)
{
    if (is(v, u"L"))
        return 2;
    if (is(v, u"B"))
        return 1;
    return 0;
}

using PathField = Field<SDPathEntry>;
constexpr PathField pathFields[] = {
    PathField::of(u"identflag", &SDPathEntry::identflag).coded(identflagCode, identflagText),
    PathField::of(u"pathnr", &SDPathEntry::pathnr),
    PathField::of(u"aliasname", &SDPathEntry::aliasname, FieldKind::SharedText),
    PathField::of(u"path", &SDPathEntry::path, FieldKind::SharedText),
};

using FontField = Field<SDFontEntry>;
// fontnr is also the key that readTableRow files each FONT row under, so two rows with the same
// fontnr leave only the later one.
constexpr FontField fontFields[] = {
    FontField::of(u"fontnr", &SDFontEntry::fontnr),
    FontField::of(u"charwidth", &SDFontEntry::charwidth),
    FontField::of(u"charheight", &SDFontEntry::charheight),
    FontField::of(u"charspace", &SDFontEntry::charspace),
    FontField::of(u"linespace", &SDFontEntry::linespace),
    FontField::of(u"charlinewidth", &SDFontEntry::charlinewidth),
    FontField::of(u"asciifontfile", &SDFontEntry::asciifontfile, FieldKind::SharedText),
    FontField::of(u"kanjifontfile", &SDFontEntry::kanjifontfile, FieldKind::SharedText),
    FontField::of(u"displayname", &SDFontEntry::displayname, FieldKind::SharedText),
};

using LineWidthField = Field<SDLineWidthEntry>;
constexpr LineWidthField lineWidthFields[] = {
    LineWidthField::of(u"tablenr", &SDLineWidthEntry::tablenr),
    LineWidthField::of(u"width", &SDLineWidthEntry::width),
};

using LineTypeField = Field<SDLineTypeEntry>;
constexpr LineTypeField lineTypeFields[] = {
    LineTypeField::of(u"type", &SDLineTypeEntry::type),
    LineTypeField::of(u"longline", &SDLineTypeEntry::longline),
    LineTypeField::of(u"spaceline", &SDLineTypeEntry::spaceline),
    LineTypeField::of(u"shortline", &SDLineTypeEntry::shortline),
    LineTypeField::of(u"displayname", &SDLineTypeEntry::displayname),
};

using FillField = Field<SDFillEntry>;
constexpr FillField fillFields[] = {
    FillField::of(u"number", &SDFillEntry::number),
    FillField::of(u"hatchtype", &SDFillEntry::hatchtype),
    FillField::of(u"pitch1", &SDFillEntry::pitch1),
    FillField::of(u"pitch2", &SDFillEntry::pitch2),
    FillField::of(u"angle1", &SDFillEntry::angle1),
    FillField::of(u"angle2", &SDFillEntry::angle2),
    FillField::of(u"displayname", &SDFillEntry::displayname),
};

using ColorField = Field<SDDefColor>;
constexpr ColorField defColorFields[] = {
    ColorField::of(u"compcell", &SDDefColor::compcell), ColorField::of(u"bus", &SDDefColor::bus),
    ColorField::of(u"net", &SDDefColor::net),           ColorField::of(u"property", &SDDefColor::property),
    ColorField::of(u"polyline", &SDDefColor::polyline), ColorField::of(u"circle", &SDDefColor::circle),
    ColorField::of(u"text", &SDDefColor::text),         ColorField::of(u"frame", &SDDefColor::frame),
};

// DEFWIDE and DEFTYPE.
using WideField = Field<SDDefWide>;
// One table serves both DEFWIDE and DEFTYPE; this compiles only because both records have the same
// type.
constexpr WideField defWideFields[] = {
    WideField::of(u"net", &SDDefWide::net),           WideField::of(u"bus", &SDDefWide::bus),
    WideField::of(u"polyline", &SDDefWide::polyline), WideField::of(u"circle", &SDDefWide::circle),
    WideField::of(u"frame", &SDDefWide::frame),
};

using DefFontField = Field<SDDefFont>;
constexpr DefFontField defFontFields[] = {
    DefFontField::of(u"text", &SDDefFont::text),
    DefFontField::of(u"property", &SDDefFont::property),
};

using NotationField = Field<SDNotation>;
constexpr NotationField notationFields[] = {
    NotationField::of(u"neglogicstart", &SDNotation::neglogicstart),
    NotationField::of(u"neglogicend", &SDNotation::neglogicend),
    NotationField::of(u"busstart", &SDNotation::busstart),
    NotationField::of(u"busend", &SDNotation::busend),
    NotationField::of(u"bitend", &SDNotation::bitend),
    NotationField::of(u"bitrange", &SDNotation::bitrange),
    NotationField::of(u"stepend", &SDNotation::stepend),
};

using DispParField = Field<SDDispPar>;
// propnamedisplength="12.8" reads as 12 and is written back as "12".
constexpr DispParField dispParFields[] = {
    DispParField::of(u"nodesize", &SDDispPar::nodesize),
    DispParField::of(u"busrradius", &SDDispPar::busrradius),
    DispParField::of(u"datatrapradius", &SDDispPar::datatrapradius),
    DispParField::of(u"propnamedisplength", &SDDispPar::propnamedisplength, FieldKind::RealInt),
};

using VariationField = Field<SDVariation>;
constexpr VariationField variationFields[] = {
    VariationField::of(u"display", &SDVariation::display),
    VariationField::of(u"disptext", &SDVariation::disptext),
    VariationField::of(u"targetprop", &SDVariation::targetprop),
};

// extravalue is not part of the element and stays as it is.
using NoMountField = Field<SDNoMount>;
constexpr NoMountField noMountFields[] = {
    NoMountField::of(u"displaystyle", &SDNoMount::displaystyle),
    NoMountField::of(u"aliaspropname", &SDNoMount::aliaspropname),
    NoMountField::of(u"aliaspropvalue", &SDNoMount::aliaspropvalue),
};

using ContentsField = Field<SDContents>;
constexpr ContentsField contentsFields[] = {
    ContentsField::of(u"hierdisplflag", &SDContents::hierdisplflag),
    ContentsField::of(u"hierdispframedispflag", &SDContents::hierdispframedispflag),
    ContentsField::of(u"nodispcomptype", &SDContents::nodispcomptype),
};

using LanDataField = Field<SDLanData>;
// This is the only attribute LANDATA carries itself; everything else lives in its children.
constexpr LanDataField lanDataFields[] = {
    LanDataField::of(u"DEFFILL", &SDLanData::deffill),
};

// The rows of a table in ascending key order, each an element of attributes only.
template <class Row, std::size_t N>
void writeRows(QXmlStreamWriter &xml, const QString &element, const QHash<int, Row> &table,
               const Field<Row> (&fields)[N])
{
    // QHash keeps no order, so rows are visited sorted by key; the same settings then give the
    // same file.
    forEachSorted(table, [&](const Row &row) { writeElement(xml, element, row, fields); });
}

// A child element of LANDATA: how it is written from the drawing settings and read into them.
struct LanChild
{
    // The element name, used both to write this child and to match it when reading.
    Name name;
    // Writes every element of this child, which for a table may be none or many.
    void (*write)(QXmlStreamWriter &xml, const QString &element, const SDLanData &lan);
    // Reads a single element of this name; the reader is on its start tag.
    void (*read)(XmlReader &xml, SDLanData &lan);
};

// A default record of the drawing settings, an element of attributes only.
template <auto Member, const auto &fields>
void writeRecord(QXmlStreamWriter &xml, const QString &element, const SDLanData &lan)
{
    // Member is a pointer to a member of SDLanData, and fields is a table with static storage.
    // Both are fixed at compile time, so a plain function pointer can stand for each pair.
    writeElement(xml, element, lan.*Member, fields);
}

template <auto Member, const auto &fields> void readRecord(XmlReader &xml, SDLanData &lan)
{
    // Each occurrence resets the whole record first. A second DEFCOLOR therefore replaces the
    // first, and any attribute it lacks falls back to its absent value rather than keeping the
    // earlier one.
    readElement(xml, lan.*Member, fields);
}

// Pairs the writer and reader for one record member so that lanChildren can list it in one line.
template <auto Member, const auto &fields, std::size_t N> constexpr LanChild record(const char16_t (&name)[N])
{
    return {Name::of(name), writeRecord<Member, fields>, readRecord<Member, fields>};
}

// A table of rows by key: each row read is filed under its key, in place of one of the same key.
template <auto Table, const auto &fields>
void writeTable(QXmlStreamWriter &xml, const QString &element, const SDLanData &lan)
{
    writeRows(xml, element, lan.*Table, fields);
}

template <auto Table, const auto &fields, auto Key> void readTableRow(XmlReader &xml, SDLanData &lan)
{
    // A fresh row of the hash's value type; readElement resets its table fields before reading
    // them.
    typename std::remove_reference_t<decltype(lan.*Table)>::mapped_type row;
    // QHash::insert replaces a row with the same key, so a FONT with fontnr=3 read twice keeps the
    // second.
    readElement(xml, row, fields);
    (lan.*Table).insert(row.*Key, row);
}

template <auto Table, const auto &fields, auto Key, std::size_t N>
constexpr LanChild table(const char16_t (&name)[N])
{
    return {Name::of(name), writeTable<Table, fields>, readTableRow<Table, fields, Key>};
}

// The path rows go into the table their identflag selects, and are written table by table.
void writePaths(QXmlStreamWriter &xml, const QString &element, const SDLanData &lan)
{
    // Rows are written from the S table, then B, then L, each sorted by key. Each row's identflag
    // is written from its own field.
    for (const QHash<int, SDPathEntry> *paths : {&lan.pathsS, &lan.pathsB, &lan.pathsL})
        writeRows(xml, element, *paths, pathFields);
}

void readPath(XmlReader &xml, SDLanData &lan)
{
    SDPathEntry row;
    readElement(xml, row, pathFields);
    lan.addPath(row);
}

// The children of LANDATA in the order they are written.
constexpr LanChild lanChildren[] = {
    {Name::of(u"PATH"), writePaths, readPath},
    table<&SDLanData::fonts, fontFields, &SDFontEntry::fontnr>(u"FONT"),
    table<&SDLanData::lineWidths, lineWidthFields, &SDLineWidthEntry::tablenr>(u"LINEWIDTH"),
    table<&SDLanData::lineTypes, lineTypeFields, &SDLineTypeEntry::type>(u"LINETYPE"),
    table<&SDLanData::fills, fillFields, &SDFillEntry::number>(u"FILL"),
    record<&SDLanData::defcolor, defColorFields>(u"DEFCOLOR"),
    record<&SDLanData::defwide, defWideFields>(u"DEFWIDE"),
    record<&SDLanData::deftype, defWideFields>(u"DEFTYPE"),
    record<&SDLanData::deffont, defFontFields>(u"DEFFONT"),
    record<&SDLanData::notation, notationFields>(u"NOTATION"),
    record<&SDLanData::disppar, dispParFields>(u"DISPPAR"),
    record<&SDLanData::variation, variationFields>(u"VARIATION"),
    record<&SDLanData::nomount, noMountFields>(u"NOMOUNT"),
    record<&SDLanData::contents, contentsFields>(u"CONTENTS"),
};

} // namespace

void SDXmlElements::writeLandata(QXmlStreamWriter &xml, const SDLanData &lan)
{
    // DEFFILL is written first, then each entry of lanChildren in table order, each writing its
    // own elements.
    writeElement(xml, QStringLiteral("LANDATA"), lan, lanDataFields, [&] {
        for (const LanChild &child : lanChildren)
            child.write(xml, child.name.toString(), lan);
    });
}

void SDXmlElements::readLandata(XmlReader &xml, SDLanData &lan)
{
    // Only deffill is reset here. The font, line width, line type and fill tables keep their rows,
    // and rows read are added or replace rows of the same key.
    readElement(xml, lan, lanDataFields, [&](QStringView name) {
        // A linear search over the entries; a name matching none returns false, and the child is
        // skipped whole.
        for (const LanChild &child : lanChildren) {
            if (child.name.is(name)) {
                child.read(xml, lan);
                return true;
            }
        }
        return false;
    });
}

void SDXmlElements::writeFont(QXmlStreamWriter &xml, const SDFontEntry &font)
{
    // A single FONT element on its own, written with the same table that LANDATA uses.
    writeElement(xml, QStringLiteral("FONT"), font, fontFields);
}

void SDXmlElements::writeNotation(QXmlStreamWriter &xml, const SDNotation &notation)
{
    writeElement(xml, QStringLiteral("NOTATION"), notation, notationFields);
}

void SDXmlElements::readNotation(XmlReader &xml, SDNotation &notation)
{
    // Reads one NOTATION element on its own, with the table that LANDATA uses.
    readElement(xml, notation, notationFields);
}

void SDXmlElements::readDispPar(XmlReader &xml, SDDispPar &disppar)
{
    readElement(xml, disppar, dispParFields);
}
