#include "rules/sections/rufenetpair.h"

#include "rules/sections/rufnetforms.h"

#include <QDebug>

using namespace rufNetForms;

namespace {

struct Limit
{
    const char *name; // ".ruf" keyword and XML attribute
    double rufEnetPair::*member;
};

// In the order the writer puts them; "mindiffpairimpedance" is written apart.
const Limit limits[] = {
    {"maxcharimp", &rufEnetPair::maxcharimp},
    {"maxxtalk", &rufEnetPair::maxxtalk},
    {"pinpairmaxdelay", &rufEnetPair::pinpairmaxdelay},
    {"pinpairmaxleng", &rufEnetPair::pinpairmaxleng},
    {"samelengtlc", &rufEnetPair::samelengtlc},
    {"maxovershoot", &rufEnetPair::maxovershoot},
    {"mincharimp", &rufEnetPair::mincharimp},
    {"pinpairmindelay", &rufEnetPair::pinpairmindelay},
    {"pinpairminleng", &rufEnetPair::pinpairminleng},
    {"diffpairspace", &rufEnetPair::diffpairspace},
    {"mindiffpairimpedance", &rufEnetPair::mindiffpairimpedance},
};

struct Text
{
    const char *name;
    QString rufEnetPair::*member;
};

const Text texts[] = {
    {"comment", &rufEnetPair::comment},
    {"diffpairspacerulestack", &rufEnetPair::diffpairspacerulestack},
    {"diffpairdesignrulestack", &rufEnetPair::diffpairdesignrulestack},
};

// A pair of routing names: the first name takes words while it is empty, the second every later word.
void addRoutingPair(const QStringList &words, QList<QPair<QString, QString>> &pairs)
{
    QString first;
    QString second;
    for (const QString &word : words) {
        if (first.isEmpty())
            first = word;
        else
            second = word;
    }
    if (!first.isEmpty() && !second.isEmpty())
        pairs.append(qMakePair(first, second));
}

// A routing pair's element text as read back: the first and the last of its parts split at single blanks;
// false when either is empty, as such a pair is not kept.
bool routingPairOfText(const QString &text, QPair<QString, QString> &pair)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    pair = qMakePair(parts.first(), parts.last());
    return !pair.first.isEmpty() && !pair.second.isEmpty();
}

} // namespace

bool rufEnetDiffPairRouting::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (parser->token == QLatin1String("list")) {
            QStringList words;
            parser->readNameList(words);
            addRoutingPair(words, netPairs);
        } else if (rufProperty::isPropertyName(parser->token)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufEnetDiffPairRouting::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("enetdiffpairrouting")) {
            QPair<QString, QString> pair;
            if (routingPairOfText(xml.readElementText(QXmlStreamReader::SkipChildElements), pair))
                netPairs.append(pair);
        } else if (rufProperty::isPropertyName(xml.name())) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufEnetDiffPairRouting::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetdiffpairrouting"));
    // Each pair is written as it reads back; one that would read back with an empty name (a name of only
    // characters XML cannot carry) is left out, as reading it would drop it.
    for (const QPair<QString, QString> &pair : netPairs) {
        QPair<QString, QString> written;
        if (routingPairOfText(rufXml::safeText(pair.first + QLatin1Char(' ') + pair.second), written))
            xml.writeTextElement(QStringLiteral("enetdiffpairrouting"),
                                 written.first + QLatin1Char(' ') + written.second);
    }
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufEnetDiffPinPair::parse(rufCbParse *parser)
{
    QString word;
    if (!readHead(parser, word))
        return true;
    if (word == QLatin1String("BIDIR"))
        pinType = PinBidir;
    else if (word == QLatin1String("DRIVER"))
        pinType = PinDriver;
    else if (word == QLatin1String("RECEIVER"))
        pinType = PinReceiver;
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

void rufEnetDiffPinPair::readXml(QXmlStreamReader &xml)
{
    const QStringView type = xml.attributes().value(QLatin1String("enetdiffpinpairtype"));
    pinType = type == QLatin1String("DRIVER")     ? PinDriver
              : type == QLatin1String("RECEIVER") ? PinReceiver
                                                  : PinBidir;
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

void rufEnetDiffPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetdiffpinpair"));
    xml.writeAttribute(QStringLiteral("enetdiffpinpairtype"), pinType == PinDriver ? QStringLiteral("DRIVER")
                                                              : pinType == PinReceiver
                                                                  ? QStringLiteral("RECEIVER")
                                                                  : QStringLiteral("BIDIR"));
    end1.writeXml(xml);
    end2.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

void rufEnetPairPinPair::place(const QString &netName, const rufPinPair &pinPair)
{
    rufEnetPairHalf &half = half1.netName.isEmpty() ? half1 : half2;
    half.netName = netName;
    half.pinPair = pinPair;
}

bool rufEnetPairPinPair::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (parser->token == QLatin1String("electricalnet")) {
            rufKeyed::parseInto(parser, electricalNets, &rufElectricalNet::name);
        } else if (parser->token == QLatin1String("net")) {
            // "(net NAME (pinpair ...))": a net without a pin pair stores nothing.
            QString netName;
            if (!readHead(parser, netName))
                continue;
            bool found = false;
            rufPinPair pinPair;
            while (parser->nextKeyword()) {
                if (parser->token == QLatin1String("pinpair")) {
                    pinPair = rufPinPair();
                    pinPair.parse(parser);
                    found = true;
                } else {
                    parser->skipList();
                }
            }
            if (found)
                place(netName, pinPair);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufEnetPairPinPair::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("net")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString netName = xml.attributes().value(QLatin1String("name")).toString();
        rufPinPair pinPair;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("pinpair"))
                pinPair.readXml(xml);
            else
                xml.skipCurrentElement();
        }
        place(netName, pinPair);
    }
}

void rufEnetPairPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetpairpinpair"));
    for (const rufEnetPairHalf *half : {&half1, &half2}) {
        xml.writeStartElement(QStringLiteral("net"));
        xml.writeAttribute(QStringLiteral("name"), rufXml::safeText(half->netName));
        half->pinPair.writeXml(xml);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool rufEnetPair::parse(rufCbParse *parser)
{
    if (!readHead(parser, enetPairId))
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
        for (const Text &text : texts) {
            if (!known && keyword == QLatin1String(text.name)) {
                this->*text.member = parser->readValueText();
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (keyword == QLatin1String("clearanceclass")) {
            clearanceClass = parser->readValueText();
        } else if (keyword == QLatin1String("electricalnetlist")) {
            readInnerNameList(parser, electricalNetList);
        } else if (keyword == QLatin1String("enetdiffpairrouting")) {
            routing.renew()->parse(parser);
        } else if (keyword == QLatin1String("enetdiffpinpair")) {
            rufEnetDiffPinPair pinPair;
            pinPair.parse(parser);
            diffPinPairs.append(pinPair);
        } else if (keyword == QLatin1String("samedelay")) {
            readSwitchNumber(parser, sameDelay, QLatin1String("samedelaytolerance"), sameDelayTolerance);
        } else if (keyword == QLatin1String("topologystyle")) {
            topologyStyle = topologyStyleCode(parser->readValueText());
        } else if (keyword == QLatin1String("enetpairpinpair")) {
            pairPinPair.renew()->parse(parser);
        } else if (rufProperty::isPropertyName(keyword)) {
            parseProperty(parser, properties);
        } else {
            qDebug().noquote() << "Overread enetPair" << rufCbParse::debugText(keyword);
            parser->skipList();
        }
    }
    return true;
}

void rufEnetPair::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    enetPairId = attributes.value(QLatin1String("enetpairid")).toString();
    for (const Text &text : texts)
        readText(attributes, text.name, this->*text.member);
    QString word;
    if (readText(attributes, "topologystyle", word))
        topologyStyle = topologyStyleCode(word);
    for (const Limit &limit : limits)
        readDouble(attributes, limit.name, this->*limit.member);

    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("samedelay")) {
            const QXmlStreamAttributes same = xml.attributes();
            sameDelay = switchOf(same);
            sameDelayTolerance = same.value(QLatin1String("samedelaytolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("electricalnetlist")) {
            electricalNetList.append(rufXml::readNameList(xml));
        } else if (element == QLatin1String("enetdiffpairrouting")) {
            routing.renew()->readXml(xml);
        } else if (element == QLatin1String("enetdiffpinpair")) {
            rufEnetDiffPinPair pinPair;
            pinPair.readXml(xml);
            diffPinPairs.append(pinPair);
        } else if (element == QLatin1String("enetpairpinpair")) {
            pairPinPair.renew()->readXml(xml);
        } else if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufEnetPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetpair"));
    Attributes attributes;
    attributes.text("enetpairid", enetPairId);
    attributes.textIfSet("topologystyle", topologyStyleName(topologyStyle));
    for (const Text &text : texts)
        attributes.textIfSet(text.name, this->*text.member);
    for (const Limit &limit : limits) {
        if (limit.member != &rufEnetPair::mindiffpairimpedance)
            attributes.numberIfSet(limit.name, this->*limit.member);
    }
    if (mindiffpairimpedance > 0)
        attributes.number("mindiffpairimpedance", mindiffpairimpedance);
    attributes.write(xml);
    writeNameList(xml, "electricalnetlist", electricalNetList);
    if (sameDelay)
        writeSwitchElement(xml, "samedelay", "samedelaytolerance", sameDelayTolerance);
    if (routing)
        routing->writeXml(xml);
    if (pairPinPair)
        pairPinPair->writeXml(xml);
    for (const rufEnetDiffPinPair &pinPair : diffPinPairs)
        pinPair.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
