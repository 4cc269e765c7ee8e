/*
 * Writes and reads the ZONE, GRID, SHT, PROP, VIEW and TEXT elements, each through a table of
 * attribute fields. PROP and TEXT carry their lines as "string" children. Their count attribute is
 * written apart from the table as the number of lines actually written, and on reading, the count
 * from the start tag caps how many lines are taken. Properties read are gathered in a list and
 * added to the table at once. writeProperties writes them in name order, keying by the written
 * name when a name needs changing.
 */
#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"

using namespace sdxml;

namespace {

// Reads up to count "string" children into lines, skips every other child, and returns on the end tag of
// the element (the form of PROP and TEXT).
void readLines(XmlReader &xml, QStringList &lines, int count)
{
    readChildren(xml, [&](QStringView name) {
        // Once count lines are taken, a further "string" is refused like any other child. For
        // example, with a count of 2 and three strings, only the first two are kept.
        if (count <= 0 || !is(name, u"string"))
            return false;
        --count;
        QString line = shared(xml.readElementText());
        // nextEntry appends, so lines already in the list stay ahead of the new ones.
        nextEntry(lines) = std::move(line);
        return true;
    });
}

using ZoneField = Field<SDZone>;
constexpr ZoneField zoneFields[] = {
    ZoneField::of(u"display", &SDZone::display),
    ZoneField::of(u"originpos", &SDZone::originpos),
    ZoneField::of(u"color", &SDZone::color),
    ZoneField::of(u"hpitch", &SDZone::hpitch),
    ZoneField::of(u"vpitch", &SDZone::vpitch),
    ZoneField::of(u"hoffval", &SDZone::hoffval),
    ZoneField::of(u"voffval", &SDZone::voffval),
    ZoneField::of(u"autooffsetmode", &SDZone::autooffsetmode),
    ZoneField::of(u"hstartchar", &SDZone::hstartchar),
    ZoneField::of(u"vstartchar", &SDZone::vstartchar),
};

using GridField = Field<SDGrid>;
constexpr GridField gridFields[] = {
    GridField::of(u"display", &SDGrid::display),
    GridField::of(u"snaptogrid", &SDGrid::snaptogrid),
    GridField::of(u"color", &SDGrid::color),
    GridField::of(u"highlightgridcol", &SDGrid::highlightgridcol),
    GridField::of(u"hpitch", &SDGrid::hpitch),
    GridField::of(u"vpitch", &SDGrid::vpitch),
    GridField::of(u"displaygrid", &SDGrid::displaygrid),
    GridField::of(u"highlightgrid", &SDGrid::highlightgrid),
};

using SheetFormatField = Field<SDSheetFormat>;
constexpr SheetFormatField sheetFormatFields[] = {
    SheetFormatField::of(u"type", &SDSheetFormat::type),
    SheetFormatField::of(u"display", &SDSheetFormat::display),
    SheetFormatField::of(u"color", &SDSheetFormat::color),
    SheetFormatField::of(u"x", &SDSheetFormat::x),
    SheetFormatField::of(u"y", &SDSheetFormat::y),
    SheetFormatField::of(u"width", &SDSheetFormat::width),
    SheetFormatField::of(u"height", &SDSheetFormat::height),
};

// linecount is written as the number of lines written.
using PropertyField = Field<SDProperty>;
// The name goes through FieldKind::SharedText when it is read.
constexpr PropertyField propertyFields[] = {
    PropertyField::of(u"autocreate", &SDProperty::autocreate),
    PropertyField::of(u"name", &SDProperty::name, FieldKind::SharedText),
    PropertyField::of(u"linecount", &SDProperty::linecount).writtenApart(),
};

using ViewField = Field<SDView>;
constexpr ViewField viewFields[] = {
    ViewField::of(u"originpos", &SDView::originpos),
    ViewField::of(u"displaymode", &SDView::displaymode),
    ViewField::of(u"id", &SDView::id),
    ViewField::of(u"display", &SDView::display),
    ViewField::of(u"font", &SDView::font),
    ViewField::of(u"color", &SDView::color),
    ViewField::of(u"x", &SDView::x),
    ViewField::of(u"y", &SDView::y),
    ViewField::of(u"angle", &SDView::angle),
    ViewField::of(u"scale", &SDView::scale),
    ViewField::of(u"name", &SDView::name, FieldKind::SharedText),
};

// numberoflines is written as the number of lines written.
using TextField = Field<SDText>;
constexpr TextField textFields[] = {
    TextField::of(u"display", &SDText::display),
    TextField::of(u"fontnr", &SDText::fontnr),
    TextField::of(u"color", &SDText::color),
    TextField::of(u"x", &SDText::x),
    TextField::of(u"y", &SDText::y),
    TextField::of(u"angle", &SDText::angle),
    TextField::of(u"scale", &SDText::scale),
    TextField::of(u"originpos", &SDText::originpos),
    TextField::of(u"numberoflines", &SDText::numberoflines).writtenApart(),
};

// An element of attributes and the lines of a text: the number of lines written goes out as count.
template <class Record, std::size_t N>
void writeLinesElement(QXmlStreamWriter &xml, const QString &element, const Record &record,
                       const Field<Record> (&fields)[N], const QString &count, const QStringList &lines)
{
    writeElement(xml, element, record, fields, [&] {
        // The count goes out while the start tag is still open, after the table's attributes and
        // before the first string child, since attributes cannot follow a child.
        attrInt(xml, count, int(lines.size()));
        for (const QString &line : lines)
            writeStringLine(xml, line);
    });
}

// The count read from the attributes tells how many lines to take.
template <class Record, std::size_t N>
void readLinesElement(XmlReader &xml, Record &record, const Field<Record> (&fields)[N],
                      QStringList Record::*lines, int Record::*count)
{
    // The start tag's attributes are read first, so record.*count holds the read count when
    // readLines uses it. readLines takes the count by value, so a file with fewer lines leaves the
    // stored count as read.
    readStartTag(xml, record, fields);
    readLines(xml, record.*lines, record.*count);
}

} // namespace

