/*
 * Exercises the stroke-text geometry with Qt Test. It covers the free helpers for angles, sides,
 * circles, modulo and rounding, then bdSegment sweeps and lengths. It then covers how a bdFigure
 * is built, copied, placed, drawn into a QPainterPath and turned into chord rings. Last, it checks
 * how figures are rebuilt from polygons, where runs of equal chords that turn one way become arcs.
 * The anonymous builders arc and chain make the input polygons, and near compares points axis by
 * axis. Each data-driven slot has a _data function that fills a table, and QTest runs the slot
 * once per row.
 */
#include "stroketext/bdfigure.h"
#include "stroketext/bdgeometry.h"

#include <QTest>
#include <QtMath>

// Figures, segments and the angle and circle helpers; rebuilding figures from polygons.
class TestBdFigure : public QObject
{
    Q_OBJECT

private slots:
    void angles();
    void sideAndTriples();
    void circleThroughPoints_data();
    void circleThroughPoints();
    void modulo();
    void rounding_data();
    void rounding();
    void arcPointLists();
    void segmentSweepAndLength();
    void plainFigure();
    void copies();
    void placement();
    void placeInOnePass_data();
    void placeInOnePass();
    void painterPathArcs_data();
    void painterPathArcs();
    void painterPathHolesAndCircle();
    void chordRing();

    void circleRecognition();
    void runsBecomeArcs_data();
    void runsBecomeArcs();
    void closedRunKeepsPlainFigure();
    void turnChangeSplitsRuns();
};

namespace {

// Tolerance is per axis, not a distance: (0, 0) and (1e-5, 1e-5) count as near although they lie
// about 1.4e-5 apart. An exact check would fail on float round-off.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-5)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

// Goes through toPointF so that float bdPoint values meet double expectations under the same
// per-axis tolerance.
bool near(const bdPoint &a, const QPointF &b, double tolerance = 1e-5)
{
    return near(a.toPointF(), b, tolerance);
}

// Points every `step` degrees on the circle (radius, centre) from angle `start`.
QPolygonF arc(int count, double step, double radius = 1.0, double start = 0.0, QPointF centre = QPointF())
{
    // A positive step walks counter-clockwise and a negative one clockwise. For example, arc(33,
    // 11.25) spans 32 × 11.25 = 360 degrees, so its first and last points both sit at (1, 0) and
    // the ring closes.
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) {
        const double t = qDegreesToRadians(start + i * step);
        polygon << centre + QPointF(radius * std::cos(t), radius * std::sin(t));
    }
    return polygon;
}

// A chain of unit chords turning by the given angles (degrees, positive left) at its junctions.
QPolygonF chain(const QList<double> &turns)
{
    // Starts at the origin heading along +x. The loop runs turns.size() + 1 times, so n turns give
    // n + 1 chords and n + 2 points.
    QPolygonF polygon{QPointF(0, 0)};
    double heading = 0.0;
    for (qsizetype i = 0; i <= turns.size(); ++i) {
        const double t = qDegreesToRadians(heading);
        polygon << polygon.last() + QPointF(std::cos(t), std::sin(t));
        // The turn is applied after its chord is laid, so the last pass only adds the final chord.
        if (i < turns.size())
            heading += turns.at(i);
    }
    return polygon;
}

} // namespace

// The expectations show that sweepAngle measures counter-clockwise from the first point to the
// third around the middle one, so swapping the ends turns 90 into 270. Coinciding points give 0
// for sweepAngle but 90 for directionAngle.
void TestBdFigure::angles()
{
    QCOMPARE(sweepAngle(bdPoint(1, 0), bdPoint(0, 0), bdPoint(0, 1)), 90.0);
    QCOMPARE(sweepAngle(bdPoint(0, 1), bdPoint(0, 0), bdPoint(1, 0)), 270.0);
    QCOMPARE(sweepAngle(bdPoint(0, 0), bdPoint(0, 0), bdPoint(0, 0)), 0.0);
    QCOMPARE(directionAngle(bdPoint(0, 0), bdPoint(0, 0)), 90.0);
    QCOMPARE(directionAngle(bdPoint(0, 0), bdPoint(0, -1)), 270.0);
    QCOMPARE(directionAngle(bdPoint(0, 0), bdPoint(-1, 0)), 180.0);
    QCOMPARE(directionAngle(bdPoint(0, 0), bdPoint(1, 1)), 45.0);
    // A hair below a full turn reads as about 0.
    QVERIFY(qAbs(directionAngle(bdPoint(0, 0), bdPoint(1, -1e-13f))) < 1e-9);
}

