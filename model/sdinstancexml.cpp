// The element "SDInstance" of the schematic file: the hierarchy-instance database.

#include "model/sdinstance.h"
#include "model/sdxmlcodec.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Block sheet lists nest; a real hierarchy is far shallower than this.
constexpr int MaxBlockDepth = 100;

int intAttribute(sdxml::XmlReader &xml, const QString &name)
{
    return xml.attribute(name).toInt();
}

QString textAttribute(sdxml::XmlReader &xml, const QString &name)
{
    return xml.attribute(name).toString();
}

// Optional texts are taken only when present and not empty.
void takeOptional(sdxml::XmlReader &xml, const QString &name, QString &target)
{
    const QString value = textAttribute(xml, name);
    if (!value.isEmpty())
        target = value;
}

// Filtered first, so that a text of characters XML cannot carry only is left out as an empty one is.
void writeOptional(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    const QString safe = sdxml::safeText(value);
    if (!safe.isEmpty())
        xml.writeAttribute(name, safe);
}

// Writes the entries of a table in ascending key order, so that a file does not change from run to run.
template <class Key, class Value> void writeSorted(QXmlStreamWriter &xml, const QHash<Key, Value> &table)
{
    QList<Key> keys = table.keys();
    std::sort(keys.begin(), keys.end());
    for (const Key &key : keys)
        table.constFind(key)->writeXml(xml);
}

// Writes the entries of a table keyed by their names in ascending order of the names as written, which are
// the keys read back: of two names that differ only by characters XML cannot carry, the later in name order
// is written, as reading would keep it.
template <class Value> void writeByWrittenName(QXmlStreamWriter &xml, const QHash<QString, Value> &table)
{
    QMap<QString, const Value *> written;
    QList<QString> keys = table.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys))
        written.insert(sdxml::safeText(key), &*table.constFind(key));
    for (const Value *value : std::as_const(written))
        value->writeXml(xml);
}

void writeProperties(QXmlStreamWriter &xml, const SDInstPropertyTable &properties)
{
    if (properties.isEmpty())
        return;
    xml.writeStartElement("propertylist");
    writeByWrittenName(xml, properties);
    xml.writeEndElement();
}

// Writes a list element holding the records, unless there are none.
template <class Record>
void writeList(QXmlStreamWriter &xml, const QString &name, const QList<Record> &records)
{
    if (records.isEmpty())
        return;
    xml.writeStartElement(name);
    for (const Record &record : records)
        record.writeXml(xml);
    xml.writeEndElement();
}

void writeSheetInfos(QXmlStreamWriter &xml, const QHash<int, SDInstSheetInfo> &sheets)
{
    xml.writeStartElement("sheetlist");
    writeSorted(xml, sheets);
    xml.writeEndElement();
}

// Calls read for each child element of the list element the reader stands on whose name is childName;
// other children are skipped whole.
template <class Read> void readList(sdxml::XmlReader &xml, const QString &childName, Read read)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == childName)
            read();
        else
            xml.skipCurrentElement();
    }
}

void readProperties(sdxml::XmlReader &xml, SDInstPropertyTable &properties)
{
    readList(xml, "property", [&] {
        SDInstProperty property;
        property.readXml(xml);
        properties.insert(property.name, property);
    });
}

// Appends a record for each child element named childName of the list element the reader stands on.
template <class Record>
void appendEach(sdxml::XmlReader &xml, const QString &childName, QList<Record> &records)
{
    readList(xml, childName, [&] {
        Record record;
        record.readXml(xml);
        records.append(record);
    });
}

void readSheetInfo(sdxml::XmlReader &xml, SDInstSheetInfo &info, int depth);

