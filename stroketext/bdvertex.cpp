/*
 * Copies and dumps the vertex model and converts arc centres to and from their stored form. Copy
 * constructors build a fresh bdObject base and deep-copy the fillets and vertex objects each part
 * owns, so copies never share them. Each dump writes a parenthesised form at the object's depth
 * and nests children deeper through dumpChild. Optional parts that are unset or not positive are
 * left out. setCentre and centrePoint encode the arc centre as an offset from the begin point in
 * fixed-point units of the radius. toSegment turns a point vertex or an arc vertex into a
 * bdSegment.
 */
#include "stroketext/bdvertex.h"

#include <QString>
#include <climits>
#include <cmath>

namespace {

std::unique_ptr<bdFillet> copyFillet(const std::unique_ptr<bdFillet> &fillet)
{
    // A null fillet stays null; any other fillet gets its own copy.
    return fillet ? std::make_unique<bdFillet>(*fillet) : nullptr;
}

QString pointText(const char *keyword, float x, float y)
{
    // Coordinates are printed with no decimals: (12.6, 3.2) gives "(pt 13 3". The form is left
    // open so that the caller can nest children before adding ")".
    return QString("(%1 %2 %3").arg(QLatin1String(keyword)).arg(x, 0, 'f', 0).arg(y, 0, 'f', 0);
}

} // namespace

// --- bdDashLineParameters, bdTanArcInfo, bdFillet

void bdDashLineParameters::dump(QTextStream &stream)
{
    // Written as a negation so that a NaN dash is skipped as well. Without a dash, the dot and
    // blank are not written either.
    if (!(dash > 0.0f))
        return;
    newLine(stream, depth);
    stream << "(dashLine";
    newLine(stream, depth + 1);
    stream << "(dash " << dash << ")";
    if (dot > 0.0f) {
        newLine(stream, depth + 1);
        stream << "(dot " << dot << ")";
    }
    if (blank > 0.0f) {
        newLine(stream, depth + 1);
        stream << "(blank " << blank << ")";
    }
    newLine(stream, depth);
    stream << ")";
}

void bdTanArcInfo::dump(QTextStream &stream)
{
    // A mode other than 1 or 2 (but not 0) prints empty parentheses for its name.
    if (mode == 0 || !(r > 0.0f))
        return;
    newLine(stream, depth);
    stream << "(tarc (" << (mode == 1 ? "OFF" : mode == 2 ? "SIMPLE" : "") << ") (r " << r << "))";
}

void bdFillet::dump(QTextStream &stream)
{
    // Type and direction alone never bring the form out; at least one size must be positive.
    if (!(filletWidth > 0.0f || length > 0.0f || r > 0.0f || width > 0.0f))
        return;
    newLine(stream, depth);
    stream << "(fillet";
    if (type == 1) {
        newLine(stream, depth + 1);
        stream << "(type CURVED)";
    }
    newLine(stream, depth + 1);
    stream << " (dir " << (dir == 0 ? "FORWARD" : "BACKWARD") << ")";
    const std::pair<const char *, float> values[] = {
        {" (filletWidth ", filletWidth}, {" (length ", length}, {" (r ", r}, {" (width ", width}};
    for (const auto &[keyword, value] : values) {
        // Sizes that are zero, negative or NaN are left out one by one.
        if (value > 0.0f) {
            newLine(stream, depth + 1);
            stream << keyword << value << ")";
        }
    }
    newLine(stream, depth);
    stream << ")";
}

// --- bdPointVertexInfo, bdPointVertex

bdPointVertexInfo::bdPointVertexInfo(const bdPointVertexInfo &other)
    : bdObject(), tanArc(other.tanArc), fillet(copyFillet(other.fillet)), width(other.width),
      spline(other.spline), smooth(other.smooth)
{
}

