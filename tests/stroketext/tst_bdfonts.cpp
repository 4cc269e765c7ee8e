/*
 * Checks the fonts that bdTextRenderer::buildFonts makes from the design tables: ten fonts
 * numbered 1 to 10, each mapping codes 0 to 127 to glyphs whose strokes are lists of points.
 * initTestCase builds one shared renderer, and the data-driven tests read it by font number. They
 * compare strokes through their comma-joined text, so a whole glyph shape fits in one string.
 * Other tests build their own bdTextRenderer, bdFont or bdGlyph to check name lookup, stroke
 * parsing, glyph replacement and that building twice gives equal fonts.
 */
#include "stroketext/bdglyphtable.h"
#include "stroketext/bdtextrenderer.h"

#include <QtTest>
#include <cmath>

namespace {

// Joins a stroke's coordinates as x,y,x,y,... with QString::number, so points (31,21) and (81,21)
// read "31,21,81,21". This is the same form the expected rows use and addStroke parses.
QString strokeString(const QList<bdPoint> &stroke)
{
    QStringList values;
    for (const bdPoint &point : stroke)
        values << QString::number(point.x()) << QString::number(point.y());
    return values.join(u',');
}

// One string per stroke, kept in the glyph's stroke order, so comparing these lists also checks
// that order.
QStringList strokeStrings(const bdGlyph &glyph)
{
    QStringList strings;
    for (const QList<bdPoint> &stroke : glyph.strokes)
        strings << strokeString(stroke);
    return strings;
}

} // namespace

class TstBdFonts : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; every test that reads the shared renderer depends on the fonts
    // being built here.
    void initTestCase() { renderer.buildFonts(); }

    void fontTable_data();
    void fontTable();
    void strokeRules_data();
    void strokeRules();
    void twins_data();
    void twins();
    void givenGlyphs_data();
    void givenGlyphs();
    void zpafont0CellWidths_data();
    void zpafont0CellWidths();
    void tableOrder();
    void fontNumber_data();
    void fontNumber();
    void addStroke_data();
    void addStroke();
    void addGlyphReplaces();
    void rebuildGivesEqualFonts();

private:
    // Shared by all test functions, so no test may change it.
    bdTextRenderer renderer;
};

void TstBdFonts::fontTable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("cellWidth");
    QTest::addColumn<float>("cellHeight");
    QTest::addColumn<float>("descent");
    QTest::addColumn<bool>("baselineShift");
    // Each even font is the underscore-named twin of the odd font before it, with the same cell
    // and descent. The exception is font 10, whose descent is 4 where font 9 has 0.
    QTest::newRow("1") << 1 << "zafont" << 64.f << 64.f << 8.f << false;
    QTest::newRow("2") << 2 << "_zafont" << 64.f << 64.f << 8.f << true;
    QTest::newRow("3") << 3 << "zafont0" << 108.f << 108.f << 20.f << false;
    QTest::newRow("4") << 4 << "_zafont0" << 108.f << 108.f << 20.f << true;
    QTest::newRow("5") << 5 << "sysfont" << 100.f << 121.f << 21.f << false;
    QTest::newRow("6") << 6 << "_sysfont" << 100.f << 121.f << 21.f << true;
    QTest::newRow("7") << 7 << "zpafont0" << 77.f << 106.f << 29.f << false;
    QTest::newRow("8") << 8 << "_zpafont0" << 77.f << 106.f << 29.f << true;
    QTest::newRow("9") << 9 << "zvisula" << 7.f << 12.f << 0.f << false;
    QTest::newRow("10") << 10 << "_zvisula" << 7.f << 12.f << 4.f << true;
}

