#include "stroketext/bdline.h"
#include "stroketext/bdoutline.h"
#include "stroketext/bdtextrenderer.h"
#include "tests/stroketext/pathmeasure.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QtMath>

// Stroke outlining, checked against geometry: areas from formulas or from a scaled-up stroker reference,
// bounding boxes, figure and hole counts and the odd-even fill.
class TestBdOutline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { renderer.buildFonts(); }
    void bar();
    void shapes_data();
    void shapes();
    void arcCentreline();
    void nothingToOutline();
    void ringOfFigure();
    void fallbackStrokes();
    void degenerateLines_data();
    void degenerateLines();
    void fontGlyphs_data();
    void fontGlyphs();
    void exactMatchesBuffered_data();
    void exactMatchesBuffered();
    void randomStrokes_data();
    void randomStrokes();

private:
    bdTextRenderer renderer;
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

// The points of "x0,y0,x1,y1,...".
QPolygonF polyline(const char *values)
{
    const QList<QByteArray> numbers = QByteArray(values).split(',');
    QPolygonF points;
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        points.append(QPointF(numbers.at(i).toDouble(), numbers.at(i + 1).toDouble()));
    return points;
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

// Odd-even filling of a path, tested on its subpaths flattened at the measuring scale.
class FillProbe
{
public:
    explicit FillProbe(const QPainterPath &path)
    {
        for (const QPolygonF &ring : path.toSubpathPolygons(QTransform::fromScale(scale, scale)))
            rings.append({ring, ring.boundingRect()});
    }

    bool filled(const QPointF &point) const
    {
        const QPointF p = point * scale;
        bool inside = false;
        for (const Ring &ring : rings) {
            if (ring.bounds.contains(p) && oddEvenContains(ring.points, p))
                inside = !inside;
        }
        return inside;
    }

private:
    struct Ring
    {
        QPolygonF points;
        QRectF bounds;
    };
    QList<Ring> rings;
};

double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0.0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length2, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::sqrt(QPointF::dotProduct(d, d));
}

double distanceToStrokes(const QPointF &p, const QList<QPolygonF> &strokes)
{
    double distance = qInf();
    for (const QPolygonF &stroke : strokes) {
        for (qsizetype i = 0; i < stroke.size(); ++i)
            distance =
                qMin(distance, distanceToSegment(p, stroke.at(i), stroke.at(qMax<qsizetype>(i - 1, 0))));
    }
    return distance;
}

