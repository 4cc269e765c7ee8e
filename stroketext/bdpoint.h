#ifndef BDPOINT_H
#define BDPOINT_H

#include "stroketext/bdobject.h"

#include <QPointF>
#include <QVector2D>

// A point of the stroke geometry: single-precision x and y, angles counter-clockwise with y up.
class bdPoint : public bdObject, public QVector2D
{
public:
    // Two points coincide when they lie closer than this.
    static constexpr float coincidence = 1e-5f;

    bdPoint() : QVector2D(0.0f, 0.0f) {}
    bdPoint(float x, float y) : QVector2D(x, y) {}
    explicit bdPoint(const QPointF &point) : QVector2D(float(point.x()), float(point.y())) {}
    bdPoint(const bdPoint &other) : bdObject(), QVector2D(other) {}
    bdPoint &operator=(const bdPoint &other)
    {
        QVector2D::operator=(other);
        return *this;
    }

    QByteArray className() const override { return QByteArrayLiteral("bdPoint"); }
    // Writes "(pt x y)" with whole-number coordinates, without line break or indentation.
    void dump(QTextStream &stream) override;

    // Rotates about the origin by `angle` degrees; an angle fuzzily equal to 0 changes nothing.
    void rotate(double angle);
    void translate(float dx, float dy)
    {
        setX(x() + dx);
        setY(y() + dy);
    }

    // Single-precision distance to `other`.
    float distanceTo(const bdPoint &other) const;
    // Whether `other` lies within `coincidence` of this point.
    bool coincides(const bdPoint &other) const { return distanceTo(other) < coincidence; }
};

#endif // BDPOINT_H
