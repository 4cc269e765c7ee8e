/*
 * Checks how bdTextRenderer lays out and outlines a bdText. layout() fills text.figures and
 * returns the justification point J. textPath() returns the outline as an odd-even path and leaves
 * the placed figures in the text. Every text comes from makeText, so a character cell is 12 wide
 * (width 10 plus space 2), a line is 12 high, and lines are 15 apart (height plus vSpace). The
 * fonts are built once and one renderer serves all tests, while tests that change glyphs or need
 * empty fonts make their own renderers.
 */
#include "stroketext/bdline.h"
#include "stroketext/bdoutline.h"
#include "stroketext/bdtextrenderer.h"
#include "tests/stroketext/pathmeasure.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace pathmeasure;

// Text layout: justification, placement, rotation, mirroring, line breaks, fonts and the reuse of
// character outlines.
class TestBdText : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the test functions, so each of them lays out with a renderer whose fonts
    // are already built.
    void initTestCase() { renderer.buildFonts(); }
    void defaultsAndCopy();
    void dump();
    void justification_data();
    void justification();
    void capitalA();
    void placement_data();
    void placement();
    void cells_data();
    void cells();
    void baselineShift_data();
    void baselineShift();
    void nothingToDraw_data();
    void nothingToDraw();
    void absurdSizesDrawNothing_data();
    void absurdSizesDrawNothing();
    void unknownFontDrawsInFontFive();
    void cellWithoutWidth();
    void secondCallReplacesFigures();
    void reusedOutlinesMatchDirectOutlining();
    void twinFontsShareOnlyEqualStrokes();

private:
    bdTextRenderer renderer;
};

