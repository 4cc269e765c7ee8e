// Stroke outlining. This is the only source that includes Boost.Geometry: it is slow and memory-hungry to
// compile, so keep it here.

#include "stroketext/bdoutline.h"

#include "stroketext/bdgeometry.h"

#include <QDebug>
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

template <typename Ring> bdFigure rawFigure(const Ring &ring, float width)
{
    bdFigure figure;
    figure.width = width;
    for (std::size_t i = 1; i < ring.size(); ++i)
        figure.segments.append(bdSegment::line(bdPoint(ring[i - 1]), bdPoint(ring[i])));
    return figure;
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
        Linestring line;
        for (const QPointF &p : points) {
            if (line.empty() || line.back() != p)
                line.push_back(p);
        }
        if (line.empty())
            continue;
        MultiPolygon buffered;
        bg::buffer(line, buffered, distance, side, join, end, circle);
        if (!buffered.empty())
            polygons.append(buffered.front());
    }
    return polygons;
}

// Merges every polygon with those that overlap it into one; the merged shapes keep the order of their first
// polygon.
QList<Polygon> merge(QList<Polygon> remaining)
{
    QList<Polygon> merged;
    while (!remaining.isEmpty()) {
        Polygon current = remaining.takeFirst();
        for (qsizetype i = 0; i < remaining.size();) {
            QList<Polygon> united;
            bg::union_(current, remaining.at(i), united);
            if (united.size() == 1) {
                current = united.first();
                remaining.removeAt(i);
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
        qWarning() << "Outlining a character failed, drawing its plain strokes:" << error.what();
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
