#include "rules/sections/rufnetlistattribute.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The property lists of a list whose head has been read ("(net NAME ...)"); other lists are skipped. Consumes
// the list's ")".
void parsePropertiesOf(rufFields::ListHead &head, rufCbParse *parser, rufPropertyTable &table)
{
    while (head.nextKeyword()) {
        if (rufProperty::isPropertyName(parser->token))
            rufKeyed::parseInto(parser, table, &rufProperty::name);
        else
            parser->skipList();
    }
}

// A pin or terminal with its properties: "(term NAME property-lists)" and element "term" with the name
// under NameAttribute.
struct Term
{
    QString name;
    rufPropertyTable properties;
};

inline constexpr char pinNumber[] = "pinnr";
inline constexpr char functionTermName[] = "functermname";

template <const char *NameAttribute>
const rufField<Term> termFields[] = {
    rufField<Term>::text(nullptr, NameAttribute, &Term::name).writtenAlways(),
    rufField<Term>::properties(&Term::properties),
};

// "(term NAME ...)" into terms, under its filtered name (the table's attribute plays no part in the rule
// file).
template <class Terms> void parseTermInto(rufCbParse *parser, Terms &terms)
{
    Term term;
    rufFields::parseIdHead<Term, &Term::name, termFields<pinNumber>>(term, parser);
    rufKeyed::filterKey(term.name);
    terms.insert(term.name, term.properties);
}

// A "term" element into terms, under its name.
template <const char *NameAttribute, class Terms> void readTermInto(rufXmlIn &xml, Terms &terms)
{
    Term term;
    rufFields::readXml(xml, term, termFields<NameAttribute>);
    terms.insert(term.name, term.properties);
}

