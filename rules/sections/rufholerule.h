#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

// The hole rule ("holerule"): clearances and the interstitial hole clearance.
class rufHoleRule : public rufClearanceList, public rufTableRecord<rufHoleRule>
{
public:
    // Element "holerule".
    static const rufCodec<rufHoleRule> codec;

    double interstitialHoleClearance = 0;
};
