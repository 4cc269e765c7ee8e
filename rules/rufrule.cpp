#include "rules/rufrule.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/ruflogging.h"
#include "rules/rufxml.h"

#include <QDebug>
#include <QXmlStreamWriter>

#include <algorithm>
#include <iterator>

namespace {

// A layer rule stack read from the rule file or its element, stored under its name (replacing a stack of
// the same name); a name from the rule file is filtered first.
template <class Stack, class... Kind>
void parseStackInto(rufCbParse *parser, QHash<QString, Stack> &stacks, Kind... kind)
{
    Stack stack;
    rufRuleStacks::parse(parser, stack, kind...);
    rufKeyed::filterKey(stack.name);
    stacks.insert(stack.name, stack);
}

template <class Stack, class... Kind>
void readStackXmlInto(rufXmlIn &xml, QHash<QString, Stack> &stacks, Kind... kind)
{
    Stack stack;
    rufRuleStacks::readXml(xml, stack, kind...);
    stacks.insert(stack.name, stack);
}

// The entries of a hash in ascending key order, so that files do not change from run to run.
template <class Value> QList<const Value *> inKeyOrder(const QHash<QString, Value> &hash)
{
    QStringList keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    QList<const Value *> values;
    values.reserve(keys.size());
    for (const QString &key : std::as_const(keys))
        values.append(&*hash.constFind(key));
    return values;
}

// A stack section: each list or element stores a stack under its name, written in name order.
template <auto Stacks, auto... Kind>
const rufFieldHooks<rufRule> stackHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) { parseStackInto(parser, rule.*Stacks, Kind...); },
    [](rufRule &rule, rufXmlIn &xml) { readStackXmlInto(xml, rule.*Stacks, Kind...); },
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        for (const auto *stack : inKeyOrder(rule.*Stacks))
            rufRuleStacks::writeXml(xml, *stack, Kind...);
    });

// Rule units by name, written in name order.
template <auto Units>
const rufFieldHooks<rufRule> unitHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) {
        rufKeyed::parseInto(parser, rule.*Units, &rufDesignRuleUnit::name);
    },
    [](rufRule &rule, rufXmlIn &xml) { rufKeyed::readXmlInto(xml, rule.*Units, &rufDesignRuleUnit::name); },
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        for (const rufDesignRuleUnit *unit : inKeyOrder(rule.*Units))
            unit->writeXml(xml);
    });

// "(padstack NAME)" appends a name; one text element per name.
template <auto Names, const char *Element>
const rufFieldHooks<rufRule> nameHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) { (rule.*Names).append(parser->readValueText()); },
    [](rufRule &rule, rufXmlIn &xml) { (rule.*Names).append(xml.readElementText()); },
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        for (const QString &name : rule.*Names)
            xml.writeTextElement(QLatin1String(Element), rufXml::safeText(name));
    });
constexpr char padstackElement[] = "padstack";
constexpr char availableTestpadElement[] = "availabletestpad";

// The XML keeps the class names only, under the element name "cleranceclass", in name order.
const rufFieldHooks<rufRule> clearanceClassListHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) { rule.parseClearanceClassList(parser); },
    [](rufRule &rule, rufXmlIn &xml) { rule.readClearanceClassListXml(xml); },
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        if (rule.clearanceClasses.isEmpty())
            return;
        QStringList names = rule.clearanceClasses.keys();
        std::sort(names.begin(), names.end());
        xml.writeStartElement(QStringLiteral("clearanceclasslist"));
        for (const QString &name : std::as_const(names)) {
            xml.writeStartElement(QStringLiteral("cleranceclass"));
            xml.writeAttribute(QStringLiteral("name"), rufXml::safeText(name));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });

const rufFieldHooks<rufRule> panelRuleHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) {
        rufClearanceEntry::parseList(parser, "clearance", rule.panelClearances);
    },
    [](rufRule &rule, rufXmlIn &xml) {
        rufClearanceEntry::readXmlList(xml, "clearance", rule.panelClearances);
    },
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        if (rule.panelClearances.isEmpty())
            return;
        xml.writeStartElement(QStringLiteral("panelrule"));
        rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), rule.panelClearances);
        xml.writeEndElement();
    });

const rufFieldHooks<rufRule> netGroupHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) {
        rufKeyed::parseInto(parser, rule.netGroups, &rufNetGroup::name);
    },
    [](rufRule &rule, rufXmlIn &xml) { rufKeyed::readXmlInto(xml, rule.netGroups, &rufNetGroup::name); },
    // Of two group names that differ only by a character XML cannot carry, one group is written (the later,
    // as reading the file would keep it).
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        QMap<QString, const rufNetGroup *> writtenGroups;
        for (const rufNetGroup &group : rule.netGroups)
            writtenGroups.insert(rufXml::safeText(group.name), &group);
        for (const rufNetGroup *group : std::as_const(writtenGroups))
            group->writeXml(xml);
    });

