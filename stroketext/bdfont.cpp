/*
 * Glyph storage by character code: inserting under a used code overwrites it, and lookup returns a
 * pointer into the map itself.
 */
#include "stroketext/bdfont.h"

bdGlyph &bdFont::addGlyph(int code, float cellWidth, float cellHeight)
{
    return *glyphs.insert(code, bdGlyph(cellWidth, cellHeight));
}

const bdGlyph *bdFont::glyph(int code) const
{
    const auto it = glyphs.constFind(code);
    return it == glyphs.constEnd() ? nullptr : &it.value();
}
