#include "stroketext/bdline.h"
#include "stroketext/bdoutline.h"
#include "tests/stroketext/pathmeasure.h"

#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QTest>
#include <QtMath>

// Stroke outlining, checked against geometry: areas from formulas or from a scaled-up stroker reference,
// bounding boxes, figure and hole counts and the odd-even fill.
class TestBdOutline : public QObject
{
    Q_OBJECT

private slots:
    void bar();
    void shapes_data();
    void shapes();
    void arcCentreline();
    void nothingToOutline();
    void ringOfFigure();
    void fallbackStrokes();
};

namespace {

using namespace pathmeasure;

QList<bdFigure> centrelines(const QList<QPolygonF> &strokes, float width)
{
    QList<bdFigure> result;
    for (const QPolygonF &points : strokes) {
        QList<bdPoint> stroke;
        for (const QPointF &p : points)
            stroke.append(bdPoint(p));
        bdLine line(stroke, width, 1.0, 1.0);
        result.append(line.pieces().values());
    }
    return result;
}

QPainterPath pathOf(const QList<bdFigure> &figures)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const bdFigure &figure : figures) {
        QPainterPath own;
        figure.toPainterPath(own);
        path.addPath(own);
    }
    return path;
}

// The stroked centrelines as Qt strokes them (round caps and joins), merged.
QPainterPath strokerReference(const QList<bdFigure> &lines, float width)
{
    QPainterPath centre;
    for (const bdFigure &line : lines)
        line.toPainterPath(centre);
    QPainterPathStroker stroker;
    stroker.setWidth(width * scale);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath stroked =
        stroker.createStroke(QTransform::fromScale(scale, scale).map(centre)).simplified();
    return QTransform::fromScale(1.0 / scale, 1.0 / scale).map(stroked);
}

} // namespace

void TestBdOutline::bar()
{
    const float w = 1.0f;
    QList<bdFigure> out{bdFigure()}; // appended after what the list holds
    outlineStrokes(out, w, centrelines({{{0, 0}, {10, 0}}}, w), 72);
    QCOMPARE(out.size(), 2);
    const bdFigure &outline = out.at(1);
    QCOMPARE(outline.width, w);
    QVERIFY(outline.holes.isEmpty());
    const QPainterPath path = pathOf({outline});
    const double area = oddEvenArea(path);
    QVERIFY2(close(area, 10.0 * w + M_PI * w * w / 4.0), qPrintable(QString::number(area)));
    QVERIFY2(closeRect(path.boundingRect(), QRectF(-0.5, -0.5, 11, 1)),
             qPrintable(QString("%1 %2 %3 %4")
                            .arg(path.boundingRect().left())
                            .arg(path.boundingRect().top())
                            .arg(path.boundingRect().width())
                            .arg(path.boundingRect().height())));
    // The round caps come back as half circles of the stroke's half width.
    int caps = 0;
    for (const bdSegment &segment : outline.segments) {
        if (segment.isArc() && qAbs(segment.radius - 0.5) < 1e-3 &&
            qAbs(qAbs(segment.signedSweep()) - 180.0) < 1.0)
            ++caps;
    }
    QCOMPARE(caps, 2);
}

