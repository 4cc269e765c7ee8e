// The element "SDInstance" of the schematic file: the hierarchy-instance database.

#include "model/sdinstance.h"
#include "model/sdxmlcodec.h"
#include "model/sdxmlfields.h"

#include <algorithm>

using namespace sdxml;

namespace {

// Block sheet lists nest; a real hierarchy is far shallower than this.
constexpr int MaxBlockDepth = 100;

// The values follow as value1, value2, ... up to the count.
using PropertyField = Field<SDInstProperty>;
constexpr PropertyField propertyFields[] = {
    PropertyField::of(u"count", &SDInstProperty::count),
    PropertyField::of(u"name", &SDInstProperty::name),
};

using NetConsField = Field<SDInstNetCons>;
constexpr NetConsField netConsFields[] = {
    NetConsField::of(u"id", &SDInstNetCons::id),
};

using NetField = Field<SDInstNet>;
constexpr NetField netFields[] = {
    NetField::of(u"id", &SDInstNet::id),
    NetField::of(u"netlabel", &SDInstNet::netlabel),
    NetField::of(u"instlabel", &SDInstNet::instlabel),
};

using PinField = Field<SDInstPin>;
constexpr PinField pinFields[] = {
    PinField::of(u"id", &SDInstPin::id),
    PinField::of(u"netname", &SDInstPin::netname, FieldKind::OptionalText),
    PinField::of(u"pinlabel", &SDInstPin::pinlabel, FieldKind::OptionalText),
};

using ComponentField = Field<SDInstComponent>;
constexpr ComponentField componentFields[] = {
    ComponentField::of(u"id", &SDInstComponent::id),
    ComponentField::of(u"pageid", &SDInstComponent::pageid),
    ComponentField::of(u"type", &SDInstComponent::type),
    ComponentField::of(u"symbolname", &SDInstComponent::symbolname),
    ComponentField::of(u"pathid", &SDInstComponent::pathid),
    ComponentField::of(u"path", &SDInstComponent::path),
    ComponentField::of(u"compname", &SDInstComponent::compname, FieldKind::OptionalText),
};

using SheetField = Field<SDInstSheet>;
constexpr SheetField sheetFields[] = {
    SheetField::of(u"sheetid", &SDInstSheet::sheetid),
};

using BlockField = Field<SDInstBlock>;
constexpr BlockField blockFields[] = {
    BlockField::of(u"id", &SDInstBlock::id),
    BlockField::of(u"type", &SDInstBlock::type),
    BlockField::of(u"pathid", &SDInstBlock::pathid),
    BlockField::of(u"path", &SDInstBlock::path),
    BlockField::of(u"subcir", &SDInstBlock::subcir),
    BlockField::of(u"symbol", &SDInstBlock::symbol),
    BlockField::of(u"symbol1", &SDInstBlock::symbol1, FieldKind::OptionalText),
    BlockField::of(u"symbol2", &SDInstBlock::symbol2, FieldKind::OptionalText),
};

using SheetInfoField = Field<SDInstSheetInfo>;
constexpr SheetInfoField sheetInfoFields[] = {
    SheetInfoField::of(u"id", &SDInstSheetInfo::id),
    SheetInfoField::of(u"sheetnr", &SDInstSheetInfo::sheetnr),
    SheetInfoField::of(u"info", &SDInstSheetInfo::info),
};

// The element "database" and the element "SDInstance" itself.
using InstanceField = Field<SDInstance>;
constexpr InstanceField databaseFields[] = {
    InstanceField::of(u"designpath", &SDInstance::designpath),
    InstanceField::of(u"designname", &SDInstance::designname),
    InstanceField::of(u"id", &SDInstance::id),
};
constexpr InstanceField instanceFields[] = {
    InstanceField::of(u"version", &SDInstance::version),
};

// Writes the entries of a table keyed by their names in ascending order of the names as written, which are
// the keys read back: of two names that differ only by characters XML cannot carry, the later in name order
// is written, as reading would keep it.
template <class Value> void writeByWrittenName(QXmlStreamWriter &xml, const QHash<QString, Value> &table)
{
    QMap<QString, const Value *> written;
    QList<QString> keys = table.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys))
        written.insert(safeText(key), &*table.constFind(key));
    for (const Value *value : std::as_const(written))
        value->writeXml(xml);
}