namespace {

// Only the sizes and the font are set; justify, flip, angle and position keep bdText's defaults,
// under which "A" gets the justification point (2, 0), as capitalA shows.
bdText makeText(const QByteArray &string, int font = 5)
{
    bdText text;
    text.string = string;
    text.font = font;
    text.width = 10.0f;
    text.height = 12.0f;
    text.space = 2.0f;
    text.vSpace = 3.0f;
    text.strokeWidth = 1.0f;
    return text;
}

// Adds every figure into one path so the bounds cover the whole text; an empty list gives an empty
// rectangle.
QRectF figureBounds(const QList<bdFigure> &figures)
{
    QPainterPath path;
    for (const bdFigure &figure : figures)
        figure.toPainterPath(path);
    return path.boundingRect();
}

// Prints a rectangle as left..right x top..bottom for failure messages.
QString rectText(const QRectF &r)
{
    return QString("%1..%2 x %3..%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
}

// The outline of a one-line text whose justification point is (0, 0), each character outlined where its
// strokes lie in the text's frame, as the layout would without reusing outlines.
QPainterPath directPath(const bdTextRenderer &renderer, const bdText &text)
{
    const bdFont *font = renderer.font(text.font);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    float penX = 0.0f;
    for (char c : text.string) {
        const bdGlyph *glyph = font->glyph(uchar(c));
        // Scales each glyph to the text's size, so glyph->width * sx below equals text.width and
        // the pen moves width + space, 12 with makeText's sizes, per character.
        const double sx = double(text.width) / glyph->width;
        const double sy = double(text.height) / glyph->height;
        QList<bdFigure> centrelines;
        for (const QList<bdPoint> &stroke : glyph->strokes) {
            bdLine line(stroke, text.strokeWidth, sx, sy);
            for (bdFigure piece : line.pieces()) {
                // Moves the centreline pieces to the character's pen position before outlining, so
                // each character is outlined where its strokes lie in the text's frame.
                piece.translate(bdPoint(penX, 0.0f));
                centrelines.append(piece);
            }
        }
        QList<bdFigure> outline;
        // Outlines one character's strokes together, then shifts each figure by text.position, so
        // a far position only moves the finished outline.
        outlineStrokes(outline, text.strokeWidth, centrelines, 72);
        for (bdFigure &figure : outline) {
            figure.translate(text.position);
            QPainterPath own;
            figure.toPainterPath(own);
            path.addPath(own);
        }
        // Sums in double and stores as float, one step per character.
        penX = float(double(penX) + glyph->width * sx + text.space);
    }
    return path;
}

} // namespace

void TestBdText::defaultsAndCopy()
{
    bdText text;
    // A default text has reverse and textFrame at 1, flip and font at 0.
    QCOMPARE(text.reverse, 1);
    QCOMPARE(text.textFrame, 1);
    QCOMPARE(text.flip, 0);
    QCOMPARE(text.font, 0);
    QCOMPARE(text.className(), QByteArray("bdText"));
    text.depth = 2;
    text.figures.append(bdFigure());
    const bdText copy(text);
    // The copy starts at depth 0 whatever the source's depth, yet shares the figure list's data
    // until either side writes to it.
    QCOMPARE(copy.depth, 0u);
    QCOMPARE(copy.figures.constData(), text.figures.constData()); // shared until one side changes
}

void TestBdText::dump()
{
    bdText text = makeText("AB");
    text.position = bdPoint(3.4f, 7.6f);
    text.kFont = 2;
    text.textAngle = 90.0f;
    text.justify = 4;
    text.flip = 1;
    text.depth = 1;
    QString out;
    QTextStream stream(&out);
    // With depth 1 each record is indented two spaces and the closing parenthesis one; position
    // 3.4, 7.6 prints rounded as 3 8, justify 4 as CE_C, flip 1 as X and reverse 1 as OFF.
    text.dump(stream);
    stream.flush();
    QCOMPARE(out, QString("\n (text"
                          "\n  (string \"AB\")"
                          "\n  (font 5)"
                          "\n  (kFont 2)"
                          "\n  (width 10)"
                          "\n  (height 12)"
                          "\n  (space 2)"
                          "\n  (vSpace 3)"
                          "\n  (strokeWidth 1)"
                          "\n  (pt 3 8)"
                          "\n  (textAngle 90)"
                          "\n  (dir LtoR)"
                          "\n  (justify CE_C)"
                          "\n  (flip X)"
                          "\n  (reverse OFF)"
                          "\n )"));
    // Dumping leaves depth as it was.
    QCOMPARE(text.depth, 1u);

    text.depth = 0;
    text.textFrame = 0;
    text.textFrameOffset = 0.5f;
    text.justify = 9;
    text.dir = 7;
    text.flip = 4;
    text.reverse = 0;
    out.clear();
    text.dump(stream);
    stream.flush();
    // At depth 0 the indents shrink by one space; justify 9 and dir 7 have no name and print
    // empty, flip 4 prints NONE, reverse 0 prints ON, and with textFrame 0 the textFrame,
    // textFrameOffset and fillWidth records appear, textFrame printing as ON.
    QVERIFY(out.contains("\n (dir )\n (justify )\n (flip NONE)\n (reverse ON)"
                         "\n (textFrame ON)\n (textFrameOffset 0.5)\n (fillWidth 0)\n)"));
}

void TestBdText::justification_data()
{
    QTest::addColumn<QByteArray>("string");
    QTest::addColumn<int>("justify");
    QTest::addColumn<int>("flip");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QPointF>("point");
    // One line "AB": W = 2 x 12 - 2 = 22, middle 6, top 12.
    const QList<QPointF> oneLine{{2, 0},  {11, 0}, {20, 0},  {2, 6},  {11, 6},
                                 {20, 6}, {2, 12}, {11, 12}, {20, 12}};
    // Names follow the justify code: code / 3 picks the row of oneLine (y 0, 6 or 12) and code % 3
    // the column (L, C, R), so code 4 is CE_C at (11, 6).
    const char *const names[] = {"LO_L", "LO_C", "LO_R", "CE_L", "CE_C", "CE_R", "UP_L", "UP_C", "UP_R"};
    // For "AB" W = 22, so C lies at W / 2 = 11, L at 2 and R at W - 2 = 20.
    for (int justify = 0; justify < 9; ++justify)
        QTest::newRow(names[justify]) << QByteArray("AB") << justify << 0 << 0.0f << oneLine.at(justify);
    // Code 9 has no name and yields (0, 0).
    QTest::newRow("unknown code") << QByteArray("AB") << 9 << 0 << 0.0f << QPointF(0, 0);
    // Flip X negates the point's x, (20, 12) to (-20, 12); flip Y and flip XY leave it at (20,
    // 12).
    QTest::newRow("one line, flip X") << QByteArray("AB") << 8 << 1 << 0.0f << QPointF(-20, 12);
    QTest::newRow("one line, flip Y") << QByteArray("AB") << 8 << 2 << 0.0f << QPointF(20, 12);
    QTest::newRow("one line, flip XY") << QByteArray("AB") << 8 << 3 << 0.0f << QPointF(20, 12);
    // Two lines of 2 and 1 bytes: N = 2, W = 22, L = 1, H = 12.
    QTest::newRow("two lines") << QByteArray("AB\\nC") << 4 << 0 << 0.0f << QPointF(11, 12);
    QTest::newRow("two lines, flip X") << QByteArray("AB\\nC") << 4 << 1 << 0.0f << QPointF(-11, 0);
    QTest::newRow("two lines, top") << QByteArray("AB\\nC") << 6 << 0 << 0.0f << QPointF(2, 24);
    QTest::newRow("two lines, top, flip X") << QByteArray("AB\\nC") << 6 << 1 << 0.0f << QPointF(-2, 0);
    QTest::newRow("three lines") << QByteArray("A\\nB\\nC") << 7 << 0 << 0.0f << QPointF(5, 39);
    // Width follows the longest line: "BCD" is 3 bytes, W = 3 x 12 - 2 = 34, so LO_R lies at 32.
    QTest::newRow("longer second line") << QByteArray("A\\nBCD") << 2 << 0 << 0.0f << QPointF(32, 0);
    // The bytes A, backslash, x, B count four cells for the width, W = 46, so LO_C lies at 23.
    QTest::newRow("backslash pair counts two bytes")
        << QByteArray("A\\xB") << 1 << 0 << 0.0f << QPointF(23, 0);
    // Two backslashes and n are three bytes and no line break: W = 34, LO_R at 32.
    QTest::newRow("backslash, backslash, n") << QByteArray("\\\\n") << 2 << 0 << 0.0f << QPointF(32, 0);
    // A quarter turn moves LO_L's (2, 0) to (0, 2).
    QTest::newRow("rotated") << QByteArray("AB") << 0 << 0 << 90.0f << QPointF(0, 2);
    // An angle this small gives the unrotated point within the 1e-5 tolerance.
    QTest::newRow("tiny angle") << QByteArray("AB") << 0 << 0 << 1e-13f << QPointF(2, 0);
}

void TestBdText::justification()
{
    QFETCH(QByteArray, string);
    QFETCH(int, justify);
    QFETCH(int, flip);
    QFETCH(float, angle);
    QFETCH(QPointF, point);
    bdText text = makeText(string);
    text.justify = justify;
    text.flip = flip;
    text.textAngle = angle;
    const bdPoint j = renderer.layout(text);
    QVERIFY2(qAbs(j.x() - point.x()) < 1e-5 && qAbs(j.y() - point.y()) < 1e-5,
             qPrintable(QString("%1 %2").arg(j.x()).arg(j.y())));
}

void TestBdText::capitalA()
{
    bdText text = makeText("A");
    QCOMPARE(renderer.layout(text), bdPoint(2, 0));
    QVERIFY(!text.figures.isEmpty());
    for (const bdFigure &figure : text.figures)
        QCOMPARE(figure.width, 1.0f);
    const QRectF frame = figureBounds(text.figures);
    QVERIFY2(closeRect(frame, QRectF(QPointF(0.4, 1.582645), QPointF(9.5, 10.615702))),
             qPrintable(rectText(frame)));
}

void TestBdText::placement_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<int>("flip");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QRectF>("bounds");
    // Bounds of "A" from capitalA; each row maps them as the text is placed: J (2, 0) goes onto
    // the position, so x becomes x - 2 before flipping or rotating.
    const double left = 0.4, right = 9.5, bottom = 1.582645, top = 10.615702;
    // Anchored at (100, 50), the box shifts by 100 - 2 = 98 in x and 50 in y.
    QTest::newRow("anchored") << QPointF(100, 50) << 0 << 0.0f
                              << QRectF(QPointF(98 + left, 50 + bottom), QPointF(98 + right, 50 + top));
    // Flip X negates x - 2, giving 2 - x, so the box spans 2 - 9.5 .. 2 - 0.4.
    QTest::newRow("flip X") << QPointF(0, 0) << 1 << 0.0f
                            << QRectF(QPointF(2 - right, bottom), QPointF(2 - left, top));
    // Flip Y negates y and keeps the shift x - 2.
    QTest::newRow("flip Y") << QPointF(0, 0) << 2 << 0.0f
                            << QRectF(QPointF(left - 2, -top), QPointF(right - 2, -bottom));
    QTest::newRow("flip XY") << QPointF(0, 0) << 3 << 0.0f
                             << QRectF(QPointF(-right - 2, -top), QPointF(-left - 2, -bottom));
    // A quarter turn maps (x - 2, y) to (-y, x - 2), so the new left is -top and the new bottom is
    // left - 2.
    QTest::newRow("rotated") << QPointF(0, 0) << 0 << 90.0f
                             << QRectF(QPointF(-top, left - 2), QPointF(-bottom, right - 2));
}

