#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufenetlimits.h"
#include "rules/sections/rufpinpair.h"

#include <QList>
#include <QString>
#include <QStringList>

// The routing and electrical rules of one named net: rule stacks and classes, prior layers, limits, shield,
// T-branch, test-pad and loop settings, counts, a colour, its pins in three lists, its pin pairs, its
// junction and via names.
class rufNet : public rufTableRecord<rufNet>, public rufPinPairSameLeng, public rufShield
{
public:
    enum PriorLayerMode
    {
        PriorLayerNone = 6000,
        PriorLayerOneSide = 6001,
        PriorLayerOrder = 6002,
        PriorLayerEqual = 6003
    };
    enum TBranch
    {
        TBranchNone = 6100,
        TBranchExceptWire = 6101,
        TBranchTermOnly = 6102,
        TBranchInhibit = 6103
    };
    enum TestPad
    {
        TestPadRequired = 6200,
        TestPadOther = 6201
    };

    // "(net NAME ...)" and element "net".
    static const rufCodec<rufNet> codec;

    QList<rufFuncTerm> pinList;
    QString name;
    QString netclassrule;
    QString clearanceclass;
    QString shieldtrcrulestk;
    QString designrulestack;
    QString tracerulestack;
    QString boarddesignrulestack;
    QString samenetdesignrulestack;
    unsigned int conductive1 = 0; // prior layers
    unsigned int conductive2 = 0;
    rufPropertyTable properties;
    QStringList junctionList;
    QStringList viaList;
    QList<rufPinPair> pinPairs;
    QList<rufFuncTerm> orderedPinList;
    QList<rufFuncTerm> netTermGroupPinList; // rule file only
    int priority = 0;
    int viacountforfanout = 0;
    int maxviacount = 0;
    int numberoftestpads = 0;
    int pen = 0;
    bool daisy = false;
    bool middriven = false;
    bool loop = false;
    int priorlayermode = PriorLayerNone;
    int tbranch = TBranchNone;
    int testpad = TestPadOther;
    double maxleng = 0;
    double minleng = 0;
    double pinpairmaxleng = 0;
    double pinpairminleng = 0;
    double shieldgap = 0;
    double maxstub = 0;
    double innernetparallelwidth = 0;
    double innernetparallelleng = 0;
    double netmaxdelay = 0;
    double pinpairmaxdelay = 0;
    double maximpedance = 0;
    double minimpedance = 0;
    double duty = 0;
    double period = 0;
    double voltamplitude = 0;
    double maxxtalk = 0;
    double risetime = 0;
    double voltage = 0;
    int rgb[3] = {0, 0, 0}; // in list order
};