void readBlock(sdxml::XmlReader &xml, SDInstBlock &block, int depth)
{
    block.id = intAttribute(xml, "id");
    block.type = intAttribute(xml, "type");
    block.pathid = intAttribute(xml, "pathid");
    block.path = textAttribute(xml, "path");
    block.subcir = textAttribute(xml, "subcir");
    block.symbol = textAttribute(xml, "symbol");
    takeOptional(xml, "symbol1", block.symbol1);
    takeOptional(xml, "symbol2", block.symbol2);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("pinlist")) {
            appendEach(xml, "pin", block.pinlist);
        } else if (xml.name() == QLatin1String("sheetlist") && depth < MaxBlockDepth) {
            readList(xml, "sheetinfo", [&] {
                SDInstSheetInfo info;
                readSheetInfo(xml, info, depth + 1);
                block.sheetlist.insert(info.sheetnr, info);
            });
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readSheetInfo(sdxml::XmlReader &xml, SDInstSheetInfo &info, int depth)
{
    info.id = intAttribute(xml, "id");
    info.sheetnr = intAttribute(xml, "sheetnr");
    info.info = textAttribute(xml, "info");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("blocklist")) {
            readList(xml, "block", [&] {
                SDInstBlock block;
                readBlock(xml, block, depth);
                info.blocklist.insert(block.id, block);
            });
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

void SDInstProperty::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("property");
    xml.writeAttribute("count", QString::number(count));
    xml.writeAttribute("name", sdxml::safeText(name));
    const int written = std::min<qsizetype>(count, values.size());
    for (int i = 0; i < written; ++i)
        xml.writeAttribute(QString("value%1").arg(i + 1), sdxml::safeText(values.at(i)));
    xml.writeEndElement();
}

void SDInstProperty::readXml(sdxml::XmlReader &xml)
{
    count = intAttribute(xml, "count");
    name = textAttribute(xml, "name");
    // A missing value attribute reads as an empty value, but a corrupt count never makes more values than
    // the element has attributes.
    const int available = std::min<qsizetype>(count, xml.attributeCount());
    for (int i = 1; i <= available; ++i)
        values.append(textAttribute(xml, QString("value%1").arg(i)));
    if (count > available)
        count = available;
    xml.skipCurrentElement();
}

void SDInstNetCons::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("netcons");
    xml.writeAttribute("id", QString::number(id));
    writeProperties(xml, propertylist);
    xml.writeEndElement();
}

void SDInstNetCons::readXml(sdxml::XmlReader &xml)
{
    id = intAttribute(xml, "id");
    readList(xml, "propertylist", [&] { readProperties(xml, propertylist); });
}

void SDInstNet::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("net");
    xml.writeAttribute("id", QString::number(id));
    xml.writeAttribute("netlabel", sdxml::safeText(netlabel));
    xml.writeAttribute("instlabel", sdxml::safeText(instlabel));
    writeList(xml, "pointlist", pointlist);
    xml.writeEndElement();
}

void SDInstNet::readXml(sdxml::XmlReader &xml)
{
    id = intAttribute(xml, "id");
    netlabel = textAttribute(xml, "netlabel");
    instlabel = textAttribute(xml, "instlabel");
    readList(xml, "pointlist", [&] { appendEach(xml, "netcons", pointlist); });
}

void SDInstPin::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("pin");
    xml.writeAttribute("id", QString::number(id));
    writeOptional(xml, "netname", netname);
    writeOptional(xml, "pinlabel", pinlabel);
    writeProperties(xml, propertylist);
    xml.writeEndElement();
}

void SDInstPin::readXml(sdxml::XmlReader &xml)
{
    id = intAttribute(xml, "id");
    takeOptional(xml, "netname", netname);
    takeOptional(xml, "pinlabel", pinlabel);
    readList(xml, "propertylist", [&] { readProperties(xml, propertylist); });
}

void SDInstComponent::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("component");
    xml.writeAttribute("id", QString::number(id));
    xml.writeAttribute("pageid", QString::number(pageid));
    xml.writeAttribute("type", QString::number(type));
    xml.writeAttribute("symbolname", sdxml::safeText(symbolname));
    xml.writeAttribute("pathid", QString::number(pathid));
    xml.writeAttribute("path", sdxml::safeText(path));
    writeOptional(xml, "compname", compname);
    writeProperties(xml, propertylist);
    writeList(xml, "pinlist", pinlist);
    xml.writeEndElement();
}

