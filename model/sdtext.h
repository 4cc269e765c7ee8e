#pragma once

#include <QStringList>

// A free text (element TEXT).
struct SDText
{
    QStringList lines;
    bool display = true;
    int fontnr = 0; // row of the font table of the drawing settings; negative: the sheet's default font
    int color = 0;
    double x = 0;
    double y = 0;
    double angle = 0;
    double scale = 1.0;
    int originpos = 0;
    int numberoflines = 0; // as the source stated it
};
