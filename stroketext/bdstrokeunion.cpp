// Stroke outlining by exact geometry: the outline of a character's thickened centrelines computed as the
// boundary of a union of discs (round caps and joins, one at every point of a centreline) and rectangles (one
// along every straight piece), with true arcs where the discs show. Much cheaper than buffering and merging
// polygons; where the geometry gets too close to call, it gives up and the caller outlines the general way.

#include "stroketext/bdoutline.h"

#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct Vec
{
    double x = 0.0;
    double y = 0.0;
};

inline Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double s)
{
    return {a.x * s, a.y * s};
}
inline double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}
inline double cross(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}
inline double norm2(Vec a)
{
    return dot(a, a);
}

constexpr double twoPi = 2.0 * M_PI;

// A disc of the half width about a point of a centreline.
struct Disc
{
    Vec centre;
    int line; // index of its centreline
};

// The rectangle along one straight piece: from a to b, unit direction u, left normal n.
struct Rect
{
    Vec a;
    Vec u;
    Vec n;
    double length;
    int line;
    int discA; // the discs at its ends
    int discB;
};

// A boundary curve: the circle of a disc (parameter: angle) or a long side of a rectangle (parameter: 0 to 1
// from `from` to `to`), directed so that its own shape lies on its left.
struct Curve
{
    bool circle;
    int owner; // disc or rectangle index
    Vec from;
    Vec to;
};

struct Split
{
    double t;
    Vec point;
};

// One piece of the union's boundary, the union on its left.
struct Piece
{
    bool arc;
    Vec start;
    Vec end;
    Vec centre;
    int line;
};

using Splits = QVarLengthArray<Split, 16>;

class StrokeUnion
{
public:
    StrokeUnion(double radius, double extent)
        : r(radius), scale(extent), margin(1e-9 * extent), matchTolerance(1e-7 * extent)
    {
    }

    void addLine(const QList<QPointF> &points, int line)
    {
        int last = -1;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const Vec p{points.at(i).x(), points.at(i).y()};
            const int disc = addDisc(p, line);
            const int previous = last;
            last = disc;
            if (i == 0)
                continue;
            const Vec a{points.at(i - 1).x(), points.at(i - 1).y()};
            const Vec d = p - a;
            const double length = std::sqrt(norm2(d));
            if (length <= margin)
                continue;
            const Vec u = d * (1.0 / length);
            rects.append(Rect{a, u, Vec{-u.y, u.x}, length, line, previous, disc});
        }
    }

    bool build(QList<bdFigure> &out, float width);

private:
    double r;
    double scale;
    double margin;
    double matchTolerance;
    QVarLengthArray<Disc, 32> discs;
    QVarLengthArray<Rect, 32> rects;
    QVarLengthArray<Curve, 96> curves;
    QVarLengthArray<Splits, 96> splits;
    QVarLengthArray<Piece, 64> pieces;
    // For each curve, the discs and then the rectangles whose boxes meet its box: only they can cover it.
    struct Nearby
    {
        qsizetype first;
        qsizetype firstRect;
        qsizetype end;
    };
    QVarLengthArray<Nearby, 96> nearby;
    QVarLengthArray<int, 512> nearShapes;

    int addDisc(Vec centre, int line)
    {
        for (int i = 0; i < discs.size(); ++i) {
            const Vec c = discs.at(i).centre;
            if (std::fabs(c.x - centre.x) <= margin && std::fabs(c.y - centre.y) <= margin)
                return i;
        }
        discs.append(Disc{centre, line});
        return int(discs.size() - 1);
    }

    Vec pointOn(const Curve &curve, double t) const
    {
        if (curve.circle) {
            const Vec c = discs.at(curve.owner).centre;
            return {c.x + r * std::cos(t), c.y + r * std::sin(t)};
        }
        return curve.from + (curve.to - curve.from) * t;
    }
    double circleAngle(int disc, Vec p) const
    {
        const Vec c = discs.at(disc).centre;
        double angle = std::atan2(p.y - c.y, p.x - c.x);
        if (angle < 0.0)
            angle += twoPi;
        return angle;
    }
    void intersect(int i, int j);
    bool covered(int index, Vec p) const;
    void collectPieces(int index);
    bool assemble(QList<QList<Piece>> &loops) const;
};

