#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"

using namespace sdxml;

namespace {

// Reads up to count "string" children into lines, skips every other child, and returns on the end tag of
// the element (the form of PROP and TEXT).
void readLines(XmlReader &xml, QStringList &lines, int count)
{
    readChildren(xml, [&](QStringView name) {
        if (count <= 0 || !is(name, u"string"))
            return false;
        --count;
        QString line = shared(xml.readElementText());
        nextEntry(lines) = std::move(line);
        return true;
    });
}

} // namespace

void SDXmlElements::writeZone(QXmlStreamWriter &xml, const SDZone &zone)
{
    startElement(xml, QStringLiteral("ZONE"));
    attrFlag(xml, QStringLiteral("display"), zone.display);
    attrInt(xml, QStringLiteral("originpos"), zone.originpos);
    attrInt(xml, QStringLiteral("color"), zone.color);
    attrReal(xml, QStringLiteral("hpitch"), zone.hpitch);
    attrReal(xml, QStringLiteral("vpitch"), zone.vpitch);
    attrReal(xml, QStringLiteral("hoffval"), zone.hoffval);
    attrReal(xml, QStringLiteral("voffval"), zone.voffval);
    attrInt(xml, QStringLiteral("autooffsetmode"), zone.autooffsetmode);
    attrChar(xml, QStringLiteral("hstartchar"), zone.hstartchar);
    attrChar(xml, QStringLiteral("vstartchar"), zone.vstartchar);
    endElement(xml);
}

void SDXmlElements::readZone(XmlReader &xml, SDZone &zone)
{
    zone = SDZone{false, 0, 0, 0, 0, 0, 0, 0, QChar(), QChar()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"display"))
            zone.display = toFlag(v);
        else if (is(n, u"originpos"))
            zone.originpos = toInt(v);
        else if (is(n, u"color"))
            zone.color = toInt(v);
        else if (is(n, u"hpitch"))
            zone.hpitch = toReal(v);
        else if (is(n, u"vpitch"))
            zone.vpitch = toReal(v);
        else if (is(n, u"hoffval"))
            zone.hoffval = toReal(v);
        else if (is(n, u"voffval"))
            zone.voffval = toReal(v);
        else if (is(n, u"autooffsetmode"))
            zone.autooffsetmode = toInt(v);
        else if (is(n, u"hstartchar"))
            zone.hstartchar = toChar(v);
        else if (is(n, u"vstartchar"))
            zone.vstartchar = toChar(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeGrid(QXmlStreamWriter &xml, const SDGrid &grid)
{
    startElement(xml, QStringLiteral("GRID"));
    attrFlag(xml, QStringLiteral("display"), grid.display);
    attrFlag(xml, QStringLiteral("snaptogrid"), grid.snaptogrid);
    attrInt(xml, QStringLiteral("color"), grid.color);
    attrInt(xml, QStringLiteral("highlightgridcol"), grid.highlightgridcol);
    attrReal(xml, QStringLiteral("hpitch"), grid.hpitch);
    attrReal(xml, QStringLiteral("vpitch"), grid.vpitch);
    attrInt(xml, QStringLiteral("displaygrid"), grid.displaygrid);
    attrInt(xml, QStringLiteral("highlightgrid"), grid.highlightgrid);
    endElement(xml);
}

void SDXmlElements::readGrid(XmlReader &xml, SDGrid &grid)
{
    grid = SDGrid{false, false, 0, 0, 0, 0, 0, 0};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"display"))
            grid.display = toFlag(v);
        else if (is(n, u"snaptogrid"))
            grid.snaptogrid = toFlag(v);
        else if (is(n, u"color"))
            grid.color = toInt(v);
        else if (is(n, u"highlightgridcol"))
            grid.highlightgridcol = toInt(v);
        else if (is(n, u"hpitch"))
            grid.hpitch = toReal(v);
        else if (is(n, u"vpitch"))
            grid.vpitch = toReal(v);
        else if (is(n, u"displaygrid"))
            grid.displaygrid = toInt(v);
        else if (is(n, u"highlightgrid"))
            grid.highlightgrid = toInt(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeSht(QXmlStreamWriter &xml, const SDSheetFormat &sht)
{
    startElement(xml, QStringLiteral("SHT"));
    attrInt(xml, QStringLiteral("type"), sht.type);
    attrFlag(xml, QStringLiteral("display"), sht.display);
    attrInt(xml, QStringLiteral("color"), sht.color);
    attrReal(xml, QStringLiteral("x"), sht.x);
    attrReal(xml, QStringLiteral("y"), sht.y);
    attrReal(xml, QStringLiteral("width"), sht.width);
    attrReal(xml, QStringLiteral("height"), sht.height);
    writeProperties(xml, sht.properties);
    writeViews(xml, sht.views);
    endElement(xml);
}

void SDXmlElements::readSht(XmlReader &xml, SDSheetFormat &sht)
{
    sht.type = 0;
    sht.display = false;
    sht.color = 0;
    sht.x = sht.y = sht.width = sht.height = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"type"))
            sht.type = toInt(v);
        else if (is(n, u"display"))
            sht.display = toFlag(v);
        else if (is(n, u"color"))
            sht.color = toInt(v);
        else if (is(n, u"x"))
            sht.x = toReal(v);
        else if (is(n, u"y"))
            sht.y = toReal(v);
        else if (is(n, u"width"))
            sht.width = toReal(v);
        else if (is(n, u"height"))
            sht.height = toReal(v);
    });
    readChildren(xml, [&](QStringView name) { return readPropOrView(xml, name, sht.properties, sht.views); });
}

