/*
 * Tests bdLine, which turns a stroke's points into scaled vertices and groups their centreline
 * segments into pieces keyed by number and width. It also tests the vertex types a line is made
 * of. Lines are built from QPointF lists through a small helper. The tests then inspect the
 * vertices, the piece map from pieces() or the static computePieces, the arc centre encoding, and
 * how vertices copy what they own.
 */
#include "stroketext/bdline.h"

#include <QTest>

// Lines of point vertices and their centreline pieces; the vertex classes.
class TestBdLine : public QObject
{
    Q_OBJECT

private slots:
    void scaledVertices();
    void centrelines_data();
    void centrelines();
    void piecesAreKept();
    void widthChangeStartsPiece();
    void arcCentreEncoding();
    void vertexCopies();
};

namespace {

// Wraps each QPointF in bdPoint so test rows can be written as plain point lists.
QList<bdPoint> stroke(const QList<QPointF> &points)
{
    QList<bdPoint> result;
    for (const QPointF &p : points)
        result.append(bdPoint(p));
    return result;
}

} // namespace

void TestBdLine::scaledVertices()
{
    // Width 2 with scales 0.5 for x and 2 for y, so (10,5) becomes (5,10) while the width stays 2.
    bdLine line(stroke({{0, 0}, {10, 0}, {10, 5}}), 2.0f, 0.5, 2.0);
    QCOMPARE(line.vertices.size(), 3);
    const QList<bdPoint> expected{bdPoint(0, 0), bdPoint(5, 0), bdPoint(5, 10)};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(line.vertices.at(i).pointVertex);
        QVERIFY(!line.vertices.at(i).arcVertex);
        QCOMPARE(line.vertices.at(i).pointVertex->point, expected.at(i));
        QCOMPARE(line.vertices.at(i).pointVertex->info.width, 2.0f);
        // Each vertex starts as a plain point vertex with smooth 1 and tangent-arc mode 1.
        QCOMPARE(line.vertices.at(i).pointVertex->info.smooth, 1);
        QCOMPARE(line.vertices.at(i).pointVertex->info.tanArc.mode, 1);
    }
    // All vertices share one width, so a single piece numbered 1 holds both segments. Its key
    // carries the width 2, while the piece's own width field stays 0.
    const bdPieceMap &pieces = line.pieces();
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces.firstKey().number, 1);
    QCOMPARE(pieces.firstKey().width, 2.0f);
    QCOMPARE(pieces.first().width, 0.0f);
    QCOMPARE(pieces.first().segments.size(), 2);
    QCOMPARE(pieces.first().segments.at(1).start, bdPoint(5, 0));
    QCOMPARE(pieces.first().segments.at(1).end, bdPoint(5, 10));
}

void TestBdLine::centrelines_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<QLineF>>("segments");
    QTest::addColumn<QPointF>("dot"); // centre of the dot, when the line is one
    // A line collapses to a dot, a circle of radius half the width (3 gives 1.5), when it has one
    // point or points as close as 4 and 4.000001.
    QTest::newRow("one point") << QList<QPointF>{{3, 4}} << QList<QLineF>{} << QPointF(3, 4);
    QTest::newRow("two coinciding points")
        << QList<QPointF>{{3, 4}, {3, 4.000001}} << QList<QLineF>{} << QPointF(3, 4);
    // A repeated middle or last point is dropped, but a repeated first point yields a zero-length
    // first segment, as the last row shows.
    QTest::newRow("last point repeated")
        << QList<QPointF>{{21, 33}, {28, 46}, {28, 46}} << QList<QLineF>{{21, 33, 28, 46}} << QPointF();
    QTest::newRow("middle point repeated") << QList<QPointF>{{0, 0}, {1, 0}, {1, 0}, {2, 0}}
                                           << QList<QLineF>{{0, 0, 1, 0}, {1, 0, 2, 0}} << QPointF();
    QTest::newRow("first point repeated")
        << QList<QPointF>{{0, 0}, {0, 0}, {1, 0}} << QList<QLineF>{{0, 0, 0, 0}, {0, 0, 1, 0}} << QPointF();
}

void TestBdLine::centrelines()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<QLineF>, segments);
    QFETCH(QPointF, dot);
    bdLine line(stroke(points), 3.0f, 1.0, 1.0);
    const bdPieceMap &pieces = line.pieces();
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces.firstKey().width, 3.0f);
    const bdFigure &piece = pieces.first();
    QCOMPARE(piece.segments.size(), segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        QCOMPARE(piece.segments.at(i).start.toPointF(), segments.at(i).p1());
        QCOMPARE(piece.segments.at(i).end.toPointF(), segments.at(i).p2());
        QVERIFY(!piece.segments.at(i).isArc());
    }
    // A piece has a circle exactly when it has no segments.
    QCOMPARE(bool(piece.circle), segments.isEmpty());
    if (piece.circle) {
        QCOMPARE(piece.circle->center.toPointF(), dot);
        QCOMPARE(piece.circle->radius, 1.5f);
    }
}

