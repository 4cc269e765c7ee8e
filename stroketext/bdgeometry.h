#ifndef BDGEOMETRY_H
#define BDGEOMETRY_H

#include "stroketext/bdpoint.h"

#include <QList>
#include <QPointF>

// Angle and circle helpers of the stroke geometry. Angles are degrees, counter-clockwise with y up, unless a
// parameter says radians.

// Angle turned counter-clockwise from (a - centre) to (b - centre), in [0, 360); 0 when both vectors vanish.
double sweepAngle(const bdPoint &a, const bdPoint &centre, const bdPoint &b);
// Direction of the vector (dx, dy) in [0, 360); a zero vector gives 90, a hair below 360 reads as about 0.
double directionOf(float dx, float dy);
// Direction from `from` to `to` (see directionOf).
double directionAngle(const bdPoint &from, const bdPoint &to);
// Orientation of the triple: -1 for a left turn (counter-clockwise), +1 for a right turn, 0 when collinear.
int sideOf(const bdPoint &a, const bdPoint &b, const bdPoint &c);
// Circle through three points. On failure (two points coincide, or the points are collinear, also where
// rounding hides it) the centre is (0, 0), the radius -1 and the result false.
bool circleThrough(const bdPoint &p0, const bdPoint &p1, const bdPoint &p2, bdPoint &centre,
                   double *radius = nullptr);
// True when no two of the points coincide.
bool isDistinctTriple(const bdPoint &p0, const bdPoint &p1, const bdPoint &p2);
// X modulo Y with a non-negative result; Y == 0 is logged and gives X.
double D_MODP(double X, double Y);
// x rounded to `decimals` (0 to 8) places, halves upwards.
double roundTo(double x, int decimals);
// The point at `degrees` on the circle (radius, centre); a radius vector component within rounding of 0 is 0.
QPointF circlePoint(const bdPoint &centre, double radius, double degrees);
// Appends `count` points of the circle (radius, centre) from `startAngle` counter-clockwise to `endAngle`
// (radians); an end angle of a full turn gives a whole circle from angle 0 without closing repeat.
void arcPoints(double radius, const bdPoint &centre, double startAngle, double endAngle, int count,
               QList<QPointF> &out);

#endif // BDGEOMETRY_H