void writeProperties(QXmlStreamWriter &xml, const SDInstPropertyTable &properties)
{
    if (properties.isEmpty())
        return;
    startElement(xml, QStringLiteral("propertylist"));
    writeByWrittenName(xml, properties);
    endElement(xml);
}

// Writes a list element holding the records, unless there are none.
template <class Record>
void writeList(QXmlStreamWriter &xml, const QString &name, const QList<Record> &records)
{
    if (records.isEmpty())
        return;
    startElement(xml, name);
    for (const Record &record : records)
        record.writeXml(xml);
    endElement(xml);
}

// Writes a list element holding the entries of a table in ascending key order, so that a file does not
// change from run to run.
template <class Value>
void writeSorted(QXmlStreamWriter &xml, const QString &name, const QHash<int, Value> &table)
{
    startElement(xml, name);
    forEachSorted(table, [&](const Value &value) { value.writeXml(xml); });
    endElement(xml);
}

void readProperties(XmlReader &xml, SDInstPropertyTable &properties)
{
    readEach(xml, u"property", [&] {
        SDInstProperty property;
        property.readXml(xml);
        properties.insert(property.name, property);
    });
}

// Appends a record for each child element named child of the list element the reader stands on.
template <class Record, std::size_t N>
void appendEach(XmlReader &xml, const char16_t (&child)[N], QList<Record> &records)
{
    readEach(xml, child, [&] { nextEntry(records).readXml(xml); });
}

void readSheetInfo(XmlReader &xml, SDInstSheetInfo &info, int depth);

void readBlock(XmlReader &xml, SDInstBlock &block, int depth)
{
    readElement(xml, block, blockFields, [&](QStringView name) {
        if (is(name, u"pinlist")) {
            appendEach(xml, u"pin", block.pinlist);
        } else if (is(name, u"sheetlist") && depth < MaxBlockDepth) {
            readEach(xml, u"sheetinfo", [&] {
                SDInstSheetInfo info;
                readSheetInfo(xml, info, depth + 1);
                block.sheetlist.insert(info.sheetnr, info);
            });
        } else {
            return false;
        }
        return true;
    });
}

void readSheetInfo(XmlReader &xml, SDInstSheetInfo &info, int depth)
{
    readStartTag(xml, info, sheetInfoFields);
    readEach(xml, u"blocklist", [&] {
        readEach(xml, u"block", [&] {
            SDInstBlock block;
            readBlock(xml, block, depth);
            info.blocklist.insert(block.id, block);
        });
    });
}

} // namespace

void SDInstProperty::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("property"), *this, propertyFields, [&] {
        const int written = std::min<qsizetype>(count, values.size());
        for (int i = 0; i < written; ++i)
            attrText(xml, QStringLiteral("value%1").arg(i + 1), values.at(i));
    });
}

void SDInstProperty::readXml(XmlReader &xml)
{
    readStartTag(xml, *this, propertyFields);
    // A missing value attribute reads as an empty value, but a corrupt count never makes more values than
    // the element has attributes.
    const int available = std::min<qsizetype>(count, xml.attributeCount());
    for (int i = 1; i <= available; ++i)
        values.append(xml.attribute(QStringLiteral("value%1").arg(i)).toString());
    if (count > available)
        count = available;
    xml.skipCurrentElement();
}

void SDInstNetCons::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("netcons"), *this, netConsFields,
                 [&] { writeProperties(xml, propertylist); });
}

