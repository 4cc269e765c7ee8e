#pragma once

#include "rules/rufcodec.h"
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// A padstack qualified as test pad, with its net and placement side ("qualifiedtestpad NAME").
class rufQualifiedTestpad : public rufTableRecord<rufQualifiedTestpad>
{
public:
    // Placement sides.
    enum PlacementLayer
    {
        SideA = 4100,
        SideB = 4101,
        BothSides = 4102 // written "BOTH"; any other word when read
    };

    // "(qualifiedtestpad NAME (net N) (placementlayer A))" and element "qualifiedtestpad".
    static const rufCodec<rufQualifiedTestpad> codec;

    QString padstackName;
    QString net;
    int placementLayer = SideB;
};