// Names, numbers and metrics; 128 glyphs of which codes 0-32 and 127 are blank cells (the space with the
// font's full cell).
void TstBdFonts::fontTable()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(float, cellWidth);
    QFETCH(float, cellHeight);
    QFETCH(float, descent);
    QFETCH(bool, baselineShift);

    // fontNumber(name) must invert font(number), so both containers must hold exactly the ten
    // fonts.
    QCOMPARE(renderer.fonts.size(), 10);
    QCOMPARE(renderer.fontNumbers.size(), 10);
    const bdFont *font = renderer.font(number);
    QVERIFY(font);
    QCOMPARE(font->number, number);
    QCOMPARE(font->name, name);
    QCOMPARE(renderer.fontNumber(name), number);
    QCOMPARE(font->baselineShift, baselineShift);
    QCOMPARE(font->descent, descent);
    QCOMPARE(font->glyphs.size(), 128);
    QCOMPARE(font->glyphs.firstKey(), 0);
    QCOMPARE(font->glyphs.lastKey(), 127);

    // The space glyph carries the font's full cell, so its width and height are taken as the cell
    // size.
    const bdGlyph *space = font->glyph(32);
    QVERIFY(space);
    QCOMPARE(space->width, cellWidth);
    QCOMPARE(space->height, cellHeight);
    for (int code = 0; code < 128; ++code) {
        // Codes 33 to 126 must have strokes and all others none; the message names the failing
        // code. Every code's height equals the cell height, while widths may vary.
        const bool drawn = code >= 33 && code <= 126;
        QVERIFY2(font->glyph(code)->strokes.isEmpty() != drawn, qPrintable(QString::number(code)));
        QCOMPARE(font->glyph(code)->height, cellHeight);
    }
}

void TstBdFonts::strokeRules_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("strokeStrings");
    // Expected total stroke count over codes 33 to 126, indexed by number - 1. Twins share counts,
    // e.g. fonts 1 and 2 both have 158, even though font 6's comma differs from font 5's.
    const int counts[] = {158, 158, 151, 151, 151, 151, 151, 151, 148, 148};
    for (int number = 1; number <= 10; ++number)
        QTest::addRow("%d", number) << number << counts[number - 1];
}

// Every drawn glyph has 1 to 4 strokes of 2 to 32 points with whole coordinates inside its cell, and every
// stroke draws something: a dot is a short stroke, never a single point repeated.
void TstBdFonts::strokeRules()
{
    QFETCH(int, number);
    QFETCH(int, strokeStrings);

    const bdFont *font = renderer.font(number);
    QVERIFY(font);
    int total = 0;
    for (int code = 33; code <= 126; ++code) {
        const bdGlyph &glyph = *font->glyph(code);
        const QByteArray where = QByteArray::number(code);
        QVERIFY2(glyph.strokes.size() >= 1 && glyph.strokes.size() <= 4, where);
        total += glyph.strokes.size();
        for (const QList<bdPoint> &stroke : glyph.strokes) {
            const QByteArray what = where + ": " + strokeString(stroke).toLatin1();
            QVERIFY2(stroke.size() >= 2 && stroke.size() <= 32, what);
            bool drawsSomething = false;
            for (const bdPoint &point : stroke) {
                // A coordinate is whole when rounding leaves it unchanged.
                QVERIFY2(point.x() == std::round(point.x()) && point.y() == std::round(point.y()), what);
                QVERIFY2(point.x() >= 0 && point.x() <= glyph.width, what);
                QVERIFY2(point.y() >= 0 && point.y() <= glyph.height, what);
                // A stroke counts as drawn once any point differs from its first point, so a
                // stroke of one repeated point fails.
                drawsSomething = drawsSomething || point != stroke.first();
            }
            QVERIFY2(drawsSomething, what);
        }
    }
    // The per-font total catches added or lost strokes that the per-glyph 1-to-4 range would let
    // through.
    QCOMPARE(total, strokeStrings);
}

void TstBdFonts::twins_data()
{
    QTest::addColumn<int>("number");
    // Only even numbers 2 to 10 are listed, and each is compared with number - 1.
    for (int number = 2; number <= 10; number += 2)
        QTest::addRow("%d", number) << number;
}

// An even font repeats the odd one before it glyph for glyph, except font 6's comma.
void TstBdFonts::twins()
{
    QFETCH(int, number);

    const bdFont *twin = renderer.font(number);
    const bdFont *original = renderer.font(number - 1);
    QVERIFY(twin && original);
    QVERIFY(twin->baselineShift);
    QVERIFY(!original->baselineShift);
    for (int code = 0; code < 128; ++code) {
        const bdGlyph &a = *original->glyph(code);
        const bdGlyph &b = *twin->glyph(code);
        QCOMPARE(b.width, a.width);
        QCOMPARE(b.height, a.height);
        // Font 6's comma is the one glyph allowed to differ from font 5's; givenGlyphs pins both
        // versions.
        if (number == 6 && code == 44)
            QCOMPARE_NE(strokeStrings(b), strokeStrings(a));
        else
            QCOMPARE(strokeStrings(b), strokeStrings(a));
    }
}

