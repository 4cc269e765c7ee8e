// The element "SDInstance" of the schematic file: the hierarchy-instance database.

#include "model/sdinstance.h"
#include "model/sdxmlcodec.h"
#include "model/sdxmlfields.h"

#include <algorithm>
#include <tuple>

using namespace sdxml;

namespace {

// Block sheet lists nest; a real hierarchy is far shallower than this.
constexpr int MaxBlockDepth = 100;

// The values follow as value1, value2, ... up to the count.
using PropertyField = Field<SDInstProperty>;
// Only count and name are plain attributes; the value attributes are added by SDInstProperty's
// writeXml and readXml.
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
// The database element carries these three, while the version sits on the SDInstance element
// itself.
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
    // QMap keeps entries in ascending order of the written name, and a second insert under the
    // same written name replaces the first.
    QMap<QString, const Value *> written;
    QList<QString> keys = table.keys();
    // Sorting first makes, of two keys with equal safe text, the one later in name order be
    // inserted last and so kept.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys))
        written.insert(safeText(key), &*table.constFind(key));
    for (const Value *value : std::as_const(written))
        value->writeXml(xml);
}

void writeProperties(QXmlStreamWriter &xml, const SDInstPropertyTable &properties)
{
    // An empty table writes no propertylist element at all.
    if (properties.isEmpty())
        return;
    startElement(xml, QStringLiteral("propertylist"));
    writeByWrittenName(xml, properties);
    endElement(xml);
}

// Writes a list element holding the entries of a table in ascending key order, so that a file does not
// change from run to run.
template <class Value>
void writeSorted(QXmlStreamWriter &xml, const QString &name, const QHash<int, Value> &table)
{
    // The element is written even for an empty table; callers that want it left out check first.
    startElement(xml, name);
    forEachSorted(table, [&](const Value &value) { value.writeXml(xml); });
    endElement(xml);
}

void readProperties(XmlReader &xml, SDInstPropertyTable &properties)
{
    // Properties are keyed by name: of two with the same name, the later read replaces the
    // earlier.
    readEach(xml, u"property", [&] {
        SDInstProperty property;
        property.readXml(xml);
        properties.insert(property.name, property);
    });
}

// A list element of a record holding child records of one kind: written in list order unless empty, read
// by appending a record for each child element of its name.
template <class Record, class Child> struct ListOf
{
    Name element;
    Name child;
    // A pointer to the list member, so one ListOf serves any record type holding such a list.
    QList<Child> Record::*records;

    void write(QXmlStreamWriter &xml, const Record &record) const
    {
        const QList<Child> &list = record.*records;
        // An empty list writes no element; reading a record without the element leaves its list
        // empty.
        if (list.isEmpty())
            return;
        startElement(xml, element.toString());
        for (const Child &entry : list)
            entry.writeXml(xml);
        endElement(xml);
    }
    // False, with nothing read, for a child element of another name.
    bool read(XmlReader &xml, QStringView name, Record &record) const
    {
        // False lets the caller try its other lists or leave the child unread.
        if (!element.is(name))
            return false;
        readChildren(xml, [&](QStringView entry) {
            if (!child.is(entry))
                return false;
            // Each matching child adds one record at the end, so the list follows the file's
            // order.
            nextEntry(record.*records).readXml(xml);
            return true;
        });
        return true;
    }
};

template <class Record, class Child, std::size_t N, std::size_t M>
constexpr ListOf<Record, Child> listOf(const char16_t (&element)[N], const char16_t (&child)[M],
                                       QList<Child> Record::*records)
{
    return {Name::of(element), Name::of(child), records};
}

