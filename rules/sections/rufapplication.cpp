#include "rules/sections/rufapplication.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/sections/rufsectionread.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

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
constexpr rufFieldHooks<R> onSwitch = {
    [](R &rule, rufCbParse *parser) { rule.*M |= rufSectionRead::isOn(parser); },
    [](R &rule, QStringView value) { rule.*M = value == QLatin1String("ON"); },
    [](const R &rule) { return rule.*M ? QStringLiteral("ON") : QString(); },
    nullptr,
    nullptr,
};

// In the order the writer puts them; the two priority words follow the switches by hand.
const Field fields[] = {
    Field::custom("usedmateriallayerrule", "usedmateriallayerrule", onSwitch<&R::usedMaterialLayerRule>),
    Field::custom("usedcoreclearance", "usedcoreclearance", onSwitch<&R::usedCoreClearance>),
    Field::custom("diffwiringspaceclr", "diffwiringspaceclr", onSwitch<&R::diffWiringSpaceClr>),
    Field::list<&R::clearancePriority>("clearancepriority", "clearancepriority"),
};

// A priority word of its table sets the code; another word leaves it.
template <size_t N> void readPriority(const rufCodeWord (&table)[N], QStringView word, int &code)
{
    if (!word.isEmpty())
        code = rufFields::codeOfWord(table, word, code);
}

void writePriority(QXmlStreamWriter &xml, const QString &attribute, int code)
{
    if (code != 0)
        xml.writeAttribute(attribute, rufFields::wordOfCode(allPriorityWords, code));
}

} // namespace

bool rufClearancePriority::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                value = parser->token.toInt(nullptr, 10);
        },
        [&] {
            if (rufSectionRead::keywordIs(parser, "class"))
                classCode = rufFields::codeOfWord(classWords, rufSectionRead::text(parser), 0);
            else
                parser->skipList();
        });
    return true;
}

void rufClearancePriority::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    value = attributes.value(QLatin1String("value")).toInt(nullptr, 10);
    classCode = rufFields::codeOfWord(classWords, attributes.value(QLatin1String("class")), 0);
    xml.skipCurrentElement();
}

void rufClearancePriority::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("clearancepriority"));
    xml.writeAttribute(QStringLiteral("value"), QString::number(value));
    xml.writeAttribute(QStringLiteral("class"), rufFields::wordOfCode(classWords, classCode));
    xml.writeEndElement();
}

bool rufApplication::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        if (rufFields::parse(parser, *this, fields, rufSectionRead::fieldForms))
            return;
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("diffpairclearancepriority"))
            readPriority(diffPairPriorityWords, rufSectionRead::text(parser), diffPairClearancePriority);
        else if (keyword == QLatin1String("shieldpriority"))
            readPriority(shieldPriorityWords, rufSectionRead::text(parser), shieldPriority);
        else
            parser->skipList();
    });
    return true;
}

void rufApplication::readXml(QXmlStreamReader &xml)
{
    rufXmlIn in(xml);
    rufFields::readAttributes(in, *this, fields);
    readPriority(diffPairPriorityWords, in.attribute(u"diffpairclearancepriority"),
                 diffPairClearancePriority);
    readPriority(shieldPriorityWords, in.attribute(u"shieldpriority"), shieldPriority);
    rufFields::readChildren(in, *this, fields, [] { return false; });
}

void rufApplication::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("application"));
    rufFields::writeAttributes(xml, *this, fields);
    writePriority(xml, QStringLiteral("diffpairclearancepriority"), diffPairClearancePriority);
    writePriority(xml, QStringLiteral("shieldpriority"), shieldPriority);
    rufFields::writeChildren(xml, *this, fields);
    xml.writeEndElement();
}
