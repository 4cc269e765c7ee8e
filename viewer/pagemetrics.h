#pragma once

#include <QPaintDevice>
#include <QPainter>

// A printed page is laid out in screen pixels, as the sheet view lays out a sheet on screen, scaled to the
// pixels of the page's device.
namespace pagemetrics {

// The margin around a sheet fitted to its page, that of the sheet view, in screen pixels. The note of a sheet
// shown only in part is written into the top one.
constexpr double margin = 20.0;

// The size of a screen pixel (96 to the inch) in the painter's device pixels; 1 on a device of unknown
// resolution.
inline double devicePixel(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return device && device->logicalDpiX() > 0 ? device->logicalDpiX() / 96.0 : 1.0;
}

// The margin in the painter's device pixels.
inline double marginHeight(const QPainter &painter)
{
    return margin * devicePixel(painter);
}

} // namespace pagemetrics
