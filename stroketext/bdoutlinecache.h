#ifndef BDOUTLINECACHE_H
#define BDOUTLINECACHE_H

#include "stroketext/bdfigure.h"

#include <QHash>
#include <QList>
#include <QPainterPath>

class bdGlyph;

// Outline figures of characters outlined at their own origin, one entry per font, character code, cell size
// and stroke width, so that a character is outlined once however often and wherever it is drawn. An entry
// also keeps the strokes it was made from and is used only while the glyph still has them. Fonts that draw
// from the same strokes (a font and its baseline-shifted twin) share their entries. A copy starts empty.
class bdOutlineCache
{
public:
    // One outlined character at the origin: its figures and the painter path made of them.
    struct Glyph
    {
        QList<bdFigure> figures;
        QPainterPath path;
    };

    bdOutlineCache() = default;
    bdOutlineCache(const bdOutlineCache &) {}
    bdOutlineCache &operator=(const bdOutlineCache &) { return *this; }

    // The outline of `glyph` (font `font`, code `code`) drawn in a cell of width x height with the stroke
    // width, at the origin; outlined on the first request.
    const QList<bdFigure> &outline(int font, int code, const bdGlyph &glyph, float width, float height,
                                   float strokeWidth)
    {
        return outlined(font, code, glyph, width, height, strokeWidth).figures;
    }
    // The same with its painter path (odd-even, each figure and hole a closed subpath of its own). The
    // reference stays valid up to the next request.
    const Glyph &outlined(int font, int code, const bdGlyph &glyph, float width, float height,
                          float strokeWidth);

    qsizetype size() const { return entries.size(); }
    void clear() { entries.clear(); }

    // Entries kept at most; the cache starts over when it is full.
    static constexpr qsizetype capacity = 10000;

private:
    struct Key
    {
        int font;
        int code;
        float width;
        float height;
        float strokeWidth;
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.font == b.font && a.code == b.code && a.width == b.width && a.height == b.height &&
                   a.strokeWidth == b.strokeWidth;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.code, key.width, key.height, key.strokeWidth);
        }
    };
    struct Entry
    {
        QList<QList<bdPoint>> strokes;
        float cellWidth;
        float cellHeight;
        Glyph glyph;
    };
    QHash<Key, Entry> entries;
};

#endif // BDOUTLINECACHE_H
