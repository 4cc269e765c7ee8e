/*
 * Builds the ten built-in stroke fonts from glyph tables compiled into the program and files each
 * font under its number and its name. Odd numbers are plain fonts; each even number is the
 * baseline-shifted twin of the font before it, built over the same table. buildFont gives every
 * code from 0 to 127 a glyph with a cell, but strokes only to codes 33 to 126. A twin reuses its
 * plain font's stroke lists where they are equal, so each plain font must be built before its
 * twin.
 */
#include "stroketext/bdtextrenderer.h"

#include "stroketext/bdglyphtable.h"

namespace {

// The glyph tables begin at code 33, so a code's entry is table[code - 33]. Code 32 (blank) and
// the control codes get a cell but no strokes.
constexpr int firstDrawnCode = 33;
constexpr int lastDrawnCode = 126;
constexpr int glyphCount = 128;

// "_sysfont" draws its comma with a tail of its own.
const bdGlyphStrokes uSysfontComma = {44, {"21,33,28,46,28,52,18,52,18,46,28,46,18,52", "18,46,28,52"}};

} // namespace

// Each twin looks up font number - 1 while it is built, so each plain builder must run before its
// twin's.
void bdTextRenderer::buildFonts()
{
    buildZafont();
    buildUZafont();
    buildZafont0();
    buildUZafont0();
    buildSysfont();
    buildUSysfont();
    buildZpafont0();
    buildUZpafont0();
    buildZvisula();
    buildUZvisula();
}

int bdTextRenderer::fontNumber(const QString &name) const
{
    // No font is built under number 0, so 0 never names a real font.
    return fontNumbers.value(name, 0);
}

const bdFont *bdTextRenderer::font(int number) const
{
    const auto it = fonts.constFind(number);
    return it == fonts.constEnd() ? nullptr : &it.value();
}

void bdTextRenderer::buildZafont()
{
    buildFont(1, QStringLiteral("zafont"), false, 8, bdZafontGlyphs, 64, 64);
}

void bdTextRenderer::buildUZafont()
{
    buildFont(2, QStringLiteral("_zafont"), true, 8, bdZafontGlyphs, 64, 64);
}

void bdTextRenderer::buildZafont0()
{
    buildFont(3, QStringLiteral("zafont0"), false, 20, bdZafont0Glyphs, 108, 108);
}

void bdTextRenderer::buildUZafont0()
{
    buildFont(4, QStringLiteral("_zafont0"), true, 20, bdZafont0Glyphs, 108, 108);
}

void bdTextRenderer::buildSysfont()
{
    buildFont(5, QStringLiteral("sysfont"), false, 21, bdSysfontGlyphs, 100, 121);
}

void bdTextRenderer::buildUSysfont()
{
    // Only the twin swaps its comma (code 44) for the entry above; the plain font keeps the
    // table's comma.
    buildFont(6, QStringLiteral("_sysfont"), true, 21, bdSysfontGlyphs, 100, 121, &uSysfontComma);
}

void bdTextRenderer::buildZpafont0()
{
    // The width of -1 makes buildFont take each code's cell width from zpafont0CellWidth.
    buildFont(7, QStringLiteral("zpafont0"), false, 29, bdZpafont0Glyphs, -1, 106);
}

void bdTextRenderer::buildUZpafont0()
{
    buildFont(8, QStringLiteral("_zpafont0"), true, 29, bdZpafont0Glyphs, -1, 106);
}

void bdTextRenderer::buildZvisula()
{
    // The plain font has descent 0 and the twin 4. The layout applies a descent only in
    // baseline-shifted fonts.
    buildFont(9, QStringLiteral("zvisula"), false, 0, bdZvisulaGlyphs, 7, 12);
}

void bdTextRenderer::buildUZvisula()
{
    buildFont(10, QStringLiteral("_zvisula"), true, 4, bdZvisulaGlyphs, 7, 12);
}

int bdTextRenderer::zpafont0CellWidth(int code)
{
    switch (code) {
    case 34:
        return 68;
    case 39:
        return 40;
    case 44:
    case 46:
        return 44;
    case 49:
        return 52;
    case 73:
        return 64;
    case 77:
    case 87:
        return 82;
    case 102:
    case 105:
    case 106:
    case 108:
    case 116:
        return 60;
    case 124:
        return 109;
    default:
        // Other printable codes from 32 to 126 are 77 wide; for example 'A' (65) gives 77. Codes 0
        // to 31 and 127 give 0, and the layout then treats them as blank cells that cannot be
        // scaled.
        return code >= 32 && code <= 126 ? 77 : 0;
    }
}

void bdTextRenderer::buildFont(int number, const QString &name, bool baselineShift, float descent,
                               const bdGlyphStrokes *table, float cellWidth, float cellHeight,
                               const bdGlyphStrokes *replacement)
{
    bdFont font;
    font.name = name;
    font.number = number;
    font.baselineShift = baselineShift;
    font.descent = descent;
    // All 128 codes get a glyph, even without strokes, so a lookup of any byte below 128 finds a
    // cell to advance by.
    for (int code = 0; code < glyphCount; ++code) {
        const float width = cellWidth < 0 ? float(zpafont0CellWidth(code)) : cellWidth;
        bdGlyph &glyph = font.addGlyph(code, width, cellHeight);
        if (code < firstDrawnCode || code > lastDrawnCode)
            continue;
        // The replacement is used only for its own code; for example code 65 reads table[32].
        const bdGlyphStrokes &entry =
            replacement && replacement->code == code ? *replacement : table[code - firstDrawnCode];
        for (const char *stroke : entry.strokes) {
            // Null entries in a stroke list are skipped.
            if (stroke)
                glyph.addStroke(QString::fromLatin1(stroke));
        }
    }
    // A baseline-shifted twin shares the stroke lists of its plain font where they are equal, so that a
    // character's outline made for one is found for the other at the cost of one comparison.
    if (const bdFont *plain = baselineShift ? this->font(number - 1) : nullptr) {
        for (auto it = font.glyphs.begin(); it != font.glyphs.end(); ++it) {
            const bdGlyph *twin = plain->glyph(it.key());
            if (twin && twin->strokes == it->strokes)
                it->strokes = twin->strokes;
        }
    }
    // Inserting under an existing number or name replaces the earlier font and mapping.
    fonts.insert(number, font);
    fontNumbers.insert(name, number);
}
