#include "rules/rufrule.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufkeywords.h"
#include "rules/ruflogging.h"
#include "rules/rufxml.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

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
void readStackXmlInto(QXmlStreamReader &xml, QHash<QString, Stack> &stacks, Kind... kind)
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

// The sub-lists of "rule" and their XML elements. Rows without a reader are sections whose records are not
// read yet: passed over whole, without a report.
const rufKeywordTable<rufRule> &ruleKeywords()
{
    using Row = rufKeywordTable<rufRule>::Row;
    static const rufKeywordTable<rufRule> table{
        Row{"netgroup",
            [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.netGroups, &rufNetGroup::name); },
            "netgroup",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.netGroups, &rufNetGroup::name);
            }},
        Row{"netgroupgroup",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.netGroupGroups, &rufNetGroupGroup::name);
            },
            "netgroupgroup",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.netGroupGroups, &rufNetGroupGroup::name);
            }},
        Row{"clearanceclasslist", [](rufRule &r, rufCbParse *p) { r.parseClearanceClassList(p); },
            "clearanceclasslist", [](rufRule &r, QXmlStreamReader &x) { r.readClearanceClassListXml(x); }},
        Row{"enetpairclass", [](rufRule &r, rufCbParse *p) { r.parseEnetPairClass(p); }, nullptr, nullptr},
        Row{"defaultpadstack", [](rufRule &r, rufCbParse *p) { r.defaultPadstack = p->readValueText(); },
            nullptr, nullptr},
        Row{"defaulttestpad", [](rufRule &r, rufCbParse *p) { r.defaultTestpad = p->readValueText(); },
            nullptr, nullptr},
        Row{"voltage", [](rufRule &r, rufCbParse *p) { r.voltage = p->readValueDouble(); }, nullptr, nullptr},
        Row{"highpeakvtg", [](rufRule &r, rufCbParse *p) { r.highPeakVtg = p->readValueDouble(); }, nullptr,
            nullptr},
        Row{"lowpeakvtg", [](rufRule &r, rufCbParse *p) { r.lowPeakVtg = p->readValueDouble(); }, nullptr,
            nullptr},
        Row{"padstack", [](rufRule &r, rufCbParse *p) { r.padstacks.append(p->readValueText()); }, "padstack",
            [](rufRule &r, QXmlStreamReader &x) {
                r.padstacks.append(x.readElementText(QXmlStreamReader::SkipChildElements));
            }},
        Row{"availabletestpad",
            [](rufRule &r, rufCbParse *p) { r.availableTestpads.append(p->readValueText()); },
            "availabletestpad",
            [](rufRule &r, QXmlStreamReader &x) {
                r.availableTestpads.append(x.readElementText(QXmlStreamReader::SkipChildElements));
            }},
        Row{"materialcombitable", nullptr, nullptr, nullptr},
        // Board, clearance and layer rules.
        Row{"application", [](rufRule &r, rufCbParse *p) { r.application.renew()->parse(p); }, "application",
            [](rufRule &r, QXmlStreamReader &x) { r.application.renew()->readXml(x); }},
        Row{"board", [](rufRule &r, rufCbParse *p) { r.board.renew()->parse(p); }, "board",
            [](rufRule &r, QXmlStreamReader &x) { r.board.renew()->readXml(x); }},
        Row{"placementrule", [](rufRule &r, rufCbParse *p) { r.placementRule.renew()->parse(p); },
            "placementrule", [](rufRule &r, QXmlStreamReader &x) { r.placementRule.renew()->readXml(x); }},
        Row{"markingrule", [](rufRule &r, rufCbParse *p) { r.markingRule.renew()->parse(p); }, "markingrule",
            [](rufRule &r, QXmlStreamReader &x) { r.markingRule.renew()->readXml(x); }},
        Row{"testrule", [](rufRule &r, rufCbParse *p) { r.testRule.renew()->parse(p); }, "testrule",
            [](rufRule &r, QXmlStreamReader &x) { r.testRule.renew()->readXml(x); }},
        Row{"holerule", [](rufRule &r, rufCbParse *p) { r.holeRule.renew()->parse(p); }, "holerule",
            [](rufRule &r, QXmlStreamReader &x) { r.holeRule.renew()->readXml(x); }},
        Row{"solderresistrule", [](rufRule &r, rufCbParse *p) { r.solderResistRule.renew()->parse(p); },
            "solderresistrule",
            [](rufRule &r, QXmlStreamReader &x) { r.solderResistRule.renew()->readXml(x); }},
        Row{"panelrule",
            [](rufRule &r, rufCbParse *p) {
                rufClearanceEntry::parseList(p, "clearance", r.panelClearances);
            },
            "panelrule",
            [](rufRule &r, QXmlStreamReader &x) {
                rufClearanceEntry::readXmlList(x, "clearance", r.panelClearances);
            }},
        Row{"buildupviarule", [](rufRule &r, rufCbParse *p) { r.buildupViaRule.renew()->parse(p); },
            "buildupviarule", [](rufRule &r, QXmlStreamReader &x) { r.buildupViaRule.renew()->readXml(x); }},
        Row{"clearanceclassmatrix",
            [](rufRule &r, rufCbParse *p) { r.clearanceClassMatrix.renew()->parse(p); },
            "clearanceclassmatrix",
            [](rufRule &r, QXmlStreamReader &x) { r.clearanceClassMatrix.renew()->readXml(x); }},
        Row{"designruleunit",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.designRuleUnits, &rufDesignRuleUnit::name);
            },
            "designruleunit",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.designRuleUnits, &rufDesignRuleUnit::name);
            }},
        Row{"designboardruleunit",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.designBoardRuleUnits, &rufDesignRuleUnit::name);
            },
            nullptr, nullptr},
        Row{"designrulestack",
            [](rufRule &r, rufCbParse *p) {
                parseStackInto(p, r.designRuleStacks, rufRuleStacks::DesignStack);
            },
            "designrulestack",
            [](rufRule &r, QXmlStreamReader &x) {
                readStackXmlInto(x, r.designRuleStacks, rufRuleStacks::DesignStack);
            }},
        Row{"boarddesignrulestack",
            [](rufRule &r, rufCbParse *p) {
                parseStackInto(p, r.boardDesignRuleStacks, rufRuleStacks::BoardStack);
            },
            "boarddesignrulestack",
            [](rufRule &r, QXmlStreamReader &x) {
                readStackXmlInto(x, r.boardDesignRuleStacks, rufRuleStacks::BoardStack);
            }},
        Row{"tracerulestack", [](rufRule &r, rufCbParse *p) { parseStackInto(p, r.traceRuleStacks); },
            "tracerulestack",
            [](rufRule &r, QXmlStreamReader &x) { readStackXmlInto(x, r.traceRuleStacks); }},
        Row{"diffpairspacerulestack",
            [](rufRule &r, rufCbParse *p) { parseStackInto(p, r.diffPairSpaceRuleStacks); },
            "diffpairspacerulestack",
            [](rufRule &r, QXmlStreamReader &x) { readStackXmlInto(x, r.diffPairSpaceRuleStacks); }},
        Row{"diffpairdesignrulestack",
            [](rufRule &r, rufCbParse *p) { parseStackInto(p, r.diffPairDesignRuleStacks); }, nullptr,
            nullptr},
        Row{"diffpairdesignrulestackgrouping",
            [](rufRule &r, rufCbParse *p) { r.diffPairStackGrouping.parse(p); },
            "diffpairdesignrulestackgrouping",
            [](rufRule &r, QXmlStreamReader &x) { r.diffPairStackGrouping.readXml(x); }},
        Row{"layer",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.layers, &rufLayerRule::conductiveLayerNumber);
            },
            "layer",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.layers, &rufLayerRule::conductiveLayerNumber);
            }},
        Row{"qualifiedpadstack",
            [](rufRule &r, rufCbParse *p) {
                rufQualifiedPadstack padstack;
                padstack.parse(p);
                r.qualifiedPadstacks.insert(qMakePair(padstack.from, padstack.to), padstack);
            },
            "qualifiedpadstack",
            [](rufRule &r, QXmlStreamReader &x) {
                // The elements stand newest first, as written; each goes behind those of its key read before,
                // so that the record reads back in the order it was written.
                rufQualifiedPadstack padstack;
                padstack.readXml(x);
                const QPair<int, int> key(padstack.from, padstack.to);
                r.qualifiedPadstacks.insert(r.qualifiedPadstacks.upperBound(key), key, padstack);
            }},
        Row{"qualifiedtestpad",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.qualifiedTestpads, &rufQualifiedTestpad::padstackName);
            },
            "qualifiedtestpad",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.qualifiedTestpads, &rufQualifiedTestpad::padstackName);
            }},
        // Net rules.
        Row{"net", [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.nets, &rufNet::name); }, "net",
            [](rufRule &r, QXmlStreamReader &x) { rufKeyed::readXmlInto(x, r.nets, &rufNet::name); }},
        Row{"electricalnet",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.electricalNets, &rufElectricalNet::name);
            },
            "electricalnet",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.electricalNets, &rufElectricalNet::name);
            }},
        Row{"enetpair",
            [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.enetPairs, &rufEnetPair::enetPairId); },
            "enetpair",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.enetPairs, &rufEnetPair::enetPairId);
            }},
        Row{"netclassrule",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.netClassRules, &rufNetClassRule::netClassId);
            },
            "netclassrule",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.netClassRules, &rufNetClassRule::netClassId);
            }},
        Row{"enetnetclassrule",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.enetNetClassRules, &rufEnetNetClassRule::enetNetClassId);
            },
            "enetnetclassrule",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.enetNetClassRules, &rufEnetNetClassRule::enetNetClassId);
            }},
        Row{"enetpath",
            [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.enetPaths, &rufEnetPath::enetPathId); },
            "enetpath",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.enetPaths, &rufEnetPath::enetPathId);
            }},
        Row{"enetbus",
            [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.enetBuses, &rufEnetBus::enetBusId); },
            "enetbus",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.enetBuses, &rufEnetBus::enetBusId);
            }},
        Row{"pinpairgroup",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.pinPairGroups, &rufPinPairGroup::name);
            },
            "pinpairgroup",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.pinPairGroups, &rufPinPairGroup::name);
            }},
        Row{"pinpairgroupgroup",
            [](rufRule &r, rufCbParse *p) {
                rufKeyed::parseInto(p, r.pinPairGroupGroups, &rufPinPairGroupGroup::name);
            },
            "pinpairgroupgroup",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.pinPairGroupGroups, &rufPinPairGroupGroup::name);
            }},
    };
    return table;
}

} // namespace

