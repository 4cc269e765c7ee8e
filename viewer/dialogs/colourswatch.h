#pragma once

#include <QColor>
#include <QIcon>

// A square swatch of a colour for a button or a list entry. Its border stands out from the colour (dark
// around light colours, light around dark ones), so that a white or a black swatch still shows on any
// background; an invalid colour (none chosen yet) gives an empty square with a grey border.
QIcon colourSwatch(const QColor &colour, int size = 12);