// The third point left of the directed line from the first to the second gives -1, right gives 1,
// and collinear gives 0. isDistinctTriple already rejects points 1e-6 apart, so it is not an
// exact-equality test.
void TestBdFigure::sideAndTriples()
{
    QCOMPARE(sideOf(bdPoint(0, 0), bdPoint(1, 0), bdPoint(0, 1)), -1);
    QCOMPARE(sideOf(bdPoint(0, 0), bdPoint(0, 1), bdPoint(1, 0)), 1);
    QCOMPARE(sideOf(bdPoint(0, 0), bdPoint(1, 1), bdPoint(2, 2)), 0);
    QVERIFY(isDistinctTriple(bdPoint(0, 0), bdPoint(1, 0), bdPoint(0, 1)));
    QVERIFY(!isDistinctTriple(bdPoint(0, 0), bdPoint(1, 0), bdPoint(0, 0.000001f)));
}

// Rows that expect failure also expect centre (0, 0) and radius -1, which the test checks against
// outputs seeded with other values.
void TestBdFigure::circleThroughPoints_data()
{
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    // Each of (0, 0), (2, 0) and (1, 1) lies at distance 1 from (1, 0).
    QTest::newRow("circle") << QPointF(0, 0) << QPointF(2, 0) << QPointF(1, 1) << true << QPointF(1, 0)
                            << 1.0;
    QTest::newRow("collinear") << QPointF(0, 0) << QPointF(1, 1) << QPointF(2, 2) << false << QPointF()
                               << -1.0;
    // Rounding lets these collinear points past the area test; the centre would be infinite.
    QTest::newRow("collinear, rounded")
        << QPointF(0, 0) << QPointF(1, 1) << QPointF(3, 3) << false << QPointF() << -1.0;
    // The first two points differ by 1e-6, which isDistinctTriple already treats as coinciding.
    QTest::newRow("coinciding") << QPointF(0, 0) << QPointF(0, 0.000001) << QPointF(1, 1) << false
                                << QPointF() << -1.0;
}

void TestBdFigure::circleThroughPoints()
{
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(bool, found);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    // Seeding centre (5, 5) and radius 0 shows that circleThrough writes both outputs on every
    // path, since failing rows expect the origin and -1.
    bdPoint c(5, 5);
    double r = 0.0;
    QCOMPARE(circleThrough(bdPoint(p0), bdPoint(p1), bdPoint(p2), c, &r), found);
    QVERIFY(near(c, centre));
    QVERIFY(qAbs(r - radius) < 1e-6);
}

// Results stay non-negative even for negative operands: -1 mod 2π gives 2π − 1 and -7 mod -3 gives
// 2. A zero divisor logs three critical lines and returns the dividend unchanged.
void TestBdFigure::modulo()
{
    QCOMPARE(D_MODP(-1.0, 2.0 * M_PI), 2.0 * M_PI - 1.0);
    QCOMPARE(D_MODP(7.0, 3.0), 1.0);
    QCOMPARE(D_MODP(-7.0, -3.0), 2.0);
    // Each expected message must be registered before the call that emits it; QTest fails the test
    // if a registered message never appears.
    QTest::ignoreMessage(QtCriticalMsg, "\n");
    QTest::ignoreMessage(QtCriticalMsg, "D_MODP - Fatal error!\n");
    QTest::ignoreMessage(QtCriticalMsg, "  D_MODP ( X, Y ) called with Y =  0 \n");
    QCOMPARE(D_MODP(3.0, 0.0), 3.0);
}

