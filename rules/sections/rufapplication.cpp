#include "rules/sections/rufapplication.h"

#include "rules/rufcbparse.h"
#include "rules/sections/rufsectionread.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

struct CodeWord
{
    int code;
    const char *word;
};

const CodeWord diffPairPriorityWords[] = {
    {rufPrioritySafety, "SAFETY"},
    {rufPriorityDiffPairClearance, "DIFFPAIRCLEARANCE"},
    {rufPriorityClearance, "CLEARANCE"},
};
const CodeWord shieldPriorityWords[] = {
    {rufPrioritySafety, "SAFETY"},
    {rufPriorityClearance, "CLEARANCE"},
    {rufPriorityShieldGap, "SHIELDGAP"},
};
const CodeWord classWords[] = {
    {rufClassNetGroupGroup, "NETGROUPGROUPCLASS"},
    {rufClassNetGroup, "NETGROUPCLASS"},
    {rufClassNet, "NETCLASS"},
    {rufClassBoard, "BOARDCLASS"},
};
const CodeWord allPriorityWords[] = {
    {rufPrioritySafety, "SAFETY"},
    {rufPriorityDiffPairClearance, "DIFFPAIRCLEARANCE"},
    {rufPriorityClearance, "CLEARANCE"},
    {rufPriorityShieldGap, "SHIELDGAP"},
};

// The code of a word of the table; fallback for any other word.
template <size_t N> int codeOfWord(const CodeWord (&table)[N], QStringView word, int fallback)
{
    for (const CodeWord &row : table) {
        if (word == QLatin1String(row.word))
            return row.code;
    }
    return fallback;
}

// The word of a code; empty for a code that has none.
template <size_t N> QString wordOfCode(const CodeWord (&table)[N], int code)
{
    for (const CodeWord &row : table) {
        if (row.code == code)
            return QLatin1String(row.word);
    }
    return QString();
}

} // namespace

bool rufApplication::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("usedcoreclearance")) {
            usedCoreClearance |= rufSectionRead::isOn(parser);
        } else if (keyword == QLatin1String("usedmateriallayerrule")) {
            usedMaterialLayerRule |= rufSectionRead::isOn(parser);
        } else if (keyword == QLatin1String("diffwiringspaceclr")) {
            diffWiringSpaceClr |= rufSectionRead::isOn(parser);
        } else if (keyword == QLatin1String("clearancepriority")) {
            // "(clearancepriority N (class WORD))"
            rufClearancePriority priority;
            rufSectionRead::list(
                parser,
                [&](int index) {
                    if (index == 0)
                        priority.value = parser->token.toInt(nullptr, 10);
                },
                [&] {
                    if (rufSectionRead::keywordIs(parser, "class"))
                        priority.classCode = codeOfWord(classWords, rufSectionRead::text(parser), 0);
                    else
                        parser->skipList();
                });
            clearancePriority.append(priority);
        } else if (keyword == QLatin1String("diffpairclearancepriority")) {
            diffPairClearancePriority =
                codeOfWord(diffPairPriorityWords, rufSectionRead::text(parser), diffPairClearancePriority);
        } else if (keyword == QLatin1String("shieldpriority")) {
            shieldPriority = codeOfWord(shieldPriorityWords, rufSectionRead::text(parser), shieldPriority);
        } else {
            parser->skipList();
        }
    });
    return true;
}

void rufApplication::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const auto readSwitch = [&](const char *name, bool &flag) {
        const QStringView value = attributes.value(QLatin1String(name));
        if (!value.isEmpty())
            flag = value == QLatin1String("ON");
    };
    readSwitch("usedmateriallayerrule", usedMaterialLayerRule);
    readSwitch("usedcoreclearance", usedCoreClearance);
    readSwitch("diffwiringspaceclr", diffWiringSpaceClr);
    const QStringView diffPair = attributes.value(QLatin1String("diffpairclearancepriority"));
    if (!diffPair.isEmpty())
        diffPairClearancePriority = codeOfWord(diffPairPriorityWords, diffPair, diffPairClearancePriority);
    const QStringView shield = attributes.value(QLatin1String("shieldpriority"));
    if (!shield.isEmpty())
        shieldPriority = codeOfWord(shieldPriorityWords, shield, shieldPriority);

    rufSectionRead::children(xml, [&] {
        if (!rufSectionRead::elementIs(xml, "clearancepriority"))
            return false;
        const QXmlStreamAttributes entry = xml.attributes();
        rufClearancePriority priority;
        priority.value = entry.value(QLatin1String("value")).toInt(nullptr, 10);
        priority.classCode = codeOfWord(classWords, entry.value(QLatin1String("class")), 0);
        clearancePriority.append(priority);
        xml.skipCurrentElement();
        return true;
    });
}

void rufApplication::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("application"));
    if (usedMaterialLayerRule)
        xml.writeAttribute(QStringLiteral("usedmateriallayerrule"), QStringLiteral("ON"));
    if (usedCoreClearance)
        xml.writeAttribute(QStringLiteral("usedcoreclearance"), QStringLiteral("ON"));
    if (diffWiringSpaceClr)
        xml.writeAttribute(QStringLiteral("diffwiringspaceclr"), QStringLiteral("ON"));
    if (diffPairClearancePriority != 0)
        xml.writeAttribute(QStringLiteral("diffpairclearancepriority"),
                           wordOfCode(allPriorityWords, diffPairClearancePriority));
    if (shieldPriority != 0)
        xml.writeAttribute(QStringLiteral("shieldpriority"), wordOfCode(allPriorityWords, shieldPriority));
    for (const rufClearancePriority &priority : clearancePriority) {
        xml.writeStartElement(QStringLiteral("clearancepriority"));
        xml.writeAttribute(QStringLiteral("value"), QString::number(priority.value));
        xml.writeAttribute(QStringLiteral("class"), wordOfCode(classWords, priority.classCode));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
