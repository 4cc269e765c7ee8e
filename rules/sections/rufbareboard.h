#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

class QXmlStreamWriter;
class rufCbParse;

// One conductor layer of the stack-up, by its number.
class rufConductorLayer : public rufTableRecord<rufConductorLayer>
{
public:
    enum Place
    {
        Above = 3100,
        Below = 3101
    };

    // "(conductor N ...)" and element "conductor".
    static const rufCodec<rufConductorLayer> codec;

    QString material;
    rufPropertyTable properties;
    quint32 conductiveLayerNumber = 0;
    double thickness = 0;
    double resistivity = 0;
    double dielectricConstant = 0;
    int place = Above;
    int embedMode = 1; // 0 for "DISABLE"
};

// What a dielectric and a physical layer share: thickness, dielectric constant, loss tangent, material and
// properties.
struct rufLayerMaterial
{
    QString material;
    rufPropertyTable properties;
    double thickness = 0;
    double dielectricConstant = 0;
    double lossTangent = 0;
};

// One dielectric layer, from one conductor layer to another.
class rufDielectricLayer : public rufTableRecord<rufDielectricLayer>, public rufLayerMaterial
{
public:
    // "(dielectric FROM TO ...)" and element "dielectric".
    static const rufCodec<rufDielectricLayer> codec;

    quint32 from = 0;
    quint32 to = 0;
};

// One physical layer, above or below a conductor layer.
class rufPhysicalLayer : public rufTableRecord<rufPhysicalLayer>, public rufLayerMaterial
{
public:
    enum Place
    {
        Above = 3200,
        Below = 3201
    };

    // "(physical PLACE N ...)" and element "physical".
    static const rufCodec<rufPhysicalLayer> codec;

    quint32 conductiveLayerNumber = 0;
    int place = Above;
};

// The bare board of the board spec: base material, thickness, thermal conductivity and the layer stack-up.
class rufBareBoard : public rufTableRecord<rufBareBoard>
{
public:
    // "(bareboard ...)" and element "bareboard".
    static const rufCodec<rufBareBoard> codec;

    QMap<quint32, rufConductorLayer> conductors; // by layer number
    QList<rufDielectricLayer> dielectrics;       // in file order
    QList<rufPhysicalLayer> physicals;           // in file order
    rufPropertyTable properties;
    QString baseMaterial;
    double thickness = 0;
    double thermalConductivity = 0;
};
