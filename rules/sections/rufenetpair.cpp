#include "rules/sections/rufenetpair.h"

#include "rules/sections/rufnetforms.h"
#include "rules/sections/rufpinpairends.h"

#include <QDebug>

using namespace rufNetForms;

namespace {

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

// The pin type of a differential pin pair, written always.
const rufFieldHooks<rufEnetDiffPinPair> pinTypeHooks = {
    nullptr,
    [](rufEnetDiffPinPair &pinPair, QStringView type) {
        pinPair.pinType = type == QLatin1String("DRIVER")     ? rufEnetDiffPinPair::PinDriver
                          : type == QLatin1String("RECEIVER") ? rufEnetDiffPinPair::PinReceiver
                                                              : rufEnetDiffPinPair::PinBidir;
    },
    [](const rufEnetDiffPinPair &pinPair) {
        return pinPair.pinType == rufEnetDiffPinPair::PinDriver     ? QStringLiteral("DRIVER")
               : pinPair.pinType == rufEnetDiffPinPair::PinReceiver ? QStringLiteral("RECEIVER")
                                                                    : QStringLiteral("BIDIR");
    },
    nullptr,
    nullptr,
};

// The type is the word after the keyword in the rule file.
using PinPairField = rufField<rufEnetDiffPinPair>;
const PinPairField pinPairFields[] = {
    PinPairField::custom(nullptr, "enetdiffpinpairtype", pinTypeHooks),
    rufPinPairEndsField<rufEnetDiffPinPair>(),
    PinPairField::properties(&rufEnetDiffPinPair::properties),
};

// The topology style by its word; nothing is written for a code without one.
const rufFieldHooks<rufEnetPair> topologyStyleHooks = {
    [](rufEnetPair &pair, rufCbParse *parser) {
        pair.topologyStyle = topologyStyleCode(parser->readValueText());
    },
    [](rufEnetPair &pair, QStringView word) { pair.topologyStyle = topologyStyleCode(word); },
    [](const rufEnetPair &pair) {
        const QString word = topologyStyleName(pair.topologyStyle);
        return rufXml::isWritten(word) ? rufXml::safeText(word) : QString();
    },
    nullptr,
    nullptr,
};

// The least impedance is written whenever it is greater than 0, also where its written form is 0.
const rufFieldHooks<rufEnetPair> minImpedanceHooks = {
    [](rufEnetPair &pair, rufCbParse *parser) { pair.mindiffpairimpedance = parser->readValueDouble(); },
    [](rufEnetPair &pair, QStringView value) { pair.mindiffpairimpedance = value.toDouble(); },
    [](const rufEnetPair &pair) {
        return pair.mindiffpairimpedance > 0 ? rufXml::number(pair.mindiffpairimpedance) : QString();
    },
    nullptr,
    nullptr,
};

using R = rufEnetPair;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetpairid", &R::enetPairId).writtenAlways(),
    Field::custom("topologystyle", "topologystyle", topologyStyleHooks),
    Field::text("comment", "comment", &R::comment),
    Field::text("diffpairspacerulestack", "diffpairspacerulestack", &R::diffpairspacerulestack),
    Field::text("diffpairdesignrulestack", "diffpairdesignrulestack", &R::diffpairdesignrulestack),
    Field::rowsOf<rufEnetLimitRows<rufSameLengTlcKeyword>>(),
    Field::number("diffpairspace", "diffpairspace", &R::diffpairspace),
    Field::custom("mindiffpairimpedance", "mindiffpairimpedance", minImpedanceHooks),
    Field::text("clearanceclass", nullptr, &R::clearanceClass),
    Field::nameList("electricalnetlist", "electricalnetlist", &R::electricalNetList).readWholeList(),
    Field::switchNumber("samedelay", "samedelay", &R::sameDelay, "samedelaytolerance", "samedelaytolerance",
                        &R::sameDelayTolerance),
    Field::record<&R::routing>("enetdiffpairrouting", "enetdiffpairrouting"),
    Field::record<&R::pairPinPair>("enetpairpinpair", "enetpairpinpair"),
    Field::list<&R::diffPinPairs>("enetdiffpinpair", "enetdiffpinpair"),
    Field::properties(&R::properties),
};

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
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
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
    rufFields::parseLists(parser, *this, pinPairFields);
    return true;
}

void rufEnetDiffPinPair::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, pinPairFields);
}

void rufEnetDiffPinPair::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("enetdiffpinpair"), *this, pinPairFields);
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

const rufCodec<rufEnetPair> rufEnetPair::codec =
    rufFields::codec<fields>("enetpair")
        .withHead([](rufEnetPair &pair, rufCbParse *parser) { return readHead(parser, pair.enetPairId); })
        .withOtherLists([](rufEnetPair &, rufCbParse *parser) {
            qDebug().noquote() << "Overread enetPair" << rufCbParse::debugText(parser->token);
            return false;
        });
