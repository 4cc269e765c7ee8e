// Stroke outlining. This is the only source that includes Boost.Geometry: it is slow and memory-hungry to
// compile, so keep it here.

#include "stroketext/bdoutline.h"

#include "stroketext/bdgeometry.h"
#include "stroketext/bdlog.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <exception>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/register/ring.hpp>

BOOST_GEOMETRY_REGISTER_POINT_2D_GET_SET(QPointF, double, boost::geometry::cs::cartesian, x, y, setX, setY)
// A point ring: clockwise and closed (the defaults of a registered ring).
BOOST_GEOMETRY_REGISTER_RING(QList<QPointF>)

namespace bg = boost::geometry;

namespace {

using Linestring = bg::model::linestring<QPointF>;
using Polygon = bg::model::polygon<QPointF, false, true>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;
using Segment = bg::model::segment<QPointF>;

template <typename Ring> bdFigure rawFigure(const Ring &ring, float width)
{
    bdFigure figure;
    figure.width = width;
    for (std::size_t i = 1; i < ring.size(); ++i)
        figure.segments.append(bdSegment::line(bdPoint(ring[i - 1]), bdPoint(ring[i])));
    return figure;
}

// The library's buffer goes wrong on a line that meets itself: where a closed line's two round ends lie on
// one another it leaves a hole, where an end or a side of the line lies on another part of it a counter can
// come out filled, and a line that folds back along itself loses the fill beside the fold. So a line is cut
// into pieces that do not meet themselves, each new piece starting where the last one ends; the round ends of
// the pieces cover that point as a round join would, so the union of the pieces' outlines is the outline of
// the whole line. A line that does not meet itself stays in one piece.
constexpr double touching = double(bdPoint::coincidence) * bdPoint::coincidence; // comparable distance

// Whether the segment from the piece's last point to `point` meets the piece elsewhere than at that point:
// comes within the coincidence distance of a segment before the last one, or folds back along the last one.
bool meetsPiece(const Linestring &piece, const QPointF &point)
{
    const std::size_t n = piece.size();
    if (n < 2)
        return false;
    const Segment next(piece[n - 1], point);
    const Segment last(piece[n - 2], piece[n - 1]);
    if (bg::comparable_distance(point, last) < touching ||
        bg::comparable_distance(piece[n - 2], next) < touching)
        return true;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (bg::comparable_distance(Segment(piece[i - 1], piece[i]), next) < touching)
            return true;
    }
    return false;
}

QList<Linestring> selfAvoidingPieces(const Linestring &line)
{
    QList<Linestring> pieces;
    Linestring piece;
    for (const QPointF &point : line) {
        if (meetsPiece(piece, point)) {
            pieces.append(piece);
            piece = Linestring{piece.back()};
        }
        piece.push_back(point);
    }
    pieces.append(piece);
    return pieces;
}

QList<Polygon> thicken(float width, const QList<bdFigure> &centrelines, int endPoints)
{
    const bg::strategy::buffer::distance_symmetric<double> distance(double(width) * 0.5);
    const bg::strategy::buffer::side_straight side;
    const bg::strategy::buffer::join_round join(90);
    const bg::strategy::buffer::end_round end(std::max(endPoints, 4));
    const bg::strategy::buffer::point_circle circle(90);

    QList<Polygon> polygons;
    QList<QPointF> points;
    for (const bdFigure &centreline : centrelines) {
        centreline.toChordRing(points, 5.0);
        // A point that is no number makes the character draw nothing (the buffer would convert it to an
        // integer); finite points too far out for the library make it throw, handled by the caller.
        for (const QPointF &p : std::as_const(points)) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return {};
        }
        Linestring line;
        for (const QPointF &p : points) {
            if (line.empty() || line.back() != p)
                line.push_back(p);
        }
        if (line.empty())
            continue;
        for (const Linestring &piece : selfAvoidingPieces(line)) {
            MultiPolygon buffered;
            bg::buffer(piece, buffered, distance, side, join, end, circle);
            // A piece of one segment would be outlined again the same way below: its outline is taken as it
            // comes without the costly validity check.
            if (buffered.size() == 1 && (piece.size() == 2 || bg::is_valid(buffered.front()))) {
                polygons.append(buffered.front());
                continue;
            }
            // Where the sides of a piece meet exactly (an arm as long as half the width beside a corner), the
            // buffer can come out empty or crossing itself: outline the piece segment by segment instead.
            for (std::size_t i = 1; i < piece.size(); ++i) {
                buffered.clear();
                bg::buffer(Linestring{piece[i - 1], piece[i]}, buffered, distance, side, join, end, circle);
                if (!buffered.empty())
                    polygons.append(buffered.front());
            }
        }
    }
    return polygons;
}

// Merges every polygon with those that overlap it into one; the merged shapes keep the order of their first
// polygon.
using Box = bg::model::box<QPointF>;

