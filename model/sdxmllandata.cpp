#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"

using namespace sdxml;

namespace {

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
    PathField::coded(u"identflag", &SDPathEntry::identflag, identflagCode, identflagText),
    PathField::integer(u"pathnr", &SDPathEntry::pathnr),
    PathField::sharedText(u"aliasname", &SDPathEntry::aliasname),
    PathField::sharedText(u"path", &SDPathEntry::path),
};

using FontField = Field<SDFontEntry>;
constexpr FontField fontFields[] = {
    FontField::integer(u"fontnr", &SDFontEntry::fontnr),
    FontField::real(u"charwidth", &SDFontEntry::charwidth),
    FontField::real(u"charheight", &SDFontEntry::charheight),
    FontField::real(u"charspace", &SDFontEntry::charspace),
    FontField::real(u"linespace", &SDFontEntry::linespace),
    FontField::real(u"charlinewidth", &SDFontEntry::charlinewidth),
    FontField::sharedText(u"asciifontfile", &SDFontEntry::asciifontfile),
    FontField::sharedText(u"kanjifontfile", &SDFontEntry::kanjifontfile),
    FontField::sharedText(u"displayname", &SDFontEntry::displayname),
};

using LineWidthField = Field<SDLineWidthEntry>;
constexpr LineWidthField lineWidthFields[] = {
    LineWidthField::integer(u"tablenr", &SDLineWidthEntry::tablenr),
    LineWidthField::real(u"width", &SDLineWidthEntry::width),
};

using LineTypeField = Field<SDLineTypeEntry>;
constexpr LineTypeField lineTypeFields[] = {
    LineTypeField::integer(u"type", &SDLineTypeEntry::type),
    LineTypeField::real(u"longline", &SDLineTypeEntry::longline),
    LineTypeField::real(u"spaceline", &SDLineTypeEntry::spaceline),
    LineTypeField::real(u"shortline", &SDLineTypeEntry::shortline),
    LineTypeField::text(u"displayname", &SDLineTypeEntry::displayname),
};

using FillField = Field<SDFillEntry>;
constexpr FillField fillFields[] = {
    FillField::integer(u"number", &SDFillEntry::number),
    FillField::integer(u"hatchtype", &SDFillEntry::hatchtype),
    FillField::real(u"pitch1", &SDFillEntry::pitch1),
    FillField::real(u"pitch2", &SDFillEntry::pitch2),
    FillField::real(u"angle1", &SDFillEntry::angle1),
    FillField::real(u"angle2", &SDFillEntry::angle2),
    FillField::text(u"displayname", &SDFillEntry::displayname),
};

using ColorField = Field<SDDefColor>;
constexpr ColorField defColorFields[] = {
    ColorField::integer(u"compcell", &SDDefColor::compcell),
    ColorField::integer(u"bus", &SDDefColor::bus),
    ColorField::integer(u"net", &SDDefColor::net),
    ColorField::integer(u"property", &SDDefColor::property),
    ColorField::integer(u"polyline", &SDDefColor::polyline),
    ColorField::integer(u"circle", &SDDefColor::circle),
    ColorField::integer(u"text", &SDDefColor::text),
    ColorField::integer(u"frame", &SDDefColor::frame),
};

// DEFWIDE and DEFTYPE.
using WideField = Field<SDDefWide>;
constexpr WideField defWideFields[] = {
    WideField::integer(u"net", &SDDefWide::net),           WideField::integer(u"bus", &SDDefWide::bus),
    WideField::integer(u"polyline", &SDDefWide::polyline), WideField::integer(u"circle", &SDDefWide::circle),
    WideField::integer(u"frame", &SDDefWide::frame),
};

using DefFontField = Field<SDDefFont>;
constexpr DefFontField defFontFields[] = {
    DefFontField::integer(u"text", &SDDefFont::text),
    DefFontField::integer(u"property", &SDDefFont::property),
};

using NotationField = Field<SDNotation>;
constexpr NotationField notationFields[] = {
    NotationField::character(u"neglogicstart", &SDNotation::neglogicstart),
    NotationField::character(u"neglogicend", &SDNotation::neglogicend),
    NotationField::character(u"busstart", &SDNotation::busstart),
    NotationField::character(u"busend", &SDNotation::busend),
    NotationField::character(u"bitend", &SDNotation::bitend),
    NotationField::character(u"bitrange", &SDNotation::bitrange),
    NotationField::character(u"stepend", &SDNotation::stepend),
};

using DispParField = Field<SDDispPar>;
constexpr DispParField dispParFields[] = {
    DispParField::real(u"nodesize", &SDDispPar::nodesize),
    DispParField::real(u"busrradius", &SDDispPar::busrradius),
    DispParField::real(u"datatrapradius", &SDDispPar::datatrapradius),
    DispParField::realInt(u"propnamedisplength", &SDDispPar::propnamedisplength),
};

using VariationField = Field<SDVariation>;
constexpr VariationField variationFields[] = {
    VariationField::flag(u"display", &SDVariation::display),
    VariationField::text(u"disptext", &SDVariation::disptext),
    VariationField::text(u"targetprop", &SDVariation::targetprop),
};

// extravalue is not part of the element and stays as it is.
using NoMountField = Field<SDNoMount>;
constexpr NoMountField noMountFields[] = {
    NoMountField::integer(u"displaystyle", &SDNoMount::displaystyle),
    NoMountField::text(u"aliaspropname", &SDNoMount::aliaspropname),
    NoMountField::text(u"aliaspropvalue", &SDNoMount::aliaspropvalue),
};

