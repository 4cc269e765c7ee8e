#pragma once

#include "base/copyingptr.h"
#include "rules/sections/rufclearanceentry.h"

#include <QList>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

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
class rufCompDrcGroupClearance
{
public:
    // Placement layers.
    enum PlacementLayer
    {
        SideA = 5200,
        SideB = 5201,
        BothSides = 5202 // any other word
    };

    // Reads "(compdrcgroupclearance D (compdrcgroup G1 (compdirection DIR)) (compdrcgroup G2 ...)
    // (placementlayer L))" up to and including its ")"; the current token is the keyword. Always true.
    bool parse(rufCbParse *parser);
    // Reads a "compdrcgroupclearance" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    rufCompDrcGroup group1;
    CopyingPtr<rufCompDrcGroup> group2;
    double distance = 0;
    int placementLayer = BothSides;
};

// The placement rule ("placementrule"): clearances, height clearances and component-group clearances.
class rufPlacementRule
{
public:
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QList<rufClearanceEntry> clearances;
    QList<rufClearanceEntry> heightClearances;
    QList<rufCompDrcGroupClearance> compDrcGroupClearances;
};
