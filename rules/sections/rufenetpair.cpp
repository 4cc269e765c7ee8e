#include "rules/sections/rufenetpair.h"

#include "rules/ruffields.h"
#include "rules/sections/rufpinpairends.h"

#include <QDebug>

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

// Every "(list A B)" and every element "enetdiffpairrouting" of the routing is one pair of net names.
const rufFieldHooks<rufEnetDiffPairRouting> routingPairHooks = rufFieldHooks<rufEnetDiffPairRouting>::element(
    [](rufEnetDiffPairRouting &routing, rufCbParse *parser) {
        QStringList words;
        parser->readNameList(words);
        addRoutingPair(words, routing.netPairs);
    },
    [](rufEnetDiffPairRouting &routing, rufXmlIn &xml) {
        QPair<QString, QString> pair;
        if (routingPairOfText(xml.readElementText(), pair))
            routing.netPairs.append(pair);
    },
    // Each pair is written as it reads back; one that would read back with an empty name (a name of only
    // characters XML cannot carry) is left out, as reading it would drop it.
    [](const rufEnetDiffPairRouting &routing, QXmlStreamWriter &xml) {
        for (const QPair<QString, QString> &pair : routing.netPairs) {
            QPair<QString, QString> written;
            if (routingPairOfText(rufXml::safeText(pair.first + QLatin1Char(' ') + pair.second), written))
                xml.writeTextElement(QStringLiteral("enetdiffpairrouting"),
                                     written.first + QLatin1Char(' ') + written.second);
        }
    });

using RoutingField = rufField<rufEnetDiffPairRouting>;
const RoutingField routingFields[] = {
    RoutingField::custom("list", "enetdiffpairrouting", routingPairHooks).asElement(),
    RoutingField::properties(&rufEnetDiffPairRouting::properties),
};

// The pin types of a differential pin pair; any other word is a bidirectional pin, the type written always.
const rufCodeWord pinTypeWords[] = {
    {rufEnetDiffPinPair::PinBidir, "BIDIR"},
    {rufEnetDiffPinPair::PinDriver, "DRIVER"},
    {rufEnetDiffPinPair::PinReceiver, "RECEIVER"},
};

// The type is the word after the keyword in the rule file.
using PinPairField = rufField<rufEnetDiffPinPair>;
const PinPairField pinPairFields[] = {
    PinPairField::custom(nullptr, "enetdiffpinpairtype",
                         rufFields::wordHooks<rufEnetDiffPinPair, &rufEnetDiffPinPair::pinType, pinTypeWords,
                                              rufEnetDiffPinPair::PinBidir>),
    rufPinPairEndsField<rufEnetDiffPinPair>(),
    PinPairField::properties(&rufEnetDiffPinPair::properties),
};

// The least impedance is written whenever it is greater than 0, also where its written form is 0.
const rufFieldHooks<rufEnetPair> minImpedanceHooks = rufFieldHooks<rufEnetPair>::attribute(
    [](rufEnetPair &pair, rufCbParse *parser) { pair.mindiffpairimpedance = parser->readValueDouble(); },
    [](rufEnetPair &pair, QStringView value) { pair.mindiffpairimpedance = value.toDouble(); },
    [](const rufEnetPair &pair) {
        return pair.mindiffpairimpedance > 0 ? rufXml::number(pair.mindiffpairimpedance) : QString();
    });

// The pin pair of the first net fills the first half while it names no net, every later one the second. A
// first net of no name fills the first half all the same: the next one goes to the second, not over it.
void placeHalf(rufEnetPairPinPair &pairPinPair, const QString &netName, const rufPinPair &pinPair)
{
    const bool first = pairPinPair.half1.netName.isEmpty() && !pairPinPair.half1Read;
    rufEnetPairHalf &half = first ? pairPinPair.half1 : pairPinPair.half2;
    half.netName = netName;
    half.pinPair = pinPair;
    pairPinPair.half1Read = true;
}

