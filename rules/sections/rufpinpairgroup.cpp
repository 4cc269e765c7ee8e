#include "rules/sections/rufpinpairgroup.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

struct Limit
{
    const char *name; // ".ruf" keyword and XML attribute
    double rufPinPairGroup::*member;
};

const Limit limits[] = {
    {"pinpairmaxdelay", &rufPinPairGroup::pinpairmaxdelay},
    {"pinpairmaxleng", &rufPinPairGroup::pinpairmaxleng},
    {"maxleng", &rufPinPairGroup::maxleng},
    {"maxrelativelength", &rufPinPairGroup::maxrelativelength},
    {"pinpairmindelay", &rufPinPairGroup::pinpairmindelay},
    {"pinpairminleng", &rufPinPairGroup::pinpairminleng},
    {"minleng", &rufPinPairGroup::minleng},
    {"minrelativelength", &rufPinPairGroup::minrelativelength},
};

void readPinXml(QXmlStreamReader &xml, rufFuncTerm &end)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    end.functionid = attributes.value(QLatin1String("comp")).toString();
    end.terminal = attributes.value(QLatin1String("pin")).toString();
    xml.skipCurrentElement();
}

void writePinXml(QXmlStreamWriter &xml, const char *element, const rufFuncTerm &end)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("comp"), rufXml::safeText(end.functionid));
    xml.writeAttribute(QStringLiteral("pin"), rufXml::safeText(end.terminal));
    xml.writeEndElement();
}

} // namespace

bool rufNetPinPair::parse(rufCbParse *parser)
{
    if (!readHead(parser, netName))
        return true;
    while (parser->nextKeyword()) {
        if (parser->token != QLatin1String("pinpair")) {
            parser->skipList();
            continue;
        }
        // The first pin fills end1 (while it has no component), the second end2; the pin pair is then
        // complete and further lists in it are passed over.
        bool complete = false;
        while (parser->nextKeyword()) {
            if (parser->token != QLatin1String("functerm") || complete) {
                parser->skipList();
                continue;
            }
            rufFuncTerm pin;
            readPinOfFuncTerm(parser, pin.functionid, pin.terminal);
            if (end1.functionid.isEmpty()) {
                end1 = pin;
            } else {
                end2 = pin;
                complete = true;
            }
        }
    }
    return true;
}

void rufNetPinPair::readXml(QXmlStreamReader &xml)
{
    netName = xml.attributes().value(QLatin1String("netname")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("pin1"))
            readPinXml(xml, end1);
        else if (xml.name() == QLatin1String("pin2"))
            readPinXml(xml, end2);
        else
            xml.skipCurrentElement();
    }
}

void rufNetPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("net"));
    xml.writeAttribute(QStringLiteral("netname"), rufXml::safeText(netName));
    writePinXml(xml, "pin1", end1);
    writePinXml(xml, "pin2", end2);
    xml.writeEndElement();
}

bool rufBasePinPair::parse(rufCbParse *parser)
{
    bool known = true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("net")) {
            netPinPair.renew()->parse(parser);
        } else if (keyword == QLatin1String("electricalnet")) {
            electricalNet.renew()->parse(parser);
        } else if (keyword == QLatin1String("enetpair")) {
            enetPair.renew()->parse(parser);
        } else {
            parser->skipList();
            known = false;
        }
    }
    return known;
}

void rufBasePinPair::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("net"))
            netPinPair.renew()->readXml(xml);
        else if (element == QLatin1String("electricalnet"))
            electricalNet.renew()->readXml(xml);
        else if (element == QLatin1String("enetpair"))
            enetPair.renew()->readXml(xml);
        else
            xml.skipCurrentElement();
    }
}

void rufBasePinPair::writeChildrenXml(QXmlStreamWriter &xml) const
{
    if (netPinPair)
        netPinPair->writeXml(xml);
    if (enetPair)
        enetPair->writeXml(xml);
    if (electricalNet)
        electricalNet->writeXml(xml);
}