bdPointVertexInfo &bdPointVertexInfo::operator=(const bdPointVertexInfo &other)
{
    if (this == &other)
        return *this;
    tanArc = other.tanArc;
    // The old fillet is released and replaced by a copy of the other's, or by null. The base is
    // not assigned, so this object keeps its depth.
    fillet = copyFillet(other.fillet);
    width = other.width;
    spline = other.spline;
    smooth = other.smooth;
    return *this;
}

void bdPointVertexInfo::dump(QTextStream &stream)
{
    if (width > 0.0f) {
        newLine(stream, depth);
        stream << "(width " << width << ")";
    }
    // tanArc writes itself at this depth and may write nothing at all (see its dump).
    dumpChild(stream, tanArc, depth);
    // 1 prints BEGIN; any other non-zero value prints END.
    if (spline != 0) {
        newLine(stream, depth);
        stream << "(spline " << (spline == 1 ? "BEGIN" : "END") << ")";
    }
    // Only ON is written; the default of 1 (OFF) is left out.
    if (smooth == 0) {
        newLine(stream, depth);
        stream << "(smooth ON)";
    }
    if (fillet)
        dumpChild(stream, *fillet, depth);
}

bdPointVertex::bdPointVertex(const bdPoint &at, float width) : point(at)
{
    info.width = width;
}

bdPointVertex::bdPointVertex(const bdPointVertex &other) : bdObject(), point(other.point), info(other.info) {}

bdPointVertex &bdPointVertex::operator=(const bdPointVertex &other)
{
    if (this != &other) {
        point = other.point;
        info = other.info;
    }
    return *this;
}

void bdPointVertex::dump(QTextStream &stream)
{
    newLine(stream, depth);
    stream << pointText("pt", point.x(), point.y());
    dumpChild(stream, info, depth + 1);
    // The closing parenthesis goes on its own line only when a width is set; otherwise it follows
    // the last child on the same line.
    if (info.width != 0.0f)
        newLine(stream, depth);
    stream << ")";
}

// --- bdArcCenterVector, bdArcPointInfo, bdArcPoint, bdArcVertex

void bdArcCenterVector::dump(QTextStream &stream)
{
    newLine(stream, depth);
    stream << pointText("center", dx, dy) << ")";
}

bdArcPointInfo::bdArcPointInfo(const bdArcPointInfo &other)
    : bdObject(), fillet(copyFillet(other.fillet)), width(other.width), smooth(other.smooth)
{
}

bdArcPointInfo &bdArcPointInfo::operator=(const bdArcPointInfo &other)
{
    if (this != &other) {
        fillet = copyFillet(other.fillet);
        width = other.width;
        smooth = other.smooth;
    }
    return *this;
}

void bdArcPointInfo::dump(QTextStream &stream)
{
    if (width > 0.0f) {
        newLine(stream, depth);
        stream << "(width " << width << ")";
    }
    // Unlike a point vertex's info, this prints both ON and OFF; only a negative value is left
    // out.
    if (smooth >= 0) {
        newLine(stream, depth);
        stream << "(smooth " << (smooth == 0 ? "ON" : "OFF") << ")";
    }
    if (fillet)
        dumpChild(stream, *fillet, depth);
}

bdArcPoint::bdArcPoint(const bdArcPoint &other) : bdObject(), point(other.point), info(other.info) {}

bdArcPoint &bdArcPoint::operator=(const bdArcPoint &other)
{
    if (this != &other) {
        point = other.point;
        info = other.info;
    }
    return *this;
}

void bdArcPoint::dump(QTextStream &stream)
{
    newLine(stream, depth);
    stream << pointText("pt", point.x(), point.y());
    dumpChild(stream, info, depth + 1);
    stream << ")";
}

bdArcVertex::bdArcVertex(const bdArcVertex &other)
    : bdObject(), begin(other.begin), end(other.end), center(other.center), ccw(other.ccw), r(other.r)
{
}

bdArcVertex &bdArcVertex::operator=(const bdArcVertex &other)
{
    if (this != &other) {
        begin = other.begin;
        end = other.end;
        center = other.center;
        ccw = other.ccw;
        r = other.r;
    }
    return *this;
}

