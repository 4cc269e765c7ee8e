#pragma once

#include "rules/rufcodec.h"
#include <QString>
#include <QStringList>

class QXmlStreamWriter;
class rufCbParse;

// The board-wide limits of the rule record ("board"): stub and pad limits, impedance, crosstalk, delay and
// length limits of pin pairs, tolerances, parallel and tandem run limits, the thermal-pad bridge count, the
// exposure switch and the names of the rule stacks that apply board-wide. Every value of its XML form,
// those of its limit elements included, is written with five decimals.
class rufBoardRule : public rufTableRecord<rufBoardRule>
{
public:
    // "(board ...)" and element "board".
    static const rufCodec<rufBoardRule> codec;

    double parallelLimitDistance = 0;
    double parallelLimitWidth = 0;
    double tandemLimitDistance = 0;
    double tandemLimitWidth = 0;
    QString designRuleStack;
    QString sameNetDesignRuleStack;
    QString boardDesignRuleStack;
    QString traceRuleStack;
    QString comment;
    QString stimulus;
    QString designRuleStackDiffPairDiffPair;
    QString designRuleStackDiffPairPowerGround;
    QString designRuleStackDiffPairSingle;
    QStringList diffPairDesignRuleStackNames; // rule file only: no XML form
    double maxStub = 0;
    double minConnectWidth = 0;
    double minPadWidth = 0;
    double minPadWidthRatio = 0;
    double maxReturnPathLength = 0;
    double maxCharImp = 0;
    double maxXtalk = 0;
    double pinPairMaxDelay = 0;
    double pinPairMinDelay = 0;
    double pinPairMaxLeng = 0;
    double sameLengTlc = 0;
    double maxOvershoot = 0;
    double sameDelayTolerance = 0;
    double minCharImp = 0;
    double pinPairMinLeng = 0;
    double stubLength = 0;
    bool expose = false;
    int minBridge = 0;
};
