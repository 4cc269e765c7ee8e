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
            for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
                emptyElement(xml, QStringLiteral("NetGroupTable"));
                xml.writeAttribute(QStringLiteral("group1"), group.key());
                attrText(xml, QStringLiteral("group2"), entry->first);
                attrText(xml, QStringLiteral("clearance"), entry->second);
            }
        }
    }
    endElement(xml);
}

void readClearanceTable(XmlReader &xml, ClearanceTable &table)
{
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"NetGroupTable"))
            return false;
        QString group1, group2, clearance;
        forEachAttribute(xml, [&](QStringView n, QStringView v) {
            if (is(n, u"group1"))
                group1 = v.toString();
            else if (is(n, u"group2"))
                group2 = v.toString();
            else if (is(n, u"clearance"))
                clearance = v.toString();
        });
        toEndTag(xml);
        table.insert(group1, std::make_pair(group2, clearance));
        return true;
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
            readChildren(xml, [&](QStringView child) {
                if (!is(child, u"component"))
                    return false;
                NoConnectionPin pin;
                readElement(xml, pin, noConnectionPinFields);
                noConnectionPins.append(pin);
                return true;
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
        emptyElement(xml, QStringLiteral("netgroup"));
        xml.writeAttribute(QStringLiteral("name"), it.key());
        xml.writeAttribute(QStringLiteral("color"),
                           color.isValid() ? color.name() : QStringLiteral("#000000"));
    }
    endElement(xml);
}

void NetGroupColors::readXml(XmlReader &xml)
{
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"netgroup"))
            return false;
        QString group;
        QColor color;
        forEachAttribute(xml, [&](QStringView n, QStringView v) {
            if (is(n, u"name"))
                group = v.toString();
            else if (is(n, u"color"))
                color = QColor(v.toString());
        });
        toEndTag(xml);
        insert(group, color);
        return true;
    });
}