void TestBdText::placement()
{
    QFETCH(QPointF, position);
    QFETCH(int, flip);
    QFETCH(float, angle);
    QFETCH(QRectF, bounds);
    bdText text = makeText("A");
    text.position = bdPoint(position);
    text.flip = flip;
    text.textAngle = angle;
    const QPainterPath path = renderer.textPath(text);
    QCOMPARE(path.fillRule(), Qt::OddEvenFill);
    QVERIFY2(closeRect(path.boundingRect(), bounds), qPrintable(rectText(path.boundingRect())));
    QVERIFY(closeRect(figureBounds(text.figures), bounds)); // the text keeps the placed figures
}

void TestBdText::cells_data()
{
    QTest::addColumn<QByteArray>("string");
    QTest::addColumn<double>("shift"); // where "A" lands, in cells of 12
    QTest::addColumn<int>("lineDrop");
    QTest::newRow("plain") << QByteArray("A") << 0.0 << 0;
    // A byte above 127 takes a cell but draws nothing, so "A" moves one cell of 12.
    QTest::newRow("byte above 127") << QByteArray("\xE9"
                                                  "A")
                                    << 1.0 << 0;
    // Backslash and x move "A" by one cell only, though justification counts both bytes.
    QTest::newRow("backslash and a byte") << QByteArray("\\xA") << 1.0 << 0;
    // A trailing backslash draws nothing and moves nothing before "A".
    QTest::newRow("backslash at the end") << QByteArray("A\\") << 0.0 << 0;
    QTest::newRow("space") << QByteArray(" A") << 1.0 << 0;
    // A line break drops "A" by one line pitch, 12 + 3 = 15, towards negative y.
    QTest::newRow("second line") << QByteArray("\\nA") << 0.0 << 1;
}

