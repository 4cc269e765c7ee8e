#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>
#include <QSet>

// One allowed text size of the marking rule: "(textsize (width W) (height H) (gap G))".
class rufTextSize : public rufTableRecord<rufTextSize>
{
public:
    // Element "textsize".
    static const rufCodec<rufTextSize> codec;

    double width = 0;
    double height = 0;
    double gap = 0;
};

// The marking rule ("markingrule"): clearances, text sizes and the allowed text angles.
class rufMarkingRule : public rufClearanceList, public rufTableRecord<rufMarkingRule>
{
public:
    // Element "markingrule"; the angle sets are written in ascending order.
    static const rufCodec<rufMarkingRule> codec;

    QList<rufTextSize> textSizes;
    QSet<int> textAngleSideA;
    QSet<int> textAngleSideB;
    QSet<int> textAngle;
};
