/*
 * Fills a square pixmap with the colour, or with transparency for an invalid one, then outlines it
 * in a one-pixel border picked by the colour's lightness.
 */
#include "viewer/dialogs/colourswatch.h"

#include <QPainter>
#include <QPixmap>

QIcon colourSwatch(const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour.isValid() ? colour : QColor(Qt::transparent));
    QColor border(Qt::gray);
    if (colour.isValid())
        border = colour.lightness() >= 128 ? QColor(64, 64, 64) : QColor(192, 192, 192);
    QPainter painter(&pixmap);
    painter.setPen(border);
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.end();
    return QIcon(pixmap);
}