void TestBdText::cells()
{
    QFETCH(QByteArray, string);
    QFETCH(double, shift);
    QFETCH(int, lineDrop);
    bdText plain = makeText("A");
    renderer.layout(plain);
    bdText text = makeText(string);
    renderer.layout(text);
    QCOMPARE(text.figures.size(), plain.figures.size()); // nothing else is drawn
    // Compares with the lone "A" moved by whole cells and lines, so a stray figure or offset
    // shows.
    const QRectF expected = figureBounds(plain.figures).translated(shift * 12.0, -lineDrop * 15.0);
    QVERIFY2(closeRect(figureBounds(text.figures), expected),
             qPrintable(rectText(figureBounds(text.figures))));
}

void TestBdText::baselineShift_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QByteArray>("string");
    QTest::addColumn<double>("drop");
    // Each even font draws like the odd font below it, moved down by drop: for font 2, 8 x 12 / 64
    // = 1.5.
    QTest::newRow("font 2") << 2 << QByteArray("H\\nH") << 8.0 * 12.0 / 64.0;
    QTest::newRow("font 4") << 4 << QByteArray("H\\nH") << 20.0 * 12.0 / 108.0;
    QTest::newRow("font 6") << 6 << QByteArray("H\\nH") << 21.0 * 12.0 / 121.0;
    QTest::newRow("font 8") << 8 << QByteArray("H\\nH") << 29.0 * 12.0 / 106.0;
    // The shift holds even when the line starts with a tab.
    QTest::newRow("font 8, a tab first") << 8 << QByteArray("\tH") << 29.0 * 12.0 / 106.0;
    QTest::newRow("font 10") << 10 << QByteArray("H\\nH") << 4.0 * 12.0 / 12.0;
}

