#include "stroketext/bdglyphtable.h"

// Placeholder for the design still being drawn; replaced by its own table file.
const bdGlyphStrokes bdSysfontGlyphs[bdGlyphTableSize] = {};
