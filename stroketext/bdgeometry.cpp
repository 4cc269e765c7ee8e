/*
 * Plane geometry helpers that read float points but compute in double. Directions and sweeps come
 * out in degrees in [0, 360). The circumcircle comes from the triangle's side lengths and a
 * determinant. Circle sampling takes degrees in circlePoint but radians in arcPoints, whose sweep
 * is reduced with D_MODP.
 */
#include "stroketext/bdgeometry.h"
#include "stroketext/bdlog.h"

#include <QtMath>
#include <cfloat>
#include <cmath>

double sweepAngle(const bdPoint &a, const bdPoint &centre, const bdPoint &b)
{
    const double ux = double(a.x()) - centre.x();
    const double uy = double(a.y()) - centre.y();
    const double vx = double(b.x()) - centre.x();
    const double vy = double(b.y()) - centre.y();
    const double dot = ux * vx + uy * vy;
    const double cross = ux * vy - uy * vx;
    if (dot == 0.0 && cross == 0.0)
        return 0.0;
    // atan2 of cross and dot gives the signed angle in (-180, 180] degrees, and negative results
    // are lifted by a full turn: a = (1, 0) and b = (0, -1) about the origin give cross -1, dot 0,
    // so -90 becomes 270.
    double angle = std::atan2(cross, dot);
    if (angle < 0.0)
        angle += 2.0 * M_PI;
    return angle * 180.0 / M_PI;
}

double directionOf(float dx, float dy)
{
    double angle;
    // A zero dx takes the vertical branch: dy below 0 gives 270, any other dy (0 included) gives
    // 90.
    if (std::fabs(dx) > 0.0f) {
        angle = std::atan2(double(dy), double(dx));
        if (angle < 0.0)
            angle += 2.0 * M_PI;
    } else {
        angle = dy < 0.0f ? 3.0 * M_PI / 2.0 : M_PI / 2.0;
    }
    angle = angle * 180.0 / M_PI;
    if (angle > 360.0)
        angle -= 360.0;
    if (qFuzzyCompare(angle + 1.0, 361.0))
        angle -= 360.0;
    return angle;
}

double directionAngle(const bdPoint &from, const bdPoint &to)
{
    return directionOf(to.x() - from.x(), to.y() - from.y());
}

int sideOf(const bdPoint &a, const bdPoint &b, const bdPoint &c)
{
    const float cross = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
    if (std::fabs(cross) <= 1e-12f)
        return 0;
    // A positive cross product means counter-clockwise with y up: (0,0), (1,0), (0,1) gives cross
    // 1 and so -1.
    return cross > 0.0f ? -1 : 1;
}

bool isDistinctTriple(const bdPoint &p0, const bdPoint &p1, const bdPoint &p2)
{
    return !p0.coincides(p1) && !p1.coincides(p2) && !p0.coincides(p2);
}

bool circleThrough(const bdPoint &p0, const bdPoint &p1, const bdPoint &p2, bdPoint &centre, double *radius)
{
    centre = bdPoint(0.0f, 0.0f);
    if (radius)
        *radius = -1.0;
    if (!isDistinctTriple(p0, p1, p2))
        return false;
    const double x0 = p0.x(), y0 = p0.y();
    const double x1 = p1.x(), y1 = p1.y();
    const double x2 = p2.x(), y2 = p2.y();
    const double d = std::hypot(x1 - x0, y1 - y0);
    const double f = std::hypot(x2 - x1, y2 - y1);
    const double h = std::hypot(x0 - x2, y0 - y2);
    // q is 16 times the squared triangle area (Heron's product), so a non-positive q means the
    // points are collinear or degenerate.
    const double q = (f - d + h) * (h + f + d) * (d - f + h) * (f + d - h);
    if (q <= 0.0)
        return false;
    // Heron's test can let nearly collinear points pass while the determinant below is still exactly 0.
    const double u = (y1 - y0) * (x2 - x0) - (y2 - y0) * (x1 - x0);
    if (u == 0.0)
        return false;
    // Circumcentre relative to p0, with h = |p0 - p2| and d = |p1 - p0|: (0,0), (2,0), (0,2) give
    // d = h = 2 and u = -4, so the centre is (1, 1).
    const double cx = x0 + ((y1 - y0) * h * h - (y2 - y0) * d * d) / (2.0 * u);
    const double cy = y0 - ((x1 - x0) * h * h - (x2 - x0) * d * d) / (2.0 * u);
    // r = d·f·h / (4·area), and sqrt(q) is 4·area: the example above gives q = 64 and r =
    // 2·2.828·2 / 8 ≈ 1.414.
    const double r = d * f * h / std::sqrt(q);
    // The centre is stored as float, so a finite double beyond float range must be rejected as
    // well.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(float(cx)) || !std::isfinite(float(cy)) ||
        !std::isfinite(r))
        return false;
    centre = bdPoint(float(cx), float(cy));
    if (radius)
        *radius = r;
    return true;
}

