#pragma once

#include "rules/rufproperty.h"

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The rules of a class of electrical nets: impedance, crosstalk, overshoot, pin-pair delay and length,
// same-length tolerance, stub and net length limits, signal values and the via count, with a shield, a
// same-delay switch, a stimulus and a comment.
class rufEnetNetClassRule
{
public:
    // Reads "(enetnetclassrule ID ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads an "enetnetclassrule" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString enetNetClassId;
    bool shield = false;
    QString shieldNet;
    bool sameDelay = false;
    double sameDelayTolerance = 0;
    rufPropertyTable properties;
    QString stimulus;
    QString comment;
    double maxcharimp = 0;
    double maxxtalk = 0;
    double pinpairmaxdelay = 0;
    double pinpairmaxleng = 0;
    double samelengtlc = 0;
    double maxovershoot = 0;
    double mincharimp = 0;
    double pinpairmindelay = 0;
    double pinpairminleng = 0;
    double stublength = 0;
    double maxenetlength = 0;
    double minenetlength = 0;
    double shieldgap = 0;
    double period = 0;
    double risetime = 0;
    double voltamplitude = 0;
    int maxviacount = 0;
};
