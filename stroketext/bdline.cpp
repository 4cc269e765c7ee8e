/*
 * Builds lines from glyph strokes, dumps them as nested parenthesised text, and splits their point
 * vertices into numbered centreline pieces. pieces() keeps the split in pieceMap, recomputing only
 * while the map is still empty. computePieces starts a new piece whenever the pen width changes,
 * so every segment of a piece has the width in its key.
 */
#include "stroketext/bdline.h"

bdLine::bdLine(const QList<bdPoint> &stroke, float width, double scaleX, double scaleY)
{
    vertices.reserve(stroke.size());
    for (const bdPoint &p : stroke)
        vertices.append(bdVertex(bdPoint(float(p.x() * scaleX), float(p.y() * scaleY)), width));
}

void bdLine::dump(QTextStream &stream)
{
    static const char *const typeNames[] = {"DASH)", "PHANTOM)", "DOUBLE_PHANTOM)"};
    static const char *const penShapeNames[] = {"SQUARE)", "OCTAGON)"};
    newLine(stream, depth);
    stream << "(line ";
    if (type > 0) {
        newLine(stream, depth + 1);
        stream << "(type " << (type <= 3 ? typeNames[type - 1] : "");
    }
    if (penShape > 0) {
        newLine(stream, depth + 1);
        stream << "(penShape " << (penShape <= 2 ? penShapeNames[penShape - 1] : "");
    }
    // The dash parameters are dumped every time, even when type is 0.
    dumpChild(stream, dash, depth + 1);
    if (!vertices.isEmpty()) {
        newLine(stream, depth + 1);
        stream << "(vertex";
        for (bdVertex &vertex : vertices)
            dumpChild(stream, vertex, depth + 1);
        newLine(stream, depth + 1);
        stream << ")";
    }
    newLine(stream, depth);
    stream << ")";
}

const bdPieceMap &bdLine::pieces()
{
    if (pieceMap.isEmpty())
        computePieces(vertices, pieceMap);
    return pieceMap;
}

void bdLine::computePieces(const QList<bdVertex> &vertexList, bdPieceMap &map)
{
    // Point vertices only; a last point repeating the one before it is dropped.
    QList<const bdPointVertex *> points;
    points.reserve(vertexList.size());
    for (const bdVertex &vertex : vertexList) {
        if (vertex.pointVertex)
            points.append(vertex.pointVertex.get());
    }
    if (points.size() >= 2 && points.last()->point.coincides(points.at(points.size() - 2)->point))
        points.removeLast();
    if (points.isEmpty())
        return;

    // A lone point becomes a dot: a circle whose radius is half its pen width, under key 1.
    if (points.size() == 1) {
        bdFigure dot;
        dot.circle = std::make_unique<bdCircle>(points.first()->point, points.first()->info.width / 2.0f);
        map.insert(bdPieceKey{1, points.first()->info.width}, dot);
        return;
    }

    bdPieceKey key{1, points.first()->info.width};
    bdFigure piece;
    piece.segments.append(bdSegment::line(points.at(0)->point, points.at(1)->point));
    bdPoint lastEnd = points.at(1)->point;
    for (qsizetype i = 2; i < points.size(); ++i) {
        const bdPointVertex &vertex = *points.at(i);
        // Widths are compared exactly, so any float difference starts a new piece.
        if (vertex.info.width != key.width) {
            // A new pen width begins a new piece at the previous point.
            if (!piece.segments.isEmpty())
                map.insert(key, piece);
            // lastEnd is kept, so the new piece's first segment runs from the previous point to
            // this one: points A, B, C of widths 1, 1, 2 give piece 1 = A–B and piece 2 = B–C.
            piece = bdFigure();
            // The number advances even when the piece just closed had no segments, so piece
            // numbers can skip.
            key = bdPieceKey{key.number + 1, vertex.info.width};
        }
        // Points that coincide with the last end add no segment and leave lastEnd where it is.
        if (!vertex.point.coincides(lastEnd)) {
            piece.segments.append(bdSegment::line(lastEnd, vertex.point));
            lastEnd = vertex.point;
        }
    }
    if (!piece.segments.isEmpty())
        map.insert(key, piece);
}
