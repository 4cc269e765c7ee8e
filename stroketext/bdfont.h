#ifndef BDFONT_H
#define BDFONT_H

#include "stroketext/bdglyph.h"

#include <QMap>
#include <QString>

// A stroke font: its glyphs by character code. A plain value: copies share the glyph map until one side
// changes it.
class bdFont
{
public:
    // Stores under `code` a glyph with the given cell and no strokes, replacing any glyph stored there, and
    // returns the stored glyph.
    bdGlyph &addGlyph(int code, float cellWidth, float cellHeight);
    // The glyph stored under `code`, or null.
    const bdGlyph *glyph(int code) const;

    QMap<int, bdGlyph> glyphs;
    QString name;
    int number = 0;
    // When set, a text's first character starts `descent` (times the vertical scale) lower.
    bool baselineShift = false;
    float descent = 0.0f;
};

#endif // BDFONT_H
