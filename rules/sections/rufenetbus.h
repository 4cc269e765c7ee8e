#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufenetlimits.h"

#include <QString>
#include <QStringList>

// A bus of electrical nets: the electrical nets, enet paths and pin-pair groups that form it, with delay,
// length, impedance, crosstalk and overshoot limits for them.
class rufEnetBus : public rufTableRecord<rufEnetBus>, public rufEnetLimits, public rufSameDelay
{
public:
    // "(enetbus ID ...)" and element "enetbus".
    static const rufCodec<rufEnetBus> codec;

    QString enetBusId;
    rufPropertyTable properties;
    QString stimulus;
    QString comment;
    QStringList electricalNetList;
    QStringList enetPathList;
    QStringList pinPairGroupList;
};
