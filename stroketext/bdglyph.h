#ifndef BDGLYPH_H
#define BDGLYPH_H

#include "stroketext/bdpoint.h"

#include <QList>
#include <QString>

// One character of a stroke font: its cell and its strokes, each an open polyline in the glyph's own grid
// (x to the right, y upwards, origin at the lower left corner of the cell). A plain value: copies share the
// stroke list until one side changes it.
class bdGlyph
{
public:
    bdGlyph() = default;
    bdGlyph(float cellWidth, float cellHeight) : width(cellWidth), height(cellHeight) {}

    // Appends one stroke read from "x0,y0,x1,y1,...": an empty or unreadable value reads as 0, an unpaired
    // last value is dropped.
    void addStroke(const QString &strokeString);

    QList<QList<bdPoint>> strokes;
    float width = 0.0f;
    float height = 0.0f;
};

#endif // BDGLYPH_H
