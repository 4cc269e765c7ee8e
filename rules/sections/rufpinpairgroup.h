#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufelectricalnet.h"
#include "rules/sections/rufenetlimits.h"
#include "rules/sections/rufenetpair.h"
#include "rules/sections/rufpinpair.h"

#include <QList>
#include <QMap>
#include <QString>

// A pin pair on a named net: two pins, of which only the component and the pin are used.
class rufNetPinPair : public rufTableRecord<rufNetPinPair>
{
public:
    // "(net NAME (pinpair (functerm ...) (functerm ...)))" and element "net".
    static const rufCodec<rufNetPinPair> codec;

    QString netName;
    rufFuncTerm end1;
    rufFuncTerm end2;
};

// The base pin pair of a pin-pair list: at most one net pin pair, one differential pair and one electrical
// net. Copies are deep.
class rufBasePinPair : public rufTableRecord<rufBasePinPair>
{
public:
    // "(basepinpair ...)" and element "basepinpair".
    static const rufCodec<rufBasePinPair> codec;

    CopyingPtr<rufNetPinPair> netPinPair;
    CopyingPtr<rufEnetPair> enetPair;
    CopyingPtr<rufElectricalNet> electricalNet;
};

// The members of a pin-pair group. Copies are deep: a copy owns its own base pin pair and its records.
class rufPinPairList : public rufTableRecord<rufPinPairList>
{
public:
    // "(pinpairlist ...)" and element "pinpairlist".
    static const rufCodec<rufPinPairList> codec;

    QList<rufNetPinPair> netPinPairs;               // in file order
    QList<rufEnetPair> enetPairs;                   // in file order
    QMap<QString, rufElectricalNet> electricalNets; // by name
    CopyingPtr<rufBasePinPair> basePinPair;         // null when there is none
};

// A set of pin pairs sharing length and delay rules.
class rufPinPairGroup : public rufTableRecord<rufPinPairGroup>, public rufSameLeng, public rufSameDelay
{
public:
    // "(pinpairgroup NAME ...)" and element "pinpairgroup".
    static const rufCodec<rufPinPairGroup> codec;

    QString name;
    rufPinPairList pinPairList;
    rufPropertyTable properties;
    double maxleng = 0;
    double minleng = 0;
    double maxrelativelength = 0;
    double minrelativelength = 0;
    double pinpairmaxleng = 0;
    double pinpairminleng = 0;
    double pinpairmaxdelay = 0;
    double pinpairmindelay = 0;
};