// The element of an instance record: its attributes, its property list when it has one, and its lists, each
// written in this order and read in any order; other children are passed over.
template <class Record, std::size_t F, class... Lists> struct InstElement
{
    Name element;
    // A reference to the field table: the description copies no fields, and F is the table's
    // length.
    const Field<Record> (&fields)[F];
    SDInstPropertyTable Record::*properties; // none: nullptr
    std::tuple<Lists...> lists;

    void write(QXmlStreamWriter &xml, const Record &record) const
    {
        writeElement(xml, element.toString(), record, fields, [&] {
            if (properties)
                writeProperties(xml, record.*properties);
            // The fold writes the lists in the order they were given to instElement.
            std::apply([&](const Lists &...list) { (list.write(xml, record), ...); }, lists);
        });
    }

    void read(XmlReader &xml, Record &record) const
    {
        readElement(xml, record, fields, [&](QStringView name) {
            if (properties && is(name, u"propertylist")) {
                readProperties(xml, record.*properties);
                return true;
            }
            // The || fold stops at the first list that takes the name; when none does, the
            // callback returns false and the child is not read here.
            return std::apply([&](const Lists &...list) { return (list.read(xml, name, record) || ...); },
                              lists);
        });
    }
};

// Records without a property list give nullptr, which tells nothing of the record's type.
template <class T> struct NotDeducedType
{
    using type = T;
};
template <class T> using NotDeduced = typename NotDeducedType<T>::type;

// Record and F are deduced from the field table and Lists from the ListOf arguments; the property
// member is only converted, which lets nullptr pass.
template <class Record, std::size_t N, std::size_t F, class... Lists>
constexpr InstElement<Record, F, Lists...>
instElement(const char16_t (&element)[N], const Field<Record> (&fields)[F],
            NotDeduced<SDInstPropertyTable Record::*> properties, Lists... lists)
{
    return {Name::of(element), fields, properties, std::tuple<Lists...>(lists...)};
}

constexpr auto netConsElement = instElement(u"netcons", netConsFields, &SDInstNetCons::propertylist);
// Nets have no property list, so nullptr; the other records name theirs.
constexpr auto netElement =
    instElement(u"net", netFields, nullptr, listOf(u"pointlist", u"netcons", &SDInstNet::pointlist));
constexpr auto pinElement = instElement(u"pin", pinFields, &SDInstPin::propertylist);
// A member of SDInstPlaced, so this one description reads and writes the pins of both components
// and blocks.
constexpr auto pinList = listOf(u"pinlist", u"pin", &SDInstPlaced::pinlist);
constexpr auto componentElement =
    instElement(u"component", componentFields, &SDInstComponent::propertylist, pinList);
// A sheet writes its component list before its net list.
constexpr auto sheetElement = instElement(u"sheet", sheetFields, &SDInstSheet::propertylist,
                                          listOf(u"componentlist", u"component", &SDInstSheet::componentlist),
                                          listOf(u"netlist", u"net", &SDInstSheet::netlist));

// The description of each record's element.
constexpr const auto &descriptionOf(const SDInstNetCons &)
{
    // Overloads on the record's static type pick the description used by SDInstElement's writeXml
    // and readXml.
    return netConsElement;
}
constexpr const auto &descriptionOf(const SDInstNet &)
{
    return netElement;
}
constexpr const auto &descriptionOf(const SDInstPin &)
{
    return pinElement;
}
constexpr const auto &descriptionOf(const SDInstComponent &)
{
    return componentElement;
}
constexpr const auto &descriptionOf(const SDInstSheet &)
{
    return sheetElement;
}

// Declared ahead because sheet infos and blocks read each other recursively.
void readSheetInfo(XmlReader &xml, SDInstSheetInfo &info, int depth);

void readBlock(XmlReader &xml, SDInstBlock &block, int depth)
{
    readElement(xml, block, blockFields, [&](QStringView name) {
        if (pinList.read(xml, name, block))
            return true;
        // At the limit the sheetlist returns false like any unknown child. Example: a block read
        // at depth 100 does not read its sheet list, though its pins are read.
        if (!is(name, u"sheetlist") || depth >= MaxBlockDepth)
            return false;
        readEach(xml, u"sheetinfo", [&] {
            SDInstSheetInfo info;
            // Sheet infos one level down get depth + 1, and their blocks read at that same depth,
            // so the depth counts sheet-list levels.
            readSheetInfo(xml, info, depth + 1);
            // Keyed by sheet number; a later sheet info with the same number replaces the earlier.
            block.sheetlist.insert(info.sheetnr, info);
        });
        return true;
    });
}

