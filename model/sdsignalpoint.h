#pragma once

#include "base/copyingptr.h"

#include <QList>
#include <QPointF>

// One vertex of a wire path (element SIGP). It owns its corner list; copies are deep.
struct SDSignalPoint
{
    // Corner points of a bus-ripper vertex or of a joined bus end; none by default, never stored in the file.
    CopyingPtr<QList<QPointF>> corners;
    double x = 0;
    double y = 0;
    int id = 0; // component pin at this vertex, 0 for none
    // The codes in a byte each: a design holds many vertices.
    qint8 rippertype = 0;  // 0 none, 1 "A", 2 "S"
    qint8 ripperdir = 0;   // 0 none, 1 "R", 2 "L"
    qint8 connectinfo = 0; // 0 none, 1 "S", 2 "B", 3 "T"

    QPointF pos() const { return QPointF(x, y); }
    // Replaces the corner list by a new list holding the given points.
    void setCorners(const QList<QPointF> &points) { corners.reset(new QList<QPointF>(points)); }
};
