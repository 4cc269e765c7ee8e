/*
 * Checks the stroke-text geometry objects: how points are built, copied, rotated, moved and
 * compared, the class name each object reports, and the bracketed text each writes through dump.
 * Every dump check goes through dumpOf, which collects the output in a string. The nesting depth
 * that dump gives to child objects stays set on them afterwards.
 */
#include "stroketext/bdfigure.h"
#include "stroketext/bdline.h"
#include "stroketext/bdpoint.h"

#include <QTest>
#include <memory>

// Geometry objects: points and the dump format of every class.
class TestBdObjects : public QObject
{
    Q_OBJECT

private slots:
    void pointConstruction();
    void pointCopyAndAssignKeepDepth();
    void pointRotate_data();
    void pointRotate();
    void pointTranslateAndDistance();
    void pointDump();
    void deleteThroughBase();
    void classNames();
    void dumpCircleAndFigure();
    void dumpLine();
    void dumpWritesNothing();
};

namespace {

// Writes the object's dump into a QString and returns it, so each test can compare whole output
// strings.
QString dumpOf(bdObject &object)
{
    QString out;
    QTextStream stream(&out);
    object.dump(stream);
    // The stream buffers its text, so it must be flushed before the string holds everything dump
    // wrote.
    stream.flush();
    return out;
}

} // namespace

void TestBdObjects::pointConstruction()
{
    const bdPoint zero;
    QCOMPARE(zero.x(), 0.0f);
    QCOMPARE(zero.y(), 0.0f);
    QCOMPARE(zero.depth, 0u);
    // The QPointF doubles are narrowed to float, so they are compared with float literals: 0.1
    // becomes 0.1f.
    const bdPoint fromDoubles(QPointF(0.1, 0.2));
    QCOMPARE(fromDoubles.x(), 0.1f);
    QCOMPARE(fromDoubles.y(), 0.2f);
    QCOMPARE(bdPoint(1.5f, -2.0f).y(), -2.0f);
    QCOMPARE(zero.className(), QByteArray("bdPoint"));
}

void TestBdObjects::pointCopyAndAssignKeepDepth()
{
    bdPoint a(3, 4);
    a.depth = 5;
    const bdPoint copy(a);
    // Copy construction carries the coordinates but not the depth: a has depth 5, its copy has 0.
    QCOMPARE(copy.depth, 0u);
    QCOMPARE(copy.x(), 3.0f);
    bdPoint b(7, 8);
    b.depth = 2;
    b = a;
    // Assignment copies the coordinates but keeps the target's own depth, 2 rather than a's 5.
    QCOMPARE(b.depth, 2u);
    QCOMPARE(b.y(), 4.0f);
    bdPoint &self = b;
    // Self-assignment through a reference must leave the coordinates as they were, 3 and 4.
    b = self;
    QCOMPARE(b.x(), 3.0f);
    QCOMPARE(b.y(), 4.0f);
}

void TestBdObjects::pointRotate_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::newRow("quarter turn") << 90.0 << QPointF(1, 0) << QPointF(0, 1);
    QTest::newRow("half turn") << 180.0 << QPointF(2, 1) << QPointF(-2, -1);
    QTest::newRow("clockwise") << -90.0 << QPointF(1, 0) << QPointF(0, -1);
    QTest::newRow("tiny angle") << 1e-13 << QPointF(1, 0) << QPointF(1, 0);
}

void TestBdObjects::pointRotate()
{
    QFETCH(double, angle);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    bdPoint p(from);
    p.rotate(angle);
    // Rotation goes through trigonometry, so results are compared within 1e-6, and the message
    // prints the actual coordinates.
    QVERIFY2(qAbs(p.x() - to.x()) < 1e-6 && qAbs(p.y() - to.y()) < 1e-6,
             qPrintable(QString("%1 %2").arg(p.x()).arg(p.y())));
    // For a turn of 1e-13 degrees, y must stay exactly 0.0f, not merely within the tolerance.
    if (angle == 1e-13)
        QCOMPARE(p.y(), 0.0f); // exactly unchanged
}