// Checks the fill of an outline from first principles: it must be the set of points within half the width of
// the strokes. Points on the strokes and just inside that distance, next to every segment and round every
// corner, must be filled; points just outside it there, and on a grid over the whole shape, must not. Returns
// the points that fail, up to a few.
QStringList fillFaults(const QList<QPolygonF> &strokes, float width, const QList<bdFigure> &outline)
{
    const FillProbe probe(pathOf(outline));
    const double half = width / 2.0;
    const double margin = width * 0.05;
    QStringList faults;
    const auto check = [&](const QPointF &p, bool inside) {
        if (faults.size() >= 5)
            return;
        const double distance = distanceToStrokes(p, strokes);
        if (inside ? distance > half - margin : distance < half + margin)
            return; // too close to the edge to say, or on the other side of it
        if (probe.filled(p) != inside)
            faults << QString("(%1, %2) %3").arg(p.x()).arg(p.y()).arg(inside ? "empty" : "filled");
    };
    QRectF bounds;
    for (const QPolygonF &stroke : strokes) {
        bounds |= stroke.boundingRect();
        for (qsizetype i = 0; i < stroke.size(); ++i) {
            const QPointF a = stroke.at(qMax<qsizetype>(i - 1, 0));
            const QPointF b = stroke.at(i);
            check(b, true);
            for (int k = 0; k < 16; ++k) { // round every point of the stroke
                const QPointF direction(std::cos(k * M_PI / 8.0), std::sin(k * M_PI / 8.0));
                check(b + direction * (half - 2.0 * margin), true);
                check(b + direction * (half + 2.0 * margin), false);
            }
            const QLineF segment(a, b);
            if (segment.length() == 0.0)
                continue;
            const QPointF normal = QPointF(-segment.dy(), segment.dx()) / segment.length();
            const int steps = qMax(2, int(segment.length() / half));
            for (int k = 1; k < steps; ++k) { // along every segment, on it and on both sides
                const QPointF p = segment.pointAt(double(k) / steps);
                check(p, true);
                for (const double side : {-1.0, 1.0}) {
                    check(p + normal * side * (half - 2.0 * margin), true);
                    check(p + normal * side * (half + 2.0 * margin), false);
                }
            }
        }
    }
    const QRectF grid = bounds.adjusted(-width, -width, width, width);
    for (int i = 0; i <= 24; ++i) {
        for (int j = 0; j <= 24; ++j) {
            const QPointF p(grid.left() + grid.width() * i / 24.0, grid.top() + grid.height() * j / 24.0);
            check(p, distanceToStrokes(p, strokes) < half);
        }
    }
    return faults;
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

// Lines whose outline edges meet exactly, which the geometry library's buffer gets wrong: lines through their
// own start, closed on a straight run, ending on their own side, crossing or folding back on themselves, and
// an arm as long as half the width beside a corner.
void TestBdOutline::degenerateLines_data()
{
    QTest::addColumn<QList<QPolygonF>>("strokes");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("holes");
    QTest::addColumn<QList<QPointF>>("filled");
    QTest::addColumn<QList<QPointF>>("empty");
    QTest::newRow("B through its start")
        << QList<QPolygonF>{polyline("0,8,4,8,5,9,5,11,4,12,0,12,0,4,5,4,6,5,6,7,5,8,4,8")} << 1.0f << 2
        << QList<QPointF>{{0, 8}, {4, 8}, {0, 6}, {2, 4}} << QList<QPointF>{{3, 6}, {3, 10}};
    QTest::newRow("O closed on a straight run")
        << QList<QPolygonF>{polyline(
               "49,102,31,102,18,99,12,93,9,80,9,43,12,30,18,24,31,21,68,21,81,24,87,30,"
               "90,43,90,80,87,93,81,99,68,102,49,102")}
        << 7.0f << 1 << QList<QPointF>{{49, 102}, {49, 105}, {49, 99}, {40, 102}, {60, 102}}
        << QList<QPointF>{{50, 60}, {49, 94}};
    QTest::newRow("square closed mid-side")
        << QList<QPolygonF>{{{4, 0}, {8, 0}, {8, 10}, {0, 10}, {0, 0}, {4, 0}}} << 1.0f << 1
        << QList<QPointF>{{4, 0}, {4, 0.4}, {4, -0.4}} << QList<QPointF>{{4, 5}, {4, 0.7}};
    QTest::newRow("ending on its own side")
        << QList<QPolygonF>{{{0, 0}, {10, 0}, {10, 6}, {5, 6}, {5, 0}}} << 1.0f << 1
        << QList<QPointF>{{5, 0}, {5, -0.4}, {2, 0}} << QList<QPointF>{{7.5, 3}, {2, 3}, {5, -0.7}};
    QTest::newRow("crossing itself") << QList<QPolygonF>{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}} << 1.0f << 1
                                     << QList<QPointF>{{5, 5}, {0, 0}, {0, 10}}
                                     << QList<QPointF>{{5, 8}, {8, 5}, {2, 5}};
    QTest::newRow("folding back on itself")
        << QList<QPolygonF>{{{0, 0}, {10, 0}, {4, 0}}} << 1.0f << 0 << QList<QPointF>{{2, 0}, {10.4, 0}}
        << QList<QPointF>{{5, 0.7}, {-0.7, 0}};
    QTest::newRow("arm of half the width")
        << QList<QPolygonF>{polyline("2,9,3,9,3,4")} << 2.0f << 0
        << QList<QPointF>{{2, 9}, {3, 9}, {3, 6}, {2.5, 8.2}} << QList<QPointF>{{0.5, 6}, {4.5, 9.5}};
    QTest::newRow("bracket with arms of half the width")
        << QList<QPolygonF>{polyline("4,12,2,12,2,3,4,3")} << 4.0f << 0
        << QList<QPointF>{{2, 3}, {3, 3}, {2, 7.5}, {4, 3}} << QList<QPointF>{{5.5, 7.5}, {4.5, 5.5}};
}

