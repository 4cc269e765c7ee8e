#include "rules/sections/rufnetlistattribute.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"
#include "rules/sections/ruflisthead.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The property lists of a list whose head has been read ("(term PIN ...)", "(net NAME ...)"); other lists
// are skipped. Consumes the list's ")".
void parsePropertiesOf(rufRead::ListHead &head, rufCbParse *parser, rufPropertyTable &table)
{
    while (head.nextKeyword()) {
        if (rufProperty::isPropertyName(parser->token))
            rufKeyed::parseInto(parser, table, &rufProperty::name);
        else
            parser->skipList();
    }
}

// "(term NAME property-lists)": the name and its properties (empty for a term without any).
void parseTerm(rufCbParse *parser, QString &name, rufPropertyTable &table)
{
    rufRead::ListHead head(parser);
    head.value(name);
    parsePropertiesOf(head, parser, table);
}

// The property elements among the children of the current element; other children are skipped.
void readPropertyChildren(QXmlStreamReader &xml, rufPropertyTable &table)
{
    while (xml.readNextStartElement()) {
        if (rufProperty::isPropertyName(xml.name()))
            rufKeyed::readXmlInto(xml, table, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

// A "term" element: the name from nameAttribute and its property elements.
void readTermXml(QXmlStreamReader &xml, QLatin1String nameAttribute, QString &name, rufPropertyTable &table)
{
    name = xml.attributes().value(nameAttribute).toString();
    readPropertyChildren(xml, table);
}

void writeTerm(QXmlStreamWriter &xml, const QString &nameAttribute, const QString &name,
               const rufPropertyTable &table)
{
    xml.writeStartElement(QStringLiteral("term"));
    xml.writeAttribute(nameAttribute, rufXml::safeText(name));
    rufWritePropertiesXml(xml, table);
    xml.writeEndElement();
}

// "(list A B ...)": the text of every token up to the list's own ")" (a nested list's keyword is one of the
// texts, its ")" is not). Appends to what was read before.
void parseMemberList(rufCbParse *parser, QStringList &list)
{
    int nested = 0;
    while (!parser->atEnd()) {
        const int kind = parser->nextToken();
        if (kind == rufCbParse::EndOfFileToken)
            return;
        if (kind == rufCbParse::CloseToken) {
            if (nested-- == 0)
                return;
            continue;
        }
        if (kind == rufCbParse::UnexpectedToken)
            continue; // carries no text
        if (kind == rufCbParse::KeywordToken)
            ++nested;
        list.append(parser->token);
    }
}

// The member list and the properties of a component group or bus, written after its name.
void writeGroupBody(QXmlStreamWriter &xml, const rufCompGroup &group, bool listAlways)
{
    const QString names = rufXml::nameListText(group.list);
    if (listAlways || !names.isEmpty())
        xml.writeTextElement(QStringLiteral("list"), names);
    rufWritePropertiesXml(xml, group.properties);
}

} // namespace

bool rufNetlistComp::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(componentId);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("capacitorof")) {
            capacitorOf = rufRead::scalar(parser);
        } else if (keyword == QLatin1String("term")) {
            QString pin;
            rufPropertyTable table;
            parseTerm(parser, pin, table);
            rufKeyed::filterKey(pin);
            terms.insert(pin, table);
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufNetlistComp::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    componentId = attributes.value(QLatin1String("componentid")).toString();
    if (attributes.hasAttribute(QLatin1String("capacitorof")))
        capacitorOf = attributes.value(QLatin1String("capacitorof")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("term")) {
            QString pin;
            rufPropertyTable table;
            readTermXml(xml, QLatin1String("pinnr"), pin, table);
            terms.insert(pin, table);
        } else if (rufProperty::isPropertyName(xml.name())) {
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufNetlistComp::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("comp"));
    xml.writeAttribute(QStringLiteral("componentid"), rufXml::safeText(componentId));
    if (rufXml::isWritten(capacitorOf))
        xml.writeAttribute(QStringLiteral("capacitorof"), rufXml::safeText(capacitorOf));
    for (auto term = terms.cbegin(); term != terms.cend(); ++term)
        writeTerm(xml, QStringLiteral("pinnr"), term.key(), term.value());
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufNetlistFunc::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(funcId);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("term")) {
            QString name;
            rufPropertyTable table;
            parseTerm(parser, name, table);
            rufKeyed::filterKey(name);
            terms.insert(name, table);
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufNetlistFunc::readXml(QXmlStreamReader &xml)
{
    funcId = xml.attributes().value(QLatin1String("funcid")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("term")) {
            QString name;
            rufPropertyTable table;
            readTermXml(xml, QLatin1String("functermname"), name, table);
            terms.insert(name, table);
        } else if (rufProperty::isPropertyName(xml.name())) {
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufNetlistFunc::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("func"));
    xml.writeAttribute(QStringLiteral("funcid"), rufXml::safeText(funcId));
    // In name order, so that a file does not change from run to run.
    QStringList names = terms.keys();
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names))
        writeTerm(xml, QStringLiteral("functermname"), name, terms.value(name));
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufCompGroup::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(name);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("list"))
            parseMemberList(parser, list);
        else if (rufProperty::isPropertyName(keyword))
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        else
            parser->skipList();
    }
    return true;
}