using ContentsField = Field<SDContents>;
constexpr ContentsField contentsFields[] = {
    ContentsField::flag(u"hierdisplflag", &SDContents::hierdisplflag),
    ContentsField::flag(u"hierdispframedispflag", &SDContents::hierdispframedispflag),
    ContentsField::text(u"nodispcomptype", &SDContents::nodispcomptype),
};

using LanDataField = Field<SDLanData>;
constexpr LanDataField lanDataFields[] = {
    LanDataField::integer(u"DEFFILL", &SDLanData::deffill),
};

} // namespace

void SDXmlElements::writeLandata(QXmlStreamWriter &xml, const SDLanData &lan)
{
    startElement(xml, QStringLiteral("LANDATA"));
    writeAttributes(xml, lan, lanDataFields);
    for (const QHash<int, SDPathEntry> *table : {&lan.pathsS, &lan.pathsB, &lan.pathsL})
        forEachSorted(*table, [&](const SDPathEntry &row) {
            writeElement(xml, QStringLiteral("PATH"), row, pathFields);
        });
    forEachSorted(lan.fonts, [&](const SDFontEntry &row) { writeFont(xml, row); });
    forEachSorted(lan.lineWidths, [&](const SDLineWidthEntry &row) {
        writeElement(xml, QStringLiteral("LINEWIDTH"), row, lineWidthFields);
    });
    forEachSorted(lan.lineTypes, [&](const SDLineTypeEntry &row) {
        writeElement(xml, QStringLiteral("LINETYPE"), row, lineTypeFields);
    });
    forEachSorted(lan.fills, [&](const SDFillEntry &row) {
        writeElement(xml, QStringLiteral("FILL"), row, fillFields);
    });
    writeElement(xml, QStringLiteral("DEFCOLOR"), lan.defcolor, defColorFields);
    writeElement(xml, QStringLiteral("DEFWIDE"), lan.defwide, defWideFields);
    writeElement(xml, QStringLiteral("DEFTYPE"), lan.deftype, defWideFields);
    writeElement(xml, QStringLiteral("DEFFONT"), lan.deffont, defFontFields);
    writeNotation(xml, lan.notation);
    writeElement(xml, QStringLiteral("DISPPAR"), lan.disppar, dispParFields);
    writeElement(xml, QStringLiteral("VARIATION"), lan.variation, variationFields);
    writeElement(xml, QStringLiteral("NOMOUNT"), lan.nomount, noMountFields);
    writeElement(xml, QStringLiteral("CONTENTS"), lan.contents, contentsFields);
    endElement(xml);
}

void SDXmlElements::readLandata(XmlReader &xml, SDLanData &lan)
{
    resetFields(lan, lanDataFields);
    readAttributes(xml, lan, lanDataFields);
    readChildren(xml, [&](QStringView name) {
        if (is(name, u"PATH")) {
            SDPathEntry row;
            readElement(xml, row, pathFields);
            lan.addPath(row);
        } else if (is(name, u"FONT")) {
            SDFontEntry row;
            readElement(xml, row, fontFields);
            lan.fonts.insert(row.fontnr, row);
        } else if (is(name, u"LINEWIDTH")) {
            SDLineWidthEntry row;
            readElement(xml, row, lineWidthFields);
            lan.lineWidths.insert(row.tablenr, row);
        } else if (is(name, u"LINETYPE")) {
            SDLineTypeEntry row;
            readElement(xml, row, lineTypeFields);
            lan.lineTypes.insert(row.type, row);
        } else if (is(name, u"FILL")) {
            SDFillEntry row;
            readElement(xml, row, fillFields);
            lan.fills.insert(row.number, row);
        } else if (is(name, u"DEFCOLOR")) {
            readElement(xml, lan.defcolor, defColorFields);
        } else if (is(name, u"DEFWIDE")) {
            readElement(xml, lan.defwide, defWideFields);
        } else if (is(name, u"DEFTYPE")) {
            readElement(xml, lan.deftype, defWideFields);
        } else if (is(name, u"DEFFONT")) {
            readElement(xml, lan.deffont, defFontFields);
        } else if (is(name, u"NOTATION")) {
            readElement(xml, lan.notation, notationFields);
        } else if (is(name, u"DISPPAR")) {
            readElement(xml, lan.disppar, dispParFields);
        } else if (is(name, u"VARIATION")) {
            readElement(xml, lan.variation, variationFields);
        } else if (is(name, u"NOMOUNT")) {
            readElement(xml, lan.nomount, noMountFields);
        } else if (is(name, u"CONTENTS")) {
            readElement(xml, lan.contents, contentsFields);
        } else {
            return false;
        }
        return true;
    });
}

void SDXmlElements::writeFont(QXmlStreamWriter &xml, const SDFontEntry &font)
{
    writeElement(xml, QStringLiteral("FONT"), font, fontFields);
}

void SDXmlElements::writeNotation(QXmlStreamWriter &xml, const SDNotation &notation)
{
    writeElement(xml, QStringLiteral("NOTATION"), notation, notationFields);
}

void SDXmlElements::readNotation(XmlReader &xml, SDNotation &notation)
{
    readElement(xml, notation, notationFields);
}

void SDXmlElements::readDispPar(XmlReader &xml, SDDispPar &disppar)
{
    readElement(xml, disppar, dispParFields);
}