void TestBdOutline::degenerateLines()
{
    QFETCH(QList<QPolygonF>, strokes);
    QFETCH(float, width);
    QFETCH(int, holes);
    QFETCH(QList<QPointF>, filled);
    QFETCH(QList<QPointF>, empty);
    const QList<bdFigure> lines = centrelines(strokes, width);
    QList<bdFigure> out;
    outlineStrokes(out, width, lines, 72);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().holes.size(), holes);
    const FillProbe probe(pathOf(out));
    for (const QPointF &p : filled)
        QVERIFY2(probe.filled(p), qPrintable(QString("(%1, %2) empty").arg(p.x()).arg(p.y())));
    for (const QPointF &p : empty)
        QVERIFY2(!probe.filled(p), qPrintable(QString("(%1, %2) filled").arg(p.x()).arg(p.y())));
    const QStringList faults = fillFaults(strokes, width, out);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
    const double expected = oddEvenArea(strokerReference(lines, width));
    const double actual = oddEvenArea(pathOf(out));
    QVERIFY2(close(actual, expected), qPrintable(QString("%1 against %2").arg(actual).arg(expected)));
}

void TestBdOutline::fontGlyphs_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<double>("widthShare"); // of the cell height
    for (const int font : {1, 3, 5, 7, 9}) {
        QTest::addRow("font %d", font) << font << 1.0 / 14.0;
        // Bold: two units of the 12-unit cell of font 9, where arms as long as half the width end exactly on
        // the inner edge of a corner.
        QTest::addRow("font %d bold", font) << font << 1.0 / 6.0;
        QTest::addRow("font %d black", font) << font << 1.0 / 3.0;
    }
}

