#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>

// The hole rule ("holerule"): clearances and the interstitial hole clearance.
class rufHoleRule : public rufTableRecord<rufHoleRule>
{
public:
    // Element "holerule".
    static const rufCodec<rufHoleRule> codec;

    QList<rufClearanceEntry> clearances;
    double interstitialHoleClearance = 0;
};
