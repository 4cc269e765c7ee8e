/*
 * Checks wire, line, hatch and sheet-frame geometry: where ripper corners are placed, how wires,
 * lines and hatch figures become QPainterPath elements, and which points are reported as
 * junctions. Wire tests build SDWire objects from vertex lists through sdWire, call computeCorners
 * or addToPath, and compare corner lists or whole paths with ones built by hand. Line and hatch
 * tests pass point lists to SDLine::path and SDHatch::path. The local helpers vtx, lp and hp fix
 * the order of the ripper, arc and figure codes so that the table rows stay short.
 */
#include "model/sdfigures.h"
#include "model/sdsheetformat.h"
#include "model/sdwire.h"
#include "tests/support/sdtestrecords.h"

#include <QTest>

namespace {

// A vertex with its ripper first, as the ripper tables read best.
SDSignalPoint vtx(double x, double y, int rippertype = 0, int ripperdir = 0, int connectinfo = 0)
{
    // Reorders the arguments into sdVertex's order, with connectinfo before rippertype and
    // ripperdir.
    return sdVertex(x, y, connectinfo, rippertype, ripperdir);
}

SDLinePoint lp(double x, double y, int arc = 0)
{
    // The braces follow SDLinePoint's member order: arc code first, then x and y.
    return SDLinePoint{arc, x, y};
}

SDHatchPoint hp(double x, double y, int arc = 0, int figure = 0, double radius = 0)
{
    // Same pattern for hatch points: arc code, figure code, x, y, then radius.
    return SDHatchPoint{arc, figure, x, y, radius};
}

QList<QPointF> cornersOf(const SDSignalPoint &p)
{
    return p.corners ? *p.corners : QList<QPointF>();
}

} // namespace

Q_DECLARE_METATYPE(QList<SDSignalPoint>)
Q_DECLARE_METATYPE(QList<SDLinePoint>)
Q_DECLARE_METATYPE(QList<SDHatchPoint>)

class TestSDGeometry : public QObject
{
    Q_OBJECT

private slots:
    void corners_data()
    {
        QTest::addColumn<QList<SDSignalPoint>>("vertices");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<QPointF>>("corners");
        // Every expected corner lies 1.44 from the ripper vertex (10, 0): a is back along the
        // incoming segment, and up or down is above or below the vertex.
        const QPointF a(8.56, 0);
        const QPointF up(10, -1.44);
        const QPointF down(10, 1.44);
        // With ripperdir 1 the second corner is up and with 2 it is down, whichever way the wire
        // then turns.
        QTest::newRow("bus entry, dir R")
            << QList{vtx(0, 0), vtx(10, 0, 1, 1, 2), vtx(10, 10)} << 1 << QList{a, up};
        QTest::newRow("bus entry, dir L")
            << QList{vtx(0, 0), vtx(10, 0, 1, 2, 2), vtx(10, 10)} << 1 << QList{a, down};
        // When the vertex before has connectinfo 2, the two corners swap places.
        QTest::newRow("bus entry, first is ripper")
            << QList{vtx(0, 0, 2), vtx(10, 0, 1, 1, 2), vtx(10, 10)} << 1 << QList{up, a};
        // With ripperdir 0 the second corner follows the next segment: down towards (10, 10), up
        // towards (10, -10).
        QTest::newRow("turning right")
            << QList{vtx(0, 0), vtx(10, 0, 1, 0, 0), vtx(10, 10)} << 1 << QList{a, down};
        QTest::newRow("turning left")
            << QList{vtx(0, 0), vtx(10, 0, 1, 0, 0), vtx(10, -10)} << 1 << QList{a, up};
        // A vertex before with connectinfo 1 does not swap the corners.
        QTest::newRow("first is ripper, no connection")
            << QList{vtx(0, 0, 1), vtx(10, 0, 1, 0, 0), vtx(10, 10)} << 1 << QList{a, down};
        // The incoming segment is exactly 1.44 long, and that gives no corners.
        QTest::newRow("too short") << QList{vtx(8.56, 0), vtx(10, 0, 1, 0, 0), vtx(10, 10)} << 1
                                   << QList<QPointF>();
        // connectinfo 1 on the ripper vertex, rippertype 0, a last vertex or a vertex that repeats
        // the one before: each of these gets no corners.
        QTest::newRow("junction kind")
            << QList{vtx(0, 0), vtx(10, 0, 1, 1, 1), vtx(10, 10)} << 1 << QList<QPointF>();
        QTest::newRow("no ripper") << QList{vtx(0, 0), vtx(10, 0, 0, 1, 2), vtx(10, 10)} << 1
                                   << QList<QPointF>();
        QTest::newRow("last vertex") << QList{vtx(0, 0), vtx(10, 0, 1, 1, 2)} << 1 << QList<QPointF>();
        QTest::newRow("repeated vertex")
            << QList{vtx(0, 0), vtx(10, 0), vtx(10, 0, 1, 1, 2), vtx(10, 10)} << 2 << QList<QPointF>();
        // The duplicate at index 1 gets nothing, but index 2 still finds its incoming direction
        // from (0, 0).
        QTest::newRow("leading duplicate")
            << QList{vtx(0, 0), vtx(0, 0, 1, 1, 2), vtx(10, 0, 1, 1, 2), vtx(10, 10)} << 2 << QList{a, up};
    }

