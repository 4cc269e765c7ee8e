#pragma once

#include "model/sdproperty.h"

#include <QList>
#include <QPainterPath>
#include <QString>

// One point of a polyline (element POINT).
struct SDLinePoint
{
    int arc = 0; // 0 plain point, 1 "N", 2 "P": this point starts an arc about the next point
    double x = 0;
    double y = 0;
};

// What CIRC, LINE and HAT are drawn with: their first attributes.
struct SDStroke
{
    bool display = true;
    int linetype = 0;
    int color = 0;
    int linewidth = 0;
};

// A polyline (element LINE).
struct SDLine : SDStroke
{
    QList<SDLinePoint> points;

    // The polyline with its arcs.
    QPainterPath path() const;
    static QPainterPath path(const SDLine &line) { return line.path(); }
};

// A circle (element CIRC).
struct SDCircle : SDStroke
{
    double cx = 0;
    double cy = 0;
    double radius = 0;
};

// One point of a filled figure (element HATP).
struct SDHatchPoint
{
    int arc = 0;    // 0 plain point, 1 full circle "C", 2 "N", 3 "P"
    int figure = 0; // 0 none, 1 "O", 2 "S" (starts a new figure), 3 "E"
    double x = 0;
    double y = 0;
    double radius = 0;
};

// A filled figure (element HAT).
struct SDHatch : SDStroke
{
    QList<SDHatchPoint> points;
    int painttype = 0;

    // The closed figures with their arcs and circles.
    QPainterPath path() const;
    static QPainterPath path(const SDHatch &hatch) { return hatch.path(); }
};

// A frame or hierarchical-block outline (element FRAME).
struct SDFrame
{
    SDPropertyTable properties;
    bool display = true;
    int blocklinetype = 0;
    int color = 0;
    int linewidth = 0;
    int frametype = 2; // 1: a sheet frame ("sheet"), 2: a text frame
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double angle = 0;
    double scale = 1.0;
    bool mirror = false;
    int filetype = 0; // 1: "sjis", 0: "circuit"
    bool outputflag = false;
    QString filepath;
};
