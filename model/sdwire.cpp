/*
 * Gives the bus-ripper vertices of a wire their two corner points and draws the wire into a
 * QPainterPath. computeCorners() treats the vertices of all paths, in list order, as one chain and
 * stores corners on qualifying ripper vertices. addToPath() later reads those corners: it draws an
 * arc for rippertype 1 and straight segments for other rippers. cornerTurn() picks the side of a
 * turn for both.
 */
#include "model/sdwire.h"

#include <QLineF>
#include <QRectF>
#include <QtMath>
#include <cmath>

namespace {

// Distance from a ripper vertex to its two corner points.
constexpr double cornerDistance = 1.44;

// Corner points of the ripper vertex v at position at, entered from prev and followed by next.
void buildCorners(SDSignalPoint &v, const QPointF &prev, const QPointF &next, bool firstIsRipper)
{
    // Only ripper vertices with connectinfo 0 or 2 get corners; all others are left untouched.
    if (v.rippertype == 0 || (v.connectinfo != 2 && v.connectinfo != 0))
        return;
    const QPointF at = v.pos();
    const QLineF incoming(prev, at);
    // The negated test also rejects a NaN length; a segment no longer than the corner distance
    // leaves no room for corners.
    if (!(incoming.length() > cornerDistance))
        return;
    // Point a lies 1.44 back from at along the incoming segment.
    QLineF back(at, prev);
    back.setLength(cornerDistance);
    const QPointF a = back.p2();
    bool minus;
    // With connectinfo 2, ripperdir fixes the side; with connectinfo 0, the turn prev -> at ->
    // next does.
    if (v.connectinfo == 2)
        minus = v.ripperdir == 1;
    else
        minus = cornerTurn(prev, at, next);
    // The shortened line is turned by a right angle about at, which gives point b at 1.44 from at.
    // For example, prev (0,0) and at (5,0) give a = (3.56,0), and b = (5,1.44), or (5,-1.44) when
    // minus is set.
    back.setAngle(back.angle() + (minus ? -90.0 : 90.0));
    const QPointF b = back.p2();
    // With connectinfo 2, a wire that starts at a ripper lists b first.
    if (v.connectinfo == 2 && firstIsRipper)
        v.setCorners({b, a});
    else
        v.setCorners({a, b});
}

} // namespace

bool cornerTurn(const QPointF &prev, const QPointF &at, const QPointF &next)
{
    const QPointF u = prev - at;
    const QPointF v = next - at;
    const double d = u.x() * v.x() + u.y() * v.y();
    const double c = u.x() * v.y() - u.y() * v.x();
    // theta is the angle from u to v folded into [0, 2π), so it lies above π exactly when c > 0.
    // For example, prev (0,0), at (1,0) and next (1,-1) give c = 1 and true, while next (1,1)
    // gives false.
    double theta = std::atan2(-c, d);
    if (theta < 0)
        theta += 2 * M_PI;
    return theta > M_PI;
}

QList<SDSignalPoint> SDWire::signalPoints() const
{
    QList<SDSignalPoint> points;
    for (const SDNetPath &path : paths) {
        for (const SDSignalPoint &point : path.signalPoints)
            points.append(point);
    }
    return points;
}

QList<SDSignalPoint *> SDWire::signalPointPtrs()
{
    QList<SDSignalPoint *> points;
    for (SDNetPath &path : paths) {
        for (SDSignalPoint &point : path.signalPoints)
            points.append(&point);
    }
    return points;
}

void SDWire::computeCorners()
{
    const QList<SDSignalPoint *> points = signalPointPtrs();
    if (points.size() < 2)
        return;
    QPointF prev = points.first()->pos();
    const bool firstIsRipper = points.first()->rippertype != 0;
    // The last vertex never gets corners, because it has no next vertex.
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        SDSignalPoint &v = *points.at(i);
        // The first vertex matches prev and is skipped, as is any repeat of the previous position,
        // so prev is always the last distinct position.
        if (v.pos() == prev)
            continue;
        buildCorners(v, prev, points.at(i + 1)->pos(), firstIsRipper);
        prev = v.pos();
    }
}

void SDWire::addToPath(QPainterPath &path, QList<QPointF> &junctions, bool forBus) const
{
    const QList<SDSignalPoint> points = signalPoints();
    QPointF prev(0, 0);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const SDSignalPoint &v = points.at(i);
        const QPointF at = v.pos();
        const bool hasCorners = v.corners && !v.corners->isEmpty();
        // An empty path starts fresh. When the path already holds earlier wires, this wire's first
        // vertex is joined to them with a line instead.
        if (path.elementCount() == 0) {
            // A first vertex with corners opens the path with a short line between its two
            // corners.
            if (i == 0 && hasCorners) {
                path.moveTo(v.corners->first());
                path.lineTo(v.corners->last());
            } else {
                path.moveTo(at);
            }
        } else if (hasCorners) {
            if (v.rippertype == 1) {
                const QPointF from = v.corners->first();
                const QPointF to = v.corners->last();
                // The radius is the x spread of the corners, or their y spread when they lie
                // almost vertically.
                double side = std::abs(to.x() - from.x());
                if (side < 0.001)
                    side = std::abs(to.y() - from.y());
                const QPointF mid = (from + to) / 2;
                const double start = QLineF(mid, from).angle();
                bool positive;
                // For a bus with a following vertex, the sweep direction comes from the turn;
                // otherwise it comes from ripperdir.
                if (forBus && i + 1 < points.size())
                    positive = cornerTurn(prev, at, points.at(i + 1).pos());
                else
                    positive = v.ripperdir == 1;
                // arcTo also draws a line from the current point to the start of the arc, and a
                // positive sweep runs counter-clockwise.
                path.arcTo(QRectF(mid.x() - side, mid.y() - side, 2 * side, 2 * side), start,
                           positive ? 90.0 : -90.0);
            } else {
                for (const QPointF &corner : *v.corners)
                    path.lineTo(corner);
            }
        } else {
            path.lineTo(at);
        }
        // The junction list is shared across wires, so a point is added only once.
        if (!forBus && v.connectinfo == 1 && !junctions.contains(at))
            junctions.append(at);
        prev = at;
    }
}