    void corners()
    {
        QFETCH(QList<SDSignalPoint>, vertices);
        QFETCH(int, index);
        QFETCH(QList<QPointF>, corners);
        // Split over two paths: the vertex sequence runs across them.
        SDWire w = sdWire({vertices.mid(0, 1), vertices.mid(1)});
        w.computeCorners();
        const QList<SDSignalPoint> points = w.signalPoints();
        QCOMPARE(cornersOf(points.at(index)), corners);
        // Every other vertex must keep null corners, not an empty list.
        for (int i = 0; i < points.size(); ++i) {
            if (i != index)
                QVERIFY(!points.at(i).corners);
        }
    }

    void cornerTurnSides()
    {
        // cornerTurn is true only for the turn towards negative y; a right turn, a straight run
        // and three equal points all give false.
        QVERIFY(!cornerTurn(QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)));
        QVERIFY(cornerTurn(QPointF(0, 0), QPointF(10, 0), QPointF(10, -10)));
        QVERIFY(!cornerTurn(QPointF(0, 0), QPointF(10, 0), QPointF(20, 0)));
        QVERIFY(!cornerTurn(QPointF(10, 0), QPointF(10, 0), QPointF(10, 0)));
    }

    void ripperArc_data()
    {
        QTest::addColumn<bool>("forBus");
        QTest::addColumn<int>("ripperdir");
        QTest::addColumn<bool>("last");
        QTest::addColumn<double>("sweep");
        // For a net the sweep follows ripperdir alone: 90 for 1 and -90 for 2.
        QTest::newRow("net, dir R") << false << 1 << false << 90.0;
        QTest::newRow("net, dir L") << false << 2 << false << -90.0;
        // A bus vertex that is not last gets -90 even with ripperdir 1, as the wire turns right
        // towards (10, 10); as the last vertex it follows ripperdir.
        QTest::newRow("bus, turning right") << true << 1 << false << -90.0;
        QTest::newRow("bus, last, dir R") << true << 1 << true << 90.0;
        QTest::newRow("bus, last, dir L") << true << 2 << true << -90.0;
    }

    // The corner arc of a ripper vertex: a quarter arc on the square of side 2s about the corners' midpoint.
    void ripperArc()
    {
        QFETCH(bool, forBus);
        QFETCH(int, ripperdir);
        QFETCH(bool, last);
        QFETCH(double, sweep);
        SDSignalPoint ripper = vtx(10, 0, 1, ripperdir, 2);
        ripper.setCorners({QPointF(8.56, 0), QPointF(10, -1.44)});
        QList<SDSignalPoint> points{vtx(0, 0), ripper};
        if (!last)
            points.append(vtx(10, 10));
        QPainterPath path;
        QList<QPointF> junctions;
        SDWire::addToPath(sdWire({points}), path, junctions, forBus);

        // arcTo joins from the current point, so the line from (0, 0) to the first corner comes
        // from the arc call itself.
        QPainterPath expected(QPointF(0, 0));
        // Midpoint (9.28, -0.72), side 1.44; the first corner lies at 225 degrees from the midpoint.
        expected.arcTo(QRectF(9.28 - 1.44, -0.72 - 1.44, 2.88, 2.88), 225, sweep);
        if (!last)
            expected.lineTo(10, 10);
        QCOMPARE(path, expected);
    }

    void ripperArcVerticalCorners()
    {
        SDSignalPoint ripper = vtx(10, 0, 1, 1, 2);
        ripper.setCorners({QPointF(10, 2), QPointF(10.0005, 5)});
        QPainterPath path;
        QList<QPointF> junctions;
        sdWire({{vtx(10, 10), ripper}}).addToPath(path, junctions, false);
        QPainterPath expected(QPointF(10, 10));
        // Here the corners differ by 3 in y and 0.0005 in x, and the half side is 3; the start
        // angle is the direction from the midpoint (10.00025, 3.5) to the first corner, nearly
        // straight up.
        expected.arcTo(QRectF(10.00025 - 3, 3.5 - 3, 6, 6),
                       QLineF(QPointF(10.00025, 3.5), QPointF(10, 2)).angle(), 90);
        QCOMPARE(path, expected);
    }

    void wirePathCorners()
    {
        // A first vertex with corners starts the path along them; corners of a non-arc ripper are lines.
        SDSignalPoint start = vtx(0, 0, 2, 0, 2);
        start.setCorners({QPointF(1, 1), QPointF(2, 2)});
        SDSignalPoint middle = vtx(10, 0, 2, 0, 2);
        middle.setCorners({QPointF(8, 0), QPointF(10, 2)});
        QPainterPath path;
        QList<QPointF> junctions;
        sdWire({{start, middle, vtx(10, 10)}}).addToPath(path, junctions, true);
        QPainterPath expected(QPointF(1, 1));
        expected.lineTo(2, 2);
        expected.lineTo(8, 0);
        expected.lineTo(10, 2);
        expected.lineTo(10, 10);
        QCOMPARE(path, expected);

        // A path that already holds elements goes on with lines through the next wire's first corners.
        sdWire({{start, vtx(20, 20)}}).addToPath(path, junctions, true);
        // No move is added, so both wires form one subpath, with a line from the end (10, 10) to
        // the new first corner.
        expected.lineTo(1, 1);
        expected.lineTo(2, 2);
        expected.lineTo(20, 20);
        QCOMPARE(path, expected);
    }

    void junctions()
    {
        const SDWire first = sdWire({{vtx(0, 0, 0, 0, 1), vtx(10, 0), vtx(10, 10, 0, 0, 1)}});
        const SDWire second = sdWire({{vtx(10, 10, 0, 0, 1)}, {vtx(20, 10, 0, 0, 1)}});
        QPainterPath path;
        QList<QPointF> junctions;
        first.addToPath(path, junctions, false);
        second.addToPath(path, junctions, false);
        // Only vertices with connectinfo 1 are listed, and (10, 10) appears once although both
        // wires have it; the second wire's two paths both add a point.
        QCOMPARE(junctions, (QList<QPointF>{QPointF(0, 0), QPointF(10, 10), QPointF(20, 10)}));

        QList<QPointF> busPoints;
        QPainterPath busPath;
        first.addToPath(busPath, busPoints, true);
        // For a bus, nothing is added to the junction list.
        QVERIFY(busPoints.isEmpty());
    }

    void linePath_data()
    {
        QTest::addColumn<QList<SDLinePoint>>("points");
        QTest::addColumn<QPainterPath>("expected");
        const QRectF circle(-10, -10, 20, 20);
        // An arc code on a point starts an arc, the next point is its centre and the one after its
        // end: (10, 0) about (0, 0) to (0, 10) sweeps 270 for code 1 and -90 for code 2.
        QPainterPath n(QPointF(10, 0));
        n.arcTo(circle, 0, 270);
        QTest::newRow("N arc") << QList{lp(10, 0, 1), lp(0, 0), lp(0, 10)} << n;
        QPainterPath p(QPointF(10, 0));
        p.arcTo(circle, 0, -90);
        QTest::newRow("P arc") << QList{lp(10, 0, 2), lp(0, 0), lp(0, 10)} << p;

        QPainterPath chained = p;
        // The second arc starts at the first arc's end (0, 10), with centre (0, 20) and end (0,
        // 30), and after it the path goes straight to (-20, 20).
        chained.arcTo(QRectF(-10, 10, 20, 20), 90, 180);
        chained.lineTo(-20, 20);
        QTest::newRow("chained arcs")
            << QList{lp(10, 0, 2), lp(0, 0), lp(0, 10, 1), lp(0, 20), lp(0, 30), lp(-20, 20)} << chained;

        QPainterPath later(QPointF(20, 0));
        later.lineTo(10, 0);
        later.arcTo(circle, 0, -90);
        QTest::newRow("arc after line") << QList{lp(20, 0), lp(10, 0, 2), lp(0, 0), lp(0, 10)} << later;

        QPainterPath plain(QPointF(0, 0));
        plain.lineTo(5, 5);
        plain.lineTo(5, 10);
        QTest::newRow("plain") << QList{lp(0, 0), lp(5, 5), lp(5, 10)} << plain;

        // An arc missing its end point leaves only its start.
        QTest::newRow("first arc without end")
            << QList{lp(10, 0, 1), lp(0, 0)} << QPainterPath(QPointF(10, 0));
        QPainterPath cut(QPointF(20, 0));
        cut.lineTo(10, 0);
        // An arc missing its centre is reached by a line and adds nothing more.
        QTest::newRow("arc without centre") << QList{lp(20, 0), lp(10, 0, 1)} << cut;
        // A second arc without its end is dropped, and the first arc stays.
        QTest::newRow("chained arc without end")
            << QList{lp(10, 0, 2), lp(0, 0), lp(0, 10, 1), lp(0, 20)} << p;
        // No points give an empty path, not even a start point.
        QTest::newRow("empty") << QList<SDLinePoint>() << QPainterPath();
    }

    void linePath()
    {
        QFETCH(QList<SDLinePoint>, points);
        QFETCH(QPainterPath, expected);
        SDLine line;
        line.points = points;
        QCOMPARE(SDLine::path(line), expected);
    }

    void hatchPath_data()
    {
        QTest::addColumn<QList<SDHatchPoint>>("points");
        QTest::addColumn<QPainterPath>("expected");

        QPainterPath circle(QPointF(0, 0));
        circle.lineTo(20, 0);
        // Arc code 1 with radius 5 draws a circle centred on (40, 0), and the outline then goes on
        // to (50, 0).
        circle.addEllipse(QPointF(40, 0), 5, 5);
        circle.lineTo(50, 0);
        QTest::newRow("circle") << QList{hp(0, 0), hp(20, 0), hp(40, 0, 1, 0, 5), hp(50, 0)} << circle;

        QPainterPath firstCircle;
        firstCircle.addEllipse(QPointF(0, 0), 3, 3);
        // A circle as the only point gives a path that holds just the circle.
        QTest::newRow("first circle") << QList{hp(0, 0, 1, 0, 3)} << firstCircle;

        QPainterPath two(QPointF(0, 0));
        two.lineTo(10, 0);
        two.lineTo(10, 10);
        // Figure code 3 closes the figure after its point, and code 2 starts a new figure with a
        // move.
        two.closeSubpath();
        two.moveTo(20, 20);
        two.lineTo(30, 20);
        QTest::newRow("two figures") << QList{hp(0, 0, 0, 1), hp(10, 0), hp(10, 10, 0, 3), hp(20, 20, 0, 2),
                                              hp(30, 20)}
                                     << two;

        QPainterPath arcs(QPointF(10, 0));
        // Hatch arc codes differ from line ones: code 2 sweeps 270 from (10, 0) about (0, 0) to
        // (0, 10), and code 3 sweeps -180 from (40, 0) about (50, 0) to (60, 0).
        arcs.arcTo(QRectF(-10, -10, 20, 20), 0, 270);
        arcs.lineTo(0, 10);
        arcs.closeSubpath();
        arcs.lineTo(40, 0);
        arcs.moveTo(40, 0);
        arcs.arcTo(QRectF(40, -10, 20, 20), 180, -180);
        QTest::newRow("arcs") << QList{hp(10, 0, 2),    hp(0, 0),  hp(0, 10),
                                       hp(40, 0, 3, 2), hp(50, 0), hp(60, 0)}
                              << arcs;

        // Arc code 3 without its end leaves only the start point.
        QTest::newRow("arc without end") << QList{hp(10, 0, 3), hp(0, 0)} << QPainterPath(QPointF(10, 0));
        QPainterPath cut(QPointF(0, 0));
        cut.lineTo(10, 0);
        // A later arc without its end adds a line to its start and stops there.
        QTest::newRow("later arc without end") << QList{hp(0, 0), hp(10, 0, 2), hp(5, 0)} << cut;
    }

    void hatchPath()
    {
        QFETCH(QList<SDHatchPoint>, points);
        QFETCH(QPainterPath, expected);
        SDHatch hatch;
        hatch.points = points;
        QCOMPARE(hatch.path(), expected);
    }

    void sheetRect()
    {
        SDSheetFormat sht;
        sht.x = 10;
        sht.y = 20;
        sht.width = 400;
        sht.height = 300;
        // rect() takes x and y as the top-left corner and keeps width and height unchanged.
        QCOMPARE(sht.rect(), QRectF(10, 20, 400, 300));
    }
};

QTEST_GUILESS_MAIN(TestSDGeometry)
#include "tst_sdgeometry.moc"