void SDInstComponent::readXml(sdxml::XmlReader &xml)
{
    id = intAttribute(xml, "id");
    pageid = intAttribute(xml, "pageid");
    type = intAttribute(xml, "type");
    symbolname = textAttribute(xml, "symbolname");
    pathid = intAttribute(xml, "pathid");
    path = textAttribute(xml, "path");
    takeOptional(xml, "compname", compname);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("propertylist"))
            readProperties(xml, propertylist);
        else if (xml.name() == QLatin1String("pinlist"))
            appendEach(xml, "pin", pinlist);
        else
            xml.skipCurrentElement();
    }
}

void SDInstSheet::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("sheet");
    xml.writeAttribute("sheetid", sdxml::safeText(sheetid));
    writeProperties(xml, propertylist);
    writeList(xml, "componentlist", componentlist);
    writeList(xml, "netlist", netlist);
    xml.writeEndElement();
}

void SDInstSheet::readXml(sdxml::XmlReader &xml)
{
    sheetid = textAttribute(xml, "sheetid");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("propertylist")) {
            readProperties(xml, propertylist);
        } else if (xml.name() == QLatin1String("componentlist")) {
            appendEach(xml, "component", componentlist);
        } else if (xml.name() == QLatin1String("netlist")) {
            appendEach(xml, "net", netlist);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void SDInstBlock::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("block");
    xml.writeAttribute("id", QString::number(id));
    xml.writeAttribute("type", QString::number(type));
    xml.writeAttribute("pathid", QString::number(pathid));
    xml.writeAttribute("path", sdxml::safeText(path));
    xml.writeAttribute("subcir", sdxml::safeText(subcir));
    xml.writeAttribute("symbol", sdxml::safeText(symbol));
    writeOptional(xml, "symbol1", symbol1);
    writeOptional(xml, "symbol2", symbol2);
    writeList(xml, "pinlist", pinlist);
    if (!sheetlist.isEmpty())
        writeSheetInfos(xml, sheetlist);
    xml.writeEndElement();
}

void SDInstBlock::readXml(sdxml::XmlReader &xml)
{
    readBlock(xml, *this, 0);
}

void SDInstSheetInfo::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("sheetinfo");
    xml.writeAttribute("id", QString::number(id));
    xml.writeAttribute("sheetnr", QString::number(sheetnr));
    xml.writeAttribute("info", sdxml::safeText(info));
    if (!blocklist.isEmpty()) {
        xml.writeStartElement("blocklist");
        writeSorted(xml, blocklist);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void SDInstSheetInfo::readXml(sdxml::XmlReader &xml)
{
    readSheetInfo(xml, *this, 0);
}

void SDInstance::writeDatabase(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("database");
    xml.writeAttribute("designpath", sdxml::safeText(designpath));
    xml.writeAttribute("designname", sdxml::safeText(designname));
    xml.writeAttribute("id", QString::number(id));
    writeSheetInfos(xml, sheetlist);
    xml.writeEndElement();
}

void SDInstance::readDatabase(sdxml::XmlReader &xml)
{
    designname = textAttribute(xml, "designname");
    designpath = textAttribute(xml, "designpath");
    id = intAttribute(xml, "id");
    readList(xml, "sheetlist", [&] {
        readList(xml, "sheetinfo", [&] {
            SDInstSheetInfo info;
            info.readXml(xml);
            sheetlist.insert(info.sheetnr, info);
        });
    });
}

void SDInstance::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("SDInstance");
    xml.writeAttribute("version", sdxml::safeText(version));
    writeDatabase(xml);
    writeByWrittenName(xml, instanceSheets);
    xml.writeEndElement();
}

void SDInstance::readXml(sdxml::XmlReader &xml)
{
    version = textAttribute(xml, "version");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("database")) {
            readDatabase(xml);
        } else if (xml.name() == QLatin1String("sheet")) {
            SDInstSheet sheet;
            sheet.readXml(xml);
            instanceSheets.insert(sheet.sheetid, sheet);
        } else {
            xml.skipCurrentElement();
        }
    }
}
