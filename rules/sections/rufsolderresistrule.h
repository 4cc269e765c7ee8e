#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>

// The solder-resist rule ("solderresistrule"): clearances for flow and for reflow soldering,
// "(solderresistrule (flow (clearance ...) ...) (reflow (clearance ...) ...))".
class rufSolderResistRule : public rufTableRecord<rufSolderResistRule>
{
public:
    // Element "solderresistrule".
    static const rufCodec<rufSolderResistRule> codec;

    QList<rufClearanceEntry> flowClearances;
    QList<rufClearanceEntry> reflowClearances;
};