const rufFieldHooks<rufRule> qualifiedPadstackHooks = rufFieldHooks<rufRule>::element(
    [](rufRule &rule, rufCbParse *parser) {
        rufQualifiedPadstack padstack;
        padstack.parse(parser);
        rule.qualifiedPadstacks.insert(qMakePair(padstack.from, padstack.to), padstack);
    },
    [](rufRule &rule, rufXmlIn &xml) {
        // The elements stand newest first, as written; each goes behind those of its key read before, so
        // that the record reads back in the order it was written.
        rufQualifiedPadstack padstack;
        padstack.readXml(xml);
        const QPair<int, int> key(padstack.from, padstack.to);
        rule.qualifiedPadstacks.insert(rule.qualifiedPadstacks.upperBound(key), key, padstack);
    },
    [](const rufRule &rule, QXmlStreamWriter &xml) {
        for (const rufQualifiedPadstack &qualified : rule.qualifiedPadstacks)
            qualified.writeXml(xml);
    });

// Lists of the rule file only.
const rufFieldHooks<rufRule> diffPairDesignStackHooks = rufFieldHooks<rufRule>::ruleFileOnly(
    [](rufRule &rule, rufCbParse *parser) { parseStackInto(parser, rule.diffPairDesignRuleStacks); });
const rufFieldHooks<rufRule> enetPairClassHooks = rufFieldHooks<rufRule>::ruleFileOnly(
    [](rufRule &rule, rufCbParse *parser) { rule.parseEnetPairClass(parser); });
// A section whose records are not read: passed over whole, without a report.
const rufFieldHooks<rufRule> skippedHooks =
    rufFieldHooks<rufRule>::ruleFileOnly([](rufRule &, rufCbParse *parser) { parser->skipList(); });

using Field = rufField<rufRule>;

// The sub-lists of "rule" and its XML attributes and elements, in the order they are written.
const Field ruleFields[] = {
    Field::text("defaultpadstack", "defaultpadstack", &rufRule::defaultPadstack),
    Field::number("voltage", "voltage", &rufRule::voltage)
        .inFormat(rufNumberFormat::Exponent)
        .writtenAlways(),
    Field::number("highpeakvtg", "highpeakvtg", &rufRule::highPeakVtg)
        .inFormat(rufNumberFormat::Exponent)
        .writtenAlways(),
    Field::number("lowpeakvtg", "lowpeakvtg", &rufRule::lowPeakVtg)
        .inFormat(rufNumberFormat::Exponent)
        .writtenAlways(),
    Field::text("defaulttestpad", "defaulttestpad", &rufRule::defaultTestpad),
    // Board, clearance and layer rules.
    Field::record<&rufRule::application>("application", "application"),
    Field::record<&rufRule::board>("board", "board"),
    Field::record<&rufRule::placementRule>("placementrule", "placementrule"),
    Field::record<&rufRule::markingRule>("markingrule", "markingrule"),
    Field::record<&rufRule::testRule>("testrule", "testrule"),
    Field::record<&rufRule::holeRule>("holerule", "holerule"),
    Field::record<&rufRule::solderResistRule>("solderresistrule", "solderresistrule"),
    Field::custom("panelrule", "panelrule", panelRuleHooks).asElement(),
    Field::record<&rufRule::buildupViaRule>("buildupviarule", "buildupviarule"),
    Field::custom("designruleunit", "designruleunit", unitHooks<&rufRule::designRuleUnits>).asElement(),
    Field::custom("designboardruleunit", "", unitHooks<&rufRule::designBoardRuleUnits>),
    Field::custom("designrulestack", "designrulestack",
                  stackHooks<&rufRule::designRuleStacks, rufRuleStacks::DesignStack>)
        .asElement(),
    Field::custom("boarddesignrulestack", "boarddesignrulestack",
                  stackHooks<&rufRule::boardDesignRuleStacks, rufRuleStacks::BoardStack>)
        .asElement(),
    Field::custom("tracerulestack", "tracerulestack", stackHooks<&rufRule::traceRuleStacks>).asElement(),
    Field::custom("diffpairspacerulestack", "diffpairspacerulestack",
                  stackHooks<&rufRule::diffPairSpaceRuleStacks>)
        .asElement(),
    Field::custom("diffpairdesignrulestack", "", diffPairDesignStackHooks),
    // Net rules.
    Field::keyed<&rufRule::nets, &rufNet::name>("net", "net"),
    Field::custom("netgroup", "netgroup", netGroupHooks).asElement(),
    Field::keyed<&rufRule::netGroupGroups, &rufNetGroupGroup::name>("netgroupgroup", "netgroupgroup"),
    Field::keyed<&rufRule::electricalNets, &rufElectricalNet::name>("electricalnet", "electricalnet"),
    Field::keyed<&rufRule::enetPairs, &rufEnetPair::enetPairId>("enetpair", "enetpair"),
    Field::custom("enetpairclass", "", enetPairClassHooks),
    Field::keyed<&rufRule::netClassRules, &rufNetClassRule::netClassId>("netclassrule", "netclassrule"),
    Field::keyed<&rufRule::enetNetClassRules, &rufEnetNetClassRule::enetNetClassId>("enetnetclassrule",
                                                                                    "enetnetclassrule"),
    Field::keyed<&rufRule::enetPaths, &rufEnetPath::enetPathId>("enetpath", "enetpath"),
    Field::keyed<&rufRule::enetBuses, &rufEnetBus::enetBusId>("enetbus", "enetbus"),
    Field::keyed<&rufRule::pinPairGroups, &rufPinPairGroup::name>("pinpairgroup", "pinpairgroup"),
    Field::keyed<&rufRule::pinPairGroupGroups, &rufPinPairGroupGroup::name>("pinpairgroupgroup",
                                                                            "pinpairgroupgroup"),
    // The per-layer rules close the keyed sections.
    Field::keyed<&rufRule::layers, &rufLayerRule::conductiveLayerNumber>("layer", "layer"),
    Field::record<&rufRule::diffPairStackGrouping>("diffpairdesignrulestackgrouping",
                                                   "diffpairdesignrulestackgrouping"),
    Field::custom("clearanceclasslist", "clearanceclasslist", clearanceClassListHooks).asElement(),
    Field::record<&rufRule::clearanceClassMatrix>("clearanceclassmatrix", "clearanceclassmatrix"),
    Field::custom("qualifiedpadstack", "qualifiedpadstack", qualifiedPadstackHooks).asElement(),
    Field::custom("padstack", "padstack", nameHooks<&rufRule::padstacks, padstackElement>).asElement(),
    Field::keyed<&rufRule::qualifiedTestpads, &rufQualifiedTestpad::padstackName>("qualifiedtestpad",
                                                                                  "qualifiedtestpad"),
    Field::custom("availabletestpad", "availabletestpad",
                  nameHooks<&rufRule::availableTestpads, availableTestpadElement>)
        .asElement(),
    Field::custom("materialcombitable", "", skippedHooks),
};