void bdArcVertex::dump(QTextStream &stream)
{
    newLine(stream, depth);
    // Any non-zero ccw prints CCW.
    stream << "(arc " << (ccw != 0 ? "CCW" : "CW");
    newLine(stream, depth + 1);
    stream << "(r " << r << ")";
    newLine(stream, depth + 1);
    stream << "(begin";
    // The begin and end points nest two levels deep inside their labelled forms, while the centre
    // sits one level deep.
    dumpChild(stream, begin, depth + 2);
    newLine(stream, depth + 1);
    stream << ")";
    dumpChild(stream, center, depth + 1);
    newLine(stream, depth + 1);
    stream << "(end";
    dumpChild(stream, end, depth + 2);
    newLine(stream, depth + 1);
    stream << ")";
    newLine(stream, depth);
    stream << ")";
}

void bdArcVertex::setCentre(const bdPoint &centre)
{
    // Rounded half away from zero; a radius of 0 (or a centre off the circle) must not overflow the
    // 32-bit conversion.
    const double k = 1073741824.0 / double(r);
    // Multiplies by k = 2^30 / r: with r = 10 and a difference of 5, v = 536870912 (2^29), half
    // the radius.
    auto encode = [k](float difference) {
        const double v = double(difference) * k;
        // Radius 0 makes k infinite, and 0 times infinity is NaN; any non-finite product is stored
        // as 0.
        if (!std::isfinite(v))
            return 0.0f;
        const double rounded = v >= 0.0 ? v + 0.5 : v - 0.5;
        return float(qint32(qBound(double(INT_MIN), rounded, double(INT_MAX))));
    };
    // The offset is taken from begin.point and scaled by r, so both must be set before this call.
    center.dx = encode(centre.x() - begin.point.x());
    center.dy = encode(centre.y() - begin.point.y());
}

bdPoint bdArcVertex::centrePoint() const
{
    // The inverse of setCentre: dx = 2^29 with r = 10 gives 2^29 × 10 / 2^30 = 5 added to the
    // begin x.
    const double unit = double(r) / 1073741824.0;
    return bdPoint(float(begin.point.x() + center.dx * unit), float(begin.point.y() + center.dy * unit));
}

// --- bdVertex

bdVertex::bdVertex(const bdPoint &point, float width)
    : pointVertex(std::make_unique<bdPointVertex>(point, width))
{
}

// The base is built fresh, so depth starts at 0, and the members are then copied through
// assignment.
bdVertex::bdVertex(const bdVertex &other) : bdObject()
{
    *this = other;
}

bdVertex &bdVertex::operator=(const bdVertex &other)
{
    if (this == &other)
        return *this;
    // Both members are cleared first, so the target holds at most one kind. If the source holds
    // both, only its point vertex is copied.
    pointVertex.reset();
    arcVertex.reset();
    if (other.pointVertex)
        pointVertex = std::make_unique<bdPointVertex>(*other.pointVertex);
    else if (other.arcVertex)
        arcVertex = std::make_unique<bdArcVertex>(*other.arcVertex);
    return *this;
}

void bdVertex::dump(QTextStream &stream)
{
    // The owned vertex is written one level deeper; a vertex with neither kind writes nothing.
    if (pointVertex)
        dumpChild(stream, *pointVertex, depth + 1);
    else if (arcVertex)
        dumpChild(stream, *arcVertex, depth + 1);
}

void bdVertex::toSegment(bdSegment &segment) const
{
    // Only start and end are set, both to the point; every other segment field keeps what the
    // caller gave it.
    if (pointVertex) {
        segment.start = pointVertex->point;
        segment.end = pointVertex->point;
    } else if (arcVertex) {
        // The last argument is ccw == 0, which is true for a clockwise arc.
        segment = bdSegment(arcVertex->begin.point, arcVertex->end.point, arcVertex->centrePoint(),
                            arcVertex->ccw == 0);
    }
}