void TestBdOutline::shapes_data()
{
    QTest::addColumn<QList<QPolygonF>>("strokes");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("figures");
    QTest::addColumn<int>("holes");
    QTest::addColumn<double>("area"); // 0: against the stroker reference
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("equals sign") << QList<QPolygonF>{{{0, 0}, {10, 0}}, {{0, 3}, {10, 3}}} << 1.0f << 2 << 0
                                 << 2.0 * (10.0 + M_PI / 4.0) << QRectF(-0.5, -0.5, 11, 4);
    QTest::newRow("H") << QList<QPolygonF>{{{0, 0}, {0, 10}}, {{6, 0}, {6, 10}}, {{0, 5}, {6, 5}}} << 1.0f
                       << 1 << 0 << 25.0 + M_PI / 2.0 << QRectF(-0.5, -0.5, 7, 11);
    QTest::newRow("O") << QList<QPolygonF>{{{0, 0}, {8, 0}, {8, 10}, {0, 10}, {0, 0}}} << 1.0f << 1 << 1
                       << 99.0 - (1.0 - M_PI / 4.0) - 63.0 << QRectF(-0.5, -0.5, 9, 11);
    QTest::newRow("zigzag") << QList<QPolygonF>{{{0, 0}, {3, 7}, {6, 0}, {9, 7}}} << 0.6f << 1 << 0 << 0.0
                            << QRectF();
    QTest::newRow("small K") << QList<QPolygonF>{{{0, 0}, {0, 1.2}}, {{0.9, 1.2}, {0, 0.4}, {1, 0}}} << 0.1f
                             << 1 << 0 << 0.0 << QRectF();
    QTest::newRow("A") << QList<QPolygonF>{{{0, 0}, {4, 12}, {8, 0}}, {{1.5, 4.5}, {6.5, 4.5}}} << 1.0f << 1
                       << 1 << 0.0 << QRectF();
}

void TestBdOutline::shapes()
{
    QFETCH(QList<QPolygonF>, strokes);
    QFETCH(float, width);
    QFETCH(int, figures);
    QFETCH(int, holes);
    QFETCH(double, area);
    QFETCH(QRectF, bounds);
    const QList<bdFigure> lines = centrelines(strokes, width);
    QList<bdFigure> out;
    outlineStrokes(out, width, lines, 72);
    QCOMPARE(out.size(), figures);
    int holeCount = 0;
    for (const bdFigure &figure : out) {
        QCOMPARE(figure.width, width);
        holeCount += figure.holes.size();
        for (const bdFigure &hole : figure.holes)
            QCOMPARE(hole.width, 0.0f);
    }
    QCOMPARE(holeCount, holes);
    const QPainterPath path = pathOf(out);
    const double expected = area > 0.0 ? area : oddEvenArea(strokerReference(lines, width));
    const double actual = oddEvenArea(path);
    QVERIFY2(close(actual, expected), qPrintable(QString("%1 against %2").arg(actual).arg(expected)));
    if (!bounds.isNull())
        QVERIFY(closeRect(path.boundingRect(), bounds));
    // Odd-even filling leaves the holes open.
    if (holes > 0 && bounds.isValid())
        QVERIFY(!path.contains(bounds.center()));
    // Figures follow their strokes' order.
    if (figures == 2)
        QVERIFY(pathOf({out.at(0)}).boundingRect().bottom() < pathOf({out.at(1)}).boundingRect().top());
}

void TestBdOutline::arcCentreline()
{
    bdFigure quarter;
    quarter.segments = {bdSegment(bdPoint(5, 0), bdPoint(0, 5), bdPoint(0, 0), false)};
    QList<bdFigure> out;
    outlineStrokes(out, 1.0f, {quarter}, 72);
    QCOMPARE(out.size(), 1);
    const double area = oddEvenArea(pathOf(out));
    QVERIFY2(close(area, 11.0 * M_PI / 4.0), qPrintable(QString::number(area)));
}

void TestBdOutline::nothingToOutline()
{
    const QList<bdFigure> bar = centrelines({{{0, 0}, {10, 0}}}, 1.0f);
    QList<bdFigure> out;
    outlineStrokes(out, 0.0f, bar, 72);
    outlineStrokes(out, 1e-13f, bar, 72);
    QVERIFY(out.isEmpty());
    // A dot (one-point stroke) contributes nothing; next to a bar only the bar is outlined.
    const QList<bdFigure> dot = centrelines({{{3, 3}}}, 1.0f);
    QVERIFY(dot.first().circle);
    outlineStrokes(out, 1.0f, dot, 72);
    QVERIFY(out.isEmpty());
    outlineStrokes(out, 1.0f, dot + bar, 72);
    QCOMPARE(out.size(), 1);
    // A zero-length stroke whose points coincide is a disc of the stroke width.
    out.clear();
    bdFigure point;
    point.segments = {bdSegment::line(bdPoint(1, 1), bdPoint(1, 1))};
    outlineStrokes(out, 2.0f, {point}, 72);
    QCOMPARE(out.size(), 1);
    QVERIFY(close(oddEvenArea(pathOf(out)), M_PI, 2e-3));
}

