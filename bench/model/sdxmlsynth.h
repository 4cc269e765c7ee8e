#pragma once

#include <QString>

class SDSchematic;

// Size of a synthetic design: sheets, and per sheet components, nets and texts.
struct SDSynthSize
{
    int sheets = 50;
    int components = 280; // 2 to 100 pins each, about 10 on average
    int nets = 800;
    int texts = 300;
};

// Fills the design with synthetic sheets, cells, signals and page indexes of the given size. Values are
// pseudo-random but the same on every run.
void fillSyntheticDesign(SDSchematic &design, const SDSynthSize &size);

// Builds a synthetic design and writes it with inline sheets or with its sheets in sheet files beside it;
// false when a file could not be written.
bool writeSyntheticDesign(const QString &path, const SDSynthSize &size, bool inlineSheets = true);
