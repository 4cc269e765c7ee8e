#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufenetlimits.h"

#include <QString>
#include <QStringList>

// A named set of pin-pair groups with a same-length requirement of its own.
class rufPinPairGroupGroup : public rufTableRecord<rufPinPairGroupGroup>, public rufSameLeng
{
public:
    // "(pinpairgroupgroup NAME ...)" and element "pinpairgroupgroup".
    static const rufCodec<rufPinPairGroupGroup> codec;

    QString name;
    QStringList list; // pin-pair group names, in file order
    rufPropertyTable properties;
};
