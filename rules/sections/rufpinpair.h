#pragma once

#include "rules/rufproperty.h"

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// A function terminal: one pin, named by its component and terminal, with its role in the signal, a test-pin
// and a nominated-driver mark, a stimulus and properties.
class rufFuncTerm
{
public:
    // Codes of `attr`; 0 for none.
    enum Attr
    {
        AttrSource = 6300,
        AttrLoad = 6301,
        AttrTerminator = 6302
    };

    // Reads "(functerm COMP PIN ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "functerm" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString functionid; // the component
    QString terminal;   // the pin
    QString stimulus;
    rufPropertyTable properties;
    int attr = 0;
    bool testpin = false;
    bool driver = false;
};

// A pin pair: two ends, each a pin (`end1`/`end2` with a component) or a junction, with length, delay and
// impedance limits, a trace rule stack and two marks. Of the ends only the component and the pin are used.
class rufPinPair
{
public:
    // Reads "(pinpair ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "pinpair" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    rufFuncTerm end1;
    rufFuncTerm end2;
    QString tracerulestack;
    rufPropertyTable properties;
    QString junction1;
    QString junction2;
    double maxleng = 0;
    double minleng = 0;
    double maxdelay = 0;
    double mindelay = 0;
    double maximpedance = 0;
    double minimpedance = 0;
    bool neighborpin = false;
    bool stub = false;
};