void StrokeUnion::intersect(int i, int j)
{
    const Curve &a = curves.at(i);
    const Curve &b = curves.at(j);
    if (a.circle && b.circle) {
        const Vec c1 = discs.at(a.owner).centre;
        const Vec c2 = discs.at(b.owner).centre;
        const Vec d = c2 - c1;
        const double distance2 = norm2(d);
        if (distance2 >= 4.0 * r * r || distance2 <= margin * margin)
            return;
        const double h = std::sqrt(std::max(0.0, r * r - distance2 / 4.0));
        const double distance = std::sqrt(distance2);
        const Vec middle = c1 + d * 0.5;
        const Vec across{-d.y / distance * h, d.x / distance * h};
        for (const Vec p : {middle + across, middle - across}) {
            splits[i].append(Split{circleAngle(a.owner, p), p});
            splits[j].append(Split{circleAngle(b.owner, p), p});
        }
        return;
    }
    if (a.circle != b.circle) {
        const int circleIndex = a.circle ? i : j;
        const int sideIndex = a.circle ? j : i;
        const Curve &circle = curves.at(circleIndex);
        const Curve &side = curves.at(sideIndex);
        // A side touches the discs at its own ends: those points are split at when the curves are made.
        const Rect &rect = rects.at(side.owner);
        if (circle.owner == rect.discA || circle.owner == rect.discB)
            return;
        const Vec c = discs.at(circle.owner).centre;
        const Vec d = side.to - side.from;
        const Vec f = side.from - c;
        const double qa = norm2(d);
        const double qb = dot(f, d);
        const double qc = norm2(f) - r * r;
        const double discriminant = qb * qb - qa * qc;
        if (discriminant < 0.0)
            return;
        const double root = std::sqrt(discriminant);
        const double slack = margin / std::sqrt(qa);
        for (const double t : {(-qb - root) / qa, (-qb + root) / qa}) {
            if (t < -slack || t > 1.0 + slack)
                continue;
            const double clamped = std::clamp(t, 0.0, 1.0);
            const Vec p = pointOn(side, clamped);
            splits[sideIndex].append(Split{clamped, p});
            splits[circleIndex].append(Split{circleAngle(circle.owner, p), p});
            if (root == 0.0)
                break;
        }
        return;
    }
    const Vec d1 = a.to - a.from;
    const Vec d2 = b.to - b.from;
    const double denominator = cross(d1, d2);
    const Vec w = b.from - a.from;
    if (std::fabs(denominator) <= 1e-12 * std::sqrt(norm2(d1) * norm2(d2))) {
        // Parallel. Sides on one line are split where the other begins and ends; which of them is kept is
        // told when pieces are kept.
        if (std::fabs(cross(w, d1)) > margin * std::sqrt(norm2(d1)))
            return;
        auto splitAt = [this](int index, const Curve &curve, Vec p) {
            const Vec d = curve.to - curve.from;
            const double t = dot(p - curve.from, d) / norm2(d);
            if (t > 0.0 && t < 1.0)
                splits[index].append(Split{t, p});
        };
        splitAt(i, a, b.from);
        splitAt(i, a, b.to);
        splitAt(j, b, a.from);
        splitAt(j, b, a.to);
        return;
    }
    const double s = cross(w, d2) / denominator;
    const double t = cross(w, d1) / denominator;
    const double slackA = margin / std::sqrt(norm2(d1));
    const double slackB = margin / std::sqrt(norm2(d2));
    if (s < -slackA || s > 1.0 + slackA || t < -slackB || t > 1.0 + slackB)
        return;
    const Vec p = pointOn(a, std::clamp(s, 0.0, 1.0));
    splits[i].append(Split{std::clamp(s, 0.0, 1.0), p});
    splits[j].append(Split{std::clamp(t, 0.0, 1.0), p});
}

