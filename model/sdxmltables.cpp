#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "model/sdxmlcodec.h"
#include "model/sdxmlfields.h"

#include <QStringList>

using namespace sdxml;

namespace {

using PinField = Field<NoConnectionPin>;
constexpr PinField noConnectionPinFields[] = {
    PinField::of(u"name", &NoConnectionPin::componentName),
    PinField::of(u"pin", &NoConnectionPin::pin),
    PinField::of(u"NetGroupTable", &NoConnectionPin::netGroup),
    PinField::of(u"dummy", &NoConnectionPin::dummy),
};

// One entry of a clearance table: the clearance between two net groups.
struct ClearanceRow
{
    QString group1;
    QString group2;
    QString clearance;
};
using ClearanceField = Field<ClearanceRow>;
constexpr ClearanceField clearanceFields[] = {
    ClearanceField::of(u"group1", &ClearanceRow::group1),
    ClearanceField::of(u"group2", &ClearanceRow::group2),
    ClearanceField::of(u"clearance", &ClearanceRow::clearance),
};

// A net group and its colour, as "#rrggbb".
struct NetGroupRow
{
    QString name;
    QString color;
};
using NetGroupField = Field<NetGroupRow>;
constexpr NetGroupField netGroupFields[] = {
    NetGroupField::of(u"name", &NetGroupRow::name),
    NetGroupField::of(u"color", &NetGroupRow::color),
};

void writeClearanceTable(QXmlStreamWriter &xml, const QString &element, const ClearanceTable &table)
{
    if (table.isEmpty())
        return;
    startElement(xml, element);
    QStringList keys = table.uniqueKeys();
    std::sort(keys.begin(), keys.end());
    // The keys as written are the groups read back: keys that differ only by characters XML cannot carry
    // are one group, whose entries are written together (in the order of their keys) and in the order of
    // the written keys, as they are read back and written again.
    QMap<QString, QStringList> written;
    for (const QString &key : std::as_const(keys))
        written[safeText(key)].append(key);
    for (auto group = written.cbegin(); group != written.cend(); ++group) {
        for (const QString &key : group.value()) {
            // values() gives the newest first; written oldest first, they are read back in the same order.
            const QList<std::pair<QString, QString>> entries = table.values(key);
            for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
                writeElement(xml, QStringLiteral("NetGroupTable"),
                             ClearanceRow{group.key(), entry->first, entry->second}, clearanceFields);
        }
    }
    endElement(xml);
}

void readClearanceTable(XmlReader &xml, ClearanceTable &table)
{
    readEach(xml, u"NetGroupTable", [&] {
        ClearanceRow row;
        readElement(xml, row, clearanceFields);
        table.insert(row.group1, std::make_pair(row.group2, row.clearance));
    });
}

} // namespace

void ClearanceMatrix::writeXml(QXmlStreamWriter &xml) const
{
    if (external.isEmpty() && internal.isEmpty() && noConnectionPins.isEmpty())
        return;
    startElement(xml, QStringLiteral("clearancematrix"));
    writeClearanceTable(xml, QStringLiteral("externallayer"), external);
    writeClearanceTable(xml, QStringLiteral("internallayer"), internal);
    if (!noConnectionPins.isEmpty()) {
        startElement(xml, QStringLiteral("noconnectionpin"));
        for (const NoConnectionPin &pin : noConnectionPins) {
            emptyElement(xml, QStringLiteral("component"));
            writeAttributes(xml, pin, noConnectionPinFields);
        }
        endElement(xml);
    }
    endElement(xml);
}

void ClearanceMatrix::readXml(XmlReader &xml)
{
    readChildren(xml, [&](QStringView name) {
        if (is(name, u"externallayer")) {
            readClearanceTable(xml, external);
        } else if (is(name, u"internallayer")) {
            readClearanceTable(xml, internal);
        } else if (is(name, u"noconnectionpin")) {
            readEach(xml, u"component", [&] {
                NoConnectionPin pin;
                readElement(xml, pin, noConnectionPinFields);
                noConnectionPins.append(pin);
            });
        } else {
            return false;
        }
        return true;
    });
}

void NetGroupColors::writeXml(QXmlStreamWriter &xml) const
{
    if (isEmpty())
        return;
    startElement(xml, QStringLiteral("netgrouptable"));
    QStringList names = keys();
    std::sort(names.begin(), names.end());
    // The names as written are the keys: two names that differ only by a character XML cannot carry are
    // one group (the later in name order wins), as they will be when the file is read.
    QMap<QString, QColor> written;
    for (const QString &name : std::as_const(names))
        written.insert(safeText(name), value(name));
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const QColor color = it.value();
        const NetGroupRow row{it.key(), color.isValid() ? color.name() : QStringLiteral("#000000")};
        writeElement(xml, QStringLiteral("netgroup"), row, netGroupFields);
    }
    endElement(xml);
}

void NetGroupColors::readXml(XmlReader &xml)
{
    readEach(xml, u"netgroup", [&] {
        NetGroupRow row;
        readElement(xml, row, netGroupFields);
        insert(row.name, QColor(row.color));
    });
}
