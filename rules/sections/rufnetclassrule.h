#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufenetlimits.h"

#include <QString>

// The rules of a class of nets: trace and pin-pair lengths, same-length tolerance, shield and parallel
// limits, delay, stub, impedance and crosstalk limits, signal values, via counts, a shield and the prior
// layers.
class rufNetClassRule : public rufTableRecord<rufNetClassRule>, public rufShield
{
public:
    enum PriorLayerMode
    {
        PriorLayerNone = 9000,
        PriorLayerOneSide = 9001,
        PriorLayerOrder = 9002,
        PriorLayerEqual = 9003
    };

    // "(netclassrule ID ...)" and element "netclassrule".
    static const rufCodec<rufNetClassRule> codec;

    QString netClassId;
    int conductive1 = 0;
    int conductive2 = 0;
    rufPropertyTable properties;
    QString shieldtracerulestk;
    double maxtrclength = 0;
    double mintrclength = 0;
    double pinpairmaxleng = 0;
    double pinpairminleng = 0;
    double samelengtlc = 0;
    double shieldgap = 0;
    double parallelgap = 0;
    double parallellength = 0;
    double maxdelay = 0;
    double stublength = 0;
    double maximpedance = 0;
    double minimpedance = 0;
    double period = 0;
    double duty = 0;
    double risetime = 0;
    double voltamplitude = 0;
    double maxxtalk = 0;
    int maxviacount = 0;
    int viacountforfanout = 0;
    int priorlayermode = PriorLayerNone;
};
