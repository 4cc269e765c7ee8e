#include "rules/rufrule.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufowned.h"
#include "rules/rufxml.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Lists and elements of sections whose records are not read yet: passed over whole, without a report.
bool isPendingSection(QStringView keyword)
{
    static const char *const pending[] = {
        "application",
        "board",
        "placementrule",
        "markingrule",
        "testrule",
        "holerule",
        "solderresistrule",
        "panelrule",
        "buildupviarule",
        "clearanceclassmatrix",
        "designruleunit",
        "designboardruleunit",
        "designrulestack",
        "boarddesignrulestack",
        "tracerulestack",
        "diffpairspacerulestack",
        "diffpairdesignrulestack",
        "diffpairdesignrulestackgrouping",
        "net",
        "electricalnet",
        "enetpair",
        "netclassrule",
        "enetnetclassrule",
        "enetpath",
        "enetbus",
        "pinpairgroup",
        "pinpairgroupgroup",
        "layer",
        "qualifiedpadstack",
        "qualifiedtestpad",
    };
    return std::any_of(std::begin(pending), std::end(pending),
                       [keyword](const char *word) { return keyword == QLatin1String(word); });
}

} // namespace

rufRule::rufRule() = default;

rufRule::rufRule(const rufRule &other)
{
    *this = other;
}

rufRule &rufRule::operator=(const rufRule &other)
{
    if (this == &other)
        return *this;
    rufOwned::copy(application, other.application);
    rufOwned::copy(board, other.board);
    rufOwned::copy(placementRule, other.placementRule);
    rufOwned::copy(markingRule, other.markingRule);
    rufOwned::copy(testRule, other.testRule);
    rufOwned::copy(holeRule, other.holeRule);
    rufOwned::copy(solderResistRule, other.solderResistRule);
    panelClearances = other.panelClearances;
    rufOwned::copy(buildupViaRule, other.buildupViaRule);
    defaultPadstack = other.defaultPadstack;
    defaultTestpad = other.defaultTestpad;
    voltage = other.voltage;
    highPeakVtg = other.highPeakVtg;
    lowPeakVtg = other.lowPeakVtg;
    rufOwned::copy(clearanceClassMatrix, other.clearanceClassMatrix);
    diffPairStackGrouping = other.diffPairStackGrouping;
    designRuleUnits = other.designRuleUnits;
    designRuleStacks = other.designRuleStacks;
    designBoardRuleUnits = other.designBoardRuleUnits;
    boardDesignRuleStacks = other.boardDesignRuleStacks;
    traceRuleStacks = other.traceRuleStacks;
    diffPairSpaceRuleStacks = other.diffPairSpaceRuleStacks;
    diffPairDesignRuleStacks = other.diffPairDesignRuleStacks;
    nets = other.nets;
    netGroups = other.netGroups;
    netGroupGroups = other.netGroupGroups;
    electricalNets = other.electricalNets;
    enetPairs = other.enetPairs;
    enetPairClasses = other.enetPairClasses;
    netClassRules = other.netClassRules;
    enetNetClassRules = other.enetNetClassRules;
    enetPaths = other.enetPaths;
    enetBuses = other.enetBuses;
    pinPairGroups = other.pinPairGroups;
    pinPairGroupGroups = other.pinPairGroupGroups;
    layers = other.layers;
    qualifiedPadstacks = other.qualifiedPadstacks;
    padstacks = other.padstacks;
    qualifiedTestpads = other.qualifiedTestpads;
    availableTestpads = other.availableTestpads;
    clearanceClasses = other.clearanceClasses;
    properties = other.properties;
    return *this;
}

rufRule::~rufRule()
{
    clearOwned();
}

void rufRule::clearOwned()
{
    rufOwned::release(application);
    rufOwned::release(board);
    rufOwned::release(placementRule);
    rufOwned::release(markingRule);
    rufOwned::release(testRule);
    rufOwned::release(holeRule);
    rufOwned::release(solderResistRule);
    rufOwned::release(buildupViaRule);
    rufOwned::release(clearanceClassMatrix);
}

