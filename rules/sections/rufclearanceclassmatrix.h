#pragma once

#include "rules/rufxmlin.h"

#include <QHash>
#include <QPair>
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The rule stack that applies between two clearance classes.
class rufMatrixElement
{
public:
    // Reads "(matrixelement (clearanceclass A) (clearanceclass B) (designrulestack S))" up to and including
    // its ")". The classes are kept only when both are named; a third class replaces the second.
    bool parse(rufCbParse *parser);

    QString clearanceClass1;
    QString clearanceClass2;
    QString designRuleStack;
};

// The clearance-class matrix ("clearanceclassmatrix"): elements by the ordered pair of their classes.
class rufClearanceClassMatrix
{
public:
    // Reads the matrix list up to and including its ")"; elements without a rule stack are dropped.
    bool parse(rufCbParse *parser);
    // Reads a "clearanceclassmatrix" element; returns on its end tag.
    void readXml(rufXmlIn &xml);
    // Writes nothing for an empty matrix; the elements in ascending order of their class pairs.
    void writeXml(QXmlStreamWriter &xml) const;

    QHash<QPair<QString, QString>, rufMatrixElement> elements;
};
