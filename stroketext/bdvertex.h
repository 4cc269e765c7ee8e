#ifndef BDVERTEX_H
#define BDVERTEX_H

#include "stroketext/bdpoint.h"
#include "stroketext/bdsegment.h"

#include <memory>

// Copies start at depth 0 and assignments keep the target's depth, as for every bdObject.
// The vertex model of a line: point vertices with their pen settings, arc vertices, tangent arcs, fillets and
// dash patterns. Glyph strokes use point vertices of one width only.

class bdDashLineParameters : public bdObject
{
public:
    bdDashLineParameters() = default;
    bdDashLineParameters(const bdDashLineParameters &) = default; // starts at depth 0
    bdDashLineParameters &operator=(const bdDashLineParameters &) = default;
    QByteArray className() const override { return QByteArrayLiteral("bdDashLineParameters"); }
    void dump(QTextStream &stream) override;

    float dash = 0.0f;
    float dot = 0.0f;
    float blank = 0.0f;
};

class bdTanArcInfo : public bdObject
{
public:
    bdTanArcInfo() = default;
    bdTanArcInfo(const bdTanArcInfo &) = default; // starts at depth 0
    bdTanArcInfo &operator=(const bdTanArcInfo &) = default;
    QByteArray className() const override { return QByteArrayLiteral("bdTanArcInfo"); }
    void dump(QTextStream &stream) override;

    int mode = 1; // 1 OFF, 2 SIMPLE
    float r = 0.0f;
};

class bdFillet : public bdObject
{
public:
    bdFillet() = default;
    bdFillet(const bdFillet &) = default; // starts at depth 0
    bdFillet &operator=(const bdFillet &) = default;
    QByteArray className() const override { return QByteArrayLiteral("bdFillet"); }
    void dump(QTextStream &stream) override;

    int type = 0; // 1 CURVED
    int dir = 0;  // 0 FORWARD, other BACKWARD
    float filletWidth = 0.0f;
    float length = 0.0f;
    float r = 0.0f;
    float width = 0.0f;
};

class bdPointVertexInfo : public bdObject
{
public:
    bdPointVertexInfo() = default;
    bdPointVertexInfo(const bdPointVertexInfo &other);
    bdPointVertexInfo &operator=(const bdPointVertexInfo &other);
    QByteArray className() const override { return QByteArrayLiteral("bdPointVertexInfo"); }
    void dump(QTextStream &stream) override;

    bdTanArcInfo tanArc;
    std::unique_ptr<bdFillet> fillet;
    float width = 0.0f;
    int spline = 0; // 0 none, 1 BEGIN, other END
    int smooth = 1; // 0 ON, other OFF
};

class bdPointVertex : public bdObject
{
public:
    bdPointVertex() = default;
    bdPointVertex(const bdPoint &point, float width);
    bdPointVertex(const bdPointVertex &other);
    bdPointVertex &operator=(const bdPointVertex &other);
    QByteArray className() const override { return QByteArrayLiteral("bdPointVertex"); }
    void dump(QTextStream &stream) override;

    bdPoint point;
    bdPointVertexInfo info;
};

// An arc's centre relative to its begin point, in units of 2^-30 of the radius.
class bdArcCenterVector : public bdObject
{
public:
    bdArcCenterVector() = default;
    bdArcCenterVector(const bdArcCenterVector &) = default; // starts at depth 0
    bdArcCenterVector &operator=(const bdArcCenterVector &) = default;
    QByteArray className() const override { return QByteArrayLiteral("bdArcCenterVector"); }
    void dump(QTextStream &stream) override;

    float dx = 0.0f;
    float dy = 0.0f;
};

class bdArcPointInfo : public bdObject
{
public:
    bdArcPointInfo() = default;
    bdArcPointInfo(const bdArcPointInfo &other);
    bdArcPointInfo &operator=(const bdArcPointInfo &other);
    QByteArray className() const override { return QByteArrayLiteral("bdArcPointInfo"); }
    void dump(QTextStream &stream) override;

    std::unique_ptr<bdFillet> fillet;
    float width = 0.0f;
    int smooth = 1; // 0 ON, other OFF
};

class bdArcPoint : public bdObject
{
public:
    bdArcPoint() = default;
    bdArcPoint(const bdArcPoint &other);
    bdArcPoint &operator=(const bdArcPoint &other);
    QByteArray className() const override { return QByteArrayLiteral("bdArcPoint"); }
    void dump(QTextStream &stream) override;

    bdPoint point;
    bdArcPointInfo info;
};

class bdArcVertex : public bdObject
{
public:
    bdArcVertex() = default;
    bdArcVertex(const bdArcVertex &other);
    bdArcVertex &operator=(const bdArcVertex &other);
    QByteArray className() const override { return QByteArrayLiteral("bdArcVertex"); }
    void dump(QTextStream &stream) override;

    // Stores the centre point relative to `begin` (uses `r`).
    void setCentre(const bdPoint &centre);
    bdPoint centrePoint() const;

    bdArcPoint begin;
    bdArcPoint end;
    bdArcCenterVector center;
    int ccw = 0; // non-zero: counter-clockwise
    float r = 0.0f;
};

// One vertex of a line: a point vertex, an arc vertex or (by default) neither.
class bdVertex : public bdObject
{
public:
    bdVertex() = default;
    bdVertex(const bdPoint &point, float width);
    bdVertex(const bdVertex &other);
    bdVertex &operator=(const bdVertex &other);
    QByteArray className() const override { return QByteArrayLiteral("bdVertex"); }
    void dump(QTextStream &stream) override;

    // A point vertex gives a straight segment of length 0 at its point (other fields as the caller made
    // them); an arc vertex gives its arc.
    void toSegment(bdSegment &segment) const;

    std::unique_ptr<bdPointVertex> pointVertex;
    std::unique_ptr<bdArcVertex> arcVertex;
};

#endif // BDVERTEX_H
