#pragma once

#include <QColor>

class Configuration;

// How the items of a sheet are drawn: colours and widths, fixed when the items are built.
struct ScmSheetStyle
{
    QColor netWire = Qt::darkGreen;
    QColor netBus = Qt::darkMagenta;
    QColor compAttribute = Qt::darkBlue;
    QColor compFigure = Qt::black;
    QColor blockFigure = Qt::black; // the figures of hierarchical blocks
    QColor text = Qt::black;
    QColor select = Qt::red;       // a selected net's wires
    QColor busSelect = Qt::red;    // a selected bus's wires
    QColor figureSelect = Qt::red; // a selected component's or block's figures
    double wireWidth = 0.1;
    double busWidth = 1.0;
    double figureWidth = 0.1; // a figure whose line width has no entry in the sheet's settings
    double selectWireWidth = 0.5;
    bool useNetGroupColors = false; // nets drawn in the colour of their net group, where the design has one

    // The style of the user's settings.
    static ScmSheetStyle fromConfiguration(const Configuration &config);
};
