#pragma once

#include "rules/rufcodec.h"
#include <QList>
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The rules of one conductive layer ("layer N"): full surface, wiring grid, wiring direction with its allowed
// violation and the available materials.
class rufLayerRule : public rufTableRecord<rufLayerRule>
{
public:
    // "(layer N ...)" and element "layer".
    static const rufCodec<rufLayerRule> codec;

    QString fullSurface;
    QString wiringGrid;
    int direction = 0; // an angle
    double allowViolation = 0;
    QList<int> availableMaterial;  // file order
    int conductiveLayerNumber = 0; // the key in the rule record
};