// Whether the boxes lie apart, with room between them: polygons within them can neither overlap nor touch.
bool apart(const Box &a, const Box &b)
{
    return a.max_corner().x() < b.min_corner().x() || b.max_corner().x() < a.min_corner().x() ||
           a.max_corner().y() < b.min_corner().y() || b.max_corner().y() < a.min_corner().y();
}

QList<Polygon> merge(QList<Polygon> remaining)
{
    QList<Box> boxes;
    boxes.reserve(remaining.size());
    for (const Polygon &polygon : std::as_const(remaining))
        boxes.append(bg::return_envelope<Box>(polygon));
    QList<Polygon> merged;
    while (!remaining.isEmpty()) {
        Polygon current = remaining.takeFirst();
        Box currentBox = boxes.takeFirst();
        for (qsizetype i = 0; i < remaining.size();) {
            // The union of polygons apart is the two of them: nothing to merge.
            if (apart(currentBox, boxes.at(i))) {
                ++i;
                continue;
            }
            QList<Polygon> united;
            bg::union_(current, remaining.at(i), united);
            if (united.size() == 1) {
                current = united.first();
                bg::expand(currentBox, boxes.at(i));
                remaining.removeAt(i);
                boxes.removeAt(i);
                i = 0;
            } else {
                ++i;
            }
        }
        merged.append(current);
    }
    return merged;
}

} // namespace

void bdFigure::toRing(QList<QPointF> &out)
{
    out.clear();
    if (segments.size() == 2) {
        const bdSegment &first = segments.first();
        const bdSegment &last = segments.last();
        if (first.end.coincides(last.start) && first.start.coincides(last.end) &&
            qFuzzyCompare(last.radius + 1.0, first.radius + 1.0)) {
            circle = std::make_unique<bdCircle>(first.center, float(first.radius));
            segments.clear();
        }
    }
    if (segments.isEmpty() && circle) {
        for (int k = 0; k < 64; ++k)
            out.append(circlePoint(circle->center, circle->radius, k * 5.625));
        out.append(out.first());
        return;
    }
    if (segments.size() < 2)
        return;
    if (!segments.first().isArc())
        out.append(segments.first().start.toPointF());
    for (const bdSegment &segment : segments) {
        if (segment.isArc())
            segment.appendToRing(out);
        else
            out.append(segment.end.toPointF());
    }
    if (out.first() != out.last())
        out.append(out.first());
    bg::unique(out);
    bg::correct(out);
}

void outlineStrokes(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines, int endPoints)
{
    if (qFuzzyCompare(double(width) + 1.0, 1.0))
        return;
    // The buffer converts sizes to integers on the way: a non-finite or absurd width draws nothing.
    if (!bdIsSaneSize(width))
        return;
    if (!outlineStrokesExactly(out, width, centrelines))
        bufferStrokes(out, width, centrelines, endPoints);
}

void bufferStrokes(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines, int endPoints)
{
    if (qFuzzyCompare(double(width) + 1.0, 1.0) || !bdIsSaneSize(width))
        return;
    const qsizetype before = out.size();
    try {
        QList<QPointF> ring;
        for (const Polygon &polygon : merge(thicken(width, centrelines, endPoints))) {
            bdFigure raw = rawFigure(polygon.outer(), width);
            for (const auto &inner : polygon.inners())
                raw.holes.append(rawFigure(inner, 0.0f));

            bdFigure outline;
            outline.width = raw.width;
            raw.toRing(ring);
            outline.setPolygon(QPolygonF(ring), false);
            for (bdFigure &rawHole : raw.holes) {
                bdFigure hole;
                rawHole.toRing(ring);
                hole.setPolygon(QPolygonF(ring), true);
                outline.holes.append(hole);
            }
            out.append(outline);
        }
    } catch (const std::exception &error) {
        qCWarning(bdStrokeTextLog) << "Outlining a character failed, drawing its plain strokes:"
                                   << error.what();
        out.resize(before);
        strokeCentrelines(out, width, centrelines);
    }
}

void strokeCentrelines(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines)
{
    // Qt flattens curves in absolute units, which is coarse at character sizes: stroke at 100 times the size.
    constexpr double scale = 100.0;
    QPainterPath centrelinePath;
    for (const bdFigure &centreline : centrelines) {
        if (!centreline.segments.isEmpty()) // dots are not outlined
            centreline.toPainterPath(centrelinePath);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(double(width) * scale);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outline =
        stroker.createStroke(QTransform::fromScale(scale, scale).map(centrelinePath)).simplified();
    const QTransform back = QTransform::fromScale(1.0 / scale, 1.0 / scale);
    for (const QPolygonF &polygon : outline.toSubpathPolygons(back)) {
        bdFigure figure(polygon);
        figure.width = width;
        out.append(figure);
    }
}
