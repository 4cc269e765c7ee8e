#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>

// The build-up-via rule ("buildupviarule"): clearances and same-net clearances.
class rufBuildupViaRule : public rufClearanceList, public rufTableRecord<rufBuildupViaRule>
{
public:
    // Element "buildupviarule".
    static const rufCodec<rufBuildupViaRule> codec;

    QList<rufClearanceEntry> sameNetClearances;
};