void TestBdObjects::pointTranslateAndDistance()
{
    bdPoint p(1, 2);
    p.translate(2, 2);
    QCOMPARE(p, bdPoint(3, 4));
    // The point (3, 4) is 5 from the origin, a 3-4-5 triangle.
    QCOMPARE(p.distanceTo(bdPoint(0, 0)), 5.0f);
    // coincides accepts an offset of 0.000001 but not one of 0.0001, so its tolerance lies between
    // the two.
    QVERIFY(p.coincides(bdPoint(3.000001f, 4)));
    QVERIFY(!p.coincides(bdPoint(3.0001f, 4)));
}

void TestBdObjects::pointDump()
{
    QString out;
    QTextStream stream(&out);
    bdPoint p(12.4f, -3.6f);
    p.depth = 3;
    p.dump(stream);
    stream.flush();
    // A point dumps its coordinates rounded to integers, 12.4 to 12 and -3.6 to -4, and its depth
    // of 3 adds neither a newline nor indentation.
    QCOMPARE(out, QString("(pt 12 -4)"));
}

void TestBdObjects::deleteThroughBase()
{
    // The point is destroyed through a bdObject pointer when the unique_ptr goes out of scope, and
    // className is still answered by bdPoint.
    std::unique_ptr<bdObject> object(new bdPoint(1, 1));
    QCOMPARE(object->className(), QByteArray("bdPoint"));
}

void TestBdObjects::classNames()
{
    QList<std::shared_ptr<bdObject>> objects{
        std::make_shared<bdPoint>(),
        std::make_shared<bdCircle>(bdPoint(), 1.0f),
        std::make_shared<bdFigure>(),
        std::make_shared<bdLine>(),
        std::make_shared<bdDashLineParameters>(),
        std::make_shared<bdVertex>(),
        std::make_shared<bdPointVertex>(),
        std::make_shared<bdPointVertexInfo>(),
        std::make_shared<bdTanArcInfo>(),
        std::make_shared<bdFillet>(),
        std::make_shared<bdArcVertex>(),
        std::make_shared<bdArcPoint>(),
        std::make_shared<bdArcPointInfo>(),
        std::make_shared<bdArcCenterVector>(),
    };
    const QByteArrayList names{
        "bdPoint",     "bdCircle",      "bdFigure",          "bdLine",           "bdDashLineParameters",
        "bdVertex",    "bdPointVertex", "bdPointVertexInfo", "bdTanArcInfo",     "bdFillet",
        "bdArcVertex", "bdArcPoint",    "bdArcPointInfo",    "bdArcCenterVector"};
    // The sizes are compared first so that the loop below cannot index past the end of names.
    QCOMPARE(objects.size(), names.size());
    for (qsizetype i = 0; i < objects.size(); ++i)
        QCOMPARE(objects.at(i)->className(), names.at(i));
}

void TestBdObjects::dumpCircleAndFigure()
{
    bdCircle circle(bdPoint(3, 4), 1.5f);
    circle.depth = 2;
    // At depth 2 the circle is indented two spaces and its centre point three, and dumping leaves
    // the circle's depth at 2.
    QCOMPARE(dumpOf(circle), QString("\n  (circle 1.5\n   (pt 3 4)\n  )"));
    QCOMPARE(circle.depth, 2u);
    bdFigure figure(QPolygonF{{0, 0}, {1, 1}});
    QCOMPARE(dumpOf(figure), QString());
}