bool rufRule::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (ruleKeywords().parse(*this, parser))
            continue;
        if (rufProperty::isPropertyName(parser->token)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            qCDebug(lcRules).noquote() << "Overread" << rufCbParse::debugText(parser->token);
            parser->skipList();
        }
    }
    return true;
}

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

void rufRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("defaultpadstack")))
        defaultPadstack = attributes.value(QLatin1String("defaultpadstack")).toString();
    if (attributes.hasAttribute(QLatin1String("voltage")))
        voltage = attributes.value(QLatin1String("voltage")).toDouble();
    if (attributes.hasAttribute(QLatin1String("highpeakvtg")))
        highPeakVtg = attributes.value(QLatin1String("highpeakvtg")).toDouble();
    if (attributes.hasAttribute(QLatin1String("lowpeakvtg")))
        lowPeakVtg = attributes.value(QLatin1String("lowpeakvtg")).toDouble();
    if (attributes.hasAttribute(QLatin1String("defaulttestpad")))
        defaultTestpad = attributes.value(QLatin1String("defaulttestpad")).toString();

    while (xml.readNextStartElement()) {
        if (!ruleKeywords().readXml(*this, xml))
            xml.skipCurrentElement();
    }
}

void rufRule::readClearanceClassListXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("cleranceclass"))
            clearanceClasses.insert(xml.attributes().value(QLatin1String("name")).toString(), {});
        xml.skipCurrentElement();
    }
}

void rufRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("rule"));
    const QString padstack = rufXml::safeText(defaultPadstack);
    if (!padstack.isEmpty())
        xml.writeAttribute(QStringLiteral("defaultpadstack"), padstack);
    xml.writeAttribute(QStringLiteral("voltage"), rufXml::exponentNumber(voltage));
    xml.writeAttribute(QStringLiteral("highpeakvtg"), rufXml::exponentNumber(highPeakVtg));
    xml.writeAttribute(QStringLiteral("lowpeakvtg"), rufXml::exponentNumber(lowPeakVtg));
    const QString testpad = rufXml::safeText(defaultTestpad);
    if (!testpad.isEmpty())
        xml.writeAttribute(QStringLiteral("defaulttestpad"), testpad);

    if (application)
        application->writeXml(xml);
    if (board)
        board->writeXml(xml);
    if (placementRule)
        placementRule->writeXml(xml);
    if (markingRule)
        markingRule->writeXml(xml);
    if (testRule)
        testRule->writeXml(xml);
    if (holeRule)
        holeRule->writeXml(xml);
    if (solderResistRule)
        solderResistRule->writeXml(xml);
    if (!panelClearances.isEmpty()) {
        xml.writeStartElement(QStringLiteral("panelrule"));
        rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), panelClearances);
        xml.writeEndElement();
    }
    if (buildupViaRule)
        buildupViaRule->writeXml(xml);
    for (const rufDesignRuleUnit *unit : inKeyOrder(designRuleUnits))
        unit->writeXml(xml);
    for (const rufUnitRuleStack *stack : inKeyOrder(designRuleStacks))
        rufRuleStacks::writeXml(xml, *stack, rufRuleStacks::DesignStack);
    for (const rufUnitRuleStack *stack : inKeyOrder(boardDesignRuleStacks))
        rufRuleStacks::writeXml(xml, *stack, rufRuleStacks::BoardStack);
    for (const rufTraceRuleStack *stack : inKeyOrder(traceRuleStacks))
        rufRuleStacks::writeXml(xml, *stack);
    for (const rufDiffPairSpaceRuleStack *stack : inKeyOrder(diffPairSpaceRuleStacks))
        rufRuleStacks::writeXml(xml, *stack);
    for (const rufNet &net : nets)
        net.writeXml(xml);
    // Of two group names that differ only by a character XML cannot carry, one group is written (the later,
    // as reading the file would keep it).
    QMap<QString, const rufNetGroup *> writtenGroups;
    for (const rufNetGroup &group : netGroups)
        writtenGroups.insert(rufXml::safeText(group.name), &group);
    for (const rufNetGroup *group : std::as_const(writtenGroups))
        group->writeXml(xml);
    for (const rufNetGroupGroup &group : netGroupGroups)
        group.writeXml(xml);
    for (const rufElectricalNet &net : electricalNets)
        net.writeXml(xml);
    for (const rufEnetPair &pair : enetPairs)
        pair.writeXml(xml);
    for (const rufNetClassRule &classRule : netClassRules)
        classRule.writeXml(xml);
    for (const rufEnetNetClassRule &classRule : enetNetClassRules)
        classRule.writeXml(xml);
    for (const rufEnetPath &path : enetPaths)
        path.writeXml(xml);
    for (const rufEnetBus &bus : enetBuses)
        bus.writeXml(xml);
    for (const rufPinPairGroup &group : pinPairGroups)
        group.writeXml(xml);
    for (const rufPinPairGroupGroup &group : pinPairGroupGroups)
        group.writeXml(xml);

    // The per-layer rules close the keyed sections.
    for (const rufLayerRule &layer : layers)
        layer.writeXml(xml);
    diffPairStackGrouping.writeXml(xml);

    if (!clearanceClasses.isEmpty()) {
        // Class names only; written in name order so that files do not change from run to run.
        QStringList names = clearanceClasses.keys();
        std::sort(names.begin(), names.end());
        xml.writeStartElement(QStringLiteral("clearanceclasslist"));
        for (const QString &name : std::as_const(names)) {
            xml.writeStartElement(QStringLiteral("cleranceclass"));
            xml.writeAttribute(QStringLiteral("name"), rufXml::safeText(name));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    if (clearanceClassMatrix)
        clearanceClassMatrix->writeXml(xml);
    for (const rufQualifiedPadstack &qualified : qualifiedPadstacks)
        qualified.writeXml(xml);
    for (const QString &name : padstacks)
        xml.writeTextElement(QStringLiteral("padstack"), rufXml::safeText(name));
    for (const rufQualifiedTestpad &qualified : qualifiedTestpads)
        qualified.writeXml(xml);
    for (const QString &name : availableTestpads)
        xml.writeTextElement(QStringLiteral("availabletestpad"), rufXml::safeText(name));
    xml.writeEndElement();
}