// Halves round toward positive infinity (2.5 to 3, -2.5 to -2), and infinity passes through
// unchanged.
void TestBdFigure::rounding_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    QTest::newRow("two places") << 3.14159 << 2 << 3.14;
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("negative half up") << -2.5 << 0 << -2.0;
    QTest::newRow("infinite") << qInf() << 3 << qInf();
}

void TestBdFigure::rounding()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(roundTo(x, decimals), rounded);
}

// The arguments are radius, centre, start and end angles in radians, and a point count. For the
// full turn, 64 points leave the last short of the first, and index 16 is a quarter turn: (1, 3)
// on radius 2 about (1, 1).
void TestBdFigure::arcPointLists()
{
    QList<QPointF> points;
    arcPoints(2.0, bdPoint(1, 1), 0.0, 2.0 * M_PI, 64, points);
    QCOMPARE(points.size(), 64);
    QVERIFY(near(points.first(), QPointF(3, 1)));
    QVERIFY(!near(points.last(), points.first(), 0.1));
    QVERIFY(near(points.at(16), QPointF(1, 3)));

    points.clear();
    // Start 3π/2 and end π/2 run counter-clockwise through 2π rather than back through π. Three
    // points land at both ends and the middle.
    arcPoints(1.0, bdPoint(0, 0), 3.0 * M_PI / 2.0, M_PI / 2.0, 3, points);
    QCOMPARE(points.size(), 3);
    QVERIFY(near(points.at(0), QPointF(0, -1)));
    QVERIFY(near(points.at(1), QPointF(1, 0))); // through angle 2 pi, counter-clockwise
    QVERIFY(near(points.at(2), QPointF(0, 1)));

    points.clear();
    // With one point the result is the arc's middle, angle π/2. value(0) yields a default point
    // instead of failing an index check if nothing was appended.
    arcPoints(1.0, bdPoint(0, 0), 0.0, M_PI, 1, points);
    QVERIFY(near(points.value(0), QPointF(0, 1)));
}

void TestBdFigure::segmentSweepAndLength()
{
    // The arguments are start, end, centre and clockwise. Equal ends make a full circle: the sweep
    // is 360 while signedSweep is 0, and the radius is the distance from centre to start.
    const bdSegment closed(bdPoint(1, 0), bdPoint(1, 0), bdPoint(0, 0), false);
    QCOMPARE(closed.sweep, 360.0);
    QCOMPARE(closed.signedSweep(), 0.0);
    QCOMPARE(closed.radius, 1.0);

    // A counter-clockwise quarter of radius 2 has length 2 × π/2 = π.
    const bdSegment ccw(bdPoint(2, 0), bdPoint(0, 2), bdPoint(0, 0), false);
    QCOMPARE(ccw.sweep, 90.0);
    QCOMPARE(ccw.signedSweep(), 90.0);
    QVERIFY(qAbs(ccw.length() - M_PI) < 1e-5);
    // The same ends taken clockwise sweep 270, signed -270, yet length() still gives π.
    const bdSegment cw(bdPoint(2, 0), bdPoint(0, 2), bdPoint(0, 0), true);
    QCOMPARE(cw.sweep, 270.0);
    QCOMPARE(cw.signedSweep(), -270.0);
    QVERIFY(qAbs(cw.length() - M_PI) < 1e-5); // the shorter angle between the end directions

    // bdSegment::line builds a straight segment whose length is the 3-4-5 distance and whose
    // signed sweep is 0.
    const bdSegment line = bdSegment::line(bdPoint(0, 0), bdPoint(3, 4));
    QVERIFY(!line.isArc());
    QCOMPARE(line.length(), 5.0);
    QCOMPARE(line.signedSweep(), 0.0);
}

