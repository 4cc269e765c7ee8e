#include "rules/rufrule.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufkeywords.h"
#include "rules/rufxml.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The sub-lists of "rule" and their XML elements. Rows without a reader are sections whose records are not read
// yet: passed over whole, without a report.
const rufKeywordTable<rufRule> &ruleKeywords()
{
    using Row = rufKeywordTable<rufRule>::Row;
    static const rufKeywordTable<rufRule> table{
        Row{"netgroup", [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.netGroups, &rufNetGroup::name); },
            "netgroup",
            [](rufRule &r, QXmlStreamReader &x) { rufKeyed::readXmlInto(x, r.netGroups, &rufNetGroup::name); }},
        Row{"netgroupgroup",
            [](rufRule &r, rufCbParse *p) { rufKeyed::parseInto(p, r.netGroupGroups, &rufNetGroupGroup::name); },
            "netgroupgroup",
            [](rufRule &r, QXmlStreamReader &x) {
                rufKeyed::readXmlInto(x, r.netGroupGroups, &rufNetGroupGroup::name);
            }},
        Row{"clearanceclasslist", [](rufRule &r, rufCbParse *p) { r.parseClearanceClassList(p); },
            "clearanceclasslist", [](rufRule &r, QXmlStreamReader &x) { r.readClearanceClassListXml(x); }},
        Row{"enetpairclass", [](rufRule &r, rufCbParse *p) { r.parseEnetPairClass(p); }, nullptr, nullptr},
        Row{"defaultpadstack", [](rufRule &r, rufCbParse *p) { r.defaultPadstack = p->readValueText(); }, nullptr,
            nullptr},
        Row{"defaulttestpad", [](rufRule &r, rufCbParse *p) { r.defaultTestpad = p->readValueText(); }, nullptr,
            nullptr},
        Row{"voltage", [](rufRule &r, rufCbParse *p) { r.voltage = p->readValueDouble(); }, nullptr, nullptr},
        Row{"highpeakvtg", [](rufRule &r, rufCbParse *p) { r.highPeakVtg = p->readValueDouble(); }, nullptr, nullptr},
        Row{"lowpeakvtg", [](rufRule &r, rufCbParse *p) { r.lowPeakVtg = p->readValueDouble(); }, nullptr, nullptr},
        Row{"padstack", [](rufRule &r, rufCbParse *p) { r.padstacks.append(p->readValueText()); }, "padstack",
            [](rufRule &r, QXmlStreamReader &x) {
                r.padstacks.append(x.readElementText(QXmlStreamReader::SkipChildElements));
            }},
        Row{"availabletestpad", [](rufRule &r, rufCbParse *p) { r.availableTestpads.append(p->readValueText()); },
            "availabletestpad",
            [](rufRule &r, QXmlStreamReader &x) {
                r.availableTestpads.append(x.readElementText(QXmlStreamReader::SkipChildElements));
            }},
        Row{"materialcombitable", nullptr, nullptr, nullptr},
        // Sections still to come.
        Row{"application", nullptr, nullptr, nullptr},
        Row{"board", nullptr, nullptr, nullptr},
        Row{"placementrule", nullptr, nullptr, nullptr},
        Row{"markingrule", nullptr, nullptr, nullptr},
        Row{"testrule", nullptr, nullptr, nullptr},
        Row{"holerule", nullptr, nullptr, nullptr},
        Row{"solderresistrule", nullptr, nullptr, nullptr},
        Row{"panelrule", nullptr, nullptr, nullptr},
        Row{"buildupviarule", nullptr, nullptr, nullptr},
        Row{"clearanceclassmatrix", nullptr, nullptr, nullptr},
        Row{"designruleunit", nullptr, nullptr, nullptr},
        Row{"designboardruleunit", nullptr, nullptr, nullptr},
        Row{"designrulestack", nullptr, nullptr, nullptr},
        Row{"boarddesignrulestack", nullptr, nullptr, nullptr},
        Row{"tracerulestack", nullptr, nullptr, nullptr},
        Row{"diffpairspacerulestack", nullptr, nullptr, nullptr},
        Row{"diffpairdesignrulestack", nullptr, nullptr, nullptr},
        Row{"diffpairdesignrulestackgrouping", nullptr, nullptr, nullptr},
        Row{"net", nullptr, nullptr, nullptr},
        Row{"electricalnet", nullptr, nullptr, nullptr},
        Row{"enetpair", nullptr, nullptr, nullptr},
        Row{"netclassrule", nullptr, nullptr, nullptr},
        Row{"enetnetclassrule", nullptr, nullptr, nullptr},
        Row{"enetpath", nullptr, nullptr, nullptr},
        Row{"enetbus", nullptr, nullptr, nullptr},
        Row{"pinpairgroup", nullptr, nullptr, nullptr},
        Row{"pinpairgroupgroup", nullptr, nullptr, nullptr},
        Row{"layer", nullptr, nullptr, nullptr},
        Row{"qualifiedpadstack", nullptr, nullptr, nullptr},
        Row{"qualifiedtestpad", nullptr, nullptr, nullptr},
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
            qDebug().noquote() << "Overread" << parser->token;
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

    // Of two group names that differ only by a character XML cannot carry, one group is written (the later,
    // as reading the file would keep it).
    QMap<QString, const rufNetGroup *> writtenGroups;
    for (const rufNetGroup &group : netGroups)
        writtenGroups.insert(rufXml::safeText(group.name), &group);
    for (const rufNetGroup *group : std::as_const(writtenGroups))
        group->writeXml(xml);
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
