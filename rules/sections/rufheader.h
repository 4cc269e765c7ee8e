#pragma once

#include "rules/rufcodec.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The design header of a rule set: board unit, rule, technology and process names, a comment, the number of
// conductor layers, the footprint specifications and the destination marks. Kept and written back, not
// interpreted.
class rufHeader : public rufTableRecord<rufHeader>
{
public:
    // Board-unit codes; 0 when the file gave none.
    enum BoardUnit
    {
        UnitMM = 1000,
        UnitInch = 1001,
        UnitMil = 1002,
        UnitDBUnit = 1003
    };

    // "(header ...)" and element "header". A second header list overwrites the values it names and appends
    // to the two lists.
    static const rufCodec<rufHeader> codec;

    QString comment;
    QString technology;
    QString manuProcName;
    QString designRuleName;
    QStringList footprintSpecs;
    QList<QPair<QString, QString>> destinationMarks; // (id, dest)
    quint32 numberOfConductorLayer = 0;
    int boardUnit = 0;
};