void SDInstNetCons::readXml(XmlReader &xml)
{
    readStartTag(xml, *this, netConsFields);
    readEach(xml, u"propertylist", [&] { readProperties(xml, propertylist); });
}

void SDInstNet::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("net"), *this, netFields,
                 [&] { writeList(xml, QStringLiteral("pointlist"), pointlist); });
}

void SDInstNet::readXml(XmlReader &xml)
{
    readStartTag(xml, *this, netFields);
    readEach(xml, u"pointlist", [&] { appendEach(xml, u"netcons", pointlist); });
}

void SDInstPin::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("pin"), *this, pinFields, [&] { writeProperties(xml, propertylist); });
}

void SDInstPin::readXml(XmlReader &xml)
{
    readStartTag(xml, *this, pinFields);
    readEach(xml, u"propertylist", [&] { readProperties(xml, propertylist); });
}

void SDInstComponent::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("component"), *this, componentFields, [&] {
        writeProperties(xml, propertylist);
        writeList(xml, QStringLiteral("pinlist"), pinlist);
    });
}

void SDInstComponent::readXml(XmlReader &xml)
{
    readElement(xml, *this, componentFields, [&](QStringView name) {
        if (is(name, u"propertylist"))
            readProperties(xml, propertylist);
        else if (is(name, u"pinlist"))
            appendEach(xml, u"pin", pinlist);
        else
            return false;
        return true;
    });
}

void SDInstSheet::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("sheet"), *this, sheetFields, [&] {
        writeProperties(xml, propertylist);
        writeList(xml, QStringLiteral("componentlist"), componentlist);
        writeList(xml, QStringLiteral("netlist"), netlist);
    });
}

void SDInstSheet::readXml(XmlReader &xml)
{
    readElement(xml, *this, sheetFields, [&](QStringView name) {
        if (is(name, u"propertylist"))
            readProperties(xml, propertylist);
        else if (is(name, u"componentlist"))
            appendEach(xml, u"component", componentlist);
        else if (is(name, u"netlist"))
            appendEach(xml, u"net", netlist);
        else
            return false;
        return true;
    });
}

void SDInstBlock::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("block"), *this, blockFields, [&] {
        writeList(xml, QStringLiteral("pinlist"), pinlist);
        if (!sheetlist.isEmpty())
            writeSorted(xml, QStringLiteral("sheetlist"), sheetlist);
    });
}

void SDInstBlock::readXml(XmlReader &xml)
{
    readBlock(xml, *this, 0);
}

void SDInstSheetInfo::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("sheetinfo"), *this, sheetInfoFields, [&] {
        if (!blocklist.isEmpty())
            writeSorted(xml, QStringLiteral("blocklist"), blocklist);
    });
}

void SDInstSheetInfo::readXml(XmlReader &xml)
{
    readSheetInfo(xml, *this, 0);
}

void SDInstance::writeDatabase(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("database"), *this, databaseFields,
                 [&] { writeSorted(xml, QStringLiteral("sheetlist"), sheetlist); });
}

void SDInstance::readDatabase(XmlReader &xml)
{
    readStartTag(xml, *this, databaseFields);
    readEach(xml, u"sheetlist", [&] {
        readEach(xml, u"sheetinfo", [&] {
            SDInstSheetInfo info;
            info.readXml(xml);
            sheetlist.insert(info.sheetnr, info);
        });
    });
}

void SDInstance::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("SDInstance"), *this, instanceFields, [&] {
        writeDatabase(xml);
        writeByWrittenName(xml, instanceSheets);
    });
}

void SDInstance::readXml(XmlReader &xml)
{
    readElement(xml, *this, instanceFields, [&](QStringView name) {
        if (is(name, u"database")) {
            readDatabase(xml);
        } else if (is(name, u"sheet")) {
            SDInstSheet sheet;
            sheet.readXml(xml);
            instanceSheets.insert(sheet.sheetid, sheet);
        } else {
            return false;
        }
        return true;
    });
}
