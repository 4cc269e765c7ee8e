#pragma once

#include "model/sdkeyedlist.h"

#include <QString>

// A component on a netlist signal.
struct SDSignalComp
{
    SDKeyedList<QString, QString> pins; // pin number -> pin name
    QString reference;
    QString partName;
};

// One signal of the design netlist (element "signal"); made on the heap and owned by its design.
struct SDSignal
{
    SDKeyedList<QString, SDSignalComp> comps; // by reference
    QString name;
    int type = 0; // 0 "Signal", 1 "Power", 2 "Ground"
};
