/*
 * Turns comma-separated coordinate text into one stroke, pairing values in order; every call
 * appends a stroke, even an empty one.
 */
#include "stroketext/bdglyph.h"

#include <QStringView>

void bdGlyph::addStroke(const QString &strokeString)
{
    const QList<QStringView> parts = QStringView(strokeString).split(u',');
    QList<bdPoint> points;
    points.reserve(parts.size() / 2);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        points.append(bdPoint(parts[i].toFloat(), parts[i + 1].toFloat()));
    strokes.append(points);
}