// "(net NAME (pinpair ...))", a net without a pin pair storing nothing, and element "net" with "name" and
// "pinpair"; both halves are written.
const rufFieldHooks<rufEnetPairPinPair> halfHooks = rufFieldHooks<rufEnetPairPinPair>::element(
    [](rufEnetPairPinPair &pairPinPair, rufCbParse *parser) {
        QString netName;
        if (!rufFields::readHead(parser, netName))
            return;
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
            placeHalf(pairPinPair, netName, pinPair);
    },
    [](rufEnetPairPinPair &pairPinPair, rufXmlIn &xml) {
        const QString netName = xml.attribute(u"name").toString();
        rufPinPair pinPair;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("pinpair"))
                pinPair.readXml(xml);
            else
                xml.skipCurrentElement();
        }
        placeHalf(pairPinPair, netName, pinPair);
    },
    [](const rufEnetPairPinPair &pairPinPair, QXmlStreamWriter &xml) {
        for (const rufEnetPairHalf *half : {&pairPinPair.half1, &pairPinPair.half2}) {
            xml.writeStartElement(QStringLiteral("net"));
            xml.writeAttribute(QStringLiteral("name"), rufXml::safeText(half->netName));
            half->pinPair.writeXml(xml);
            xml.writeEndElement();
        }
    });

using PairPinPairField = rufField<rufEnetPairPinPair>;
const PairPinPairField pairPinPairFields[] = {
    PairPinPairField::keyed<&rufEnetPairPinPair::electricalNets, &rufElectricalNet::name>("electricalnet",
                                                                                          nullptr),
    PairPinPairField::custom("net", "net", halfHooks).asElement(),
};

using R = rufEnetPair;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetpairid", &R::enetPairId).writtenAlways(),
    Field::custom("topologystyle", "topologystyle", rufTopologyStyleHooks<R>),
    Field::text("comment", "comment", &R::comment),
    Field::text("diffpairspacerulestack", "diffpairspacerulestack", &R::diffpairspacerulestack),
    Field::text("diffpairdesignrulestack", "diffpairdesignrulestack", &R::diffpairdesignrulestack),
    Field::rowsOf<rufEnetLimitRows<rufSameLengTlcKeyword>>(),
    Field::number("diffpairspace", "diffpairspace", &R::diffpairspace),
    Field::custom("mindiffpairimpedance", "mindiffpairimpedance", minImpedanceHooks),
    Field::text("clearanceclass", nullptr, &R::clearanceClass),
    Field::nameList("electricalnetlist", "electricalnetlist", &R::electricalNetList).readWholeList(),
    Field::rowsOf<rufSameDelayRows>(),
    Field::record<&R::routing>("enetdiffpairrouting", "enetdiffpairrouting"),
    Field::record<&R::pairPinPair>("enetpairpinpair", "enetpairpinpair"),
    Field::list<&R::diffPinPairs>("enetdiffpinpair", "enetdiffpinpair"),
    Field::properties(&R::properties),
};

} // namespace

const rufCodec<rufEnetDiffPairRouting> rufEnetDiffPairRouting::codec =
    rufFields::codec<routingFields>("enetdiffpairrouting");

// In the rule file an unknown pin type leaves the type as it is.
const rufCodec<rufEnetDiffPinPair> rufEnetDiffPinPair::codec =
    rufFields::codec<pinPairFields>("enetdiffpinpair")
        .withHead([](rufEnetDiffPinPair &pinPair, rufCbParse *parser) {
            QString word;
            if (!rufFields::readHead(parser, word))
                return false;
            pinPair.pinType = rufFields::codeOfWord(pinTypeWords, word, pinPair.pinType);
            return true;
        });

const rufCodec<rufEnetPairPinPair> rufEnetPairPinPair::codec =
    rufFields::codec<pairPinPairFields>("enetpairpinpair");

const rufCodec<rufEnetPair> rufEnetPair::codec =
    rufFields::codec<fields>("enetpair")
        .withHead(rufFields::readHeadName<rufEnetPair, &rufEnetPair::enetPairId>)
        .withOtherLists([](rufEnetPair &, rufCbParse *parser) {
            qDebug().noquote() << "Overread enetPair" << rufCbParse::debugText(parser->token);
            return false;
        });
