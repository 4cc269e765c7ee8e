// Rebuilding figures from polygons: runs of equal chords become arcs, 33-point round rings become circles.

#include "stroketext/bdfigure.h"
#include "stroketext/bdgeometry.h"

#include <cmath>

namespace {

// The bend at the middle of three points; Degenerate when any two of the three are exactly equal.
enum class Turn
{
    Degenerate,
    Straight,
    Right,
    Left
};

// The turn from segment `last` into a segment ending at `next`, compared exactly.
Turn turnAt(const bdSegment &last, const bdPoint &next)
{
    const double px = last.start.x(), py = last.start.y();
    const double qx = last.end.x(), qy = last.end.y();
    const double rx = next.x(), ry = next.y();
    if ((px == qx && py == qy) || (qx == rx && qy == ry) || (rx == px && ry == py))
        return Turn::Degenerate;
    // Cross product of p−r and q−r; for example, p(0,0), q(1,0), r(1,1) gives (−1)(−1) − (−1)(0) =
    // 1, a Left turn.
    const double cross = (px - rx) * (qy - ry) - (py - ry) * (qx - rx);
    if (cross == 0.0)
        return Turn::Straight;
    return cross < 0.0 ? Turn::Right : Turn::Left;
}

} // namespace

// Accepts a 33-point polygon only when every checked triple of consecutive points bends to the
// same side as the first three and has a circumcentre coinciding with theirs; triples with
// coincident points are skipped. The centre is the first circumcentre, and the radius is half the
// bounding-box width passed through roundTo.
bool recogniseCircle(const QPolygonF &polygon, bdPoint &centre, float &radius)
{
    if (polygon.size() != 33)
        return false;
    const auto point = [&polygon](qsizetype i) { return bdPoint(polygon.at(i)); };
    bdPoint reference;
    if (isDistinctTriple(point(0), point(1), point(2)) &&
        !circleThrough(point(0), point(1), point(2), reference))
        return false;
    const int orientation = sideOf(point(0), point(1), point(2));
    // The last triple checked is points 30, 31 and 32.
    for (qsizetype i = 3; i <= 30; ++i) {
        const bdPoint a = point(i), b = point(i + 1), c = point(i + 2);
        if (b.coincides(a) || c.coincides(a) || c.coincides(b))
            continue;
        bdPoint tripleCentre;
        if (sideOf(a, b, c) != orientation || !circleThrough(a, b, c, tripleCentre) ||
            !tripleCentre.coincides(reference))
            return false;
    }
    const QRectF bounds = polygon.boundingRect();
    centre = reference;
    radius = float(roundTo((bounds.right() - bounds.left()) / 2.0, 2));
    return true;
}

// Cuts the polygon's chords (bdFigure drops repeated points) into runs whose lengths match the
// run's first within 1e-5 in single precision and which all bend the way the run first bends.
QList<QList<bdSegment>> splitRuns(const QPolygonF &polygon)
{
    const QList<bdSegment> segments = bdFigure(polygon).segments;
    QList<QList<bdSegment>> runs;
    qsizetype first = 0;
    while (first < segments.size()) {
        QList<bdSegment> run{segments.at(first)};
        const float c = float(segments.at(first).length());
        Turn runTurn = Turn::Degenerate;
        qsizetype next = first + 1;
        for (; next < segments.size(); ++next) {
            const bdSegment &s = segments.at(next);
            const float difference = std::fabs(c - float(s.length()));
            // Written as a negated less-than, so a NaN difference also ends the run.
            if (!(difference < 1e-5f))
                break;
            const Turn turn = turnAt(run.last(), s.end);
            if (run.size() == 1) {
                runTurn = turn;
            } else if (turn != runTurn) {
                // Reached only with at least two chords in the run, so first still moves forward
                // and the loop ends.
                --next; // the next run begins with this run's last segment
                break;
            }
            run.append(s);
        }
        runs.append(run);
        first = next;
    }
    return runs;
}

// A recognised circle becomes two half-circle arcs (clockwise false), right point to left and
// back. Otherwise, each run of six or more chords becomes one arc or line through its first,
// second and last points, and shorter runs keep their chords.
void bdFigure::setPolygon(const QPolygonF &polygon, bool recogniseCircles)
{
    bdPoint c;
    float r = 0.0f;
    if (recogniseCircles && recogniseCircle(polygon, c, r)) {
        const bdPoint right(c.x() + r, c.y());
        const bdPoint left(c.x() - r, c.y());
        segments = {bdSegment(right, left, c, false), bdSegment(left, right, c, false)};
        return;
    }
    QList<bdSegment> rebuilt;
    for (const QList<bdSegment> &run : splitRuns(polygon)) {
        if (run.size() < 6) {
            rebuilt.append(run);
            continue;
        }
        const bdPoint &p0 = run.first().start;
        const bdPoint &p1 = run.at(1).start;
        const bdPoint &pl = run.last().end;
        // Cross product of p1−p0 and pl−p0: a negative value gives a clockwise arc, and near zero
        // means a straight run.
        const float a = (pl.y() - p0.y()) * (p1.x() - p0.x()) - (p1.y() - p0.y()) * (pl.x() - p0.x());
        if (std::fabs(a) > 1e-12f) {
            bdPoint centre;
            // A turning run whose circle cannot be found keeps its chords.
            if (isDistinctTriple(p0, p1, pl) && circleThrough(p0, p1, pl, centre))
                rebuilt.append(bdSegment(p0, pl, centre, a < 0.0f));
            else
                rebuilt.append(run);
        } else if (!pl.coincides(p0)) {
            // A straight run that closes on itself is dropped.
            rebuilt.append(bdSegment::line(p0, pl));
        }
    }
    // When nothing was rebuilt, the figure is made again from the plain chords, which also
    // replaces the circle and holes.
    if (!rebuilt.isEmpty())
        segments = rebuilt;
    else
        *this = bdFigure(polygon);
}
