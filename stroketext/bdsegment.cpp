/*
 * Builds straight and arc segments and measures them. The constructor derives the radius and
 * unsigned sweep, length follows the shorter way round between the ends, signedSweep measures the
 * arc in its own direction, and appendToRing samples an arc into ring points.
 */
#include "stroketext/bdsegment.h"

#include "stroketext/bdgeometry.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

bdSegment::bdSegment(const bdPoint &from, const bdPoint &to, const bdPoint &centre, bool cw)
    : start(from), end(to), center(centre), clockwise(cw)
{
    radius = double(start.distanceTo(centre));
    // Coinciding ends mean a full circle: an arc from (1, 0) back to (1, 0) gets sweep 360. For a
    // clockwise arc the ends are passed swapped.
    if (start.coincides(end))
        sweep = 360.0;
    else
        sweep = clockwise ? sweepAngle(end, centre, start) : sweepAngle(start, centre, end);
}

// Radius stays 0 and the centre stays at the origin, so isArc is false.
bdSegment bdSegment::line(const bdPoint &start, const bdPoint &end)
{
    bdSegment segment;
    segment.start = start;
    segment.end = end;
    return segment;
}

double bdSegment::length() const
{
    if (!isArc()) {
        const double dx = end.x() - start.x();
        const double dy = end.y() - start.y();
        return std::sqrt(dx * dx + dy * dy);
    }
    auto direction = [this](const bdPoint &p) {
        float angle = std::atan2(p.y() - center.y(), p.x() - center.x()) * 180.0f / float(M_PI);
        return angle < 0.0f ? angle + 360.0f : angle;
    };
    // Example: directions 350 and 10 differ by 340, which is taken as 20 degrees.
    double difference = std::fmod(std::fabs(double(direction(end)) - direction(start)), 360.0);
    if (difference > 180.0)
        difference = 360.0 - difference;
    return radius * qDegreesToRadians(difference);
}

double bdSegment::signedSweep() const
{
    if (!isArc())
        return 0.0;
    double ux = double(start.x()) - center.x(), uy = double(start.y()) - center.y();
    double vx = double(end.x()) - center.x(), vy = double(end.y()) - center.y();
    // Swapping measures counter-clockwise from end to start. Example: start (1, 0), end (0, 1),
    // centre origin gives 90 counter-clockwise, but clockwise gives atan2(-1, 0) = -90, then 270,
    // then -270.
    if (clockwise) {
        std::swap(ux, vx);
        std::swap(uy, vy);
    }
    const double dot = ux * vx + uy * vy;
    const double cross = ux * vy - uy * vx;
    // Both near zero means an end lies on the centre.
    if (qFuzzyCompare(dot + 1.0, 1.0) && qFuzzyCompare(cross + 1.0, 1.0))
        return 0.0;
    double angle = std::atan2(cross, dot);
    if (angle < 0.0)
        angle += 2.0 * M_PI;
    if (clockwise)
        angle = -angle;
    return qRadiansToDegrees(angle);
}

void bdSegment::appendToRing(QList<QPointF> &ring) const
{
    const int n = radius < 0.5 ? 16 : 64;
    // Ends closer than 1e-4 are sampled as a whole circle.
    const double step = start.distanceTo(end) < 1e-4f ? 360.0 / n : std::fabs(signedSweep()) / n;
    const double s = clockwise ? directionAngle(center, end) : directionAngle(center, start);
    QList<QPointF> points;
    points.reserve(n + 2);
    points.append(clockwise ? end.toPointF() : start.toPointF());
    for (int k = 0; k <= n; ++k)
        points.append(circlePoint(center, radius, s + k * step));
    // A clockwise arc is walked counter-clockwise from its end and then turned round.
    if (clockwise)
        std::reverse(points.begin(), points.end());
    ring.append(points);
}