// Whether the point, on `curve`, lies inside another shape of the union. On a side that another rectangle's
// side runs along, the other covers it when it faces the other way (both sides are inside the union) or
// when it faces the same way and came first (one of two equal sides is kept).
bool StrokeUnion::covered(int index, Vec p) const
{
    const Curve &curve = curves.at(index);
    const double inner = r - margin;
    const Nearby &near = nearby.at(index);
    for (qsizetype i = near.first; i < near.firstRect; ++i) {
        const int k = nearShapes.at(i);
        if (curve.circle && k == curve.owner)
            continue;
        if (norm2(p - discs.at(k).centre) < inner * inner)
            return true;
    }
    const Vec direction = curve.to - curve.from;
    for (qsizetype i = near.firstRect; i < near.end; ++i) {
        const int k = nearShapes.at(i);
        if (!curve.circle && k == curve.owner)
            continue;
        const Rect &rect = rects.at(k);
        const Vec q = p - rect.a;
        const double along = dot(q, rect.u);
        if (along < -margin || along > rect.length + margin)
            continue;
        const double across = std::fabs(dot(q, rect.n));
        if (across < inner)
            return true;
        if (curve.circle || across > r + margin)
            continue;
        if (std::fabs(cross(direction, rect.u)) > 1e-9 * std::sqrt(norm2(direction)))
            continue;
        // The other's side through p: its left side runs against u, its right side along u.
        const double sideDirection = dot(q, rect.n) > 0.0 ? -1.0 : 1.0;
        const bool sameWay = dot(direction, rect.u) * sideDirection > 0.0;
        if (!sameWay || k < curve.owner)
            return true;
    }
    return false;
}

void StrokeUnion::collectPieces(int index)
{
    const Curve &curve = curves.at(index);
    Splits &at = splits[index];
    const int line = curve.circle ? discs.at(curve.owner).line : rects.at(curve.owner).line;
    if (curve.circle) {
        const Vec c = discs.at(curve.owner).centre;
        auto addArc = [&](const Split &from, const Split &to) {
            double sweep = to.t - from.t;
            if (sweep <= 0.0)
                sweep += twoPi;
            const double middle = from.t + sweep / 2.0;
            if (covered(index, pointOn(curve, middle)))
                return;
            // Arcs of at most a half turn, so that every arc is told by its ends and centre alone.
            if (sweep > M_PI) {
                const Vec m = pointOn(curve, middle);
                pieces.append(Piece{true, from.point, m, c, line});
                pieces.append(Piece{true, m, to.point, c, line});
            } else {
                pieces.append(Piece{true, from.point, to.point, c, line});
            }
        };
        if (at.isEmpty()) {
            const Split east{0.0, pointOn(curve, 0.0)};
            const Split west{M_PI, pointOn(curve, M_PI)};
            if (!covered(index, east.point) && !covered(index, west.point)) {
                pieces.append(Piece{true, east.point, west.point, c, line});
                pieces.append(Piece{true, west.point, east.point, c, line});
            }
            return;
        }
        std::sort(at.begin(), at.end(), [](const Split &a, const Split &b) { return a.t < b.t; });
        for (qsizetype i = 0; i < at.size(); ++i) {
            const Split &from = at.at(i);
            const Split &to = at.at((i + 1) % at.size());
            if (i + 1 < at.size() && to.t - from.t <= 0.0)
                continue;
            addArc(from, to);
        }
        return;
    }
    at.append(Split{0.0, curve.from});
    at.append(Split{1.0, curve.to});
    std::sort(at.begin(), at.end(), [](const Split &a, const Split &b) { return a.t < b.t; });
    for (qsizetype i = 0; i + 1 < at.size(); ++i) {
        const Split &from = at.at(i);
        const Split &to = at.at(i + 1);
        if (to.t - from.t <= 0.0)
            continue;
        if (!covered(index, pointOn(curve, (from.t + to.t) / 2.0)))
            pieces.append(Piece{false, from.point, to.point, Vec{}, line});
    }
}

