#pragma once

#include "rules/sections/rufclearanceentry.h"

#include <QList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The build-up-via rule ("buildupviarule"): clearances and same-net clearances.
class rufBuildupViaRule
{
public:
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QList<rufClearanceEntry> clearances;
    QList<rufClearanceEntry> sameNetClearances;
};
