#pragma once

#include <QMap>
#include <QString>

// A component on a netlist signal.
struct SDSignalComp
{
    QMap<QString, QString> pins; // pin number -> pin name
    QString reference;
    QString partName;
};

// One signal of the design netlist (element "signal"); made on the heap and owned by its design.
struct SDSignal
{
    QMap<QString, SDSignalComp> comps; // by reference
    QString name;
    int type = 0; // 0 "Signal", 1 "Power", 2 "Ground"
};
