#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// The properties of one component and of its pins.
class rufNetlistComp : public rufTableRecord<rufNetlistComp>
{
public:
    // "(comp ID ...)" and element "comp".
    static const rufCodec<rufNetlistComp> codec;

    QString componentId;
    QString capacitorOf;
    QMap<QString, rufPropertyTable> terms; // pin -> its properties
    rufPropertyTable properties;
};

// The properties of one function and of its terminals.
class rufNetlistFunc : public rufTableRecord<rufNetlistFunc>
{
public:
    // "(func ID ...)" and element "func".
    static const rufCodec<rufNetlistFunc> codec;

    QString funcId;
    QHash<QString, rufPropertyTable> terms; // terminal name -> its properties; written in name order
    rufPropertyTable properties;
};

// A named group of components with its properties.
class rufCompGroup : public rufTableRecord<rufCompGroup>
{
public:
    // "(compgroup NAME ...)" (or "(bus NAME ...)") and element "compgroup".
    static const rufCodec<rufCompGroup> codec;

    QString name;
    QStringList list; // member names, in file order
    rufPropertyTable properties;
};

// A named bus with its member names and properties: read like a component group from the rule file, written
// as "bus" with its "list" always present.
class rufBus : public rufCompGroup, public rufTableRecord<rufBus>
{
public:
    // "(bus NAME ...)" and element "bus".
    static const rufCodec<rufBus> codec;

    using rufTableRecord<rufBus>::parse;
    using rufTableRecord<rufBus>::readXml;
    using rufTableRecord<rufBus>::writeXml;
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
