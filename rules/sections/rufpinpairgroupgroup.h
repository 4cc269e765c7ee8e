#pragma once

#include "rules/rufproperty.h"

#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// A named set of pin-pair groups with a same-length requirement of its own.
class rufPinPairGroupGroup
{
public:
    // Reads "(pinpairgroupgroup NAME ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "pinpairgroupgroup" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString name;
    QStringList list; // pin-pair group names, in file order
    bool sameLeng = false;
    double sameLengthTolerance = 0;
    rufPropertyTable properties;
};