// Joins the pieces end to start into closed loops; false when an end finds no start close enough.
bool StrokeUnion::assemble(QList<QList<Piece>> &loops) const
{
    const qsizetype count = pieces.size();
    QVarLengthArray<bool, 64> used(count, false);
    const double tolerance2 = matchTolerance * matchTolerance;
    for (qsizetype first = 0; first < count; ++first) {
        if (used[first])
            continue;
        QList<Piece> loop;
        qsizetype current = first;
        used[current] = true;
        loop.append(pieces.at(current));
        for (;;) {
            const Piece &arriving = pieces.at(current);
            const Vec in = arriving.end - arriving.start;
            // Where shapes touch at a point, several pieces start there: the one turning furthest left
            // keeps to the shape it came along, so that touching shapes stay outlines of their own.
            qsizetype best = -1;
            double bestTurn = 0.0;
            for (qsizetype j = 0; j < count; ++j) {
                if ((used[j] && j != first) || norm2(pieces.at(j).start - arriving.end) > tolerance2)
                    continue;
                const Vec out = pieces.at(j).end - pieces.at(j).start;
                const double turn = std::atan2(cross(in, out), dot(in, out));
                if (best < 0 || turn > bestTurn) {
                    best = j;
                    bestTurn = turn;
                }
            }
            if (best == first)
                break;
            if (best < 0 || loop.size() > count)
                return false;
            used[best] = true;
            loop.append(pieces.at(best));
            current = best;
        }
        loops.append(loop);
    }
    return true;
}

// Twice the area enclosed by a loop, positive counter-clockwise.
double loopArea(const QList<Piece> &loop, double r)
{
    double sum = 0.0;
    for (const Piece &piece : loop) {
        sum += cross(piece.start, piece.end);
        if (piece.arc) {
            const double angle =
                2.0 * std::asin(std::min(1.0, std::sqrt(norm2(piece.end - piece.start)) / (2.0 * r)));
            sum += r * r * (angle - std::sin(angle));
        }
    }
    return sum;
}

QPolygonF flattened(const QList<Piece> &loop)
{
    QPolygonF polygon;
    for (const Piece &piece : loop) {
        polygon.append(QPointF(piece.start.x, piece.start.y));
        if (piece.arc) {
            const double a0 = std::atan2(piece.start.y - piece.centre.y, piece.start.x - piece.centre.x);
            double a1 = std::atan2(piece.end.y - piece.centre.y, piece.end.x - piece.centre.x);
            if (a1 < a0)
                a1 += twoPi;
            const double radius = std::sqrt(norm2(piece.start - piece.centre));
            for (int k = 1; k < 8; ++k) {
                const double a = a0 + (a1 - a0) * k / 8.0;
                polygon.append(
                    QPointF(piece.centre.x + radius * std::cos(a), piece.centre.y + radius * std::sin(a)));
            }
        }
    }
    return polygon;
}

// The loop as a figure's boundary, clockwise: outer loops (counter-clockwise) are turned round.
QList<bdSegment> segmentsOf(const QList<Piece> &loop, bool reverse)
{
    QList<bdSegment> segments;
    segments.reserve(loop.size());
    const qsizetype n = loop.size();
    auto pieceAt = [&](qsizetype i) -> const Piece & { return loop.at(reverse ? n - 1 - i : i); };
    const bdPoint first = bdPoint(float(reverse ? pieceAt(0).end.x : pieceAt(0).start.x),
                                  float(reverse ? pieceAt(0).end.y : pieceAt(0).start.y));
    bdPoint start = first;
    for (qsizetype i = 0; i < n; ++i) {
        const Piece &piece = pieceAt(i);
        const Vec e = reverse ? piece.start : piece.end;
        const bdPoint end = i + 1 == n ? first : bdPoint(float(e.x), float(e.y));
        if (start.coincides(end))
            continue;
        if (piece.arc)
            segments.append(
                bdSegment(start, end, bdPoint(float(piece.centre.x), float(piece.centre.y)), reverse));
        else
            segments.append(bdSegment::line(start, end));
        start = end;
    }
    return segments;
}