void TestBdFigure::plainFigure()
{
    // The chord from (1, 0) to (1, 1e-6) is dropped, so four points give two segments and the
    // second starts at the dropped point. Width reads 0 after construction.
    const bdFigure figure(QPolygonF{{0, 0}, {1, 0}, {1, 0.000001}, {1, 1}});
    QCOMPARE(figure.segments.size(), 2);
    QCOMPARE(figure.segments.at(0).end, bdPoint(1, 0));
    QCOMPARE(figure.segments.at(1).start, bdPoint(1, 0.000001f));
    QCOMPARE(figure.segments.at(1).end, bdPoint(1, 1));
    QCOMPARE(figure.width, 0.0f);
    QVERIFY(bdFigure(QPolygonF{{0, 0}}).segments.isEmpty());
    QPainterPath path;
    // Two points 1e-6 apart give no segment, so nothing reaches the painter path.
    bdFigure(QPolygonF{{0, 0}, {0, 0.000001}}).toPainterPath(path);
    QVERIFY(path.isEmpty());
}

void TestBdFigure::copies()
{
    // Copying deep-copies the circle, giving a distinct pointer with an independent radius, and it
    // does not carry over depth, which reads 0 in the copy.
    bdFigure figure;
    figure.circle = std::make_unique<bdCircle>(bdPoint(1, 2), 3.0f);
    figure.width = 2.0f;
    figure.depth = 4;
    bdFigure copy(figure);
    QCOMPARE(copy.depth, 0u);
    QVERIFY(copy.circle && copy.circle != figure.circle);
    copy.circle->radius = 5.0f;
    QCOMPARE(figure.circle->radius, 3.0f);
    bdFigure &self = copy;
    // Assigns the figure to itself through a reference; the circle and its radius 5 must survive.
    copy = self;
    QVERIFY(copy.circle);
    QCOMPARE(copy.circle->radius, 5.0f);
    // Assigning a default figure clears both the circle and the width.
    copy = bdFigure();
    QVERIFY(!copy.circle);
    QCOMPARE(copy.width, 0.0f);
}

void TestBdFigure::placeInOnePass_data()
{
    // The mirror codes, as placement shows: 1 negates x, 2 negates y and 3 negates both.
    QTest::addColumn<int>("mirror");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("plain") << 0 << 0.0 << QPointF(0, 0);
    QTest::newRow("moved") << 0 << 0.0 << QPointF(12.5, -3.25);
    QTest::newRow("tiny offset") << 0 << 0.0 << QPointF(1e-6, 0);
    QTest::newRow("turned") << 0 << 33.0 << QPointF(7, 8);
    QTest::newRow("x mirrored") << 1 << 90.0 << QPointF(1, 2);
    QTest::newRow("y mirrored") << 2 << 0.0 << QPointF(-4, 0);
    QTest::newRow("both mirrored") << 3 << 270.0 << QPointF(0, 5);
}

// Placing a figure in one pass gives exactly what moving it to the pen and then transforming it give.
void TestBdFigure::placeInOnePass()
{
    QFETCH(int, mirror);
    QFETCH(double, angle);
    QFETCH(QPointF, offset);
    bdFigure figure;
    // A line with non-integer ends, a counter-clockwise arc, and a hole holding both a segment and
    // a circle send every kind of coordinate through place.
    figure.segments = {bdSegment::line(bdPoint(1.1f, 0.3f), bdPoint(2, 0)),
                       bdSegment(bdPoint(2, 0), bdPoint(3, 1), bdPoint(2, 1), false)};
    figure.holes = {bdFigure(QPolygonF{{1, 1}, {1, 2}})};
    figure.holes.first().circle = std::make_unique<bdCircle>(bdPoint(0.7f, 0.9f), 0.5f);
    const bdPoint pen(3.7f, -1.3f);

    // The reference result comes from translating by pen, then transforming by offset, angle and
    // mirror.
    bdFigure steps = figure;
    steps.translate(pen);
    steps.transform(bdPoint(offset), angle, mirror);
    bdFigure placed = figure;
    placed.place(pen, bdPoint(offset), angle, mirror);
    // Coordinates are compared with == instead of QCOMPARE's fuzzy float match, so place must
    // reproduce the two-step arithmetic exactly.
    for (qsizetype i = 0; i < steps.segments.size(); ++i) {
        const bdSegment &a = steps.segments.at(i);
        const bdSegment &b = placed.segments.at(i);
        QVERIFY(a.start.x() == b.start.x() && a.start.y() == b.start.y());
        QVERIFY(a.end.x() == b.end.x() && a.end.y() == b.end.y());
        QVERIFY(a.center.x() == b.center.x() && a.center.y() == b.center.y());
        QCOMPARE(b.clockwise, a.clockwise);
    }
    const bdFigure &hole = placed.holes.first();
    QVERIFY(hole.segments.first().start.x() == steps.holes.first().segments.first().start.x());
    QVERIFY(hole.circle->center.x() == steps.holes.first().circle->center.x() &&
            hole.circle->center.y() == steps.holes.first().circle->center.y());
}

