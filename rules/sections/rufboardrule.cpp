/*
 * Defines the codec of the board-wide rule record. A table of field descriptors drives the
 * rule-file parse and the XML read and write, and the writer follows the table's order. The table
 * holds numbers, a flag, texts, a name list and two limit elements. The rule-file parse walks each
 * sub-list of "(board ...)" and offers it to the table first. It falls back to a hand-written
 * reader for the thermal-pad list and skips anything else. The parallel and tandem limits share
 * one parser, reader and writer, and each limit passes in its own two members.
 */
#include "rules/sections/rufboardrule.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

namespace {

using R = rufBoardRule;
using Field = rufField<R>;

// A rule-stack name or another text: the rule file's bytes, one Latin-1 character each, stand for UTF-8
// text, which the XML reader decodes.
template <QString R::*M>
constexpr rufFieldHooks<R> utf8Text = rufFieldHooks<R>::attribute(
    [](R &rule, rufCbParse *parser) { rule.*M = rufFields::firstValueText(parser); },
    [](R &rule, QStringView value) { rule.*M = QString::fromUtf8(value.toLatin1()); },
    [](const R &rule) { return rufXml::isWritten(rule.*M) ? rufXml::safeText(rule.*M) : QString(); });

// "(parallellimit D (width W))".
void parseLimit(rufCbParse *parser, double &distance, double &width)
{
    // Bare tokens reach the first callback with their position, and sub-lists reach the second.
    // With "(parallellimit 3 (width 0.2))" the distance becomes 3 and the width 0.2, while any
    // other sub-list is skipped whole.
    rufFields::walkList(
        parser,
        [&](int index) {
            if (index == 0)
                distance = parser->token.toDouble();
        },
        [&] {
            if (rufFields::keywordIs(parser, "width"))
                width = rufFields::firstValueNumber(parser);
            else
                parser->skipList();
        });
}

void readLimit(rufXmlIn &xml, double &distance, double &width)
{
    distance = xml.attribute(u"distance").toDouble();
    width = xml.attribute(u"width").toDouble();
    xml.skipCurrentElement();
}

// The element with the attributes "distance" and "width", written when the distance is.
void writeLimit(QXmlStreamWriter &xml, QLatin1String element, double distance, double width)
{
    // Whether the element is written rests on the formatted distance alone. The width takes no
    // part, so a width set beside a distance that optional suppresses is not written.
    if (rufXml::optional(rufXml::number5(distance)).isEmpty())
        return;
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("distance"), rufXml::number5(distance));
    xml.writeAttribute(QStringLiteral("width"), rufXml::number5(width));
    xml.writeEndElement();
}

// Both limits share these helpers, each passing its own two members and its own element name.
constexpr rufFieldHooks<R> parallelLimit = rufFieldHooks<R>::element(
    [](R &rule, rufCbParse *parser) {
        parseLimit(parser, rule.parallelLimitDistance, rule.parallelLimitWidth);
    },
    [](R &rule, rufXmlIn &xml) { readLimit(xml, rule.parallelLimitDistance, rule.parallelLimitWidth); },
    [](const R &rule, QXmlStreamWriter &xml) {
        writeLimit(xml, QLatin1String("parallellimit"), rule.parallelLimitDistance, rule.parallelLimitWidth);
    });

constexpr rufFieldHooks<R> tandemLimit = rufFieldHooks<R>::element(
    [](R &rule, rufCbParse *parser) { parseLimit(parser, rule.tandemLimitDistance, rule.tandemLimitWidth); },
    [](R &rule, rufXmlIn &xml) { readLimit(xml, rule.tandemLimitDistance, rule.tandemLimitWidth); },
    [](const R &rule, QXmlStreamWriter &xml) {
        writeLimit(xml, QLatin1String("tandemlimit"), rule.tandemLimitDistance, rule.tandemLimitWidth);
    });

// Number fields of this record write their XML value in the five-decimal format.
Field number5(const char *keyword, const char *attribute, double R::*member)
{
    return Field::number(keyword, attribute, member).inFormat(rufNumberFormat::Fixed5);
}

