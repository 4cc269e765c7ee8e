/*
 * Sets up the group that stands for one sheet element. Its kind picks its stacking value and
 * whether it takes selection, its bounding rectangle covers the selection shape, and
 * setHighlighted recolours its wire or figure children from its style. A Plain item, the default,
 * is never highlighted.
 */
#include "viewer/scmitem.h"

#include "viewer/netpathitem.h"

#include <QBrush>
#include <QPen>

ScmItem::ScmItem()
{
    // The group draws nothing of its own (it is never selected the scene's way); its children draw. Marked
    // so, the view keeps no painted rectangle for it, which on a large sheet is a table per group.
    setFlag(ItemHasNoContents);
}

ScmItem::ScmItem(Kind kind) : ScmItem()
{
    setKind(kind);
}

ScmItem::~ScmItem() = default;

QRectF ScmItem::boundingRect() const
{
    // controlPointRect is cheaper than the exact bounds and never smaller, so the union holds the
    // whole shape.
    return QGraphicsItemGroup::boundingRect() | selectionShape.controlPointRect();
}

void ScmItem::setKind(Kind kind)
{
    itemKind = kind;
    switch (kind) {
    case Kind::Net:
    case Kind::Bus:
        // Stacking values are 0 for free drawing, 100 for nets and buses and 200 for placed
        // symbols, so a symbol is drawn over the wires that meet it.
        setZValue(100);
        break;
    case Kind::Component:
    case Kind::HierBlock:
    case Kind::Symbol:
        setZValue(200);
        break;
    case Kind::Plain:
    case Kind::Graphic:
        setZValue(0);
        break;
    }
}

bool ScmItem::isSelectable() const
{
    switch (itemKind) {
    case Kind::Net:
    case Kind::Bus:
    case Kind::Component:
    case Kind::HierBlock:
    case Kind::Symbol:
        return true;
    case Kind::Plain:
    case Kind::Graphic:
        break;
    }
    return false;
}

void ScmItem::setHighlighted(bool on)
{
    // Graphic, Plain and Symbol items return here with their highlighted flag unchanged.
    if (!isNet() && !isBus() && !isComponent() && !isHierBlock())
        return;
    highlighted = on;
    static const ScmSheetStyle plain;
    const ScmSheetStyle &look = style ? *style : plain;

    const QList<QGraphicsItem *> children = childItems();
    if (isNet() || isBus()) {
        for (QGraphicsItem *child : children) {
            if (child->type() != NetPathItem::Type)
                continue;
            auto *wire = static_cast<NetPathItem *>(child);
            QPen pen = wire->pen();
            // A bus only switches colour. A net also widens its pen, and it keeps its drawn colour
            // in the wire, because that colour need not be the style's.
            if (isBus()) {
                pen.setColor(on ? look.busSelect : look.netBus);
            } else if (on) {
                wire->keptColor = pen.color();
                pen.setColor(look.select);
                pen.setWidthF(look.selectWireWidth);
            } else {
                pen.setWidthF(look.wireWidth);
                pen.setColor(wire->keptColor);
            }
            wire->setPen(pen);
        }
    } else {
        const QColor color = on ? look.figureSelect : isHierBlock() ? look.blockFigure : look.compFigure;
        for (QGraphicsItem *child : children) {
            // Only plain path items match: ScmFigureItem keeps that type, while net wires have a
            // type of their own.
            if (child->type() != QGraphicsPathItem::Type)
                continue;
            auto *figure = static_cast<QGraphicsPathItem *>(child);
            if (figure->pen().style() != Qt::NoPen) {
                QPen pen = figure->pen();
                pen.setColor(color);
                figure->setPen(pen);
            }
            if (figure->brush().style() != Qt::NoBrush) {
                QBrush brush = figure->brush();
                brush.setColor(color);
                figure->setBrush(brush);
            }
        }
    }
    update();
}