void TestBdObjects::dumpLine()
{
    // The point (1.4, 2.6) is dumped rounded, as "pt 1 3", and the width 0.25 appears as the
    // point's width line.
    bdLine line(QList<bdPoint>{bdPoint(1.4f, 2.6f)}, 0.25f, 1.0, 1.0);
    // Type 1 dumps as DASH and pen shape 2 as OCTAGON, as the expected text shows.
    line.type = 1;
    line.penShape = 2;
    line.dash.dash = 2.5f;
    line.dash.blank = 1.0f;
    bdPointVertexInfo &info = line.vertices.first().pointVertex->info;
    info.tanArc.mode = 2;
    info.tanArc.r = 3.0f;
    info.spline = 1;
    info.smooth = 0;
    info.fillet = std::make_unique<bdFillet>();
    info.fillet->type = 1;
    info.fillet->dir = 1;
    info.fillet->length = 2.0f;
    info.fillet->width = 0.25f;

    bdVertex arcVertex;
    arcVertex.arcVertex = std::make_unique<bdArcVertex>();
    bdArcVertex &arc = *arcVertex.arcVertex;
    arc.ccw = 1;
    arc.r = 2.0f;
    arc.end.point = bdPoint(2, 2);
    arc.end.info.width = 0.75f;
    arc.end.info.smooth = 0;
    arc.setCentre(bdPoint(2, 0));
    line.vertices.append(arcVertex);
    // A vertex with neither a point nor an arc adds nothing to the output.
    line.vertices.append(bdVertex()); // writes nothing

    const QString expected = "\n(line "
                             "\n (type DASH)"
                             "\n (penShape OCTAGON)"
                             "\n (dashLine"
                             "\n  (dash 2.5)"
                             "\n  (blank 1)"
                             "\n )"
                             "\n (vertex"
                             "\n  (pt 1 3"
                             "\n   (width 0.25)"
                             "\n   (tarc (SIMPLE) (r 3))"
                             "\n   (spline BEGIN)"
                             "\n   (smooth ON)"
                             "\n   (fillet"
                             "\n    (type CURVED)"
                             "\n     (dir BACKWARD)"
                             "\n     (length 2)"
                             "\n     (width 0.25)"
                             "\n   )"
                             "\n  )"
                             "\n  (arc CCW"
                             "\n   (r 2)"
                             "\n   (begin"
                             "\n    (pt 0 0"
                             "\n     (smooth OFF))"
                             "\n   )"
                             "\n   (center 1073741824 0)"
                             "\n   (end"
                             "\n    (pt 2 2"
                             "\n     (width 0.75)"
                             "\n     (smooth ON))"
                             "\n   )"
                             "\n  )"
                             "\n )"
                             "\n)";
    QCOMPARE(dumpOf(line), expected);
    QCOMPARE(line.depth, 0u);
    // Dumping leaves the line's own depth at 0, but the dash parameters keep the depth 1 that the
    // dump gave them.
    QCOMPARE(line.dash.depth, 1u); // children keep the level their parent gave them
    line.depth = 1;
    // Raising the line's depth to 1 indents every line of its output by one more space.
    QVERIFY(dumpOf(line).startsWith("\n (line \n  (type DASH)"));
    QCOMPARE(line.depth, 1u);
}

void TestBdObjects::dumpWritesNothing()
{
    bdTanArcInfo tanArc;
    // A tangent arc in mode 0 writes nothing, even with a radius set.
    tanArc.mode = 0;
    tanArc.r = 5.0f;
    QCOMPARE(dumpOf(tanArc), QString());
    bdDashLineParameters dash;
    dash.dot = 1.0f;
    dash.blank = 1.0f;
    QCOMPARE(dumpOf(dash), QString());
    bdFillet fillet;
    fillet.type = 1;
    QCOMPARE(dumpOf(fillet), QString());
    bdPointVertex vertex(bdPoint(1, 1), 0.0f);
    QCOMPARE(dumpOf(vertex), QString("\n(pt 1 1)")); // no width: the bracket closes on the same line
    bdArcPointInfo arcInfo;
    // Arc point info whose smooth is -1 writes nothing.
    arcInfo.smooth = -1;
    QCOMPARE(dumpOf(arcInfo), QString());
}

QTEST_GUILESS_MAIN(TestBdObjects)
#include "tst_bdobjects.moc"