void TestBdFigure::placement()
{
    bdFigure figure;
    figure.segments = {bdSegment::line(bdPoint(1, 0), bdPoint(2, 0)),
                       bdSegment(bdPoint(2, 0), bdPoint(3, 1), bdPoint(2, 1), false)};
    bdFigure hole(QPolygonF{{1, 1}, {1, 2}});
    figure.holes = {hole};

    // Mirroring x takes the arc centre (2, 1) to (-2, 1) and flips the arc to clockwise. The
    // copy's hole moves while the original's stays.
    bdFigure mirrored = figure;
    mirrored.transform(bdPoint(), 0.0, 1);
    QVERIFY(mirrored.segments.at(1).clockwise);
    QCOMPARE(mirrored.segments.at(1).center, bdPoint(-2, 1));
    QCOMPARE(mirrored.holes.at(0).segments.at(0).start, bdPoint(-1, 1));
    QCOMPARE(figure.holes.at(0).segments.at(0).start, bdPoint(1, 1)); // the original keeps its hole
    // transform works in place, so each case restores the untouched original first.
    mirrored = figure;
    mirrored.transform(bdPoint(), 0.0, 2);
    QVERIFY(mirrored.segments.at(1).clockwise);
    QCOMPARE(mirrored.segments.at(1).end, bdPoint(3, -1));
    mirrored = figure;
    // Negating both axes is a half turn, so the arc keeps its counter-clockwise direction.
    mirrored.transform(bdPoint(), 0.0, 3);
    QVERIFY(!mirrored.segments.at(1).clockwise);
    QCOMPARE(mirrored.segments.at(1).end, bdPoint(-3, -1));

    bdFigure rotated = figure;
    // A 90-degree turn and then the offset: start (1, 0) goes to (0, 1) and then (10, 1), and the
    // centre (2, 1) goes to (-1, 2) and then (9, 2).
    rotated.transform(bdPoint(10, 0), 90.0, 0);
    QVERIFY(near(rotated.segments.at(0).start, QPointF(10, 1)));
    QVERIFY(near(rotated.segments.at(1).center, QPointF(9, 2)));
    QCOMPARE(rotated.segments.at(0).center, bdPoint(0, 0)); // straight segments keep their (0, 0) centre
    QVERIFY(near(rotated.holes.at(0).segments.at(0).end, QPointF(8, 1)));

    bdFigure moved = figure;
    // The test expects a 1e-6 offset to leave start.x exactly 1.0, while translate by 0.5 moves it
    // to 1.5. Neither touches a line's (0, 0) centre.
    moved.transform(bdPoint(0.000001f, 0), 0.0, 0);
    QCOMPARE(moved.segments.at(0).start.x(), 1.0f);
    moved.translate(bdPoint(0.5f, 0));
    QCOMPARE(moved.segments.at(0).start.x(), 1.5f);
    QCOMPARE(moved.segments.at(0).center, bdPoint(0, 0));
}

void TestBdFigure::painterPathArcs_data()
{
    // Each row is an arc on the unit circle from (1, 0) to the angle sweep. arcEnd is the
    // whole-degree point where the curve stops before a closing line.
    QTest::addColumn<double>("sweep");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<bool>("curved");
    QTest::addColumn<QPointF>("arcEnd");
    // A 0.7-degree arc is drawn as a line with no curve at all.
    QTest::newRow("0.7 degrees: a line") << 0.7 << false << false << QPointF();
    QTest::newRow("90.6 degrees") << 90.6 << false << true << QPointF(0, 1);
    QTest::newRow("90.6 degrees clockwise") << -90.6 << true << true << QPointF(0, -1);
    QTest::newRow("270 degrees") << 270.0 << false << true << QPointF(0, -1);
}

