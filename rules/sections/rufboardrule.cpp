#include "rules/sections/rufboardrule.h"

#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/rufsectionread.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

struct NumberField
{
    const char *keyword;   // rule-file keyword
    const char *attribute; // XML attribute
    double rufBoardRule::*member;
};

// The number values, in the order of their XML attributes (the bridge count and the exposure switch stand
// between the fourth and the fifth, see writeXml).
const NumberField numberFields[] = {
    {"maxstub", "maxstub", &rufBoardRule::maxStub},
    {"minconnectwidth", "minconenectwidth", &rufBoardRule::minConnectWidth},
    {"minpadwidth", "minpadwidth", &rufBoardRule::minPadWidth},
    {"minpadwidthratio", "minpadwidthratio", &rufBoardRule::minPadWidthRatio},
    {"maxreturnpathlength", "maxreturnpathlength", &rufBoardRule::maxReturnPathLength},
    {"maxcharimp", "maxcharimp", &rufBoardRule::maxCharImp},
    {"maxxtalk", "maxxtalk", &rufBoardRule::maxXtalk},
    {"pinpairmaxdelay", "pinpairmaxdelay", &rufBoardRule::pinPairMaxDelay},
    {"pinpairmindelay", "pinpairmindelay", &rufBoardRule::pinPairMinDelay},
    {"pinpairmaxleng", "pinpairmaxleng", &rufBoardRule::pinPairMaxLeng},
    {"samelengtlc", "samelengtlc", &rufBoardRule::sameLengTlc},
    {"maxovershoot", "maxovershoot", &rufBoardRule::maxOvershoot},
    {"samedelaytolerance", "samedelaytolerance", &rufBoardRule::sameDelayTolerance},
    {"mincharimp", "mincharimp", &rufBoardRule::minCharImp},
    {"pinpairminleng", "pinpairminleng", &rufBoardRule::pinPairMinLeng},
    {"stublength", "stublength", &rufBoardRule::stubLength},
};

struct TextField
{
    const char *keyword;
    const char *attribute;
    QString rufBoardRule::*member;
};

// The texts, in the order of their XML attributes.
const TextField textFields[] = {
    {"designrulestack", "designrulestack", &rufBoardRule::designRuleStack},
    {"samenetdesignrulestack", "samenetdesignrulestack", &rufBoardRule::sameNetDesignRuleStack},
    {"tracerulestack", "tracerulestack", &rufBoardRule::traceRuleStack},
    {"boarddesignrulestack", "boardesignrulestack", &rufBoardRule::boardDesignRuleStack},
    {"comment", "comment", &rufBoardRule::comment},
    {"stimulus", "stimulus", &rufBoardRule::stimulus},
    {"designrulestackdiffpairdiffpair", "designrulestackdiffpairdiffpair",
     &rufBoardRule::designRuleStackDiffPairDiffPair},
    {"designrulestackdiffpairpowerground", "designrulestackdiffpairpowerground",
     &rufBoardRule::designRuleStackDiffPairPowerGround},
    {"designrulestackdiffpairsingle", "designrulestackdiffpairsingle",
     &rufBoardRule::designRuleStackDiffPairSingle},
};

// "(parallellimit D (width W))".
void parseLimit(rufCbParse *parser, double &distance, double &width)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                distance = parser->token.toDouble();
        },
        [&] {
            if (rufSectionRead::keywordIs(parser, "width"))
                width = rufSectionRead::number(parser);
            else
                parser->skipList();
        });
}

void writeLimit(QXmlStreamWriter &xml, const QString &element, double distance, double width)
{
    if (rufXml::optional(rufXml::number5(distance)).isEmpty())
        return;
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("distance"), rufXml::number5(distance));
    xml.writeAttribute(QStringLiteral("width"), rufXml::number5(width));
    xml.writeEndElement();
}

void writeNumber(QXmlStreamWriter &xml, const rufBoardRule &rule, const NumberField &field)
{
    const QString value = rufXml::optional(rufXml::number5(rule.*field.member));
    if (!value.isEmpty())
        xml.writeAttribute(QLatin1String(field.attribute), value);
}

} // namespace

