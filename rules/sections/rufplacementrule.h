#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>
#include <QString>

// A named group of components with its direction.
struct rufCompDrcGroup
{
    // Component directions.
    enum Direction
    {
        Narrow = 5100,
        Wide = 5101,
        All = 5102 // any other word
    };

    QString name;
    int compDirection = All;
};

// One clearance between two groups of components, on one or both placement sides.
class rufCompDrcGroupClearance : public rufTableRecord<rufCompDrcGroupClearance>
{
public:
    // Placement layers.
    enum PlacementLayer
    {
        SideA = 5200,
        SideB = 5201,
        BothSides = 5202 // any other word
    };

    // "(compdrcgroupclearance D (compdrcgroup G1 (compdirection DIR)) (compdrcgroup G2 ...)
    // (placementlayer L))" and element "compdrcgroupclearance" with children "compdrcgroup1" and
    // "compdrcgroup2".
    static const rufCodec<rufCompDrcGroupClearance> codec;

    rufCompDrcGroup group1;
    CopyingPtr<rufCompDrcGroup> group2;
    double distance = 0;
    int placementLayer = BothSides;
};

// The placement rule ("placementrule"): clearances, height clearances and component-group clearances.
class rufPlacementRule : public rufClearanceList, public rufTableRecord<rufPlacementRule>
{
public:
    // Element "placementrule".
    static const rufCodec<rufPlacementRule> codec;

    QList<rufClearanceEntry> heightClearances;
    QList<rufCompDrcGroupClearance> compDrcGroupClearances;
};