template <const char *NameAttribute>
void writeTerm(QXmlStreamWriter &xml, const QString &name, const rufPropertyTable &properties)
{
    rufFields::writeXml(xml, QLatin1String("term"), Term{name, properties}, termFields<NameAttribute>);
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

// The members of a component group or bus: "(list A B ...)" in the rule file; in XML one "list" element of
// the words, written when there is one (or always, with Always).
template <class Group, bool Always>
const rufFieldHooks<Group> memberListHooks = rufFieldHooks<Group>::element(
    [](Group &group, rufCbParse *parser) { parseMemberList(parser, group.list); },
    [](Group &group, rufXmlIn &xml) {
        static const rufField<Group> xmlList[] = {rufField<Group>::nameList(nullptr, "list", &Group::list)};
        rufFields::readChild(xml, group, xmlList);
    },
    [](const Group &group, QXmlStreamWriter &xml) {
        const QString names = rufXml::nameListText(group.list);
        if (Always || !names.isEmpty())
            xml.writeTextElement(QStringLiteral("list"), names);
    });

// The fields of a component group or bus: its name (the first value after the keyword in the rule file),
// its members and its properties.
inline constexpr char compGroupNameAttribute[] = "compgroupname";
inline constexpr char busNameAttribute[] = "busname";

template <class Group, const char *NameAttribute, bool ListAlways>
const rufField<Group> groupFields[] = {
    rufField<Group>::text(nullptr, NameAttribute, &Group::name).writtenAlways(),
    rufField<Group>::custom("list", "list", memberListHooks<Group, ListAlways>).asElement(),
    rufField<Group>::properties(&Group::properties),
};

using CompField = rufField<rufNetlistComp>;
using FuncField = rufField<rufNetlistFunc>;
using AttributeField = rufField<rufNetlistAttribute>;

// "(capacitorof NAME)", read to its own ")".
const rufFieldHooks<rufNetlistComp> capacitorOfHooks = rufFieldHooks<rufNetlistComp>::attribute(
    [](rufNetlistComp &comp, rufCbParse *parser) { comp.capacitorOf = rufFields::readListValue(parser); },
    [](rufNetlistComp &comp, QStringView value) { comp.capacitorOf = value.toString(); },
    [](const rufNetlistComp &comp) { return rufXml::safeText(comp.capacitorOf); });

// Every pin's properties under its pin: "(term PIN ...)", element "term" with "pinnr"; in pin order.
const rufFieldHooks<rufNetlistComp> pinTermHooks = rufFieldHooks<rufNetlistComp>::element(
    [](rufNetlistComp &comp, rufCbParse *parser) { parseTermInto(parser, comp.terms); },
    [](rufNetlistComp &comp, rufXmlIn &xml) { readTermInto<pinNumber>(xml, comp.terms); },
    [](const rufNetlistComp &comp, QXmlStreamWriter &xml) {
        for (auto term = comp.terms.cbegin(); term != comp.terms.cend(); ++term)
            writeTerm<pinNumber>(xml, term.key(), term.value());
    });

// The component is the first value after the keyword in the rule file.
const CompField compFields[] = {
    CompField::text(nullptr, "componentid", &rufNetlistComp::componentId).writtenAlways(),
    CompField::custom("capacitorof", "capacitorof", capacitorOfHooks),
    CompField::custom("term", "term", pinTermHooks).asElement(),
    CompField::properties(&rufNetlistComp::properties),
};

// Every terminal's properties under its name: "(term NAME ...)", element "term" with "functermname"; in name
// order, so that a file does not change from run to run.
const rufFieldHooks<rufNetlistFunc> functionTermHooks = rufFieldHooks<rufNetlistFunc>::element(
    [](rufNetlistFunc &func, rufCbParse *parser) { parseTermInto(parser, func.terms); },
    [](rufNetlistFunc &func, rufXmlIn &xml) { readTermInto<functionTermName>(xml, func.terms); },
    [](const rufNetlistFunc &func, QXmlStreamWriter &xml) {
        QStringList names = func.terms.keys();
        std::sort(names.begin(), names.end());
        for (const QString &name : std::as_const(names))
            writeTerm<functionTermName>(xml, name, func.terms.value(name));
    });

// The function is the first value after the keyword in the rule file.
const FuncField funcFields[] = {
    FuncField::text(nullptr, "funcid", &rufNetlistFunc::funcId).writtenAlways(),
    FuncField::custom("term", "term", functionTermHooks).asElement(),
    FuncField::properties(&rufNetlistFunc::properties),
};

const AttributeField netPropertyRows[] = {AttributeField::properties(&rufNetlistAttribute::netProperties)};

// "(net NAME ...)": the net's name is passed over, its properties join those of every other net; one "net"
// element holds them all.
const rufFieldHooks<rufNetlistAttribute> netHooks = rufFieldHooks<rufNetlistAttribute>::element(
    [](rufNetlistAttribute &attribute, rufCbParse *parser) {
        rufFields::ListHead head(parser);
        parsePropertiesOf(head, parser, attribute.netProperties);
    },
    [](rufNetlistAttribute &attribute, rufXmlIn &xml) {
        rufFields::readChildren(xml, attribute, netPropertyRows, [] { return false; });
    },
    [](const rufNetlistAttribute &attribute, QXmlStreamWriter &xml) {
        if (attribute.netProperties.isEmpty())
            return;
        xml.writeStartElement(QStringLiteral("net"));
        rufWritePropertiesXml(xml, attribute.netProperties);
        xml.writeEndElement();
    });

// Buses by name, as component groups are (whose key member a bus shares).
const rufFieldHooks<rufNetlistAttribute> busHooks = rufFieldHooks<rufNetlistAttribute>::element(
    [](rufNetlistAttribute &attribute, rufCbParse *parser) {
        rufBus bus;
        bus.parse(parser);
        rufKeyed::filterKey(bus.name);
        const QString busName = bus.name;
        attribute.buses.insert(busName, bus);
    },
    [](rufNetlistAttribute &attribute, rufXmlIn &xml) {
        rufBus bus;
        bus.readXml(xml);
        const QString busName = bus.name;
        attribute.buses.insert(busName, bus);
    },
    [](const rufNetlistAttribute &attribute, QXmlStreamWriter &xml) {
        for (const rufBus &bus : attribute.buses)
            bus.writeXml(xml);
    });

const AttributeField attributeFields[] = {
    AttributeField::keyed<&rufNetlistAttribute::comps, &rufNetlistComp::componentId>("comp", "comp"),
    AttributeField::keyed<&rufNetlistAttribute::funcs, &rufNetlistFunc::funcId>("func", "func"),
    AttributeField::custom("net", "net", netHooks).asElement(),
    AttributeField::keyed<&rufNetlistAttribute::compGroups, &rufCompGroup::name>("compgroup", "compgroup"),
    AttributeField::custom("bus", "bus", busHooks).asElement(),
    AttributeField::properties(&rufNetlistAttribute::properties),
};

} // namespace

const rufCodec<rufNetlistComp> rufNetlistComp::codec = rufFields::codec<compFields>("comp").withParse(
    rufFields::parseIdHead<rufNetlistComp, &rufNetlistComp::componentId, compFields>);

const rufCodec<rufNetlistFunc> rufNetlistFunc::codec = rufFields::codec<funcFields>("func").withParse(
    rufFields::parseIdHead<rufNetlistFunc, &rufNetlistFunc::funcId, funcFields>);

const rufCodec<rufCompGroup> rufCompGroup::codec =
    rufFields::codec<groupFields<rufCompGroup, compGroupNameAttribute, false>>("compgroup")
        .withParse(rufFields::parseIdHead<rufCompGroup, &rufCompGroup::name,
                                          groupFields<rufCompGroup, compGroupNameAttribute, false>>);

const rufCodec<rufBus> rufBus::codec =
    rufFields::codec<groupFields<rufBus, busNameAttribute, true>>("bus").withParse(
        rufFields::parseIdHead<rufBus, &rufBus::name, groupFields<rufBus, busNameAttribute, true>>);

const rufCodec<rufNetlistAttribute> rufNetlistAttribute::codec =
    rufFields::codec<attributeFields>("netlistattribute");