void rufCompGroup::readXmlAs(QXmlStreamReader &xml, QLatin1String nameAttribute)
{
    name = xml.attributes().value(nameAttribute).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("list"))
            list.append(rufXml::readNameList(xml));
        else if (rufProperty::isPropertyName(xml.name()))
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

void rufCompGroup::readXml(QXmlStreamReader &xml)
{
    readXmlAs(xml, QLatin1String("compgroupname"));
}

void rufCompGroup::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("compgroup"));
    xml.writeAttribute(QStringLiteral("compgroupname"), rufXml::safeText(name));
    writeGroupBody(xml, *this, false);
    xml.writeEndElement();
}

void rufBus::readXml(QXmlStreamReader &xml)
{
    readXmlAs(xml, QLatin1String("busname"));
}

void rufBus::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("bus"));
    xml.writeAttribute(QStringLiteral("busname"), rufXml::safeText(name));
    writeGroupBody(xml, *this, true);
    xml.writeEndElement();
}

bool rufNetlistAttribute::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("comp")) {
            rufKeyed::parseInto(parser, comps, &rufNetlistComp::componentId);
        } else if (keyword == QLatin1String("func")) {
            rufKeyed::parseInto(parser, funcs, &rufNetlistFunc::funcId);
        } else if (keyword == QLatin1String("net")) {
            // The net's name is passed over; its properties join those of every other net.
            rufRead::ListHead head(parser);
            parsePropertiesOf(head, parser, netProperties);
        } else if (keyword == QLatin1String("compgroup")) {
            rufKeyed::parseInto(parser, compGroups, &rufCompGroup::name);
        } else if (keyword == QLatin1String("bus")) {
            rufBus bus;
            bus.parse(parser);
            rufKeyed::filterKey(bus.name);
            const QString busName = bus.name;
            buses.insert(busName, bus);
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufNetlistAttribute::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("comp")) {
            rufKeyed::readXmlInto(xml, comps, &rufNetlistComp::componentId);
        } else if (element == QLatin1String("func")) {
            rufKeyed::readXmlInto(xml, funcs, &rufNetlistFunc::funcId);
        } else if (element == QLatin1String("net")) {
            readPropertyChildren(xml, netProperties);
        } else if (element == QLatin1String("compgroup")) {
            rufKeyed::readXmlInto(xml, compGroups, &rufCompGroup::name);
        } else if (element == QLatin1String("bus")) {
            rufBus bus;
            bus.readXml(xml);
            const QString busName = bus.name;
            buses.insert(busName, bus);
        } else if (rufProperty::isPropertyName(element)) {
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufNetlistAttribute::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("netlistattribute"));
    for (const rufNetlistComp &comp : comps)
        comp.writeXml(xml);
    for (const rufNetlistFunc &func : funcs)
        func.writeXml(xml);
    if (!netProperties.isEmpty()) {
        xml.writeStartElement(QStringLiteral("net"));
        rufWritePropertiesXml(xml, netProperties);
        xml.writeEndElement();
    }
    for (const rufCompGroup &group : compGroups)
        group.writeXml(xml);
    for (const rufBus &bus : buses)
        bus.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
