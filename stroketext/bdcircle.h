/*
 * Declares the full-circle object: a centre and a float radius, dumped as a bracketed circle
 * entry.
 */
#ifndef BDCIRCLE_H
#define BDCIRCLE_H

#include "stroketext/bdpoint.h"

// A full circle.
class bdCircle : public bdObject
{
public:
    bdCircle(const bdPoint &centre, float r) : center(centre), radius(r) {}
    // A copy constructs a fresh bdObject base and copies only centre and radius; assignment leaves
    // the base as it is.
    bdCircle(const bdCircle &other) : bdObject(), center(other.center), radius(other.radius) {}
    bdCircle &operator=(const bdCircle &other)
    {
        center = other.center;
        radius = other.radius;
        return *this;
    }

    QByteArray className() const override { return QByteArrayLiteral("bdCircle"); }
    void dump(QTextStream &stream) override;

    bdPoint center;
    float radius = 0.0f;
};

#endif // BDCIRCLE_H