double D_MODP(double X, double Y)
{
    if (Y == 0.0) {
        qCCritical(bdStrokeTextLog) << "\n";
        qCCritical(bdStrokeTextLog) << "D_MODP - Fatal error!\n";
        qCCritical(bdStrokeTextLog) << "  D_MODP ( X, Y ) called with Y = " << Y << "\n";
        return X;
    }
    // The quotient is truncated toward zero, so a negative remainder is lifted by |Y|: X = -90, Y
    // = 360 gives 0 and then 270.
    const double r = X - double(qint32(X / Y)) * Y;
    return r < 0.0 ? r + std::fabs(Y) : r;
}

double roundTo(double x, int decimals)
{
    static const double powers[9] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Positive infinity, DBL_MAX and NaN all fail this test and are returned as they are.
    if (!(x < DBL_MAX))
        return x;
    const double a = powers[qBound(0, decimals, 8)];
    // Halves go toward positive infinity: roundTo(-1.25, 1) is floor(-12.5 + 0.5) / 10 = -1.2.
    return std::floor(a * x + 0.5) / a;
}

QPointF circlePoint(const bdPoint &centre, double radius, double degrees)
{
    const double t = qDegreesToRadians(degrees);
    double x = radius * std::cos(t);
    double y = radius * std::sin(t);
    // A component like cos(90°) ≈ 6e-17 becomes exactly 0, so quarter-turn points lie exactly on
    // the centre's axes.
    if (qFuzzyCompare(x + 1.0, 1.0))
        x = 0.0;
    if (qFuzzyCompare(y + 1.0, 1.0))
        y = 0.0;
    return QPointF(centre.x() + x, centre.y() + y);
}

void arcPoints(double radius, const bdPoint &centre, double startAngle, double endAngle, int count,
               QList<QPointF> &out)
{
    const double cx = centre.x();
    const double cy = centre.y();
    auto at = [&](double t) { return QPointF(cx + radius * std::cos(t), cy + radius * std::sin(t)); };
    if (count <= 0)
        return;
    out.reserve(out.size() + count);
    // Only the end angle decides the full-circle case; the start angle is ignored there.
    if (qFuzzyCompare(endAngle + 1.0, 2.0 * M_PI + 1.0)) {
        for (int i = 0; i < count; ++i)
            out.append(at(i * 2.0 * M_PI / count));
        return;
    }
    // The sweep lies in [0, 2π), so an end below the start wraps: start 3π/2, end π/2 sweeps π.
    // Equal angles give a sweep of 0 and count copies of the start point.
    const double sweep = D_MODP(endAngle - startAngle, 2.0 * M_PI);
    if (count == 1) {
        // A single point sits at the middle of the arc.
        out.append(at(startAngle + sweep / 2.0));
        return;
    }
    for (int i = 0; i < count; ++i)
        out.append(at((i * (startAngle + sweep) + (count - 1 - i) * startAngle) / (count - 1)));
}
