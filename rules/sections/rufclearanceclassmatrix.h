#pragma once

#include "rules/rufcodec.h"

#include <QHash>
#include <QPair>
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The rule stack that applies between two clearance classes.
class rufMatrixElement : public rufTableRecord<rufMatrixElement>
{
public:
    // "(matrixelement (clearanceclass A) (clearanceclass B) (designrulestack S))" and element
    // "matrixelement". The classes are kept only when both are named; a third class replaces the second.
    static const rufCodec<rufMatrixElement> codec;

    QString clearanceClass1;
    QString clearanceClass2;
    QString designRuleStack;
};

// The clearance-class matrix ("clearanceclassmatrix"): elements by the ordered pair of their classes, an
// element read later replacing one of the same pair.
class rufClearanceClassMatrix : public rufTableRecord<rufClearanceClassMatrix>
{
public:
    // Elements without a rule stack are dropped from the rule file (and kept from XML); the elements are
    // written in ascending order of their class pairs.
    static const rufCodec<rufClearanceClassMatrix> codec;

    // Writes nothing for an empty matrix.
    void writeXml(QXmlStreamWriter &xml) const;

    QHash<QPair<QString, QString>, rufMatrixElement> elements;
};
