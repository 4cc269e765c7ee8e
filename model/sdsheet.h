#pragma once

#include "model/sdcomponent.h"
#include "model/sdfigures.h"
#include "model/sdinstance.h"
#include "model/sdlandata.h"
#include "model/sdnet.h"
#include "model/sdproperty.h"
#include "model/sdsheetformat.h"
#include "model/sdtext.h"
#include "model/sdview.h"

#include <QHash>
#include <QLineF>
#include <QList>
#include <QString>

// One sheet of a design (element CIR).
struct SDSheet
{
    SDLanData landata;
    SDZone zone;
    SDPropertyTable properties;
    QList<SDView> views;
    SDGrid grid;
    SDSheetFormat sht;
    QHash<int, SDComponent> components; // by id
    QList<SDCircle> circles;            // file order
    QList<SDLine> polylines;            // file order
    QList<SDHatch> hatches;             // file order
    QList<SDFrame> frames;              // file order
    QList<SDText> texts;                // file order
    QHash<int, SDNet> nets;             // busflag false, by id
    QHash<int, SDNet> buses;            // busflag true, by id
    QString name;
    int sheetnr = 0;
    // The nets' "netLabel" texts and the components' "reference" properties as the sheet's own file gives
    // them, kept when instance data is first applied, so that applying another instance's data starts from
    // them and not from what an earlier application wrote.
    QHash<int, QString> ownNetLabels;
    QHash<int, SDProperty> ownReferences; // components that have a "reference" property
    bool ownNetLabelsKept = false;

    // Shows the references and net labels of one block instance (nothing else of the sheet changes).
    void applyInstanceSheet(const SDInstSheet &instanceSheet);

    // Gives each open bus end that meets a net's bus entry one corner point of that entry; running it again
    // gives the same result. The reader runs it on every sheet it reads.
    void joinBusWireEnds();
    // Joins one bus end (the start of the stub) to the first qualifying bus entry of the sheet's nets.
    bool joinBusEnd(const QLineF &stub, SDWire &busWire, bool atStart);
    // The "netLabel" of another bus of the sheet that the first wire of the bus touches; empty when none.
    QString busLabelAtWireEnd(const SDNet &bus) const;
};
