#pragma once

#include "rules/rufcodec.h"

#include <QList>

class QXmlStreamWriter;
class rufCbParse;

// Priority codes of the application rule; 0 means not set.
enum rufPriorityCode
{
    rufPrioritySafety = 4000,
    rufPriorityDiffPairClearance = 4001,
    rufPriorityClearance = 4002,
    rufPriorityShieldGap = 4003,
    rufClassNetGroupGroup = 4004,
    rufClassNetGroup = 4005,
    rufClassNet = 4006,
    rufClassBoard = 4007
};

// The priority of one clearance class: "(clearancepriority N (class WORD))".
struct rufClearancePriority
{
    // Reads "(clearancepriority ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "clearancepriority" element; returns on its end tag.
    void readXml(rufXmlIn &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    int value = 0;
    int classCode = 0; // 4004..4007, 0 for none
};

// The application rule ("application"): clearance-class priorities, three switches and the priorities of
// differential-pair clearances and shields.
class rufApplication : public rufTableRecord<rufApplication>
{
public:
    // "(application ...)" and element "application".
    static const rufCodec<rufApplication> codec;

    QList<rufClearancePriority> clearancePriority; // file order
    bool usedCoreClearance = false;
    bool usedMaterialLayerRule = false;
    bool diffWiringSpaceClr = false;
    int diffPairClearancePriority = 0; // 4000, 4001 or 4002
    int shieldPriority = 0;            // 4000, 4002 or 4003
};