// A rule file has a list here for every section of the design: its keyword finds its field by one hash
// lookup instead of a pass over some forty fields. Each field is held as a table of its own.
struct RuleKeywordIndex
{
    RuleKeywordIndex()
    {
        for (std::size_t i = 0; i < std::size(ruleFields); ++i) {
            single[i][0] = ruleFields[i];
            if (!ruleFields[i].keyword.isEmpty())
                fieldOfKeyword.insert(QString(ruleFields[i].keyword), int(i));
        }
    }

    rufField<rufRule> single[std::size(ruleFields)][1];
    QHash<QString, int> fieldOfKeyword;
};

const RuleKeywordIndex &ruleKeywordIndex()
{
    static const RuleKeywordIndex index;
    return index;
}

// The sub-lists through the keyword index of the table; properties and unknown lists beside it.
bool parseRule(rufRule &rule, rufCbParse *parser)
{
    const RuleKeywordIndex &index = ruleKeywordIndex();
    while (parser->nextKeyword()) {
        const int field = index.fieldOfKeyword.value(parser->token, -1);
        if (field >= 0 && rufFields::parse(parser, rule, index.single[field]))
            continue;
        if (rufProperty::isPropertyName(parser->token)) {
            rufKeyed::parseInto(parser, rule.properties, &rufProperty::name);
        } else {
            qCDebug(lcRules).noquote() << "Overread" << rufCbParse::debugText(parser->token);
            parser->skipList();
        }
    }
    return true;
}

} // namespace

const rufCodec<rufRule> rufRule::codec = rufFields::codec<ruleFields>("rule").withParse(parseRule);

// "(enetpairclass FIRST SECOND)"; a list cut short stores nothing and ends at its own ")".
void rufRule::parseEnetPairClass(rufCbParse *parser)
{
    if (parser->nextToken() == rufCbParse::CloseToken)
        return;
    const QString first = parser->token;
    if (parser->nextToken() == rufCbParse::CloseToken)
        return;
    const QString second = parser->token;
    parser->nextToken(); // the ")"
    enetPairClasses.insert(first, second);
}

// "(clearanceclasslist (clearanceclass NAME (propertys ...) ...) ...)"
void rufRule::parseClearanceClassList(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (parser->token != QLatin1String("clearanceclass")) {
            parser->skipList();
            continue;
        }
        // "(clearanceclass)" without a name is an empty class under the empty name.
        const bool empty = parser->nextToken() == rufCbParse::CloseToken;
        QString className = empty ? QString() : parser->token;
        rufKeyed::filterKey(className);
        QList<rufProperty> classProperties;
        while (!empty && parser->nextKeyword()) {
            if (rufProperty::isPropertyName(parser->token)) {
                rufProperty property;
                property.parse(parser);
                classProperties.append(property);
            } else {
                parser->skipList();
            }
        }
        clearanceClasses.insert(className, classProperties);
    }
}

void rufRule::readClearanceClassListXml(rufXmlIn &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("cleranceclass"))
            clearanceClasses.insert(xml.attribute(u"name").toString(), {});
        xml.skipCurrentElement();
    }
}