bool rufPinPairList::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("net")) {
            rufNetPinPair pair;
            pair.parse(parser);
            netPinPairs.append(pair);
        } else if (keyword == QLatin1String("electricalnet")) {
            rufKeyed::parseInto(parser, electricalNets, &rufElectricalNet::name);
        } else if (keyword == QLatin1String("enetpair")) {
            rufEnetPair pair;
            pair.parse(parser);
            enetPairs.append(pair);
        } else if (keyword == QLatin1String("basepinpair")) {
            basePinPair.renew()->parse(parser);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufPinPairList::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("net")) {
            rufNetPinPair pair;
            pair.readXml(xml);
            netPinPairs.append(pair);
        } else if (element == QLatin1String("electricalnet")) {
            rufKeyed::readXmlInto(xml, electricalNets, &rufElectricalNet::name);
        } else if (element == QLatin1String("enetpair")) {
            rufEnetPair pair;
            pair.readXml(xml);
            enetPairs.append(pair);
        } else if (element == QLatin1String("basepinpair")) {
            basePinPair.renew()->readXml(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufPinPairList::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("pinpairlist"));
    for (const rufNetPinPair &pair : netPinPairs)
        pair.writeXml(xml);
    for (const rufEnetPair &pair : enetPairs)
        pair.writeXml(xml);
    for (const rufElectricalNet &net : electricalNets)
        net.writeXml(xml);
    if (basePinPair) {
        xml.writeStartElement(QStringLiteral("basepinpair"));
        basePinPair->writeChildrenXml(xml);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool rufPinPairGroup::parse(rufCbParse *parser)
{
    if (!readHead(parser, name))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        bool known = false;
        for (const Limit &limit : limits) {
            if (keyword == QLatin1String(limit.name)) {
                this->*limit.member = parser->readValueDouble();
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (keyword == QLatin1String("pinpairlist"))
            pinPairList.parse(parser);
        else if (keyword == QLatin1String("pinpairgroupname"))
            name = parser->readValueText();
        else if (keyword == QLatin1String("samedelay"))
            readSwitchNumber(parser, sameDelay, QLatin1String("samedelaytolerance"), sameDelayTolerance);
        else if (keyword == QLatin1String("sameleng"))
            readSwitchNumber(parser, sameLeng, QLatin1String("samelengthtolerance"), sameLengthTolerance);
        else if (rufProperty::isPropertyName(keyword))
            parseProperty(parser, properties);
        else
            parser->skipList();
    }
    return true;
}

void rufPinPairGroup::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    name = attributes.value(QLatin1String("pinpairgroupname")).toString();
    for (const Limit &limit : limits)
        readDouble(attributes, limit.name, this->*limit.member);
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("pinpairlist")) {
            pinPairList.readXml(xml);
        } else if (element == QLatin1String("sameleng")) {
            const QXmlStreamAttributes same = xml.attributes();
            sameLeng = switchOf(same);
            sameLengthTolerance = same.value(QLatin1String("samelengtolerance")).toDouble();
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

void rufPinPairGroup::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("pinpairgroup"));
    Attributes attributes;
    attributes.text("pinpairgroupname", name);
    attributes.numberIfSet("pinpairmaxdelay", pinpairmaxdelay);
    attributes.numberIfSet("pinpairmaxleng", pinpairmaxleng);
    attributes.numberIfSet("maxleng", maxleng);
    attributes.numberIfSet("minleng", minleng);
    attributes.number("maxrelativelength", maxrelativelength);
    attributes.number("minrelativelength", minrelativelength);
    attributes.numberIfSet("pinpairmindelay", pinpairmindelay);
    attributes.numberIfSet("pinpairminleng", pinpairminleng);
    attributes.write(xml);
    pinPairList.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    if (sameDelay)
        writeSwitchElement(xml, "samedelay", "samedelaytolerance", sameDelayTolerance);
    if (sameLeng)
        writeSwitchElement(xml, "sameleng", "samelengtolerance", sameLengthTolerance);
    xml.writeEndElement();
}