// In the order the writer puts them. The bridge count's rule-file list is read by hand.
const Field fields[] = {
    number5("maxstub", "maxstub", &R::maxStub),
    Field::integer(nullptr, "thermalpadrule", &R::minBridge),
    number5("minconnectwidth", "minconenectwidth", &R::minConnectWidth),
    number5("minpadwidth", "minpadwidth", &R::minPadWidth),
    number5("minpadwidthratio", "minpadwidthratio", &R::minPadWidthRatio),
    Field::flag("expose", "expose", &R::expose),
    number5("maxreturnpathlength", "maxreturnpathlength", &R::maxReturnPathLength),
    number5("maxcharimp", "maxcharimp", &R::maxCharImp),
    number5("maxxtalk", "maxxtalk", &R::maxXtalk),
    number5("pinpairmaxdelay", "pinpairmaxdelay", &R::pinPairMaxDelay),
    number5("pinpairmindelay", "pinpairmindelay", &R::pinPairMinDelay),
    number5("pinpairmaxleng", "pinpairmaxleng", &R::pinPairMaxLeng),
    number5("samelengtlc", "samelengtlc", &R::sameLengTlc),
    number5("maxovershoot", "maxovershoot", &R::maxOvershoot),
    number5("samedelaytolerance", "samedelaytolerance", &R::sameDelayTolerance),
    number5("mincharimp", "mincharimp", &R::minCharImp),
    number5("pinpairminleng", "pinpairminleng", &R::pinPairMinLeng),
    number5("stublength", "stublength", &R::stubLength),
    Field::custom("designrulestack", "designrulestack", utf8Text<&R::designRuleStack>),
    Field::custom("samenetdesignrulestack", "samenetdesignrulestack", utf8Text<&R::sameNetDesignRuleStack>),
    Field::custom("tracerulestack", "tracerulestack", utf8Text<&R::traceRuleStack>),
    Field::custom("boarddesignrulestack", "boardesignrulestack", utf8Text<&R::boardDesignRuleStack>),
    Field::custom("comment", "comment", utf8Text<&R::comment>),
    Field::custom("stimulus", "stimulus", utf8Text<&R::stimulus>),
    Field::custom("designrulestackdiffpairdiffpair", "designrulestackdiffpairdiffpair",
                  utf8Text<&R::designRuleStackDiffPairDiffPair>),
    Field::custom("designrulestackdiffpairpowerground", "designrulestackdiffpairpowerground",
                  utf8Text<&R::designRuleStackDiffPairPowerGround>),
    Field::custom("designrulestackdiffpairsingle", "designrulestackdiffpairsingle",
                  utf8Text<&R::designRuleStackDiffPairSingle>),
    Field::nameList("diffpairdesignrulestack", nullptr, &R::diffPairDesignRuleStackNames),
    Field::custom("parallellimit", "parallellimit", parallelLimit).asElement(),
    Field::custom("tandemlimit", "tandemlimit", tandemLimit).asElement(),
};

} // namespace

// The table's parse is replaced so that the thermal-pad list can be read. Its table field has no
// rule-file keyword, and its value sits inside a nested "minbridge" list.
const rufCodec<rufBoardRule> rufBoardRule::codec =
    rufFields::codec<fields>("board").withParse([](rufBoardRule &rule, rufCbParse *parser) {
        rufFields::walkLists(parser, [&] {
            // Each sub-list is offered to the table first; only a sub-list the table does not
            // claim reaches the checks below.
            if (rufFields::parse(parser, rule, fields, rufFields::valueForms))
                return;
            // For "(thermalpadrule (minbridge 2))" minBridge becomes 2. A repeated minbridge
            // overwrites the earlier value, and other sub-lists inside are skipped.
            if (rufFields::keywordIs(parser, "thermalpadrule")) {
                // "(thermalpadrule (minbridge N))"
                rufFields::walkLists(parser, [&] {
                    if (rufFields::keywordIs(parser, "minbridge"))
                        rule.minBridge = rufFields::firstValueInt(parser);
                    else
                        parser->skipList();
                });
            } else {
                parser->skipList();
            }
        });
        // Returns true whatever the list held, unknown keywords included.
        return true;
    });
