#ifndef BDOUTLINE_H
#define BDOUTLINE_H

#include "stroketext/bdfigure.h"

#include <QList>

#include <cmath>

// Sizes (widths, heights, spacings) and coordinates that outlining can work with: finite and within bounds
// far beyond any drawing, so that no conversion inside the geometry library overflows.
inline bool bdIsSaneSize(double v)
{
    return std::isfinite(v) && std::fabs(v) <= 1.0e6;
}
inline bool bdIsSaneCoordinate(double v)
{
    return std::isfinite(v) && std::fabs(v) <= 1.0e9;
}

// Thickens the centrelines of one character by half `width` on each side (round joins, round ends of
// `endPoints` points per full circle), merges what overlaps and appends the resulting outline figures, with
// their holes, to `out`: exactly where it can (outlineStrokesExactly), else by buffering (bufferStrokes). A
// width fuzzily equal to 0 appends nothing. Should the geometry library fail, the character's centrelines are
// appended as plain stroked outlines instead (see strokeCentrelines).
void outlineStrokes(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines, int endPoints);

// The same outline computed exactly, as the union of discs round the centrelines' points and rectangles along
// their straight pieces, its round parts true arcs. Appends nothing and returns false where the geometry is
// too close to call (or too far out); the caller then outlines the general way.
bool outlineStrokesExactly(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines);
// The general way: each centreline buffered into a polygon by the geometry library, the polygons merged and
// their chords rebuilt into arcs (see outlineStrokes for the rest).
void bufferStrokes(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines, int endPoints);

// The fallback outline: the centrelines stroked with round caps and joins of `width`, merged, each boundary
// (outer or hole) appended as a plain polygon figure of that width; meant for odd-even filling.
void strokeCentrelines(QList<bdFigure> &out, float width, const QList<bdFigure> &centrelines);

#endif // BDOUTLINE_H
