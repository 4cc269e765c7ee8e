#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

// The test rule ("testrule"): clearances and the probe gap.
class rufTestRule : public rufClearanceList, public rufTableRecord<rufTestRule>
{
public:
    // Element "testrule".
    static const rufCodec<rufTestRule> codec;

    double probeGap = 0;
};
