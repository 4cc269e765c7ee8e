/*
 * Turns the stored points of polylines and filled figures into painter paths, with their arcs and
 * circles. An arc takes three points in a row: its start, which carries the arc letter, then its
 * centre, then its end, and that end may itself start the next arc. Both path builders walk the
 * points once and hand each arc to arcThrough. They stop early at an arc that lacks its centre or
 * end point.
 */
#include "model/sdfigures.h"

#include <QLineF>
#include <QRectF>
#include <QtMath>
#include <cmath>

namespace {

// Appends the arc from start about centre to end; letterN selects the file letter "N" (sweep
// 360 - theta) over "P" (sweep -theta), theta being the angle from start to end about the centre.
void arcThrough(QPainterPath &path, const QPointF &start, const QPointF &centre, const QPointF &end,
                bool letterN)
{
    const double r = QLineF(centre, start).length();
    const double alpha = QLineF(centre, start).angle();
    const QPointF u = start - centre;
    const QPointF v = end - centre;
    const double cross = u.x() * v.y() - u.y() * v.x();
    const double dot = u.x() * v.x() + u.y() * v.y();
    // Signed angle from start to end, made to lie in [0, 360) by the next steps. For u = (1,0) and
    // v = (0,1), cross is 1 and dot is 0, so theta is 90: "N" sweeps 270 and "P" sweeps -90. When
    // both vectors are zero, theta is 0.
    double theta = (cross == 0 && dot == 0) ? 0.0 : std::atan2(cross, dot);
    if (theta < 0)
        theta += 2 * M_PI;
    theta = theta * 180.0 / M_PI;
    // The rectangle bounds the circle of radius r about the centre, and alpha makes the sweep
    // begin at start itself.
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), alpha, letterN ? 360.0 - theta : -theta);
}

QPointF pos(const SDLinePoint &p)
{
    return QPointF(p.x, p.y);
}

QPointF pos(const SDHatchPoint &p)
{
    return QPointF(p.x, p.y);
}

void addCircle(QPainterPath &path, const SDHatchPoint &p)
{
    path.addEllipse(pos(p), p.radius, p.radius);
}

} // namespace

QPainterPath SDLine::path() const
{
    QPainterPath path;
    const qsizetype n = points.size();
    if (n == 0)
        return path;
    int pendingCode = 0;
    QPointF pendingStart;
    qsizetype i = 1;
    const SDLinePoint &first = points.first();
    path.moveTo(pos(first));
    if (first.arc != 0) {
        if (n < 3)
            return path; // an arc without centre or end point
        arcThrough(path, pos(first), pos(points.at(1)), pos(points.at(2)), first.arc == 1);
        // The end point's own code says whether it begins a further arc, whose centre is the point
        // after it.
        pendingCode = points.at(2).arc;
        pendingStart = pos(points.at(2));
        i = 3;
    }
    while (i < n) {
        const SDLinePoint &p = points.at(i);
        if (p.arc != 0) {
            path.lineTo(pos(p));
            if (i + 2 >= n)
                break;
            const SDLinePoint &end = points.at(i + 2);
            arcThrough(path, pos(p), pos(points.at(i + 1)), pos(end), p.arc == 1);
            pendingCode = end.arc;
            pendingStart = pos(end);
            i += 3;
        } else if (pendingCode != 0) {
            if (i + 1 >= n)
                break;
            const SDLinePoint &end = points.at(i + 1);
            path.lineTo(pendingStart);
            arcThrough(path, pendingStart, pos(p), pos(end), pendingCode == 1);
            pendingCode = end.arc;
            pendingStart = pos(end);
            i += 2;
        } else {
            path.lineTo(pos(p));
            ++i;
        }
    }
    return path;
}

QPainterPath SDHatch::path() const
{
    QPainterPath path;
    const qsizetype n = points.size();
    if (n == 0)
        return path;
    bool newFigure = false;
    qsizetype i = 1;
    const SDHatchPoint &first = points.first();
    if (first.arc == 1) {
        addCircle(path, first);
    } else if (first.arc == 2 || first.arc == 3) {
        path.moveTo(pos(first));
        if (n < 3)
            return path; // an arc without centre or end point
        arcThrough(path, pos(first), pos(points.at(1)), pos(points.at(2)), first.arc == 2);
        i = 2; // the end point is handled next as an ordinary point
    } else {
        path.moveTo(pos(first));
    }
    while (i < n) {
        const SDHatchPoint &p = points.at(i);
        // Letter "S" closes the current figure. The next point then opens the new figure with
        // moveTo instead of a line.
        if (p.figure == 2) {
            path.closeSubpath();
            newFigure = true;
        }
        if (p.arc == 1) {
            // A circle is added as a subpath of its own and leaves newFigure unchanged.
            addCircle(path, p);
            ++i;
        } else if (p.arc == 2 || p.arc == 3) {
            if (pos(p) != path.currentPosition())
                path.lineTo(pos(p));
            if (newFigure)
                path.moveTo(pos(p));
            newFigure = false;
            if (i + 2 >= n)
                break;
            arcThrough(path, pos(p), pos(points.at(i + 1)), pos(points.at(i + 2)), p.arc == 2);
            // The index moves by two only, so the end point is visited next and a code on it can
            // begin the following arc.
            i += 2;
        } else {
            if (newFigure)
                path.moveTo(pos(p));
            else
                path.lineTo(pos(p));
            newFigure = false;
            ++i;
        }
    }
    return path;
}
