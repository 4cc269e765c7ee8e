#pragma once

#include "rules/sections/rufclearanceentry.h"

#include <QList>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// A named set of clearance entries of six kinds ("designruleunit" and "designboardruleunit").
class rufDesignRuleUnit
{
public:
    // Reads "(designruleunit NAME (clearance ...) ...)" up to and including its ")". Always true.
    bool parse(rufCbParse *parser);
    // Reads a "designruleunit" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    // Writes the entries grouped by kind: clearances, same-net, inner-net, inner-component, padstack and
    // padstack same-net clearances.
    void writeXml(QXmlStreamWriter &xml) const;

    QString name;
    QList<rufClearanceEntry> clearances;
    QList<rufClearanceEntry> innerCompClearances;
    QList<rufClearanceEntry> innerNetClearances;
    QList<rufClearanceEntry> sameNetClearances;
    QList<rufClearanceEntry> padstackClearances;
    QList<rufClearanceEntry> padstackSameNetClearances;
};
