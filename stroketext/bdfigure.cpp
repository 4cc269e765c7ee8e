/*
 * Implements the outline figure: a chain of line and arc segments, or a circle when there are no
 * segments, plus hole figures and a width. Copies own their own circle. Every transform goes
 * through mapPoints, which moves each point of the figure and its holes and flips arc direction on
 * single-axis mirrors. toPainterPath and toChordRing turn the segments into a Qt path or a point
 * ring.
 */
#include "stroketext/bdfigure.h"

#include "stroketext/bdgeometry.h"

#include <QtMath>
#include <cmath>

bdFigure::bdFigure() = default;

// One line per pair of neighbouring points; coincident neighbours give none, and nothing joins the
// last point to the first.
bdFigure::bdFigure(const QPolygonF &polygon)
{
    segments.reserve(polygon.size());
    for (qsizetype i = 1; i < polygon.size(); ++i) {
        const bdPoint a(polygon.at(i - 1));
        const bdPoint b(polygon.at(i));
        if (!a.coincides(b))
            segments.append(bdSegment::line(a, b));
    }
}

// The circle is cloned so the copy owns its own, and the bdObject base is freshly constructed, not
// copied.
bdFigure::bdFigure(const bdFigure &other)
    : bdObject(), circle(other.circle ? std::make_unique<bdCircle>(*other.circle) : nullptr),
      segments(other.segments), holes(other.holes), width(other.width)
{
}

bdFigure::bdFigure(bdFigure &&other) noexcept
    : bdObject(), circle(std::move(other.circle)), segments(std::move(other.segments)),
      holes(std::move(other.holes)), width(other.width)
{
}

bdFigure &bdFigure::operator=(const bdFigure &other)
{
    if (this == &other)
        return *this;
    // The circle is replaced even when other has none, which leaves this figure without one.
    circle.reset(other.circle ? new bdCircle(*other.circle) : nullptr);
    segments = other.segments;
    holes = other.holes;
    width = other.width;
    return *this;
}

bdFigure &bdFigure::operator=(bdFigure &&other) noexcept
{
    if (this == &other)
        return *this;
    circle = std::move(other.circle);
    segments = std::move(other.segments);
    holes = std::move(other.holes);
    width = other.width;
    return *this;
}

bdFigure::~bdFigure() = default;

void bdFigure::dump(QTextStream &) {}

// Maps start, end and, for arcs, the centre of every segment, plus the circle centre, in this
// figure and each of its holes. A mirror on one axis reverses the turning sense, hence the
// clockwise flip.
template <typename Map> void bdFigure::mapPoints(Map map, bool invertArcs)
{
    auto mapOne = [&](bdFigure &figure) {
        if (figure.circle)
            map(figure.circle->center);
        for (bdSegment &segment : figure.segments) {
            map(segment.start);
            map(segment.end);
            if (segment.isArc()) {
                map(segment.center);
                if (invertArcs)
                    segment.clockwise = !segment.clockwise;
            }
        }
    };
    mapOne(*this);
    for (bdFigure &hole : holes)
        mapOne(hole);
}

// Mirror codes: 0 none, 2 negates y, 3 negates both (a half turn, so arcs keep their direction),
// and any other value negates x. Rotation follows unless the angle is near zero, then translation
// unless the offset is within bdPoint::coincidence.
void bdFigure::transform(const bdPoint &offset, double angle, int mirror)
{
    if (mirror == 2)
        mirrorY();
    else if (mirror == 3)
        mirrorXY();
    else if (mirror != 0)
        mirrorX();
    if (!qFuzzyCompare(angle + 1.0, 1.0))
        rotate(angle);
    if (std::fabs(offset.x()) > bdPoint::coincidence || std::fabs(offset.y()) > bdPoint::coincidence)
        translate(offset);
}

// Adds pen to each point, then applies transform's mirror, rotation and offset in one pass, with
// the same mirror codes and arc flipping. Example: mirror 2, pen (0,0), angle 0 and zero offset
// map (1,2) to (1,−2).
void bdFigure::place(const bdPoint &pen, const bdPoint &offset, double angle, int mirror)
{
    const float penX = pen.x();
    const float penY = pen.y();
    const float signX = mirror == 2 ? 1.0f : mirror != 0 ? -1.0f : 1.0f;
    const float signY = mirror == 2 || mirror == 3 ? -1.0f : 1.0f;
    const bool turns = !qFuzzyCompare(angle + 1.0, 1.0);
    const double a = angle * 0.017453292519943295;
    const double c = turns ? std::cos(a) : 1.0;
    const double s = turns ? std::sin(a) : 0.0;
    const bool moves =
        std::fabs(offset.x()) > bdPoint::coincidence || std::fabs(offset.y()) > bdPoint::coincidence;
    const float dx = moves ? offset.x() : 0.0f;
    const float dy = moves ? offset.y() : 0.0f;
    // Each step rounds to single precision as the separate steps do.
    mapPoints(
        [=](bdPoint &p) {
            float x = (p.x() + penX) * signX;
            float y = (p.y() + penY) * signY;
            if (turns) {
                const double px = x;
                const double py = y;
                // Counterclockwise rotation in double, then rounded to float; at 90° the point
                // (1,0) becomes about (0,1).
                x = float(px * c - py * s);
                y = float(px * s + py * c);
            }
            if (moves) {
                x += dx;
                y += dy;
            }
            p.setX(x);
            p.setY(y);
        },
        mirror != 0 && mirror != 3);
}