void TestBdText::baselineShift()
{
    QFETCH(int, font);
    QFETCH(QByteArray, string);
    QFETCH(double, drop);
    bdText twin = makeText(string, font - 1);
    bdText shifted = makeText(string, font);
    renderer.layout(twin);
    renderer.layout(shifted);
    QVERIFY(!twin.figures.isEmpty());
    const QRectF a = figureBounds(twin.figures);
    const QRectF b = figureBounds(shifted.figures);
    QVERIFY2(closeRect(b, a.translated(0, -drop)), qPrintable(rectText(a) + " / " + rectText(b)));
}

void TestBdText::nothingToDraw_data()
{
    QTest::addColumn<QByteArray>("string");
    QTest::addColumn<float>("strokeWidth");
    QTest::newRow("empty") << QByteArray() << 1.0f;
    QTest::newRow("blanks") << QByteArray("  \\n ") << 1.0f;
    QTest::newRow("no stroke width") << QByteArray("ABC") << 0.0f;
    // A stroke width this close to 0 counts as none.
    QTest::newRow("stroke width within rounding of 0") << QByteArray("ABC") << 1e-13f;
}

void TestBdText::nothingToDraw()
{
    QFETCH(QByteArray, string);
    QFETCH(float, strokeWidth);
    bdText text = makeText(string);
    text.strokeWidth = strokeWidth;
    // A stale figure shows that textPath clears figures even when it draws nothing.
    text.figures.append(bdFigure());
    QVERIFY(renderer.textPath(text).isEmpty());
    QVERIFY(text.figures.isEmpty());
}

// Sizes that are no numbers or absurd never reach the outlining: such a text draws nothing.
void TestBdText::absurdSizesDrawNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<float>("value");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("infinite width") << 0 << inf;
    QTest::newRow("NaN height") << 1 << nan;
    QTest::newRow("NaN stroke width") << 2 << nan;
    QTest::newRow("huge stroke width") << 2 << 1e30f;
    QTest::newRow("infinite spacing") << 3 << -inf;
    QTest::newRow("NaN angle") << 4 << nan;
    QTest::newRow("NaN position") << 5 << nan;
}

void TestBdText::absurdSizesDrawNothing()
{
    QFETCH(int, field);
    QFETCH(float, value);
    bdText text = makeText("AB8");
    // Field codes 0 to 4 pick one of these floats; code 5 sets the position's x instead.
    float *fields[] = {&text.width, &text.height, &text.strokeWidth, &text.space, &text.textAngle};
    if (field < 5)
        *fields[field] = value;
    else
        text.position = bdPoint(QPointF(value, 1.0));
    text.figures.append(bdFigure());
    QVERIFY(renderer.textPath(text).isEmpty());
    QVERIFY(text.figures.isEmpty());

    // The outlining itself refuses such a width, or points that are no numbers.
    const bdFont *font = renderer.font(5);
    const bdGlyph *glyph = font->glyph('A');
    QList<bdFigure> centrelines;
    for (const QList<bdPoint> &stroke : glyph->strokes)
        centrelines.append(bdLine(stroke, 1.0f, 1.0, 1.0).pieces().values());
    QList<bdFigure> out;
    // A NaN stroke width yields no outline.
    outlineStrokes(out, std::numeric_limits<float>::quiet_NaN(), centrelines, 72);
    QVERIFY(out.isEmpty());
    QList<bdFigure> far;
    for (const QList<bdPoint> &stroke : glyph->strokes)
        far.append(bdLine(stroke, 1.0f, std::numeric_limits<double>::infinity(), 1.0).pieces().values());
    outlineStrokes(out, 1.0f, far, 72);
    QVERIFY(out.isEmpty());
}

void TestBdText::unknownFontDrawsInFontFive()
{
    bdText five = makeText("Ag", 5);
    // Font 0 draws as font 5: the same bounds and element count.
    bdText unknown = makeText("Ag", 0);
    const QPainterPath a = renderer.textPath(five);
    const QPainterPath b = renderer.textPath(unknown);
    QVERIFY(!a.isEmpty());
    QCOMPARE(b.boundingRect(), a.boundingRect());
    QCOMPARE(b.elementCount(), a.elementCount());
    // Without fonts nothing is drawn, but the text is still justified.
    bdTextRenderer empty;
    bdText text = makeText("AB");
    text.justify = 2;
    QVERIFY(empty.textPath(text).isEmpty());
    // Justification still works: LO_R for "AB" is W - 2 = 20.
    QCOMPARE(empty.layout(text), bdPoint(20, 0));
}

