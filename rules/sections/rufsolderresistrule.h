#pragma once

#include "rules/sections/rufclearanceentry.h"

#include <QList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The solder-resist rule ("solderresistrule"): clearances for flow and for reflow soldering.
class rufSolderResistRule
{
public:
    // Reads "(solderresistrule (flow (clearance ...) ...) (reflow (clearance ...) ...))".
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QList<rufClearanceEntry> flowClearances;
    QList<rufClearanceEntry> reflowClearances;
};