void TestBdFigure::painterPathArcs()
{
    QFETCH(double, sweep);
    QFETCH(bool, clockwise);
    QFETCH(bool, curved);
    QFETCH(QPointF, arcEnd);
    const double t = qDegreesToRadians(sweep);
    const bdPoint end(float(std::cos(t)), float(std::sin(t)));
    bdFigure figure;
    figure.segments = {bdSegment(bdPoint(1, 0), end, bdPoint(0, 0), clockwise)};
    QPainterPath path;
    figure.toPainterPath(path);
    const QPainterPath::Element last = path.elementAt(path.elementCount() - 1);
    // The path must end in a line unless the sweep is a whole number of degrees.
    QVERIFY(last.isLineTo() || sweep == std::trunc(sweep));
    QVERIFY(near(QPointF(last), end.toPointF(), 1e-6));
    bool hasCurve = false;
    for (int i = 0; i < path.elementCount(); ++i)
        hasCurve = hasCurve || path.elementAt(i).isCurveTo();
    QCOMPARE(hasCurve, curved);
    if (curved && sweep != std::trunc(sweep)) // the arc is cut to whole degrees and a line finishes it
        QVERIFY(near(QPointF(path.elementAt(path.elementCount() - 2)), arcEnd, 1e-6));
    if (curved) { // the curve runs through the middle of the arc
        const double mid = qDegreesToRadians(sweep / 2.0);
        const QPointF middle(std::cos(mid), std::sin(mid));
        // Points at 0.999 and 1.001 of the radius at half the sweep show that the curve follows
        // the arc, not a chord across it.
        QVERIFY(path.contains(middle * 0.999));
        QVERIFY(!path.contains(middle * 1.001));
    }
}

void TestBdFigure::painterPathHolesAndCircle()
{
    // The five points close the square. With OddEvenFill the circular hole makes (2, 2) read as
    // outside, while (2, 3.5), between circle and edge, stays inside, and the bounds stay the
    // square's.
    bdFigure square(QPolygonF{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    bdFigure hole;
    hole.circle = std::make_unique<bdCircle>(bdPoint(2, 2), 1.0f);
    square.holes = {hole};
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    square.toPainterPath(path);
    QVERIFY(path.contains(QPointF(0.5, 0.5)));
    QVERIFY(!path.contains(QPointF(2, 2)));
    QVERIFY(path.contains(QPointF(2, 3.5)));
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 4, 4));

    // Segments win over a circle; a figure with neither adds nothing.
    bdFigure both(QPolygonF{{0, 0}, {1, 0}});
    both.circle = std::make_unique<bdCircle>(bdPoint(5, 5), 1.0f);
    QPainterPath bothPath;
    both.toPainterPath(bothPath);
    // The bounds stop at (1, 0), so the circle at (5, 5) was not drawn.
    QCOMPARE(bothPath.boundingRect(), QRectF(0, 0, 1, 0));
    QPainterPath nothing;
    bdFigure().toPainterPath(nothing);
    QVERIFY(nothing.isEmpty());
}

