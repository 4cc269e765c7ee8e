#pragma once

#include "model/sdcompactlist.h"
#include "model/sdkeyedlist.h"
#include "model/sdproperty.h"
#include "model/sdview.h"

#include <QList>

// A pin of a placed component (element COMPPIN).
struct SDCompPin
{
    SDPropertyTable properties; // "pinNumber" among them
    SDCompactList<SDView> views;
    int pinid = 0; // also its key in the component's pins
    int bitcount = 1;
    double x = 0;
    double y = 0;
    int signalId = 0; // netlist signal, 0 for none; set after loading, never stored
    bool connect = false;
};

// A placed component or hierarchical block (element COMP).
struct SDComponent
{
    SDPropertyTable properties;
    SDCompactList<SDView> views;
    SDKeyedList<int, SDCompPin> pins; // by pinid, ascending
    QString filename;                 // the symbol or block file
    double x = 0;
    double y = 0;
    double angle = 0;
    double scale = 1.0;
    int symbolblockflag = 0; // 0: symbol ("S"), otherwise a hierarchical block ("B")
    int color = -1;
    int id = 0; // element id within the sheet
    int bitcount = 1;
    int functiontype = 0;
    int comptype = 4; // 32, 64 and 512 are label components
    int pathnr = 0;
    bool outputflag = true;
    bool mirror = false;
    bool contentflag = false;

    // A label component: the part name of such a component names the nets its pins sit on.
    bool isLabelComponent() const { return comptype == 32 || comptype == 64 || comptype == 512; }
    // A hierarchical block the user can walk into: the block flag 1 on kind 16, or on kind 4 when the
    // component has a reference.
    bool isHierarchicalBlock() const
    {
        if (symbolblockflag != 1)
            return false;
        return comptype == 16 || (comptype == 4 && !getReference(properties).isEmpty());
    }
};

// A pin of a library cell (element PIN).
struct SDLibPin
{
    SDPropertyTable properties;
    SDCompactList<SDView> views;
    int id = 0;
    int bitcount = 1;
    double x = 0;
    double y = 0;
};
