#pragma once

#include "model/sdcomponent.h"
#include "model/sdfigures.h"
#include "model/sdproperty.h"
#include "model/sdsheetformat.h"
#include "model/sdtext.h"
#include "model/sdview.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// One library cell: a symbol or a block (element LIB).
struct SDLibCell
{
    SDSheetFormat sht;
    SDZone zone;
    SDGrid grid;
    SDPropertyTable properties;
    QList<SDView> views;
    QList<SDCircle> circles;
    QList<SDLine> polylines;
    QList<SDHatch> hatches;
    QList<SDText> texts;
    QMap<int, SDLibPin> pins; // by id, ascending
    QString name;             // upper case
};
