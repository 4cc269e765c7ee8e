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

// The routing part of a differential pair: pairs of net names.
class rufEnetDiffPairRouting : public rufTableRecord<rufEnetDiffPairRouting>
{
public:
    // "(enetdiffpairrouting (list A B) ...)" and element "enetdiffpairrouting".
    static const rufCodec<rufEnetDiffPairRouting> codec;

    QList<QPair<QString, QString>> netPairs; // in file order
    rufPropertyTable properties;
};

// One differential pin pair with its pin type.
class rufEnetDiffPinPair : public rufTableRecord<rufEnetDiffPinPair>
{
public:
    enum PinType
    {
        PinBidir = 8100,
        PinDriver = 8101,
        PinReceiver = 8102
    };

    // "(enetdiffpinpair TYPE ...)" and element "enetdiffpinpair".
    static const rufCodec<rufEnetDiffPinPair> codec;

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
class rufEnetPairPinPair : public rufTableRecord<rufEnetPairPinPair>
{
public:
    // "(enetpairpinpair ...)" and element "enetpairpinpair".
    static const rufCodec<rufEnetPairPinPair> codec;

    rufEnetPairHalf half1;
    rufEnetPairHalf half2;
    QMap<QString, rufElectricalNet> electricalNets; // rule file only
    // Set once a net read has filled the first half, also under an empty name: every later net fills the
    // second. Kept in memory only.
    bool half1Read = false;
};

// A differential pair of electrical nets with its limits, rule stacks, routing, differential pin pairs and
// pin-pair part. Copies are deep: a copy owns its own routing and pin-pair part.
class rufEnetPair : public rufTableRecord<rufEnetPair>, public rufEnetLimits, public rufSameDelay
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
    CopyingPtr<rufEnetDiffPairRouting> routing; // null when there is none
    QList<rufEnetDiffPinPair> diffPinPairs;     // in file order
    CopyingPtr<rufEnetPairPinPair> pairPinPair; // null when there is none
    int topologyStyle = 0;
    double diffpairspace = 0;
    double mindiffpairimpedance = 0;
};
