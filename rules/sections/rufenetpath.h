#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufelectricalnet.h"
#include "rules/sections/rufenetlimits.h"

#include <QString>
#include <QStringList>

// The active pin pair of a path: two pin-pair ends.
class rufActivePinPair : public rufTableRecord<rufActivePinPair>
{
public:
    // "(activepinpair ...)" and element "activepinpair".
    static const rufCodec<rufActivePinPair> codec;

    rufPinPairEnd end1;
    rufPinPairEnd end2;
    rufPropertyTable properties;
};

// A path of electrical nets with an optional active pin pair and pin-pair delay and length limits. Copies are
// deep: a copy owns its own active pin pair.
class rufEnetPath : public rufTableRecord<rufEnetPath>, public rufSameDelay
{
public:
    // "(enetpath ID ...)" and element "enetpath".
    static const rufCodec<rufEnetPath> codec;

    CopyingPtr<rufActivePinPair> activePinPair; // null when there is none
    QStringList electricalNetList;
    QString comment;
    rufPropertyTable properties;
    QString enetPathId;
    double pinpairmaxdelay = 0;
    double pinpairmaxleng = 0;
    double samelengtlc = 0;
    double pinpairmindelay = 0;
    double pinpairminleng = 0;
};
