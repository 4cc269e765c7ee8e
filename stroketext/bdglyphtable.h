#ifndef BDGLYPHTABLE_H
#define BDGLYPHTABLE_H

// Stroke strings of the five font designs. Each table holds the glyphs of codes 33 to 126 in ascending order,
// one entry per glyph: its code and up to four stroke strings ("x0,y0,x1,y1,..."), unused slots null.
// The odd-numbered font of a twin pair and the even-numbered one share a table.

struct bdGlyphStrokes
{
    int code;
    const char *strokes[4];
};

constexpr int bdGlyphTableSize = 94; // codes 33..126

extern const bdGlyphStrokes bdZafontGlyphs[bdGlyphTableSize];   // fonts 1 and 2, cell 64 x 64
extern const bdGlyphStrokes bdZafont0Glyphs[bdGlyphTableSize];  // fonts 3 and 4, cell 108 x 108
extern const bdGlyphStrokes bdSysfontGlyphs[bdGlyphTableSize];  // fonts 5 and 6, cell 100 x 121
extern const bdGlyphStrokes bdZpafont0Glyphs[bdGlyphTableSize]; // fonts 7 and 8, cell widths per code x 106
extern const bdGlyphStrokes bdZvisulaGlyphs[bdGlyphTableSize];  // fonts 9 and 10, cell 7 x 12

#endif // BDGLYPHTABLE_H
