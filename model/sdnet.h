#pragma once

#include "model/sdproperty.h"
#include "model/sdwire.h"

#include <QList>

// A net or a bus of a sheet (element NET).
struct SDNet
{
    SDPropertyTable properties; // "netLabel", "netGroup" and others
    QList<SDWire> wires;        // file order
    int id = 0;                 // element id within the sheet
    bool busflag = false;       // decides the sheet table the net goes into
    int signalId = 0;           // netlist signal, 0 for none; set after loading, never stored
};
