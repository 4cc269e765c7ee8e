#ifndef PATHMEASURE_H
#define PATHMEASURE_H

// Measuring filled paths in tests: odd-even areas of paths whose subpaths do not cross.

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace pathmeasure {

constexpr double scale = 100.0; // Qt flattens curves in absolute units: measure at 100 times the size

inline double ringArea(const QPolygonF &ring)
{
    double sum = 0.0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPointF &a = ring.at(i);
        const QPointF &b = ring.at((i + 1) % ring.size());
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return qAbs(sum) / 2.0;
}

// Rings nested in an odd number of larger rings are holes.
inline double oddEvenArea(const QPainterPath &path)
{
    const QList<QPolygonF> rings = path.toSubpathPolygons(QTransform::fromScale(scale, scale));
    double area = 0.0;
    for (qsizetype i = 0; i < rings.size(); ++i) {
        int depth = 0;
        for (qsizetype j = 0; j < rings.size(); ++j) {
            if (j != i && rings.at(j).containsPoint(rings.at(i).first(), Qt::OddEvenFill) &&
                ringArea(rings.at(j)) > ringArea(rings.at(i)))
                ++depth;
        }
        area += (depth % 2 ? -1.0 : 1.0) * ringArea(rings.at(i));
    }
    return area / (scale * scale);
}

inline bool close(double actual, double expected, double relative = 1e-3)
{
    return qAbs(actual - expected) <= relative * qAbs(expected);
}

inline bool closeRect(const QRectF &actual, const QRectF &expected, double tolerance = 1e-3)
{
    return qAbs(actual.left() - expected.left()) < tolerance &&
           qAbs(actual.top() - expected.top()) < tolerance &&
           qAbs(actual.right() - expected.right()) < tolerance &&
           qAbs(actual.bottom() - expected.bottom()) < tolerance;
}

} // namespace pathmeasure

#endif // PATHMEASURE_H