bool rufBoardRule::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        const QString &keyword = parser->token;
        for (const NumberField &field : numberFields) {
            if (keyword == QLatin1String(field.keyword)) {
                this->*field.member = rufSectionRead::number(parser);
                return;
            }
        }
        for (const TextField &field : textFields) {
            if (keyword == QLatin1String(field.keyword)) {
                this->*field.member = rufSectionRead::text(parser);
                return;
            }
        }
        if (keyword == QLatin1String("expose")) {
            expose = rufSectionRead::isOn(parser);
        } else if (keyword == QLatin1String("thermalpadrule")) {
            // "(thermalpadrule (minbridge N))"
            rufSectionRead::lists(parser, [&] {
                if (rufSectionRead::keywordIs(parser, "minbridge"))
                    minBridge = rufSectionRead::integer(parser);
                else
                    parser->skipList();
            });
        } else if (keyword == QLatin1String("parallellimit")) {
            parseLimit(parser, parallelLimitDistance, parallelLimitWidth);
        } else if (keyword == QLatin1String("tandemlimit")) {
            parseLimit(parser, tandemLimitDistance, tandemLimitWidth);
        } else if (keyword == QLatin1String("diffpairdesignrulestack")) {
            rufSectionRead::values(parser,
                                   [&](const QString &name) { diffPairDesignRuleStackNames.append(name); });
        } else {
            parser->skipList();
        }
    });
    return true;
}

void rufBoardRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const NumberField &field : numberFields) {
        const QStringView value = attributes.value(QLatin1String(field.attribute));
        if (!value.isEmpty())
            this->*field.member = value.toDouble();
    }
    for (const TextField &field : textFields) {
        const QStringView value = attributes.value(QLatin1String(field.attribute));
        // The texts hold the bytes of the rule file, one Latin-1 character each; those bytes are UTF-8.
        if (!value.isEmpty())
            this->*field.member = QString::fromUtf8(value.toLatin1());
    }
    const QStringView bridges = attributes.value(QLatin1String("thermalpadrule"));
    if (!bridges.isEmpty())
        minBridge = bridges.toInt(nullptr, 10);
    const QStringView exposeValue = attributes.value(QLatin1String("expose"));
    if (!exposeValue.isEmpty())
        expose = exposeValue == QLatin1String("ON");

    rufSectionRead::children(xml, [&] {
        double *distance = nullptr;
        double *width = nullptr;
        if (rufSectionRead::elementIs(xml, "parallellimit")) {
            distance = &parallelLimitDistance;
            width = &parallelLimitWidth;
        } else if (rufSectionRead::elementIs(xml, "tandemlimit")) {
            distance = &tandemLimitDistance;
            width = &tandemLimitWidth;
        } else {
            return false;
        }
        const QXmlStreamAttributes limit = xml.attributes();
        *distance = limit.value(QLatin1String("distance")).toDouble();
        *width = limit.value(QLatin1String("width")).toDouble();
        xml.skipCurrentElement();
        return true;
    });
}

void rufBoardRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("board"));
    writeNumber(xml, *this, numberFields[0]);
    if (minBridge != 0)
        xml.writeAttribute(QStringLiteral("thermalpadrule"), QString::number(minBridge));
    for (int i = 1; i < 4; ++i)
        writeNumber(xml, *this, numberFields[i]);
    if (expose)
        xml.writeAttribute(QStringLiteral("expose"), QStringLiteral("ON"));
    for (size_t i = 4; i < sizeof(numberFields) / sizeof(numberFields[0]); ++i)
        writeNumber(xml, *this, numberFields[i]);
    for (const TextField &field : textFields) {
        const QString &text = this->*field.member;
        if (rufXml::isWritten(text))
            xml.writeAttribute(QLatin1String(field.attribute), rufXml::safeText(text));
    }
    writeLimit(xml, QStringLiteral("parallellimit"), parallelLimitDistance, parallelLimitWidth);
    writeLimit(xml, QStringLiteral("tandemlimit"), tandemLimitDistance, tandemLimitWidth);
    xml.writeEndElement();
}