void TestBdOutline::ringOfFigure()
{
    QList<QPointF> ring{QPointF(7, 7)};
    bdFigure square(QPolygonF{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    square.toRing(ring);
    QCOMPARE(ring, (QList<QPointF>{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})); // clockwise, closed

    bdFigure single(QPolygonF{{0, 0}, {1, 0}});
    single.toRing(ring);
    QVERIFY(ring.isEmpty());
    bdFigure().toRing(ring);
    QVERIFY(ring.isEmpty());

    // Two half circles are a circle: 64 points counter-clockwise from angle 0, then the first again.
    bdFigure circle;
    circle.segments = {bdSegment(bdPoint(3, 1), bdPoint(1, 1), bdPoint(2, 1), false),
                       bdSegment(bdPoint(1, 1), bdPoint(3, 1), bdPoint(2, 1), false)};
    circle.toRing(ring);
    QVERIFY(circle.segments.isEmpty());
    QVERIFY(circle.circle);
    QCOMPARE(ring.size(), 65);
    QCOMPARE(ring.first(), QPointF(3, 1));
    QCOMPARE(ring.at(16), QPointF(2, 2));
    QCOMPARE(ring.last(), ring.first());

    // An arc contributes its chord points; the ring closes and turns clockwise.
    bdFigure capsule;
    capsule.segments = {bdSegment::line(bdPoint(0, -1), bdPoint(4, -1)),
                        bdSegment(bdPoint(4, -1), bdPoint(4, 1), bdPoint(4, 0), false),
                        bdSegment::line(bdPoint(4, 1), bdPoint(0, 1)),
                        bdSegment(bdPoint(0, 1), bdPoint(0, -1), bdPoint(0, 0), false)};
    capsule.toRing(ring);
    QCOMPARE(ring.first(), ring.last());
    QVERIFY(close(ringArea(QPolygonF(ring)), 8.0 + M_PI, 1e-3));
    double signedSum = 0.0;
    for (qsizetype i = 1; i < ring.size(); ++i)
        signedSum += (ring.at(i - 1).y() - ring.at(i).y()) * (ring.at(i - 1).x() + ring.at(i).x());
    QVERIFY(signedSum > 0.0);
    for (qsizetype i = 1; i < ring.size(); ++i)
        QVERIFY(ring.at(i) != ring.at(i - 1));
}

void TestBdOutline::fallbackStrokes()
{
    const QList<bdFigure> h = centrelines({{{0, 0}, {0, 10}}, {{6, 0}, {6, 10}}, {{0, 5}, {6, 5}}}, 1.0f);
    QList<bdFigure> out;
    strokeCentrelines(out, 1.0f, h);
    QVERIFY(!out.isEmpty());
    for (const bdFigure &figure : out)
        QCOMPARE(figure.width, 1.0f);
    QVERIFY(close(oddEvenArea(pathOf(out)), 25.0 + M_PI / 2.0, 5e-3));

    // Coordinates the geometry library cannot convert make it throw: the character falls back to its
    // stroked centrelines instead of ending the program, and nothing half-made stays in the list.
    bdFigure huge;
    huge.segments = {bdSegment::line(bdPoint(0, 0), bdPoint(1e30f, 1)),
                     bdSegment::line(bdPoint(1e30f, 1), bdPoint(2, 1e30f))};
    out = {bdFigure()};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Outlining a character failed"));
    outlineStrokes(out, 1.0f, h + QList<bdFigure>{huge}, 72);
    QVERIFY(out.size() > 1);
    QCOMPARE(out.first().width, 0.0f);
    for (qsizetype i = 1; i < out.size(); ++i)
        QCOMPARE(out.at(i).width, 1.0f);
}

QTEST_GUILESS_MAIN(TestBdOutline)
#include "tst_bdoutline.moc"
