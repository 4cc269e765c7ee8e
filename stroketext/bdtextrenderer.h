#ifndef BDTEXTRENDERER_H
#define BDTEXTRENDERER_H

#include "stroketext/bdfont.h"
#include "stroketext/bdoutlinecache.h"
#include "stroketext/bdtext.h"

#include <QMap>
#include <QPainterPath>
#include <QString>

struct bdGlyphStrokes;

// The set of built-in stroke fonts, numbered 1 to 10 and built from stroke strings compiled into the program.
// Created empty; buildFonts() fills it.
class bdTextRenderer
{
public:
    // Builds the ten fonts in number order, each replacing an earlier font of its number.
    void buildFonts();
    // The number of the font called `name` (exact, case-sensitive), or 0 when no font bears that name.
    int fontNumber(const QString &name) const;
    // The font stored under `number`, or null.
    const bdFont *font(int number) const;

    void buildZafont();
    void buildUZafont();
    void buildZafont0();
    void buildUZafont0();
    void buildSysfont();
    void buildUSysfont();
    void buildZpafont0();
    void buildUZpafont0();
    void buildZvisula();
    void buildUZvisula();

    // Cell width of `code` in fonts 7 and 8 (their cells are 106 high).
    static int zpafont0CellWidth(int code);

    // The text's outline in drawing coordinates, filled odd-even: laid out at its position with its angle,
    // justification and mirroring; empty when nothing is drawn. The text's figures are replaced by the placed
    // outline figures. An unknown font number draws in font 5. The other parameters are accepted for the
    // callers that pass them and change nothing.
    QPainterPath textPath(bdText &text, bool layoutFlag = true, bdPoint *offset = nullptr, double angle = 0.0,
                          int mirror = 0, bool apply = false) const;
    // Appends the text's outline figures in its own frame (pen coordinates) to its figures and returns its
    // justification point, rotated by its angle.
    bdPoint layout(bdText &text) const;

    QMap<int, bdFont> fonts;
    QMap<QString, int> fontNumbers;

private:
    // Character outlines, made at the origin and reused; filled by layout(), also through a const renderer,
    // and without a lock: a renderer lays texts out on one thread at a time. Threads that lay texts out at
    // once each take a copy of the renderer (the sheet builds ahead and the PDF workers do).
    mutable bdOutlineCache outlineCache;

    // Builds one font over a glyph table with a cell of cellWidth x cellHeight; a negative cellWidth takes
    // the width per code from zpafont0CellWidth(). `replacement`, when given, stands for the table's entry of
    // the same code.
    void buildFont(int number, const QString &name, bool baselineShift, float descent,
                   const bdGlyphStrokes *table, float cellWidth, float cellHeight,
                   const bdGlyphStrokes *replacement = nullptr);
};

#endif // BDTEXTRENDERER_H