void TestBdText::cellWithoutWidth()
{
    // A tab has no cell in fonts 7 and 8: it draws nothing and the pen moves on one cell.
    for (int font : {7, 8}) {
        bdText plain = makeText("AB", font);
        bdText tabbed = makeText("A\tB", font);
        renderer.layout(plain);
        renderer.layout(tabbed);
        // The tab adds no figures.
        QCOMPARE(tabbed.figures.size(), plain.figures.size());
        const QRectF a = figureBounds(plain.figures);
        const QRectF b = figureBounds(tabbed.figures);
        QVERIFY(std::isfinite(b.left()) && std::isfinite(b.right()));
        // Only the right edge moves, by one cell of 12, where B now lands.
        QVERIFY2(closeRect(b, a.adjusted(0, 0, 12, 0)), qPrintable(rectText(a) + " / " + rectText(b)));
    }
}

void TestBdText::secondCallReplacesFigures()
{
    bdText text = makeText("AB");
    const QPainterPath first = renderer.textPath(text);
    const qsizetype count = text.figures.size();
    QVERIFY(count > 0);
    const QPainterPath second = renderer.textPath(text);
    // A second call replaces the figures rather than appending, so the count stays.
    QCOMPARE(text.figures.size(), count);
    QCOMPARE(second.boundingRect(), first.boundingRect());
}

void TestBdText::reusedOutlinesMatchDirectOutlining()
{
    for (int font : {1, 3, 5, 7, 9}) {
        // The far position checks that a text outlined there matches, once moved back, one
        // outlined near the origin.
        for (const QPointF &position : {QPointF(0, 0), QPointF(15000, -8000)}) {
            bdText text = makeText("Hello, 8O%&@", font);
            text.position = bdPoint(position);
            text.justify = 0;
            text.space = 0.0f; // J = (0, 0): the path lies where the direct outline does
            const QPainterPath path = renderer.textPath(text);
            const QPainterPath direct = directPath(renderer, text);
            // Both paths are moved back to the origin before measuring, so the areas are computed
            // at small coordinates.
            const double area = oddEvenArea(path.translated(-position));
            const double directArea = oddEvenArea(direct.translated(-position));
            QVERIFY2(close(area, directArea),
                     qPrintable(QString("font %1: %2 against %3").arg(font).arg(area).arg(directArea)));
            // Bounds may differ by up to 2e-3.
            QVERIFY(closeRect(path.boundingRect(), direct.boundingRect(), 2e-3));
        }
    }
}

// A font and its baseline-shifted twin draw from the same strokes and reuse each other's outlines; where the
// twin's strokes differ ("_sysfont"'s comma) or a glyph has changed, the character is outlined anew.
void TestBdText::twinFontsShareOnlyEqualStrokes()
{
    bdTextRenderer shared;
    shared.buildFonts();
    // The shared renderer's fonts[2] 'B' becomes one vertical stroke; each fresh renderer below
    // gets the same strokes, so both draw the same glyphs.
    bdGlyph &changed = shared.fonts[2].glyphs[int('B')];
    changed.strokes = {{bdPoint(0, 0), bdPoint(0, 40)}};
    for (int font : {1, 2, 5, 6}) {
        bdTextRenderer alone;
        alone.buildFonts();
        alone.fonts[2].glyphs[int('B')].strokes = changed.strokes;
        // For 2 and 6 the shared renderer first draws the text in the font one below, 1 or 5, so
        // it holds that twin's outlines; for 1 and 5 it draws the same font twice.
        bdText first = makeText("A,B", font == 2 || font == 6 ? font - 1 : font);
        shared.textPath(first); // the twin outlines first
        bdText text = makeText("A,B", font);
        bdText own = makeText("A,B", font);
        const QPainterPath path = shared.textPath(text);
        // This renderer has drawn nothing before, so its outline is computed without reuse.
        const QPainterPath expected = alone.textPath(own);
        QVERIFY2(closeRect(path.boundingRect(), expected.boundingRect()), qPrintable(QString::number(font)));
        QVERIFY(close(oddEvenArea(path), oddEvenArea(expected)));
        QCOMPARE(text.figures.size(), own.figures.size());
    }
}

QTEST_GUILESS_MAIN(TestBdText)
#include "tst_bdtext.moc"
