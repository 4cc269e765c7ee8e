#ifndef BDFIGURE_H
#define BDFIGURE_H

#include "stroketext/bdcircle.h"
#include "stroketext/bdsegment.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <memory>

// A chain of straight and arc segments, or a full circle, with holes. Centreline pieces of a stroke are open
// chains; outline figures are closed boundaries whose `width` is the stroke width they were made with.
class bdFigure : public bdObject
{
public:
    bdFigure();
    // The plain figure of a polygon: one straight segment per pair of consecutive points that do not
    // coincide.
    explicit bdFigure(const QPolygonF &polygon);
    bdFigure(const bdFigure &other);
    bdFigure(bdFigure &&other) noexcept;
    bdFigure &operator=(const bdFigure &other);
    bdFigure &operator=(bdFigure &&other) noexcept;
    ~bdFigure() override;

    QByteArray className() const override { return QByteArrayLiteral("bdFigure"); }
    void dump(QTextStream &stream) override;

    // Mirrors (2: y, 3: x and y, other non-zero: x), then rotates by `angle` degrees, then translates.
    void transform(const bdPoint &offset, double angle, int mirror);
    // The same as translate(pen) followed by transform(offset, angle, mirror), in one pass over the points.
    void place(const bdPoint &pen, const bdPoint &offset, double angle, int mirror);
    void rotate(double angle);
    void translate(const bdPoint &offset);
    void mirrorX();
    void mirrorY();
    void mirrorXY();
    // Appends the figure, its holes as closed subpaths of their own.
    void toPainterPath(QPainterPath &path) const;

    // The points of a centreline in order; arcs whose end directions differ by at most `maxAngle` degrees
    // become one chord, others 64 points.
    void toChordRing(QList<QPointF> &out, double maxAngle) const;
    // The closed, clockwise point ring of an outline figure. A figure of two arcs forming a circle becomes
    // that circle first.
    void toRing(QList<QPointF> &out);
    // Rebuilds the boundary from a polygon, runs of six or more equal chords turning one way becoming arcs
    // and, with `recogniseCircles`, a 33-point ring on one circle becoming two half circles.
    void setPolygon(const QPolygonF &polygon, bool recogniseCircles);

    std::unique_ptr<bdCircle> circle;
    QList<bdSegment> segments;
    QList<bdFigure> holes;
    float width = 0.0f;

private:
    // Applies `map` to the circle's centre, every segment's ends and every arc's centre, of this figure and
    // of its holes (not of the holes' holes); `invertArcs` turns every arc's direction round.
    template <typename Map> void mapPoints(Map map, bool invertArcs);
};

// Whether the polygon is a ring of 33 points on one circle; if so, its centre and radius.
bool recogniseCircle(const QPolygonF &polygon, bdPoint &centre, float &radius);
// The runs of equal chords of the polygon's plain figure that turn one way; neighbouring runs may share a
// segment.
QList<QList<bdSegment>> splitRuns(const QPolygonF &polygon);

#endif // BDFIGURE_H