// Every glyph of every font design fills exactly the points within half the width of its strokes, and its
// area is that of the stroked strokes.
void TestBdOutline::fontGlyphs()
{
    QFETCH(int, font);
    QFETCH(double, widthShare);
    QStringList failures;
    for (int code = 33; code <= 126; ++code) {
        const bdGlyph *glyph = renderer.font(font)->glyph(code);
        // In a cell 100 high: the areas are measured at a fixed scale, which is too coarse for the small
        // cells.
        const double size = 100.0 / glyph->height;
        const float width = float(100.0 * widthShare);
        QList<QPolygonF> strokes;
        for (const QList<bdPoint> &stroke : glyph->strokes) {
            QPolygonF points;
            for (const bdPoint &p : stroke)
                points.append(p.toPointF() * size);
            strokes.append(points);
        }
        const QList<bdFigure> lines = centrelines(strokes, width);
        QList<bdFigure> out;
        outlineStrokes(out, width, lines, 72);
        QStringList faults = fillFaults(strokes, width, out);
        const double expected = oddEvenArea(strokerReference(lines, width));
        const double actual = oddEvenArea(pathOf(out));
        if (!close(actual, expected))
            faults << QString("area %1 against %2").arg(actual).arg(expected);
        if (!faults.isEmpty())
            failures << QString("%1 '%2': %3").arg(code).arg(QChar(code)).arg(faults.join(", "));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

// Drawn antialiased into a square of `pixels`, black on white.
QImage rasterised(const QList<bdFigure> &figures, const QRectF &frame, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.scale(pixels / frame.width(), pixels / frame.height());
    painter.translate(-frame.topLeft());
    painter.drawPath(pathOf(figures));
    return image;
}

void TestBdOutline::exactMatchesBuffered_data()
{
    fontGlyphs_data();
}

// The exact outline of every glyph draws the same pixels as the buffered one, up to the shading of edge
// pixels, in the fonts' cells drawn 60 pixels high.
void TestBdOutline::exactMatchesBuffered()
{
    QFETCH(int, font);
    QFETCH(double, widthShare);
    constexpr int pixels = 80;
    QStringList failures;
    for (int code = 33; code <= 126; ++code) {
        const bdGlyph *glyph = renderer.font(font)->glyph(code);
        const double size = 60.0 / glyph->height;
        const float width = float(60.0 * widthShare);
        QList<bdFigure> lines;
        for (const QList<bdPoint> &stroke : glyph->strokes) {
            bdLine line(stroke, width, size, size);
            lines.append(line.pieces().values());
        }
        QList<bdFigure> exact;
        if (!outlineStrokesExactly(exact, width, lines)) {
            failures << QString("%1 '%2': not outlined exactly").arg(code).arg(QChar(code));
            continue;
        }
        QList<bdFigure> buffered;
        bufferStrokes(buffered, width, lines, 72);
        const QRectF frame(-10.0, -10.0, 80.0, 80.0);
        const QImage a = rasterised(exact, frame, pixels);
        const QImage b = rasterised(buffered, frame, pixels);
        int worst = 0;
        for (int y = 0; y < pixels; ++y) {
            const uchar *rowA = a.constScanLine(y);
            const uchar *rowB = b.constScanLine(y);
            for (int x = 0; x < pixels; ++x)
                worst = qMax(worst, qAbs(int(rowA[x]) - int(rowB[x])));
        }
        // A pixel may shade differently where an edge crosses it, never turn from filled to empty.
        if (worst > 64)
            failures << QString("%1 '%2': a pixel differs by %3").arg(code).arg(QChar(code)).arg(worst);
        if (exact.size() != buffered.size())
            failures << QString("%1 '%2': %3 figures against %4")
                            .arg(code)
                            .arg(QChar(code))
                            .arg(exact.size())
                            .arg(buffered.size());
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

void TestBdOutline::randomStrokes_data()
{
    QTest::addColumn<bool>("onGrid");
    QTest::addColumn<quint32>("seed");
    // On a coarse grid strokes cross, touch, run along and end on one another; off it they cross anywhere.
    QTest::newRow("on a grid") << true << 7u;
    QTest::newRow("anywhere") << false << 11u;
}

// Sets of up to four random polylines fill exactly the points within half the width of their strokes.
void TestBdOutline::randomStrokes()
{
    QFETCH(bool, onGrid);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QStringList failures;
    for (int round = 0; round < 300 && failures.size() < 5; ++round) {
        const float width = float(0.3 + random.bounded(3.0));
        QList<QPolygonF> strokes;
        const int strokeCount = 1 + random.bounded(4);
        for (int i = 0; i < strokeCount; ++i) {
            QPolygonF points;
            const int pointCount = 2 + random.bounded(5);
            for (int k = 0; k < pointCount; ++k) {
                points.append(onGrid ? QPointF(2 * random.bounded(8), 2 * random.bounded(8))
                                     : QPointF(random.bounded(16.0), random.bounded(16.0)));
            }
            // A stroke of one point over and over is a dot, which is not outlined.
            if (points.count(points.first()) == points.size())
                points.last() += QPointF(1.0, 1.0);
            strokes.append(points);
        }
        const QList<bdFigure> lines = centrelines(strokes, width);
        QList<bdFigure> out;
        outlineStrokes(out, width, lines, 72);
        QStringList faults = fillFaults(strokes, width, out);
        if (!faults.isEmpty())
            failures << QString("round %1: %2").arg(round).arg(faults.join(", "));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

QTEST_GUILESS_MAIN(TestBdOutline)
#include "tst_bdoutline.moc"
