#pragma once

#include "model/sdproperty.h"
#include "model/sdview.h"

#include <QChar>
#include <QList>
#include <QRectF>

// The zone lettering along the border of a sheet or cell (element ZONE).
struct SDZone
{
    bool display = true;
    int originpos = 3;
    int color = 1;
    double hpitch = 5.0;
    double vpitch = 5.0;
    double hoffval = 0;
    double voffval = 0;
    int autooffsetmode = 0;
    QChar hstartchar = QLatin1Char('A');
    QChar vstartchar = QLatin1Char('1');
};

// Grid settings of a sheet or cell (element GRID).
struct SDGrid
{
    bool display = false;
    bool snaptogrid = false;
    int color = 0;
    int highlightgridcol = 0;
    double hpitch = 1.0;
    double vpitch = 1.0;
    int displaygrid = 0;
    int highlightgrid = 0;
};

// The sheet outline (element SHT).
struct SDSheetFormat
{
    SDPropertyTable properties;
    QList<SDView> views;
    int type = 0;
    bool display = true;
    int color = 1;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The outline as a rectangle: the frame the view fits and the page printing uses.
    QRectF rect() const { return QRectF(x, y, width, height); }
};
