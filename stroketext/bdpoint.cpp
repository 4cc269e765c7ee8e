/*
 * Formats, rotates and measures stroke points, doing the arithmetic in double precision and
 * storing the results back as floats.
 */
#include "stroketext/bdpoint.h"

#include <QString>
#include <QtMath>
#include <cmath>

void bdPoint::dump(QTextStream &stream)
{
    stream << QString("(pt %1 %2)").arg(x(), 0, 'f', 0).arg(y(), 0, 'f', 0);
}

void bdPoint::rotate(double angle)
{
    // Adding 1 lets the fuzzy compare accept angles near zero, since qFuzzyCompare against 0
    // itself never succeeds.
    if (qFuzzyCompare(angle + 1.0, 1.0))
        return;
    const double a = angle * 0.017453292519943295;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double px = x();
    const double py = y();
    setX(float(px * c - py * s));
    setY(float(px * s + py * c));
}

float bdPoint::distanceTo(const bdPoint &other) const
{
    return std::hypot(other.x() - x(), other.y() - y());
}
