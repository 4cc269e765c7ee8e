#pragma once

#include "model/sdcompactlist.h"
#include "model/sdproperty.h"
#include "model/sdsignalpoint.h"
#include "model/sdview.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>

// One path of a wire (element NETPATH).
struct SDNetPath
{
    SDCompactList<SDSignalPoint> signalPoints; // the vertices in drawing order
    SDPropertyTable properties;
    SDCompactList<SDView> views;
};

// One wire of a net (element WIRE).
struct SDWire
{
    SDCompactList<SDNetPath> paths;
    bool display = true;
    int color = 0;
    int linetype = 0;  // line-type table number of the drawing settings
    int linewidth = 0; // line-width table number of the drawing settings

    // Copies of every vertex of every path, paths in list order and vertices in path order.
    QList<SDSignalPoint> signalPoints() const;
    static QList<SDSignalPoint> signalPoints(const SDWire &wire) { return wire.signalPoints(); }
    // Pointers to the same vertices, for changing them in place (detaches the wire's lists).
    QList<SDSignalPoint *> signalPointPtrs();
    // Gives the bus-ripper vertices of the wire their rounded-corner points; run once after reading.
    void computeCorners();
    // Appends the wire to the path; for a net (forBus false) also the junction points not yet collected.
    void addToPath(QPainterPath &path, QList<QPointF> &junctions, bool forBus) const;
    static void addToPath(const SDWire &wire, QPainterPath &path, QList<QPointF> &points, bool withoutPoints)
    {
        wire.addToPath(path, points, withoutPoints);
    }
};

// True when the way prev -> at -> next turns with a positive cross product of (prev - at) and (next - at).
bool cornerTurn(const QPointF &prev, const QPointF &at, const QPointF &next);
