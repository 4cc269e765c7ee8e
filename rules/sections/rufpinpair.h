#pragma once

#include "rules/rufcodec.h"
#include "rules/ruffields.h"
#include "rules/rufproperty.h"

#include <QLatin1String>
#include <QString>

class QXmlStreamWriter;

// A function terminal: one pin, named by its component and terminal, with its role in the signal, a test-pin
// and a nominated-driver mark, a stimulus and properties.
class rufFuncTerm : public rufTableRecord<rufFuncTerm>
{
public:
    // Codes of `attr`; 0 for none.
    enum Attr
    {
        AttrSource = 6300,
        AttrLoad = 6301,
        AttrTerminator = 6302
    };

    // "(functerm COMP PIN ...)" and element "functerm".
    static const rufCodec<rufFuncTerm> codec;

    // The pin alone as an element of that name with "comp" and "pin", as the pin pairs and their ends hold
    // it: the reader on its start tag, returns on its end tag.
    void readPinXml(rufXmlIn &xml);
    void writePinXml(QXmlStreamWriter &xml, QLatin1String element) const;

    QString functionid; // the component
    QString terminal;   // the pin
    QString stimulus;
    rufPropertyTable properties;
    int attr = 0;
    bool testpin = false;
    bool driver = false;
};

// A pin of a record (its member End) as an element of that name with "comp" and "pin"; written always, or
// only when it names a component.
template <class Record, rufFuncTerm Record::*End, const char *Element, bool Always>
inline const rufFieldHooks<Record> rufPinElementHooks = rufFieldHooks<Record>::element(
    nullptr, [](Record &record, rufXmlIn &xml) { (record.*End).readPinXml(xml); },
    [](const Record &record, QXmlStreamWriter &xml) {
        if (Always || !(record.*End).functionid.isEmpty())
            (record.*End).writePinXml(xml, QLatin1String(Element));
    });

// The limits a pin pair and the pin pair of an electrical net share: a trace rule stack and length, delay
// and impedance bounds.
struct rufPinPairLimits
{
    QString tracerulestack;
    double maxleng = 0;
    double minleng = 0;
    double maxdelay = 0;
    double mindelay = 0;
    double maximpedance = 0;
    double minimpedance = 0;
};

// The limit rows, in the order the writer puts them.
inline const rufField<rufPinPairLimits> rufPinPairLimitRows[] = {
    rufField<rufPinPairLimits>::text("tracerulestack", "tracerulestack", &rufPinPairLimits::tracerulestack),
    rufField<rufPinPairLimits>::number("maxleng", "maxleng", &rufPinPairLimits::maxleng),
    rufField<rufPinPairLimits>::number("minleng", "minleng", &rufPinPairLimits::minleng),
    rufField<rufPinPairLimits>::number("maxdelay", "maxdelay", &rufPinPairLimits::maxdelay),
    rufField<rufPinPairLimits>::number("mindelay", "mindelay", &rufPinPairLimits::mindelay),
    rufField<rufPinPairLimits>::number("minimpedance", "minimpedance", &rufPinPairLimits::minimpedance),
    rufField<rufPinPairLimits>::number("maximpedance", "maximpedance", &rufPinPairLimits::maximpedance),
};

// A pin pair: two ends, each a pin (`end1`/`end2` with a component) or a junction, with length, delay and
// impedance limits, a trace rule stack and two marks. Of the ends only the component and the pin are used.
class rufPinPair : public rufTableRecord<rufPinPair>, public rufPinPairLimits
{
public:
    // "(pinpair ...)" and element "pinpair".
    static const rufCodec<rufPinPair> codec;

    rufFuncTerm end1;
    rufFuncTerm end2;
    rufPropertyTable properties;
    QString junction1;
    QString junction2;
    bool neighborpin = false;
    bool stub = false;
};