void SDXmlElements::writeZone(QXmlStreamWriter &xml, const SDZone &zone)
{
    writeElement(xml, QStringLiteral("ZONE"), zone, zoneFields);
}

void SDXmlElements::readZone(XmlReader &xml, SDZone &zone)
{
    readElement(xml, zone, zoneFields);
}

void SDXmlElements::writeGrid(QXmlStreamWriter &xml, const SDGrid &grid)
{
    writeElement(xml, QStringLiteral("GRID"), grid, gridFields);
}

void SDXmlElements::readGrid(XmlReader &xml, SDGrid &grid)
{
    readElement(xml, grid, gridFields);
}

void SDXmlElements::writeSht(QXmlStreamWriter &xml, const SDSheetFormat &sht)
{
    // Properties go before views inside SHT.
    writeElement(xml, QStringLiteral("SHT"), sht, sheetFormatFields, [&] {
        writeProperties(xml, sht.properties);
        writeViews(xml, sht.views);
    });
}

void SDXmlElements::readSht(XmlReader &xml, SDSheetFormat &sht)
{
    // Collected first, so that a long table is sorted once rather than by one insertion each.
    SDPropertyList properties;
    // Views are appended straight to sht.views, while properties wait in the local list.
    readElement(xml, sht, sheetFormatFields,
                [&](QStringView name) { return readPropOrView(xml, name, properties, sht.views); });
    addProperties(sht.properties, properties);
}

void SDXmlElements::writeProp(QXmlStreamWriter &xml, const SDProperty &property, const QString &element)
{
    // The lines are taken through writtenLines first, so linecount counts exactly the lines that
    // follow.
    const QStringList lines = writtenLines(property.lines);
    writeLinesElement(xml, element, property, propertyFields, QStringLiteral("linecount"), lines);
}

void SDXmlElements::readProp(XmlReader &xml, SDProperty &property)
{
    readLinesElement(xml, property, propertyFields, &SDProperty::lines, &SDProperty::linecount);
}

void SDXmlElements::writeProperties(QXmlStreamWriter &xml, const SDPropertyTable &properties,
                                    const QString &element)
{
    // The names as written are the keys: of two names that differ only by a character XML cannot carry, the
    // later in name order is written, as reading would keep it.
    bool safe = true;
    // The scan stops at the first name that isSafeText rejects.
    for (auto it = properties.cbegin(); safe && it != properties.cend(); ++it)
        safe = isSafeText(it->name);
    if (safe) {
        // When every name is safe, the properties go out in sorted order with no map.
        forEachSorted(properties, [&](const SDProperty &property) { writeProp(xml, property, element); });
        return;
    }
    QMap<QString, const SDProperty *> written;
    // Insertion follows name order, and QMap::insert replaces an equal key. Of two names that give
    // the same safeText, the later one is kept. The map then writes in the order of the written
    // names.
    forEachSorted(properties,
                  [&](const SDProperty &property) { written.insert(safeText(property.name), &property); });
    for (const SDProperty *property : std::as_const(written))
        writeProp(xml, *property, element);
}

bool SDXmlElements::readPropOrView(XmlReader &xml, QStringView name, SDPropertyList &properties,
                                   QList<SDView> &views)
{
    // This returns false for any name other than PROP or VIEW, so the caller can handle or refuse
    // it.
    if (is(name, u"PROP"))
        readPropertyInto(xml, properties);
    else if (is(name, u"VIEW"))
        readView(xml, nextEntry(views));
    else
        return false;
    return true;
}

void SDXmlElements::writeView(QXmlStreamWriter &xml, const SDView &view)
{
    writeElement(xml, QStringLiteral("VIEW"), view, viewFields);
}

void SDXmlElements::readView(XmlReader &xml, SDView &view)
{
    readElement(xml, view, viewFields);
}

void SDXmlElements::writeText(QXmlStreamWriter &xml, const SDText &text)
{
    // A text with a count of zero writes nothing, whatever its lines hold.
    if (text.numberoflines == 0)
        return;
    // A text without a written line reads back as none, so it is left out as one without lines is.
    const QStringList lines = writtenLines(text.lines);
    // Checked again after writtenLines, since it can return no lines even when the count is
    // nonzero.
    if (lines.isEmpty())
        return;
    writeLinesElement(xml, QStringLiteral("TEXT"), text, textFields, QStringLiteral("numberoflines"), lines);
}

void SDXmlElements::readText(XmlReader &xml, SDText &text)
{
    // The lines come from the "string" children, capped by numberoflines as read from the start
    // tag.
    readLinesElement(xml, text, textFields, &SDText::lines, &SDText::numberoflines);
}
