#pragma once

#include "rules/rufproperty.h"

#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// A bus of electrical nets: the electrical nets, enet paths and pin-pair groups that form it, with delay,
// length, impedance, crosstalk and overshoot limits for them.
class rufEnetBus
{
public:
    // Reads "(enetbus ID ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads an "enetbus" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString enetBusId;
    rufPropertyTable properties;
    QString stimulus;
    QString comment;
    QStringList electricalNetList;
    QStringList enetPathList;
    QStringList pinPairGroupList;
    bool sameDelay = false;
    double sameDelayTolerance = 0;
    double maxcharimp = 0;
    double maxxtalk = 0;
    double pinpairmaxdelay = 0;
    double pinpairmaxleng = 0;
    double samelengtlc = 0;
    double maxovershoot = 0;
    double mincharimp = 0;
    double pinpairmindelay = 0;
    double pinpairminleng = 0;
};
