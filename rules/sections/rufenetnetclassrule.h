#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufenetlimits.h"

#include <QString>

// The rules of a class of electrical nets: impedance, crosstalk, overshoot, pin-pair delay and length,
// same-length tolerance, stub and net length limits, signal values and the via count, with a shield, a
// same-delay switch, a stimulus and a comment.
class rufEnetNetClassRule : public rufTableRecord<rufEnetNetClassRule>,
                            public rufEnetLimits,
                            public rufShield,
                            public rufSameDelay
{
public:
    // "(enetnetclassrule ID ...)" and element "enetnetclassrule".
    static const rufCodec<rufEnetNetClassRule> codec;

    QString enetNetClassId;
    rufPropertyTable properties;
    QString stimulus;
    QString comment;
    double stublength = 0;
    double maxenetlength = 0;
    double minenetlength = 0;
    double shieldgap = 0;
    double period = 0;
    double risetime = 0;
    double voltamplitude = 0;
    int maxviacount = 0;
};
