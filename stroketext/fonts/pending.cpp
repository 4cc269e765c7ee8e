#include "stroketext/bdglyphtable.h"

// Placeholders for the designs still being drawn; each is replaced by its own table file.
const bdGlyphStrokes bdZafont0Glyphs[bdGlyphTableSize] = {};
const bdGlyphStrokes bdSysfontGlyphs[bdGlyphTableSize] = {};
const bdGlyphStrokes bdZpafont0Glyphs[bdGlyphTableSize] = {};
