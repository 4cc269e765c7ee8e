#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufenetlimits.h"
#include "rules/sections/rufpinpair.h"

#include <QString>
#include <QStringList>

class QXmlStreamWriter;
class rufCbParse;

// Topology styles of electrical nets and differential pairs; 0 stands for none.
enum rufTopologyStyle
{
    rufTopologyDaisyChain = 7000,
    rufTopologyDataBus = 7001,
    rufTopologyDiffPair = 7002,
    rufTopologyFree = 7003,
    rufTopologyRemoteStar = 7004,
    rufTopologySeriesTerm = 7005,
    rufTopologyStar = 7006,
    rufTopologyUser = 7007,
    rufTopologyHTree = 7008,
    rufTopologyNull = 7009
};

// The topology-style words of the codes.
extern const rufCodeWord rufTopologyStyleWords[10];

// The topology style of a record (member topologyStyle): "(topologystyle WORD)" and the attribute, a word
// compared exactly; any other word reads as 0, and a code of no word is not written.
template <class Record>
inline const rufFieldHooks<Record> rufTopologyStyleHooks =
    rufFields::wordHooks<Record, &Record::topologyStyle, rufTopologyStyleWords, 0, rufFields::readValueText>;

// One end of a pin pair: a pin of a component, or a junction, on a named net. Of the function terminal only
// the component and the pin are used.
class rufPinPairEnd
{
public:
    // Reads "(net NAME ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads an end element (the callers use "net"); returns on its end tag. The net name is not read.
    void readXml(rufXmlIn &xml);
    // Writes the element "net"; the net name is not written.
    void writeXml(QXmlStreamWriter &xml) const;
    // True when the end names no component, junction or junction via.
    bool isEmpty() const
    {
        return funcTerm.functionid.isEmpty() && junction.isEmpty() && junctionVia.isEmpty();
    }

    // Places end into first while first is empty, else into second.
    static void place(const rufPinPairEnd &end, rufPinPairEnd &first, rufPinPairEnd &second)
    {
        (first.isEmpty() ? first : second) = end;
    }

    QString netName;
    rufFuncTerm funcTerm;
    QString junction;
    QString junctionVia;
};

// The pin pair of one electrical net.
class rufEnetPinPair : public rufTableRecord<rufEnetPinPair>, public rufPinPairLimits
{
public:
    // "(enetpinpair ...)" and element "enetpinpair".
    static const rufCodec<rufEnetPinPair> codec;

    rufPinPairEnd end1;
    rufPinPairEnd end2;
    rufPropertyTable properties;
};

// An electrical net with its limits, shield, topology style, via count, colour and optional pin pair. Copies
// are deep: a copy owns its own pin pair.
class rufElectricalNet : public rufTableRecord<rufElectricalNet>,
                         public rufSameDelay,
                         public rufPinPairSameLeng,
                         public rufShield
{
public:
    // "(electricalnet NAME ...)" and element "electricalnet".
    static const rufCodec<rufElectricalNet> codec;

    QString name;
    QStringList netList;
    QString stimulus;
    QString enetNetClass;
    rufPropertyTable properties;
    CopyingPtr<rufEnetPinPair> enetPinPair; // null when there is none
    double maxleng = 0;
    double minleng = 0;
    double maximpedance = 0;
    double minimpedance = 0;
    double pinpairmaxdelay = 0;
    double pinpairmindelay = 0;
    double maxstub = 0;
    double calcmaxstub = 0;
    double maxxtalk = 0;
    double maxovershoot = 0;
    double calcmaxcharimp = 0;
    double calcmincharimp = 0;
    double calcmaxxtalk = 0;
    double calcmaxovershoot = 0;
    double samelengtlc = 0;
    double pinpairmaxleng = 0;
    double pinpairminleng = 0;
    double shieldgap = 0;
    double period = 0;
    double risetime = 0;
    double voltamplitude = 0;
    int rgb[3] = {0, 0, 0}; // in list order
    int topologyStyle = 0;
    int maxViaCount = 0;
};
