#include "rules/sections/rufenetnetclassrule.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

using Limit = rufNetLimit<rufEnetNetClassRule>;

// In the order the writer puts them.
const Limit limits[] = {
    {"maxcharimp", "maxcharimp", &rufEnetNetClassRule::maxcharimp},
    {"maxxtalk", "maxxtalk", &rufEnetNetClassRule::maxxtalk},
    {"pinpairmaxdelay", "pinpairmaxdelay", &rufEnetNetClassRule::pinpairmaxdelay},
    {"pinpairmaxleng", "pinpairmaxleng", &rufEnetNetClassRule::pinpairmaxleng},
    {"samelngtlc", "samelengtlc", &rufEnetNetClassRule::samelengtlc},
    {"maxovershoot", "maxovershoot", &rufEnetNetClassRule::maxovershoot},
    {"mincharimp", "mincharimp", &rufEnetNetClassRule::mincharimp},
    {"pinpairmindelay", "pinpairmindelay", &rufEnetNetClassRule::pinpairmindelay},
    {"pinpairminleng", "pinpairminleng", &rufEnetNetClassRule::pinpairminleng},
    {"stublength", "stublength", &rufEnetNetClassRule::stublength},
    {"maxenetlength", "maxenetlength", &rufEnetNetClassRule::maxenetlength},
    {"minenetlength", "minenetlength", &rufEnetNetClassRule::minenetlength},
    {"shieldgap", "shieldgap", &rufEnetNetClassRule::shieldgap},
    {"period", "period", &rufEnetNetClassRule::period},
    {"risetime", "risetime", &rufEnetNetClassRule::risetime},
    {"voltamplitute", "voltamplitude", &rufEnetNetClassRule::voltamplitude},
};

} // namespace

bool rufEnetNetClassRule::parse(rufCbParse *parser)
{
    if (!readHead(parser, enetNetClassId))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (parseLimit(parser, *this, limits))
            continue;
        if (keyword == QLatin1String("shield"))
            readSwitchText(parser, shield, QLatin1String("net"), shieldNet);
        else if (keyword == QLatin1String("samedelay"))
            readSwitchNumber(parser, sameDelay, QLatin1String("samedelaytolerance"), sameDelayTolerance);
        else if (keyword == QLatin1String("stimulus"))
            stimulus = parser->readValueText();
        else if (keyword == QLatin1String("comment"))
            comment = parser->readValueText();
        else if (keyword == QLatin1String("maxviacount"))
            maxviacount = readValueInt(parser);
        else if (rufProperty::isPropertyName(keyword))
            parseProperty(parser, properties);
        else
            parser->skipList();
    }
    return true;
}

void rufEnetNetClassRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    enetNetClassId = attributes.value(QLatin1String("enetnetclassid")).toString();
    if (attributes.hasAttribute(QLatin1String("stimulus")))
        stimulus = attributes.value(QLatin1String("stimulus")).toString();
    if (attributes.hasAttribute(QLatin1String("comment")))
        comment = attributes.value(QLatin1String("comment")).toString();
    if (attributes.hasAttribute(QLatin1String("maxviacount")))
        maxviacount = attributes.value(QLatin1String("maxviacount")).toInt(nullptr, 10);
    readLimits(attributes, *this, limits);
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("shield")) {
            const QXmlStreamAttributes shieldAttributes = xml.attributes();
            shield = switchOf(shieldAttributes);
            if (shieldAttributes.hasAttribute(QLatin1String("net")))
                shieldNet = shieldAttributes.value(QLatin1String("net")).toString();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("samedelay")) {
            const QXmlStreamAttributes same = xml.attributes();
            sameDelay = switchOf(same);
            sameDelayTolerance = same.value(QLatin1String("samedelaytolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufEnetNetClassRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetnetclassrule"));
    Attributes attributes;
    attributes.text("enetnetclassid", enetNetClassId);
    attributes.countIfSet("maxviacount", maxviacount);
    attributes.textIfSet("stimulus", stimulus);
    attributes.textIfSet("comment", comment);
    for (const Limit &limit : limits)
        attributes.numberIfSet(limit.name, this->*limit.member);
    attributes.write(xml);
    if (shield) {
        xml.writeStartElement(QStringLiteral("shield"));
        xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
        if (rufXml::isWritten(shieldNet))
            xml.writeAttribute(QStringLiteral("net"), rufXml::safeText(shieldNet));
        xml.writeEndElement();
    }
    if (sameDelay)
        writeSwitchElement(xml, "samedelay", "samedelaytolerance", sameDelayTolerance);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
