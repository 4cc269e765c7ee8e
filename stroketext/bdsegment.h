#ifndef BDSEGMENT_H
#define BDSEGMENT_H

#include "stroketext/bdpoint.h"

#include <QList>
#include <QPointF>

// One piece of a figure's boundary: a straight segment (radius 0) or a circular arc (radius > 0).
struct bdSegment
{
    bdPoint start;
    bdPoint end;
    bdPoint center;         // arc centre; (0, 0) for a straight segment
    double sweep = 0.0;     // arc angle in degrees, 0 to 360
    bool clockwise = false; // arc direction
    double radius = 0.0;    // > 0 exactly for an arc

    // A straight segment of length 0 at the origin.
    bdSegment() = default;
    // An arc from start to end about centre; its radius is the distance of start from the centre.
    bdSegment(const bdPoint &start, const bdPoint &end, const bdPoint &centre, bool clockwise);
    // A straight segment.
    static bdSegment line(const bdPoint &start, const bdPoint &end);

    bool isArc() const { return radius > 0.0; }
    double length() const;
    // Degrees, positive counter-clockwise, negative clockwise, 0 for a straight segment.
    double signedSweep() const;
    // Appends the ring points of an arc: its start and 65 points along it (17 for a radius below 0.5), in the
    // arc's direction; a clockwise arc ends with its end point instead.
    void appendToRing(QList<QPointF> &ring) const;
};

#endif // BDSEGMENT_H