void TestBdLine::piecesAreKept()
{
    bdLine line(stroke({{0, 0}, {1, 0}}), 1.0f, 1.0, 1.0);
    // pieces() is computed once and cached. A vertex appended afterwards leaves the same map with
    // its single segment.
    const bdPieceMap *first = &line.pieces();
    line.vertices.append(bdVertex(bdPoint(5, 5), 1.0f));
    const bdPieceMap &second = line.pieces();
    QCOMPARE(&second, first);
    QCOMPARE(second.first().segments.size(), 1); // not recomputed
    // A default-constructed line has no pieces.
    QVERIFY(bdLine().pieces().isEmpty());
}

void TestBdLine::widthChangeStartsPiece()
{
    // The width changes at the fourth vertex, so the segment from (2,0) to (3,0) starts piece 2
    // with width 2.
    QList<bdVertex> vertices{bdVertex(bdPoint(0, 0), 1.0f), bdVertex(bdPoint(1, 0), 1.0f),
                             bdVertex(bdPoint(2, 0), 1.0f), bdVertex(bdPoint(3, 0), 2.0f)};
    bdPieceMap map;
    bdLine::computePieces(vertices, map);
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.firstKey().width, 1.0f);
    QCOMPARE(map.first().segments.size(), 2);
    QCOMPARE(map.lastKey().number, 2);
    QCOMPARE(map.lastKey().width, 2.0f);
    QCOMPARE(map.last().segments.size(), 1);
    QCOMPARE(map.last().segments.first().start, bdPoint(2, 0));
    // Keys are the same when their numbers are.
    QVERIFY(map.contains(bdPieceKey{2, 7.0f}));
}

void TestBdLine::arcCentreEncoding()
{
    bdArcVertex arc;
    arc.r = 2.0f;
    arc.setCentre(bdPoint(2, 0));
    // center holds an encoded form rather than the point itself; centrePoint() decodes it back to
    // (2,0).
    QCOMPARE(arc.center.dx, 1073741824.0f);
    QCOMPARE(arc.center.dy, 0.0f);
    QCOMPARE(arc.centrePoint(), bdPoint(2, 0));

    // A second round trip with another begin point and radius, compared within 1e-6.
    arc.begin.point = bdPoint(1, 1);
    arc.r = 5.0f;
    arc.setCentre(bdPoint(-2, 5));
    QVERIFY(qAbs(arc.centrePoint().x() + 2.0f) < 1e-6f);
    QVERIFY(qAbs(arc.centrePoint().y() - 5.0f) < 1e-6f);

    arc.ccw = 1;
    arc.end.point = bdPoint(4, 5);
    bdVertex vertex;
    vertex.arcVertex = std::make_unique<bdArcVertex>(arc);
    bdSegment segment;
    // An arc vertex converts to an arc segment; ccw 1 gives clockwise false, and the radius comes
    // out as 5.
    vertex.toSegment(segment);
    QVERIFY(segment.isArc());
    QVERIFY(!segment.clockwise);
    QVERIFY(qAbs(segment.radius - 5.0) < 1e-5);

    // A radius of 0 cannot encode a centre; it must not overflow.
    arc.r = 0.0f;
    arc.setCentre(bdPoint(3, 3));
    QCOMPARE(arc.center.dx, 0.0f);
}

void TestBdLine::vertexCopies()
{
    bdVertex vertex(bdPoint(1, 2), 0.5f);
    vertex.pointVertex->info.fillet = std::make_unique<bdFillet>();
    vertex.pointVertex->info.fillet->r = 4.0f;
    vertex.depth = 3;

    // Copying gives new point-vertex and fillet objects holding equal values, and resets depth to
    // 0 rather than copying 3.
    bdVertex copy(vertex);
    QCOMPARE(copy.depth, 0u);
    QVERIFY(copy.pointVertex && copy.pointVertex != vertex.pointVertex);
    QVERIFY(copy.pointVertex->info.fillet != vertex.pointVertex->info.fillet);
    QCOMPARE(copy.pointVertex->info.fillet->r, 4.0f);

    // Assigning to itself keeps what it owns.
    bdVertex &self = copy;
    copy = self;
    QVERIFY(copy.pointVertex);
    QCOMPARE(copy.pointVertex->point, bdPoint(1, 2));
    QCOMPARE(copy.pointVertex->info.fillet->r, 4.0f);
    bdPointVertexInfo &info = copy.pointVertex->info;
    // Self-assignment of the info must keep the fillet it owns.
    info = copy.pointVertex->info;
    QCOMPARE(info.fillet->r, 4.0f);
    bdArcVertex arc;
    arc.begin.info.fillet = std::make_unique<bdFillet>();
    arc.begin.info.fillet->width = 2.0f;
    bdArcVertex &selfArc = arc;
    // The same holds for an arc vertex assigned to itself, whose begin info owns a fillet.
    arc = selfArc;
    QCOMPARE(arc.begin.info.fillet->width, 2.0f);

    // An arc vertex replaces a point vertex on assignment.
    bdVertex arcHolder;
    arcHolder.arcVertex = std::make_unique<bdArcVertex>(arc);
    copy = arcHolder;
    QVERIFY(!copy.pointVertex);
    QVERIFY(copy.arcVertex);
    QCOMPARE(copy.arcVertex->begin.info.fillet->width, 2.0f);
}

QTEST_GUILESS_MAIN(TestBdLine)
#include "tst_bdline.moc"