bool StrokeUnion::build(QList<bdFigure> &out, float width)
{
    for (int i = 0; i < discs.size(); ++i) {
        const Vec c = discs.at(i).centre;
        curves.append(Curve{true, i, c, c});
    }
    for (int k = 0; k < rects.size(); ++k) {
        const Rect &rect = rects.at(k);
        const Vec b = rect.a + rect.u * rect.length;
        const Vec offset = rect.n * r;
        curves.append(Curve{false, k, b + offset, rect.a + offset}); // left side, against the direction
        curves.append(Curve{false, k, rect.a - offset, b - offset}); // right side, along it
    }
    splits.resize(curves.size());
    for (int i = 0; i < curves.size(); ++i) {
        const Curve &curve = curves.at(i);
        if (curve.circle)
            continue;
        const Rect &rect = rects.at(curve.owner);
        const bool left = (i - int(discs.size())) % 2 == 0;
        // The side starts on the disc at b (left side) or a (right side) and ends on the other.
        const int startDisc = left ? rect.discB : rect.discA;
        const int endDisc = left ? rect.discA : rect.discB;
        splits[startDisc].append(Split{circleAngle(startDisc, curve.from), curve.from});
        splits[endDisc].append(Split{circleAngle(endDisc, curve.to), curve.to});
    }
    // Bounding boxes keep apart curves that cannot meet.
    struct Box
    {
        double left, bottom, right, top;
    };
    QVarLengthArray<Box, 64> boxes;
    for (const Curve &curve : std::as_const(curves)) {
        if (curve.circle)
            boxes.append(Box{curve.from.x - r, curve.from.y - r, curve.from.x + r, curve.from.y + r});
        else
            boxes.append(Box{std::min(curve.from.x, curve.to.x), std::min(curve.from.y, curve.to.y),
                             std::max(curve.from.x, curve.to.x), std::max(curve.from.y, curve.to.y)});
    }
    auto meet = [this](const Box &a, const Box &b) {
        return !(a.right + margin < b.left || b.right + margin < a.left || a.top + margin < b.bottom ||
                 b.top + margin < a.bottom);
    };
    QVarLengthArray<Box, 32> rectBoxes;
    for (int k = 0; k < rects.size(); ++k) {
        const Box &left = boxes[discs.size() + 2 * k];
        const Box &right = boxes[discs.size() + 2 * k + 1];
        rectBoxes.append(Box{std::min(left.left, right.left), std::min(left.bottom, right.bottom),
                             std::max(left.right, right.right), std::max(left.top, right.top)});
    }
    for (int i = 0; i < curves.size(); ++i) {
        Nearby near{nearShapes.size(), 0, 0};
        for (int k = 0; k < discs.size(); ++k) {
            if (meet(boxes[i], boxes[k]))
                nearShapes.append(k);
        }
        near.firstRect = nearShapes.size();
        for (int k = 0; k < rects.size(); ++k) {
            if (meet(boxes[i], rectBoxes[k]))
                nearShapes.append(k);
        }
        near.end = nearShapes.size();
        nearby.append(near);
    }
    for (int i = 0; i < curves.size(); ++i) {
        for (int j = i + 1; j < curves.size(); ++j) {
            const Box &a = boxes[i];
            const Box &b = boxes[j];
            if (a.right + margin < b.left || b.right + margin < a.left || a.top + margin < b.bottom ||
                b.top + margin < a.bottom)
                continue;
            if (!curves.at(i).circle && !curves.at(j).circle && curves.at(i).owner == curves.at(j).owner)
                continue; // the two sides of one rectangle
            intersect(i, j);
        }
    }
    for (int i = 0; i < curves.size(); ++i)
        collectPieces(i);
    if (pieces.isEmpty())
        return !discs.isEmpty() ? false : true;

    // Pieces shorter than the tolerance of joining pieces (where a circle only touches a side, within
    // rounding) would join either way: leave them out, their neighbours join across the gap.
    const double tiny2 = matchTolerance * matchTolerance;
    pieces.removeIf([tiny2](const Piece &piece) { return norm2(piece.end - piece.start) < tiny2; });
    QList<QList<Piece>> loops;
    if (!assemble(loops))
        return false;

    struct Loop
    {
        QList<Piece> pieces;
        double area;
        QPolygonF polygon;
        int key;
    };
    QList<Loop> outers;
    QList<Loop> holes;
    for (const QList<Piece> &pieceLoop : std::as_const(loops)) {
        const double area = loopArea(pieceLoop, r) / 2.0;
        if (std::fabs(area) <= margin * margin)
            continue;
        Loop loop{pieceLoop, std::fabs(area), QPolygonF(), INT_MAX};
        (area > 0.0 ? outers : holes).append(loop);
    }
    if (outers.isEmpty())
        return false;
    // The innermost outer loop round a point; with one outer loop, that one.
    const bool single = outers.size() == 1;
    if (!single) {
        for (Loop &outer : outers)
            outer.polygon = flattened(outer.pieces);
    }
    auto innermost = [&outers, single](const QPointF &p) {
        if (single)
            return qsizetype(0);
        qsizetype found = -1;
        for (qsizetype i = 0; i < outers.size(); ++i) {
            if ((found < 0 || outers.at(i).area < outers.at(found).area) &&
                outers.at(i).polygon.containsPoint(p, Qt::OddEvenFill))
                found = i;
        }
        return found;
    };
    // Each outline takes the place of its first centreline, as merging centrelines in order would give.
    for (const Disc &disc : std::as_const(discs)) {
        const qsizetype outer = innermost(QPointF(disc.centre.x, disc.centre.y));
        if (outer >= 0)
            outers[outer].key = std::min(outers.at(outer).key, disc.line);
    }
    // A loop round no centreline point is a sliver that rounding made where curves only touch: left out
    // when it is that small, anything larger means the geometry is not what it seemed.
    const double sliver = 1e-6 * scale * scale;
    for (qsizetype i = outers.size() - 1; i >= 0; --i) {
        if (outers.at(i).key == INT_MAX) {
            if (outers.at(i).area > sliver)
                return false;
            outers.removeAt(i);
        }
    }
    QList<qsizetype> order(outers.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&outers](qsizetype a, qsizetype b) { return outers.at(a).key < outers.at(b).key; });
    QList<QList<bdFigure>> holesOf(outers.size());
    for (const Loop &hole : std::as_const(holes)) {
        const Vec p = hole.pieces.first().start;
        const qsizetype outer = innermost(QPointF(p.x, p.y));
        if (outer < 0 && hole.area <= sliver)
            continue;
        if (outer < 0)
            return false;
        bdFigure figure;
        figure.segments = segmentsOf(hole.pieces, false);
        if (figure.segments.size() >= 2)
            holesOf[outer].append(figure);
    }
    for (const qsizetype i : std::as_const(order)) {
        bdFigure figure;
        figure.width = width;
        figure.segments = segmentsOf(outers.at(i).pieces, true);
        figure.holes = holesOf.at(i);
        if (figure.segments.size() >= 2)
            out.append(figure);
    }
    return true;
}

} // namespace

