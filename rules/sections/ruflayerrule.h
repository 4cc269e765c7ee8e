#pragma once

#include <QList>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The rules of one conductive layer ("layer N"): full surface, wiring grid, wiring direction with its allowed
// violation and the available materials.
class rufLayerRule
{
public:
    // Reads "(layer N ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString fullSurface;
    QString wiringGrid;
    int direction = 0; // an angle
    double allowViolation = 0;
    QList<int> availableMaterial;  // file order
    int conductiveLayerNumber = 0; // the key in the rule record
};
