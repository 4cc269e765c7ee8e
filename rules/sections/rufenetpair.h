#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufelectricalnet.h"
#include "rules/sections/rufenetlimits.h"
#include "rules/sections/rufpinpair.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The routing part of a differential pair: pairs of net names.
class rufEnetDiffPairRouting
{
public:
    // Reads "(enetdiffpairrouting ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads an "enetdiffpairrouting" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QList<QPair<QString, QString>> netPairs; // in file order
    rufPropertyTable properties;
};

// One differential pin pair with its pin type.
class rufEnetDiffPinPair
{
public:
    enum PinType
    {
        PinBidir = 8100,
        PinDriver = 8101,
        PinReceiver = 8102
    };

    // Reads "(enetdiffpinpair TYPE ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads an "enetdiffpinpair" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    rufPinPairEnd end1;
    rufPinPairEnd end2;
    rufPropertyTable properties;
    int pinType = PinBidir;
};

// One half of the pin-pair part of a differential pair: a net and its pin pair.
class rufEnetPairHalf
{
public:
    QString netName;
    rufPinPair pinPair;
};

// The pin-pair part of a differential pair: two nets with a pin pair each. The electrical nets of the list
// are kept in memory only.
class rufEnetPairPinPair
{
public:
    // Reads "(enetpairpinpair ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads an "enetpairpinpair" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    rufEnetPairHalf half1;
    rufEnetPairHalf half2;
    QMap<QString, rufElectricalNet> electricalNets; // rule file only

private:
    void place(const QString &netName, const rufPinPair &pinPair);
};

// A differential pair of electrical nets with its limits, rule stacks, routing, differential pin pairs and
// pin-pair part. Copies are deep: a copy owns its own routing and pin-pair part.
class rufEnetPair : public rufTableRecord<rufEnetPair>, public rufEnetLimits
{
public:
    // "(enetpair ID ...)" and element "enetpair".
    static const rufCodec<rufEnetPair> codec;

    QString clearanceClass; // rule file only
    QString enetPairId;
    QString comment;
    QString diffpairspacerulestack;
    QString diffpairdesignrulestack;
    QStringList electricalNetList;
    rufPropertyTable properties;
    bool sameDelay = false;
    double sameDelayTolerance = 0;
    CopyingPtr<rufEnetDiffPairRouting> routing; // null when there is none
    QList<rufEnetDiffPinPair> diffPinPairs;     // in file order
    CopyingPtr<rufEnetPairPinPair> pairPinPair; // null when there is none
    int topologyStyle = 0;
    double diffpairspace = 0;
    double mindiffpairimpedance = 0;
};
