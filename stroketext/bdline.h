#ifndef BDLINE_H
#define BDLINE_H

#include "stroketext/bdfigure.h"
#include "stroketext/bdvertex.h"

#include <QList>
#include <QMap>

// Key of a centreline piece: its number (from 1) and the pen width of its vertices. Keys are ordered and
// compared by number alone.
struct bdPieceKey
{
    int number = 1;
    float width = 0.0f;

    friend bool operator<(const bdPieceKey &a, const bdPieceKey &b) { return a.number < b.number; }
};

using bdPieceMap = QMap<bdPieceKey, bdFigure>;

// A polyline of vertices with pen widths; its centreline pieces are open figures.
class bdLine : public bdObject
{
public:
    bdLine() = default;
    // One point vertex of `width` per stroke point, the point scaled by (scaleX, scaleY).
    bdLine(const QList<bdPoint> &stroke, float width, double scaleX, double scaleY);
    bdLine(const bdLine &other) = default; // starts at depth 0
    bdLine &operator=(const bdLine &other) = default;

    QByteArray className() const override { return QByteArrayLiteral("bdLine"); }
    void dump(QTextStream &stream) override;

    // The centreline pieces, computed on the first request and kept.
    const bdPieceMap &pieces();
    // The centreline walk over point vertices; other vertices are passed over.
    static void computePieces(const QList<bdVertex> &vertices, bdPieceMap &map);

    bdDashLineParameters dash;
    QList<bdVertex> vertices;
    bdPieceMap pieceMap;
    int type = 0;     // 1 DASH, 2 PHANTOM, 3 DOUBLE_PHANTOM
    int penShape = 0; // 1 SQUARE, 2 OCTAGON
};

#endif // BDLINE_H