void TstBdFonts::givenGlyphs_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("cellWidth");
    QTest::addColumn<float>("cellHeight");
    QTest::addColumn<QStringList>("strokes");
    // The sysfont space has the full 100 by 121 cell and no strokes.
    QTest::newRow("5 space") << 5 << 32 << 100.f << 121.f << QStringList();
    QTest::newRow("5 one") << 5 << 49 << 100.f << 121.f << QStringList{"31,21,81,21", "31,71,59,102,59,21"};
    QTest::newRow("5 A") << 5 << 65 << 100.f << 121.f << QStringList{"9,21,50,102,90,21", "18,39,81,39"};
    QTest::newRow("5 g") << 5 << 103 << 100.f << 121.f
                         << QStringList{
                                "81,83,81,21,78,12,71,3,59,0,31,0,15,6",
                                "81,46,78,36,71,30,59,27,31,27,18,30,12,36,9,46,9,61,12,74,18,80,31,83,59,"
                                "83,71,80,78,74,81,61"};
    // Font 5's comma has a short tail stroke and a closed box, five points from (28,46) back to
    // (28,46).
    QTest::newRow("5 comma") << 5 << 44 << 100.f << 121.f
                             << QStringList{"21,33,28,46,28,46", "28,46,28,60,20,60,20,46,28,46"};
    QTest::newRow("6 comma") << 6 << 44 << 100.f << 121.f
                             << QStringList{"21,33,28,46,28,52,18,52,18,46,28,46,18,52", "18,46,28,52"};
    QTest::newRow("1 A") << 1 << 65 << 64.f << 64.f << QStringList{"21,25,44,25", "15,10,32,55,50,10"};
    QTest::newRow("3 A") << 3 << 65 << 108.f << 108.f << QStringList{"0,29,44,106,88,29", "13,53,75,53"};
    QTest::newRow("7 A") << 7 << 65 << 77.f << 106.f << QStringList{"0,29,34,106,68,29", "10,53,58,53"};
    // zpafont0's i has width 60, narrower than the 77 of its A, so a glyph's width can differ from
    // the cell while its height stays 106.
    QTest::newRow("7 i") << 7 << 105 << 60.f << 106.f << QStringList{"26,103,26,91", "15,82,26,82,26,29"};
    // zvisula is a small font: a 7 by 12 cell with single-digit coordinates.
    QTest::newRow("9 A") << 9 << 65 << 7.f << 12.f << QStringList{"0,4,1,7,3,12,5,7,6,4", "5,7,1,7"};
}

void TstBdFonts::givenGlyphs()
{
    QFETCH(int, number);
    QFETCH(int, code);
    QFETCH(float, cellWidth);
    QFETCH(float, cellHeight);
    QFETCH(QStringList, strokes);

    const bdGlyph *glyph = renderer.font(number)->glyph(code);
    QVERIFY(glyph);
    QCOMPARE(glyph->width, cellWidth);
    QCOMPARE(glyph->height, cellHeight);
    // Checks stroke count, order and every coordinate at once through the joined strings.
    QCOMPARE(strokeStrings(*glyph), strokes);
}

void TstBdFonts::zpafont0CellWidths_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("width");
    // Pairs of code and expected width. Codes 0 to 31 and 127 have width 0, while the space (32)
    // has the full 77.
    const QList<QPair<int, int>> rows = {{0, 0},    {9, 0},     {31, 0},   {32, 77},  {33, 77},  {34, 68},
                                         {39, 40},  {44, 44},   {46, 44},  {49, 52},  {65, 77},  {73, 64},
                                         {77, 82},  {87, 82},   {102, 60}, {105, 60}, {106, 60}, {108, 60},
                                         {116, 60}, {124, 109}, {126, 77}, {127, 0}};
    for (const auto &row : rows)
        QTest::addRow("%d", row.first) << row.first << float(row.second);
}

void TstBdFonts::zpafont0CellWidths()
{
    QFETCH(int, code);
    QFETCH(float, width);
    // The twin font 8 is held to the same widths, and every listed code keeps the 106 cell height.
    for (int number : {7, 8}) {
        QCOMPARE(renderer.font(number)->glyph(code)->width, width);
        QCOMPARE(renderer.font(number)->glyph(code)->height, 106.f);
    }
}

