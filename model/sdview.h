#pragma once

#include <QString>

// Where and how a displayed attribute or label is drawn (element VIEW).
struct SDView
{
    QString name; // the property shown
    double x = 0;
    double y = 0;
    double angle = 0;
    double scale = 1.0;
    int id = 0;
    int displaymode = 0;
    int font = 0; // negative: the sheet's default font
    int color = 3;
    int originpos = 0;
    bool display = true;
};