void TestBdFigure::chordRing()
{
    // The seed point (9, 9) is gone afterwards: toChordRing replaces out's contents rather than
    // appending.
    QList<QPointF> out{QPointF(9, 9)};
    bdFigure straight(QPolygonF{{0, 0}, {1, 0}, {1, 1}});
    straight.toChordRing(out, 5.0);
    QCOMPARE(out, (QList<QPointF>{{0, 0}, {1, 0}, {1, 1}}));

    const double t3 = qDegreesToRadians(3.0);
    bdFigure flat;
    flat.segments = {
        bdSegment(bdPoint(1, 0), bdPoint(float(std::cos(t3)), float(std::sin(t3))), bdPoint(), false)};
    // With 5.0 as the last argument, a 3-degree arc yields just its two ends, while the quarter
    // arc below yields 64 points.
    flat.toChordRing(out, 5.0);
    QCOMPARE(out.size(), 2);

    bdFigure quarter;
    quarter.segments = {bdSegment(bdPoint(1, 0), bdPoint(0, 1), bdPoint(), false)};
    quarter.toChordRing(out, 5.0);
    QCOMPARE(out.size(), 64);
    QVERIFY(near(out.first(), QPointF(1, 0)));
    QVERIFY(near(out.last(), QPointF(0, 1)));
    QVERIFY(near(out.at(32), QPointF(std::cos(M_PI / 4), std::sin(M_PI / 4)), 0.02));

    bdFigure clockwise;
    clockwise.segments = {bdSegment::line(bdPoint(2, 1), bdPoint(1, 0)),
                          bdSegment(bdPoint(1, 0), bdPoint(0, -1), bdPoint(), true)};
    clockwise.toChordRing(out, 5.0);
    QVERIFY(near(out.first(), QPointF(2, 1)));
    QVERIFY(near(out.last(), QPointF(0, -1)));
    // The test accepts 64 or 65 points. The loop checks that y never rises along the points, so
    // they run clockwise down from (1, 0).
    QVERIFY(out.size() >= 64 && out.size() <= 65);
    for (qsizetype i = 2; i < out.size(); ++i) // from (1, 0) clockwise down to (0, -1)
        QVERIFY(out.at(i).y() <= out.at(i - 1).y() + 1e-9);

    bdFigure dot;
    dot.circle = std::make_unique<bdCircle>(bdPoint(), 1.0f);
    // A figure that has only a circle produces an empty list.
    dot.toChordRing(out, 5.0);
    QVERIFY(out.isEmpty());
}

void TestBdFigure::circleRecognition()
{
    // With 33 points at 11.25 degrees, the ring closes on the unit circle.
    const QPolygonF ring = arc(33, 11.25);
    bdPoint centre;
    float radius = 0.0f;
    QVERIFY(recogniseCircle(ring, centre, radius));
    QVERIFY(near(centre, QPointF(0, 0)));
    QCOMPARE(radius, 1.0f);

    bdFigure figure;
    figure.width = 3.0f;
    // With the flag set, the recognised ring becomes two counter-clockwise half arcs that start at
    // (1, 0) and (-1, 0), and the width of 3 is kept.
    figure.setPolygon(ring, true);
    QCOMPARE(figure.segments.size(), 2);
    for (const bdSegment &half : figure.segments) {
        QVERIFY(!half.clockwise);
        QCOMPARE(half.radius, 1.0);
        QVERIFY(near(half.center, QPointF(0, 0)));
        QCOMPARE(half.sweep, 180.0);
    }
    QVERIFY(near(figure.segments.at(0).start, QPointF(1, 0)));
    QVERIFY(near(figure.segments.at(1).start, QPointF(-1, 0)));
    QCOMPARE(figure.width, 3.0f);

    // Without the flag the closed ring is one run that closes on itself: the plain figure stays.
    bdFigure plain;
    // Without the flag, the 32 chords stay separate lines.
    plain.setPolygon(ring, false);
    QCOMPARE(plain.segments.size(), 32);
    // 32 points are no circle: one run of 31 chords, one arc.
    bdFigure open;
    // 32 points reach only 348.75 degrees, so they do not close; the flag then yields one
    // counter-clockwise arc.
    open.setPolygon(arc(32, 11.25), true);
    QCOMPARE(open.segments.size(), 1);
    QVERIFY(open.segments.first().isArc());
    QVERIFY(!open.segments.first().clockwise);

    // A 33-point ring that leaves its circle is no circle.
    QPolygonF dented = ring;
    // Pulling point 20 toward the centre by a factor of 0.9 takes it off the circle.
    dented[20] *= 0.9;
    QVERIFY(!recogniseCircle(dented, centre, radius));
    // Nor is a ring of collinear points, which has no centre at all.
    QPolygonF flat;
    for (int i = 0; i < 33; ++i)
        flat << QPointF(5.0 + (i <= 16 ? i : 32 - i), 5.0);
    QVERIFY(!recogniseCircle(flat, centre, radius));
}

