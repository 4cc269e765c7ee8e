#pragma once

#include "rules/sections/rufclearanceentry.h"

#include <QList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The hole rule ("holerule"): clearances and the interstitial hole clearance.
class rufHoleRule
{
public:
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QList<rufClearanceEntry> clearances;
    double interstitialHoleClearance = 0;
};
