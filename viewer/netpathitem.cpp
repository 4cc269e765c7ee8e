/*
 * Draws a wire together with its junction dots and reports how far the drawing reaches. setDots
 * stores the dot centres with the union of their unit discs, kept for later. boundingRect joins
 * the path widened by its pen, the dots widened by their outline, and the selection shape. paint
 * draws the dots first, so the wire lies over them. setDotLook only announces a change of bounds
 * when the outline's width or style changes.
 */
#include "viewer/netpathitem.h"

#include <QPainter>

NetPathItem::~NetPathItem() = default;

QRectF NetPathItem::boundingRect() const
{
    // Half a pen width around the path, doubled for the corners of joins other than round ones.
    const qreal margin = pen().style() == Qt::NoPen ? 0.0 : pen().widthF();
    // A pen of width 2 widens the path's rectangle by 2 on every side.
    QRectF drawn = path().controlPointRect().adjusted(-margin, -margin, margin, margin);
    if (!dotCentres.isEmpty()) {
        // A dot outline of width 0.2 adds 0.1 around the discs' rectangle.
        const qreal dotMargin = dotOutline.style() == Qt::NoPen ? 0.0 : dotOutline.widthF() / 2;
        drawn |= dotsRect.adjusted(-dotMargin, -dotMargin, dotMargin, dotMargin);
    }
    // shape() returns selectionShape, so the bounds must hold it for clicks on it to reach the
    // item.
    return drawn | selectionShape.controlPointRect();
}

void NetPathItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!dotCentres.isEmpty()) {
        painter->setPen(dotOutline);
        painter->setBrush(dotFill);
        for (const QPointF &centre : std::as_const(dotCentres))
            painter->drawEllipse(dotRect(centre));
    }
    QGraphicsPathItem::paint(painter, option, widget);
}

void NetPathItem::setDots(const QList<QPointF> &centres, const QPen &pen, const QBrush &brush)
{
    // This runs before the stored dots change, so the scene still sees the old bounds.
    prepareGeometryChange();
    dotCentres = centres;
    dotsRect = QRectF();
    for (const QPointF &centre : centres)
        dotsRect |= dotRect(centre);
    dotOutline = pen;
    dotFill = brush;
}

void NetPathItem::setDotLook(const QPen &pen, const QBrush &brush)
{
    // Only the outline's width and style move the bounds. A new colour or brush just needs the
    // repaint below.
    if (pen.widthF() != dotOutline.widthF() || pen.style() != dotOutline.style())
        prepareGeometryChange();
    dotOutline = pen;
    dotFill = brush;
    update();
}
