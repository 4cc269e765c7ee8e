#pragma once

#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>
#include <QString>

// A named set of clearance entries of six kinds ("designruleunit" and "designboardruleunit").
class rufDesignRuleUnit : public rufTableRecord<rufDesignRuleUnit>
{
public:
    // "(designruleunit NAME (clearance ...) ...)" and element "designruleunit", written with the entries
    // grouped by kind: clearances, same-net, inner-net, inner-component, padstack and padstack same-net
    // clearances.
    static const rufCodec<rufDesignRuleUnit> codec;

    QString name;
    QList<rufClearanceEntry> clearances;
    QList<rufClearanceEntry> innerCompClearances;
    QList<rufClearanceEntry> innerNetClearances;
    QList<rufClearanceEntry> sameNetClearances;
    QList<rufClearanceEntry> padstackClearances;
    QList<rufClearanceEntry> padstackSameNetClearances;
};
