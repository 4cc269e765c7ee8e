#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// The properties of one component and of its pins.
class rufNetlistComp
{
public:
    // Reads "(comp ID ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "comp" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString componentId;
    QString capacitorOf;
    QMap<QString, rufPropertyTable> terms; // pin -> its properties
    rufPropertyTable properties;
};

// The properties of one function and of its terminals.
class rufNetlistFunc
{
public:
    // Reads "(func ID ...)" up to and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads a "func" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString funcId;
    QHash<QString, rufPropertyTable> terms; // terminal name -> its properties; written in name order
    rufPropertyTable properties;
};

// A named group of components with its properties.
class rufCompGroup
{
public:
    // Reads "(compgroup NAME ...)" or "(bus NAME ...)" up to and including its ")"; the current token is the
    // keyword.
    bool parse(rufCbParse *parser);
    // Reads a "compgroup" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString name;
    QStringList list; // member names, in file order
    rufPropertyTable properties;

protected:
    void readXmlAs(QXmlStreamReader &xml, QLatin1String nameAttribute);
};

// A named bus with its member names and properties: read like a component group from the rule file, written
// as "bus" with its "list" always present.
class rufBus : public rufCompGroup
{
public:
    // Reads a "bus" element; returns on its end tag.
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;
};

// The netlist attributes of a rule set: properties of components, functions, nets, component groups and
// buses, and of the netlist as a whole.
class rufNetlistAttribute : public rufTableRecord<rufNetlistAttribute>
{
public:
    // "(netlistattribute ...)" and element "netlistattribute".
    static const rufCodec<rufNetlistAttribute> codec;

    QMap<QString, rufNetlistComp> comps;
    QMap<QString, rufNetlistFunc> funcs;
    QMap<QString, rufProperty> netProperties; // the properties of every net, by name; net names are not kept
    rufPropertyTable properties;
    QMap<QString, rufCompGroup> compGroups;
    QMap<QString, rufBus> buses;
};