void readSheetInfo(XmlReader &xml, SDInstSheetInfo &info, int depth)
{
    // Only the start tag's attributes come from readStartTag; the children are read by the nested
    // readEach calls.
    readStartTag(xml, info, sheetInfoFields);
    readEach(xml, u"blocklist", [&] {
        readEach(xml, u"block", [&] {
            SDInstBlock block;
            readBlock(xml, block, depth);
            // Keyed by block id; a later block with the same id replaces the earlier.
            info.blocklist.insert(block.id, block);
        });
    });
}

} // namespace

void SDInstProperty::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("property"), *this, propertyFields, [&] {
        // Only values that exist are written: a count of 3 with 2 values writes value1 and value2,
        // while the count attribute still holds 3.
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
    // Example: a count of 5 on an element with only name, count, value1 and value2 has 4
    // attributes, so values 1 to 4 are read, the last two as empty, and count becomes 4.
    for (int i = 1; i <= available; ++i)
        values.append(xml.attribute(QStringLiteral("value%1").arg(i)).toString());
    if (count > available)
        count = available;
    // The property has no children to read; this moves the reader past its end tag.
    xml.skipCurrentElement();
}

template <class Record> void SDInstElement<Record>::writeXml(QXmlStreamWriter &xml) const
{
    // Each record derives from SDInstElement of its own type, so the cast reaches the full record
    // and descriptionOf picks its description.
    const Record &record = static_cast<const Record &>(*this);
    descriptionOf(record).write(xml, record);
}

template <class Record> void SDInstElement<Record>::readXml(XmlReader &xml)
{
    Record &record = static_cast<Record &>(*this);
    descriptionOf(record).read(xml, record);
}

// The member templates are defined only in this file, so each record type using them is
// instantiated here.
template struct SDInstElement<SDInstNetCons>;
template struct SDInstElement<SDInstNet>;
template struct SDInstElement<SDInstPin>;
template struct SDInstElement<SDInstComponent>;
template struct SDInstElement<SDInstSheet>;

void SDInstBlock::writeXml(QXmlStreamWriter &xml) const
{
    writeElement(xml, QStringLiteral("block"), *this, blockFields, [&] {
        // Pins, when there are any, come before the sheet list.
        pinList.write(xml, *this);
        if (!sheetlist.isEmpty())
            writeSorted(xml, QStringLiteral("sheetlist"), sheetlist);
    });
}

void SDInstBlock::readXml(XmlReader &xml)
{
    // A block read on its own starts at depth 0 and so has the whole nesting limit.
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
    // As with a block, a sheet info read on its own starts at depth 0.
    readSheetInfo(xml, *this, 0);
}

void SDInstance::writeDatabase(QXmlStreamWriter &xml) const
{
    // The sheetlist element is written even when the database holds no sheets.
    writeElement(xml, QStringLiteral("database"), *this, databaseFields,
                 [&] { writeSorted(xml, QStringLiteral("sheetlist"), sheetlist); });
}

void SDInstance::readDatabase(XmlReader &xml)
{
    readStartTag(xml, *this, databaseFields);
    // Sheet infos are keyed by sheet number, so a later one with the same number replaces the
    // earlier.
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
        // Sheets follow the database in ascending order of their written names.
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
            // Sheets are keyed by their sheetid; a later sheet with the same id replaces the
            // earlier.
            instanceSheets.insert(sheet.sheetid, sheet);
        } else {
            // Other children return false and are not read here.
            return false;
        }
        return true;
    });
}
