#include "viewer/netpathitem.h"

#include <QPen>

NetPathItem::~NetPathItem() = default;

QRectF NetPathItem::boundingRect() const
{
    // Half a pen width around the path, doubled for the corners of joins other than round ones.
    const qreal margin = pen().style() == Qt::NoPen ? 0.0 : pen().widthF();
    const QRectF drawn = path().controlPointRect().adjusted(-margin, -margin, margin, margin);
    return drawn | selectionShape.controlPointRect();
}
