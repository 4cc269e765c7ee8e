#pragma once

#include "rules/sections/rufclearanceentry.h"

#include <QList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The test rule ("testrule"): clearances and the probe gap.
class rufTestRule
{
public:
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QList<rufClearanceEntry> clearances;
    double probeGap = 0;
};
