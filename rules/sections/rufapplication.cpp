/*
 * Reads the application rule from its rule-text lists and XML attributes and writes it back as
 * XML, through one field table that the shared codec walks in order. The three switches and the
 * two priority codes are attributes. Each clearance priority is a child element that is appended
 * to the record's list in file order. Priority words map to codes through small tables: reading
 * accepts only the words a field's own table lists, while writing looks every code up in the table
 * of all four priorities.
 */
#include "rules/sections/rufapplication.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"

#include <QXmlStreamWriter>

namespace {

// A read word is matched against the table of its field, so the differential-pair priority does
// not accept SHIELDGAP and the shield priority does not accept DIFFPAIRCLEARANCE.
const rufCodeWord diffPairPriorityWords[] = {
    {rufPrioritySafety, "SAFETY"},
    {rufPriorityDiffPairClearance, "DIFFPAIRCLEARANCE"},
    {rufPriorityClearance, "CLEARANCE"},
};
const rufCodeWord shieldPriorityWords[] = {
    {rufPrioritySafety, "SAFETY"},
    {rufPriorityClearance, "CLEARANCE"},
    {rufPriorityShieldGap, "SHIELDGAP"},
};
const rufCodeWord classWords[] = {
    {rufClassNetGroupGroup, "NETGROUPGROUPCLASS"},
    {rufClassNetGroup, "NETGROUPCLASS"},
    {rufClassNet, "NETCLASS"},
    {rufClassBoard, "BOARDCLASS"},
};
// The table that writing uses for both priority fields. It holds every priority code, so any code
// that either field can take maps back to its word.
const rufCodeWord allPriorityWords[] = {
    {rufPrioritySafety, "SAFETY"},
    {rufPriorityDiffPairClearance, "DIFFPAIRCLEARANCE"},
    {rufPriorityClearance, "CLEARANCE"},
    {rufPriorityShieldGap, "SHIELDGAP"},
};

using R = rufApplication;
using Field = rufField<R>;

// "(name ON)" switches on, any other value leaves the switch; an attribute sets it to (value is "ON").
template <bool R::*M>
constexpr rufFieldHooks<R> onSwitch = rufFieldHooks<R>::attribute(
    [](R &rule, rufCbParse *parser) { rule.*M |= rufFields::firstValueIsOn(parser); },
    [](R &rule, QStringView value) { rule.*M = value == QLatin1String("ON"); },
    [](const R &rule) { return rule.*M ? QStringLiteral("ON") : QString(); });

// A priority word of Table sets the code, another word leaves it; written as its word when set.
template <int R::*M, const auto &Table>
constexpr rufFieldHooks<R> priority = rufFieldHooks<R>::attribute(
    [](R &rule, rufCbParse *parser) {
        // An empty first value leaves the code as it is, and an unmatched word does too, because
        // the current code is passed as the fallback.
        const QString word = rufFields::firstValueText(parser);
        if (!word.isEmpty())
            rule.*M = rufFields::codeOfWord(Table, word, rule.*M);
    },
    [](R &rule, QStringView word) { rule.*M = rufFields::codeOfWord(Table, word, rule.*M); },
    [](const R &rule) {
        // Zero is the unset code and gives an empty text.
        return rule.*M != 0 ? rufFields::wordOfCode(allPriorityWords, rule.*M) : QString();
    });

// Every "(clearancepriority ...)" list and element, in file order.
constexpr rufFieldHooks<R> clearancePriorities = rufFieldHooks<R>::element(
    [](R &rule, rufCbParse *parser) {
        // Each list makes a new entry, so repeated clearancepriority lists all survive and none
        // replaces another.
        rufClearancePriority priority;
        priority.parse(parser);
        rule.clearancePriority.append(priority);
    },
    [](R &rule, rufXmlIn &xml) {
        rufClearancePriority priority;
        priority.readXml(xml);
        rule.clearancePriority.append(priority);
    },
    [](const R &rule, QXmlStreamWriter &xml) {
        for (const rufClearancePriority &priority : rule.clearancePriority)
            priority.writeXml(xml);
    });

// In the order the writer puts them.
const Field fields[] = {
    Field::custom("usedmateriallayerrule", "usedmateriallayerrule", onSwitch<&R::usedMaterialLayerRule>),
    Field::custom("usedcoreclearance", "usedcoreclearance", onSwitch<&R::usedCoreClearance>),
    Field::custom("diffwiringspaceclr", "diffwiringspaceclr", onSwitch<&R::diffWiringSpaceClr>),
    Field::custom("diffpairclearancepriority", "diffpairclearancepriority",
                  priority<&R::diffPairClearancePriority, diffPairPriorityWords>),
    Field::custom("shieldpriority", "shieldpriority", priority<&R::shieldPriority, shieldPriorityWords>),
    Field::custom("clearancepriority", "clearancepriority", clearancePriorities).asElement(),
};

} // namespace

bool rufClearancePriority::parse(rufCbParse *parser)
{
    rufFields::walkList(
        parser,
        [&](int index) {
            // Only the first bare value is the number, and later bare values are ignored. A
            // non-numeric token reads as 0 because toInt fails.
            if (index == 0)
                value = parser->token.toInt(nullptr, 10);
        },
        [&] {
            // Any sub-list other than class is skipped whole, so the walk stays on this list's own
            // tokens. An unknown class word gives 0, which means no class.
            if (rufFields::keywordIs(parser, "class"))
                classCode = rufFields::codeOfWord(classWords, rufFields::firstValueText(parser), 0);
            else
                parser->skipList();
        });
    // Always reports success. Malformed content only leaves fields at their current values.
    return true;
}

void rufClearancePriority::readXml(rufXmlIn &xml)
{
    // An absent or non-numeric value attribute reads as 0.
    value = xml.attribute(u"value").toInt(nullptr, 10);
    classCode = rufFields::codeOfWord(classWords, xml.attribute(u"class"), 0);
    // Any child elements are skipped, so the reader stops on this element's end tag, as callers
    // expect.
    xml.skipCurrentElement();
}

void rufClearancePriority::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("clearancepriority"));
    // Both attributes are written even when zero, unlike the optional fields of the application
    // rule itself.
    xml.writeAttribute(QStringLiteral("value"), QString::number(value));
    xml.writeAttribute(QStringLiteral("class"), rufFields::wordOfCode(classWords, classCode));
    xml.writeEndElement();
}

const rufCodec<rufApplication> rufApplication::codec =
    rufFields::codec<fields>("application").withForms(rufFields::valueForms);
