#include "rules/sections/rufnetlistattribute.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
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
void readPropertyChildren(rufXmlIn &xml, rufPropertyTable &table)
{
    while (xml.readNextStartElement()) {
        if (rufProperty::isPropertyName(xml.name()))
            rufKeyed::readXmlInto(xml.stream(), table, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

// A "term" element: the name from nameAttribute and its property elements.
void readTermXml(rufXmlIn &xml, QLatin1String nameAttribute, QString &name, rufPropertyTable &table)
{
    name = rufFields::attributeOf(xml, nameAttribute).toString();
    readPropertyChildren(xml, table);
}

// "(term NAME ...)" into terms, under its filtered name.
template <class Terms> void parseTermInto(rufCbParse *parser, Terms &terms)
{
    QString name;
    rufPropertyTable table;
    parseTerm(parser, name, table);
    rufKeyed::filterKey(name);
    terms.insert(name, table);
}

// A "term" element into terms, under its nameAttribute.
template <class Terms> void readTermInto(rufXmlIn &xml, QLatin1String nameAttribute, Terms &terms)
{
    QString name;
    rufPropertyTable table;
    readTermXml(xml, nameAttribute, name, table);
    terms.insert(name, table);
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

using CompField = rufField<rufNetlistComp>;
using FuncField = rufField<rufNetlistFunc>;
using AttributeField = rufField<rufNetlistAttribute>;

// "(capacitorof NAME)", read to its own ")".
const rufFieldHooks<rufNetlistComp> capacitorOfHooks = {
    [](rufNetlistComp &comp, rufCbParse *parser) { comp.capacitorOf = rufRead::scalar(parser); },
    [](rufNetlistComp &comp, QStringView value) { comp.capacitorOf = value.toString(); },
    [](const rufNetlistComp &comp) { return rufXml::safeText(comp.capacitorOf); },
    nullptr,
    nullptr,
};

// Every pin's properties under its pin: "(term PIN ...)", element "term" with "pinnr"; in pin order.
const rufFieldHooks<rufNetlistComp> pinTermHooks = {
    [](rufNetlistComp &comp, rufCbParse *parser) { parseTermInto(parser, comp.terms); },
    nullptr,
    nullptr,
    [](rufNetlistComp &comp, rufXmlIn &xml) { readTermInto(xml, QLatin1String("pinnr"), comp.terms); },
    [](const rufNetlistComp &comp, QXmlStreamWriter &xml) {
        for (auto term = comp.terms.cbegin(); term != comp.terms.cend(); ++term)
            writeTerm(xml, QStringLiteral("pinnr"), term.key(), term.value());
    },
};

// The component is the first value after the keyword in the rule file.
const CompField compFields[] = {
    CompField::text(nullptr, "componentid", &rufNetlistComp::componentId).writtenAlways(),
    CompField::custom("capacitorof", "capacitorof", capacitorOfHooks),
    CompField::custom("term", "term", pinTermHooks).asElement(),
    CompField::properties(&rufNetlistComp::properties),
};

// Every terminal's properties under its name: "(term NAME ...)", element "term" with "functermname"; in name
// order, so that a file does not change from run to run.
const rufFieldHooks<rufNetlistFunc> functionTermHooks = {
    [](rufNetlistFunc &func, rufCbParse *parser) { parseTermInto(parser, func.terms); },
    nullptr,
    nullptr,
    [](rufNetlistFunc &func, rufXmlIn &xml) { readTermInto(xml, QLatin1String("functermname"), func.terms); },
    [](const rufNetlistFunc &func, QXmlStreamWriter &xml) {
        QStringList names = func.terms.keys();
        std::sort(names.begin(), names.end());
        for (const QString &name : std::as_const(names))
            writeTerm(xml, QStringLiteral("functermname"), name, func.terms.value(name));
    },
};

// The function is the first value after the keyword in the rule file.
const FuncField funcFields[] = {
    FuncField::text(nullptr, "funcid", &rufNetlistFunc::funcId).writtenAlways(),
    FuncField::custom("term", "term", functionTermHooks).asElement(),
    FuncField::properties(&rufNetlistFunc::properties),
};

// "(net NAME ...)": the net's name is passed over, its properties join those of every other net; one "net"
// element holds them all.
const rufFieldHooks<rufNetlistAttribute> netHooks = {
    [](rufNetlistAttribute &attribute, rufCbParse *parser) {
        rufRead::ListHead head(parser);
        parsePropertiesOf(head, parser, attribute.netProperties);
    },
    nullptr,
    nullptr,
    [](rufNetlistAttribute &attribute, rufXmlIn &xml) { readPropertyChildren(xml, attribute.netProperties); },
    [](const rufNetlistAttribute &attribute, QXmlStreamWriter &xml) {
        if (attribute.netProperties.isEmpty())
            return;
        xml.writeStartElement(QStringLiteral("net"));
        rufWritePropertiesXml(xml, attribute.netProperties);
        xml.writeEndElement();
    },
};

// Buses by name, as component groups are (whose key member a bus shares).
const rufFieldHooks<rufNetlistAttribute> busHooks = {
    [](rufNetlistAttribute &attribute, rufCbParse *parser) {
        rufBus bus;
        bus.parse(parser);
        rufKeyed::filterKey(bus.name);
        const QString busName = bus.name;
        attribute.buses.insert(busName, bus);
    },
    nullptr,
    nullptr,
    [](rufNetlistAttribute &attribute, rufXmlIn &xml) {
        rufBus bus;
        bus.readXml(xml.stream());
        const QString busName = bus.name;
        attribute.buses.insert(busName, bus);
    },
    [](const rufNetlistAttribute &attribute, QXmlStreamWriter &xml) {
        for (const rufBus &bus : attribute.buses)
            bus.writeXml(xml);
    },
};

const AttributeField attributeFields[] = {
    AttributeField::keyed<&rufNetlistAttribute::comps, &rufNetlistComp::componentId>("comp", "comp"),
    AttributeField::keyed<&rufNetlistAttribute::funcs, &rufNetlistFunc::funcId>("func", "func"),
    AttributeField::custom("net", "net", netHooks).asElement(),
    AttributeField::keyed<&rufNetlistAttribute::compGroups, &rufCompGroup::name>("compgroup", "compgroup"),
    AttributeField::custom("bus", "bus", busHooks).asElement(),
    AttributeField::properties(&rufNetlistAttribute::properties),
};

} // namespace

bool rufNetlistComp::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(componentId);
    while (head.nextKeyword()) {
        if (!rufFields::parse(parser, *this, compFields))
            parser->skipList();
    }
    return true;
}

void rufNetlistComp::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, compFields);
}

void rufNetlistComp::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("comp"), *this, compFields);
}

bool rufNetlistFunc::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(funcId);
    while (head.nextKeyword()) {
        if (!rufFields::parse(parser, *this, funcFields))
            parser->skipList();
    }
    return true;
}

void rufNetlistFunc::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, funcFields);
}

void rufNetlistFunc::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("func"), *this, funcFields);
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

const rufCodec<rufNetlistAttribute> rufNetlistAttribute::codec =
    rufFields::codec<attributeFields>("netlistattribute");
