#pragma once

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// A padstack qualified as test pad, with its net and placement side ("qualifiedtestpad NAME").
class rufQualifiedTestpad
{
public:
    // Placement sides.
    enum PlacementLayer
    {
        SideA = 4100,
        SideB = 4101,
        BothSides = 4102 // written "BOTH"; any other word when read
    };

    // Reads "(qualifiedtestpad NAME (net N) (placementlayer A))" up to and including its ")".
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString padstackName;
    QString net;
    int placementLayer = SideB;
};