void TestBdFigure::runsBecomeArcs_data()
{
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<int>("segments");
    QTest::addColumn<bool>("arc");
    QTest::addColumn<bool>("clockwise");
    // The rows put the threshold between five and six equal chords. Six chords on a 10-degree arc
    // of radius 2 merge into one 60-degree arc, collinear chords merge into one line, and unequal
    // chords stay six lines.
    QTest::newRow("5 chords on an arc") << arc(6, 10.0, 2.0) << 5 << false << false;
    QTest::newRow("6 chords on an arc") << arc(7, 10.0, 2.0) << 1 << true << false;
    // A negative step from 90 degrees about (5, 5) walks clockwise.
    QTest::newRow("6 chords clockwise") << arc(7, -10.0, 2.0, 90.0, QPointF(5, 5)) << 1 << true << true;
    QTest::newRow("6 collinear chords")
        << QPolygonF{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}} << 1 << false << false;
    QTest::newRow("6 unequal chords")
        << QPolygonF{{0, 0}, {1, 0}, {1, 2}, {4, 2}, {4, 6}, {9, 6}, {9, 12}} << 6 << false << false;
    QTest::newRow("one point") << QPolygonF{{1, 1}} << 0 << false << false;
}

void TestBdFigure::runsBecomeArcs()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(int, segments);
    QFETCH(bool, arc);
    QFETCH(bool, clockwise);
    bdFigure figure;
    figure.setPolygon(polygon, false);
    QCOMPARE(figure.segments.size(), segments);
    // Only single-segment rows are checked for shape; their ends must match the polygon's first
    // and last points.
    if (segments == 1) {
        const bdSegment &s = figure.segments.first();
        QCOMPARE(s.isArc(), arc);
        QVERIFY(near(s.start, polygon.first()));
        QVERIFY(near(s.end, polygon.last()));
        if (arc) {
            QVERIFY(qAbs(s.radius - 2.0) < 1e-4);
            QCOMPARE(s.clockwise, clockwise);
            QVERIFY(qAbs(qAbs(s.signedSweep()) - 60.0) < 1e-3);
        }
    }
}

void TestBdFigure::closedRunKeepsPlainFigure()
{
    // 91 points at 4 degrees close a full turn with 90 chords.
    const QPolygonF ring = arc(91, 4.0);
    bdFigure figure;
    figure.width = 2.0f;
    figure.holes = {bdFigure()};
    figure.setPolygon(ring, false);
    QCOMPARE(figure.segments.size(), 90);
    for (const bdSegment &s : figure.segments)
        QVERIFY(!s.isArc());
    // As with a plain figure, width and holes are reset.
    QCOMPARE(figure.width, 0.0f); // the fallback is the plain figure
    QVERIFY(figure.holes.isEmpty());
}

void TestBdFigure::turnChangeSplitsRuns()
{
    // Five left turns and then two right turns give eight chords.
    const QPolygonF polygon = chain({10, 10, 10, 10, 10, -10, -10});
    const QList<QList<bdSegment>> runs = splitRuns(polygon);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(0).size(), 6);
    QCOMPARE(runs.at(1).size(), 3);
    // The first run takes chords one to six and the second chords six to eight, so both hold the
    // sixth chord.
    QCOMPARE(runs.at(1).first().start, runs.at(0).last().start); // the sixth chord is shared

    bdFigure figure;
    figure.setPolygon(polygon, false);
    // The six-chord run becomes an arc ending at point 6. The three-chord run stays three lines
    // ending at points 6, 7 and 8.
    QCOMPARE(figure.segments.size(), 4);
    QVERIFY(figure.segments.at(0).isArc());
    QVERIFY(!figure.segments.at(0).clockwise);
    QVERIFY(near(figure.segments.at(0).end, polygon.at(6)));
    for (int i = 1; i < 4; ++i) {
        QVERIFY(!figure.segments.at(i).isArc());
        QVERIFY(near(figure.segments.at(i).end, polygon.at(i + 5)));
    }
}

// Builds a main that runs each private slot without a GUI application. The moc include supplies
// the meta-object for this Q_OBJECT class declared in the .cpp.
QTEST_GUILESS_MAIN(TestBdFigure)
#include "tst_bdfigure.moc"
