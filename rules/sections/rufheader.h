#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The design header of a rule set: board unit, rule, technology and process names, a comment, the number of
// conductor layers, the footprint specifications and the destination marks. Kept and written back, not
// interpreted.
class rufHeader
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

    // Reads the body of "(header ...)" up to and including its ")"; the current token is the keyword. A
    // second header list overwrites the values it names and appends to the two lists.
    bool parse(rufCbParse *parser);
    // Reads a "header" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString comment;
    QString technology;
    QString manuProcName;
    QString designRuleName;
    QStringList footprintSpecs;
    QList<QPair<QString, QString>> destinationMarks; // (id, dest)
    quint32 numberOfConductorLayer = 0;
    int boardUnit = 0;
};
