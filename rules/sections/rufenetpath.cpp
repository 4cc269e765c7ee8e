#include "rules/sections/rufenetpath.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

using Limit = rufField<rufEnetPath>;

// In the order the writer puts them.
const Limit limits[] = {
    Limit::number("pinpairmaxdelay", "pinpairmaxdelay", &rufEnetPath::pinpairmaxdelay),
    Limit::number("pinpairmaxleng", "pinpairmaxleng", &rufEnetPath::pinpairmaxleng),
    Limit::number("samelngtlc", "samelengtlc", &rufEnetPath::samelengtlc),
    Limit::number("pinpairmindelay", "pinpairmindelay", &rufEnetPath::pinpairmindelay),
    Limit::number("pinpairminleng", "pinpairminleng", &rufEnetPath::pinpairminleng),
};

} // namespace

bool rufActivePinPair::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (parser->token == QLatin1String("net")) {
            rufPinPairEnd end;
            end.parse(parser);
            rufPinPairEnd::place(end, end1, end2);
        } else if (rufProperty::isPropertyName(parser->token)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufActivePinPair::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("net")) {
            rufPinPairEnd end;
            end.readXml(xml);
            rufPinPairEnd::place(end, end1, end2);
        } else if (rufProperty::isPropertyName(xml.name())) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

bool rufEnetPath::parse(rufCbParse *parser)
{
    if (!readHead(parser, enetPathId))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (rufFields::parse(parser, *this, limits))
            continue;
        if (keyword == QLatin1String("activepinpair"))
            activePinPair.renew()->parse(parser);
        else if (keyword == QLatin1String("electricalnetlist"))
            readInnerNameList(parser, electricalNetList);
        else if (keyword == QLatin1String("comment"))
            comment = parser->readValueText();
        else if (keyword == QLatin1String("samedelay"))
            readSwitchNumber(parser, sameDelay, QLatin1String("samedelaytolerance"), sameDelayTolerance);
        else if (rufProperty::isPropertyName(keyword))
            parseProperty(parser, properties);
        else
            parser->skipList();
    }
    return true;
}

void rufEnetPath::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    enetPathId = attributes.value(QLatin1String("enetpathid")).toString();
    if (attributes.hasAttribute(QLatin1String("comment")))
        comment = attributes.value(QLatin1String("comment")).toString();
    {
        rufXmlIn in(xml);
        rufFields::readAttributes(in, *this, limits);
    }
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("activepinpair")) {
            activePinPair.renew()->readXml(xml);
        } else if (element == QLatin1String("electricalnetlist")) {
            electricalNetList.append(rufXml::readNameList(xml));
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

void rufEnetPath::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetpath"));
    Attributes attributes;
    attributes.text("enetpathid", enetPathId);
    attributes.textIfSet("comment", comment);
    attributes.write(xml);
    rufFields::writeAttributes(xml, *this, limits);
    writeNameList(xml, "electricalnetlist", electricalNetList);
    if (activePinPair) {
        xml.writeStartElement(QStringLiteral("activepinpair"));
        activePinPair->end1.writeXml(xml);
        activePinPair->end2.writeXml(xml);
        rufWritePropertiesXml(xml, activePinPair->properties);
        xml.writeEndElement();
    }
    if (sameDelay)
        writeSwitchElement(xml, "samedelay", "samedelaytolerance", sameDelayTolerance);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