bool outlineStrokesExactly(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines)
{
    const double r = double(width) * 0.5;
    if (!(r > 0.0) || !bdIsSaneSize(width))
        return false;
    QVarLengthArray<QList<QPointF>, 8> lines;
    QList<QPointF> points;
    double scale = r;
    qsizetype pointCount = 0;
    for (const bdFigure &centreline : centrelines) {
        centreline.toChordRing(points, 5.0);
        QList<QPointF> line;
        line.reserve(points.size());
        for (const QPointF &p : std::as_const(points)) {
            // Points far out are left to the general outlining and its failure handling.
            if (!(std::fabs(p.x()) <= 1.0e6) || !(std::fabs(p.y()) <= 1.0e6))
                return false;
            scale = std::max({scale, std::fabs(p.x()), std::fabs(p.y())});
            if (line.isEmpty() || line.last() != p)
                line.append(p);
        }
        pointCount += line.size();
        lines.append(line);
    }
    // The tolerances follow the extent of the coordinates: they must stay far below the width. Every curve
    // is compared with every other: lines of thousands of points are left to buffering too.
    if (scale > 1.0e4 * r || pointCount > 2000)
        return false;
    StrokeUnion shapes(r, scale);
    for (qsizetype i = 0; i < lines.size(); ++i)
        shapes.addLine(lines.at(i), int(i));
    QList<bdFigure> figures;
    if (!shapes.build(figures, width))
        return false;
    out.append(figures);
    return true;
}