void bdFigure::rotate(double angle)
{
    mapPoints([angle](bdPoint &p) { p.rotate(angle); }, false);
}

void bdFigure::translate(const bdPoint &offset)
{
    mapPoints([&offset](bdPoint &p) { p.translate(offset.x(), offset.y()); }, false);
}

void bdFigure::mirrorX()
{
    mapPoints([](bdPoint &p) { p.setX(-p.x()); }, true);
}

void bdFigure::mirrorY()
{
    mapPoints([](bdPoint &p) { p.setY(-p.y()); }, true);
}

void bdFigure::mirrorXY()
{
    mapPoints(
        [](bdPoint &p) {
            p.setX(-p.x());
            p.setY(-p.y());
        },
        false);
}

// Appends the segments as one subpath from the first segment's start; the circle is drawn as an
// ellipse only when there are no segments. Holes are added as closed subpaths after the outline is
// closed.
void bdFigure::toPainterPath(QPainterPath &path) const
{
    if (!segments.isEmpty()) {
        path.moveTo(segments.first().start.toPointF());
        for (const bdSegment &segment : segments) {
            if (!segment.isArc()) {
                path.lineTo(segment.end.toPointF());
                continue;
            }
            // Joins the path to the arc's start in case the arc does not continue from the
            // previous end.
            path.lineTo(segment.start.toPointF());
            // The painter path measures angles with y pointing down.
            const double startAngle =
                directionOf(segment.start.x() - segment.center.x(), segment.center.y() - segment.start.y());
            // Negated for the y-down measure and cut to whole degrees, so a sweep under one degree
            // becomes a straight line.
            const double sweep = -std::trunc(segment.signedSweep());
            if (qFuzzyCompare(sweep + 1.0, 1.0)) {
                path.lineTo(segment.end.toPointF());
                continue;
            }
            const double r = segment.radius;
            path.arcTo(QRectF(segment.center.x() - r, segment.center.y() - r, 2.0 * r, 2.0 * r), startAngle,
                       sweep);
            // The truncated sweep can stop short of the stored end, so the path is pulled onto it.
            if (path.currentPosition() != segment.end.toPointF())
                path.lineTo(segment.end.toPointF());
        }
    } else if (circle) {
        const double r = circle->radius;
        path.addEllipse(QRectF(circle->center.x() - r, circle->center.y() - r, 2.0 * r, 2.0 * r));
    }
    if (!holes.isEmpty()) {
        path.closeSubpath();
        for (const bdFigure &hole : holes) {
            QPainterPath holePath;
            hole.toPainterPath(holePath);
            path.addPath(holePath);
            path.closeSubpath();
        }
    }
}

// Fills out with the outline as points. Lines add their end point. Arcs whose angular span is
// within maxAngle add just their two end points, and wider arcs add points from arcPoints in
// travel order. Equal start and end angles count as a full 360° turn.
void bdFigure::toChordRing(QList<QPointF> &out, double maxAngle) const
{
    out.clear();
    if (segments.isEmpty())
        return;
    // A first arc adds its own start, so the start point is added here only for a line.
    if (!segments.first().isArc())
        out.append(segments.first().start.toPointF());
    auto appendNew = [&out](const QPointF &p) {
        if (out.isEmpty() || out.last() != p)
            out.append(p);
    };
    QList<QPointF> points;
    for (const bdSegment &segment : segments) {
        if (!segment.isArc()) {
            appendNew(segment.end.toPointF());
            continue;
        }
        double a = directionAngle(segment.center, segment.start);
        double b = directionAngle(segment.center, segment.end);
        double difference = std::fabs(b - a);
        if (a == b)
            difference = 360.0;
        if (difference <= maxAngle) {
            out.append(segment.start.toPointF());
            out.append(segment.end.toPointF());
            continue;
        }
        points.clear();
        if (segment.clockwise) {
            double e = b, f = a;
            if (e == f) {
                e = 0.0;
                f = 360.0;
            }
            arcPoints(segment.radius, segment.center, qDegreesToRadians(e), qDegreesToRadians(f), 64, points);
            // For a clockwise arc the points are generated from the end angle to the start angle,
            // so they are appended backwards to run from start to end.
            for (qsizetype i = points.size() - 1; i >= 0; --i)
                appendNew(points.at(i));
        } else {
            if (a == b) {
                a = 0.0;
                b = 360.0;
            }
            arcPoints(segment.radius, segment.center, qDegreesToRadians(a), qDegreesToRadians(b), 64, points);
            out.append(points);
        }
    }
}