// Each design table lists codes 33 to 126 in order, so that a glyph is found by its code.
void TstBdFonts::tableOrder()
{
    // Entry i of each table must carry code 33 + i for all bdGlyphTableSize entries.
    for (const bdGlyphStrokes *table :
         {bdZafontGlyphs, bdZafont0Glyphs, bdSysfontGlyphs, bdZpafont0Glyphs, bdZvisulaGlyphs}) {
        for (int i = 0; i < bdGlyphTableSize; ++i)
            QCOMPARE(table[i].code, 33 + i);
    }
}

void TstBdFonts::fontNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("sysfont") << "sysfont" << 5;
    // Lookup is exact: a different case, a trailing blank or the empty name gives 0.
    QTest::newRow("capital first letter") << "Sysfont" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("twin") << "_zvisula" << 10;
    QTest::newRow("trailing blank") << "zafont " << 0;
}

void TstBdFonts::fontNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(renderer.fontNumber(name), number);
    // A renderer whose buildFonts was never called finds no name and returns 0.
    QCOMPARE(bdTextRenderer().fontNumber(name), 0);
}

void TstBdFonts::addStroke_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<QString>("points");
    // Strings are read as comma-separated numbers taken in pairs. Empty or unreadable parts become
    // 0, so "3,,x,4" gives (3,0),(0,4), and a last value without a partner is dropped.
    QTest::newRow("whole") << "0,29,34,106"
                           << "0,29,34,106";
    QTest::newRow("decimals") << "1.5,2.25"
                              << "1.5,2.25";
    QTest::newRow("empty and unreadable parts") << "3,,x,4"
                                                << "3,0,0,4";
    QTest::newRow("unpaired last value") << "1,2,3"
                                         << "1,2";
}

void TstBdFonts::addStroke()
{
    QFETCH(QString, string);
    QFETCH(QString, points);
    bdGlyph glyph(10, 10);
    // A first stroke is added so the test shows that the parsed string is appended as a second
    // stroke rather than replacing the first.
    glyph.addStroke(QStringLiteral("5,5,6,6"));
    glyph.addStroke(string);
    QCOMPARE(glyph.strokes.size(), 2);
    QCOMPARE(strokeString(glyph.strokes.last()), points);
}

void TstBdFonts::addGlyphReplaces()
{
    bdFont font;
    // addGlyph returns a reference to the stored glyph, so strokes can be added through it
    // directly.
    font.addGlyph(65, 10, 20).addStroke(QStringLiteral("0,0,10,20"));
    const bdFont copy = font;
    // Adding an existing code gives a fresh empty glyph with the new size; the old strokes are not
    // kept.
    bdGlyph &glyph = font.addGlyph(65, 30, 40);
    QVERIFY(glyph.strokes.isEmpty());
    QCOMPARE(font.glyphs.size(), 1);
    QCOMPARE(font.glyph(65)->width, 30.f);
    QCOMPARE(font.glyph(65)->height, 40.f);
    // glyph() returns null for a code that was never added.
    QVERIFY(!font.glyph(66));
    // The copy taken before keeps its own glyph.
    QCOMPARE(copy.glyph(65)->strokes.size(), 1);
}

void TstBdFonts::rebuildGivesEqualFonts()
{
    bdTextRenderer again;
    // Building twice on one renderer must not duplicate fonts. It must still hold 10 fonts, with
    // the same name map and strokes as the shared renderer.
    again.buildFonts();
    again.buildFonts();
    QCOMPARE(again.fonts.size(), 10);
    QCOMPARE(again.fontNumbers, renderer.fontNumbers);
    for (int number = 1; number <= 10; ++number) {
        for (int code = 0; code < 128; ++code)
            QCOMPARE(strokeStrings(*again.font(number)->glyph(code)),
                     strokeStrings(*renderer.font(number)->glyph(code)));
    }
    // Numbers outside 1 to 10 give null.
    QVERIFY(!again.font(0));
    QVERIFY(!again.font(11));
}

QTEST_GUILESS_MAIN(TstBdFonts)
#include "tst_bdfonts.moc"