void SDXmlElements::writeProp(QXmlStreamWriter &xml, const SDProperty &property, const QString &element)
{
    const QStringList lines = writtenLines(property.lines);
    startElement(xml, element);
    attrFlag(xml, QStringLiteral("autocreate"), property.autocreate);
    attrText(xml, QStringLiteral("name"), property.name);
    attrInt(xml, QStringLiteral("linecount"), int(lines.size()));
    for (const QString &line : lines)
        writeStringLine(xml, line);
    endElement(xml);
}

void SDXmlElements::readProp(XmlReader &xml, SDProperty &property)
{
    property.autocreate = false;
    property.name.clear();
    property.linecount = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"autocreate"))
            property.autocreate = toFlag(v);
        else if (is(n, u"name"))
            property.name = shared(v);
        else if (is(n, u"linecount"))
            property.linecount = toInt(v);
    });
    readLines(xml, property.lines, property.linecount);
}

void SDXmlElements::writeProperties(QXmlStreamWriter &xml, const SDPropertyTable &properties,
                                    const QString &element)
{
    // The names as written are the keys: of two names that differ only by a character XML cannot carry, the
    // later in name order is written, as reading would keep it.
    bool safe = true;
    for (auto it = properties.cbegin(); safe && it != properties.cend(); ++it)
        safe = isSafeText(it->name);
    if (safe) {
        forEachSorted(properties, [&](const SDProperty &property) { writeProp(xml, property, element); });
        return;
    }
    QMap<QString, const SDProperty *> written;
    forEachSorted(properties,
                  [&](const SDProperty &property) { written.insert(safeText(property.name), &property); });
    for (const SDProperty *property : std::as_const(written))
        writeProp(xml, *property, element);
}

void SDXmlElements::writeViews(QXmlStreamWriter &xml, const QList<SDView> &views)
{
    for (const SDView &view : views)
        writeView(xml, view);
}

void SDXmlElements::readPropertyInto(XmlReader &xml, SDPropertyTable &properties)
{
    SDProperty property;
    property.lines.clear();
    readProp(xml, property);
    const QString key = property.name;
    properties.insert(key, property);
}

bool SDXmlElements::readPropOrView(XmlReader &xml, QStringView name, SDPropertyTable &properties,
                                   QList<SDView> &views)
{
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
    startElement(xml, QStringLiteral("VIEW"));
    attrInt(xml, QStringLiteral("originpos"), view.originpos);
    attrInt(xml, QStringLiteral("displaymode"), view.displaymode);
    attrInt(xml, QStringLiteral("id"), view.id);
    attrFlag(xml, QStringLiteral("display"), view.display);
    attrInt(xml, QStringLiteral("font"), view.font);
    attrInt(xml, QStringLiteral("color"), view.color);
    attrReal(xml, QStringLiteral("x"), view.x);
    attrReal(xml, QStringLiteral("y"), view.y);
    attrReal(xml, QStringLiteral("angle"), view.angle);
    attrReal(xml, QStringLiteral("scale"), view.scale);
    attrText(xml, QStringLiteral("name"), view.name);
    endElement(xml);
}

void SDXmlElements::readView(XmlReader &xml, SDView &view)
{
    view = SDView{0, false, 0, 0, 0, 0, 0, 0, 0, 0, QString()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"originpos"))
            view.originpos = toInt(v);
        else if (is(n, u"displaymode"))
            view.displaymode = toInt(v);
        else if (is(n, u"id"))
            view.id = toInt(v);
        else if (is(n, u"display"))
            view.display = toFlag(v);
        else if (is(n, u"font"))
            view.font = toInt(v);
        else if (is(n, u"color"))
            view.color = toInt(v);
        else if (is(n, u"x"))
            view.x = toReal(v);
        else if (is(n, u"y"))
            view.y = toReal(v);
        else if (is(n, u"angle"))
            view.angle = toReal(v);
        else if (is(n, u"scale"))
            view.scale = toReal(v);
        else if (is(n, u"name"))
            view.name = shared(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeText(QXmlStreamWriter &xml, const SDText &text)
{
    if (text.numberoflines == 0)
        return;
    // A text without a written line reads back as none, so it is left out as one without lines is.
    const QStringList lines = writtenLines(text.lines);
    if (lines.isEmpty())
        return;
    startElement(xml, QStringLiteral("TEXT"));
    attrFlag(xml, QStringLiteral("display"), text.display);
    attrInt(xml, QStringLiteral("fontnr"), text.fontnr);
    attrInt(xml, QStringLiteral("color"), text.color);
    attrReal(xml, QStringLiteral("x"), text.x);
    attrReal(xml, QStringLiteral("y"), text.y);
    attrReal(xml, QStringLiteral("angle"), text.angle);
    attrReal(xml, QStringLiteral("scale"), text.scale);
    attrInt(xml, QStringLiteral("originpos"), text.originpos);
    attrInt(xml, QStringLiteral("numberoflines"), int(lines.size()));
    for (const QString &line : lines)
        writeStringLine(xml, line);
    endElement(xml);
}

void SDXmlElements::readText(XmlReader &xml, SDText &text)
{
    text.display = false;
    text.fontnr = text.color = text.originpos = text.numberoflines = 0;
    text.x = text.y = text.angle = text.scale = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"angle"))
            text.angle = toReal(v);
        else if (is(n, u"color"))
            text.color = toInt(v);
        else if (is(n, u"display"))
            text.display = toFlag(v);
        else if (is(n, u"fontnr"))
            text.fontnr = toInt(v);
        else if (is(n, u"numberoflines"))
            text.numberoflines = toInt(v);
        else if (is(n, u"originpos"))
            text.originpos = toInt(v);
        else if (is(n, u"scale"))
            text.scale = toReal(v);
        else if (is(n, u"x"))
            text.x = toReal(v);
        else if (is(n, u"y"))
            text.y = toReal(v);
    });
    readLines(xml, text.lines, text.numberoflines);
}
