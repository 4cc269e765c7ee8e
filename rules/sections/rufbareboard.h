#pragma once

#include "rules/rufproperty.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// One conductor layer of the stack-up, by its number.
class rufConductorLayer
{
public:
    enum Place
    {
        Above = 3100,
        Below = 3101
    };

    // Reads "(conductor N ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "conductor" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString material;
    rufPropertyTable properties;
    quint32 conductiveLayerNumber = 0;
    double thickness = 0;
    double resistivity = 0;
    double dielectricConstant = 0;
    int place = Above;
    int embedMode = 1; // 0 for "DISABLE"
};

// One dielectric layer, from one conductor layer to another.
class rufDielectricLayer
{
public:
    // Reads "(dielectric FROM TO ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "dielectric" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString material;
    rufPropertyTable properties;
    quint32 from = 0;
    quint32 to = 0;
    double thickness = 0;
    double dielectricConstant = 0;
    double lossTangent = 0;
};

// One physical layer, above or below a conductor layer.
class rufPhysicalLayer
{
public:
    enum Place
    {
        Above = 3200,
        Below = 3201
    };

    // Reads "(physical PLACE N ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "physical" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString material;
    rufPropertyTable properties;
    quint32 conductiveLayerNumber = 0;
    double thickness = 0;
    double dielectricConstant = 0;
    double lossTangent = 0;
    int place = Above;
};

// The bare board of the board spec: base material, thickness, thermal conductivity and the layer stack-up.
class rufBareBoard
{
public:
    // Reads "(bareboard ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "bareboard" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QMap<quint32, rufConductorLayer> conductors; // by layer number
    QList<rufDielectricLayer> dielectrics;       // in file order
    QList<rufPhysicalLayer> physicals;           // in file order
    rufPropertyTable properties;
    QString baseMaterial;
    double thickness = 0;
    double thermalConductivity = 0;
};