bool rufRule::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token; // compared before any sub-reader reads on
        if (keyword == QLatin1String("netgroup")) {
            rufKeyed::parseInto(parser, netGroups, &rufNetGroup::name);
        } else if (keyword == QLatin1String("netgroupgroup")) {
            rufKeyed::parseInto(parser, netGroupGroups, &rufNetGroupGroup::name);
        } else if (keyword == QLatin1String("clearanceclasslist")) {
            parseClearanceClassList(parser);
        } else if (keyword == QLatin1String("enetpairclass")) {
            // "(enetpairclass FIRST SECOND)"; a list cut short stores nothing and ends at its own ")".
            if (parser->nextToken() == rufCbParse::CloseToken)
                continue;
            const QString first = parser->token;
            if (parser->nextToken() == rufCbParse::CloseToken)
                continue;
            const QString second = parser->token;
            parser->nextToken(); // the ")"
            enetPairClasses.insert(first, second);
        } else if (keyword == QLatin1String("defaultpadstack")) {
            defaultPadstack = parser->readValueText();
        } else if (keyword == QLatin1String("defaulttestpad")) {
            defaultTestpad = parser->readValueText();
        } else if (keyword == QLatin1String("voltage")) {
            voltage = parser->readValueDouble();
        } else if (keyword == QLatin1String("highpeakvtg")) {
            highPeakVtg = parser->readValueDouble();
        } else if (keyword == QLatin1String("lowpeakvtg")) {
            lowPeakVtg = parser->readValueDouble();
        } else if (keyword == QLatin1String("padstack")) {
            padstacks.append(parser->readValueText());
        } else if (keyword == QLatin1String("availabletestpad")) {
            availableTestpads.append(parser->readValueText());
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else if (keyword == QLatin1String("materialcombitable") || isPendingSection(keyword)) {
            parser->skipList();
        } else {
            qDebug().noquote() << "Overread" << keyword;
            parser->skipList();
        }
    }
    return true;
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
        const QString className = empty ? QString() : parser->token;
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
        const QStringView element = xml.name();
        if (element == QLatin1String("netgroup")) {
            rufKeyed::readXmlInto(xml, netGroups, &rufNetGroup::name);
        } else if (element == QLatin1String("netgroupgroup")) {
            rufKeyed::readXmlInto(xml, netGroupGroups, &rufNetGroupGroup::name);
        } else if (element == QLatin1String("clearanceclasslist")) {
            readClearanceClassListXml(xml);
        } else if (element == QLatin1String("padstack")) {
            padstacks.append(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else if (element == QLatin1String("availabletestpad")) {
            availableTestpads.append(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else {
            xml.skipCurrentElement();
        }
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
    if (!defaultPadstack.isEmpty())
        xml.writeAttribute(QStringLiteral("defaultpadstack"), rufXml::safeText(defaultPadstack));
    xml.writeAttribute(QStringLiteral("voltage"), rufXml::exponentNumber(voltage));
    xml.writeAttribute(QStringLiteral("highpeakvtg"), rufXml::exponentNumber(highPeakVtg));
    xml.writeAttribute(QStringLiteral("lowpeakvtg"), rufXml::exponentNumber(lowPeakVtg));
    if (!defaultTestpad.isEmpty())
        xml.writeAttribute(QStringLiteral("defaulttestpad"), rufXml::safeText(defaultTestpad));

    for (const rufNetGroup &group : netGroups)
        group.writeXml(xml);
    for (const rufNetGroupGroup &group : netGroupGroups)
        group.writeXml(xml);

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
    for (const QString &name : padstacks)
        xml.writeTextElement(QStringLiteral("padstack"), rufXml::safeText(name));
    for (const QString &name : availableTestpads)
        xml.writeTextElement(QStringLiteral("availabletestpad"), rufXml::safeText(name));
    xml.writeEndElement();
}
