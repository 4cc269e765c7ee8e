#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>

// The test rule ("testrule"): clearances and the probe gap.
class rufTestRule : public rufTableRecord<rufTestRule>
{
public:
    // Element "testrule".
    static const rufCodec<rufTestRule> codec;

    QList<rufClearanceEntry> clearances;
    double probeGap = 0;
};
