#include "viewer/scmitem.h"

#include "viewer/configuration.h"
#include "viewer/netpathitem.h"

#include <QBrush>
#include <QPen>

ScmItem::ScmItem() = default;

ScmItem::~ScmItem() = default;

void ScmItem::setHighlighted(bool on)
{
    if (!isNet && !isBus && !isComponent && !isHierBlock)
        return;
    highlighted = on;

    const QList<QGraphicsItem *> children = childItems();
    if (isNet || isBus) {
        for (QGraphicsItem *child : children) {
            if (child->type() != NetPathItem::Type)
                continue;
            auto *wire = static_cast<NetPathItem *>(child);
            QPen pen = wire->pen();
            if (isBus) {
                pen.setColor(on ? QColor(Qt::red) : appConfig.colNetBus);
            } else if (on) {
                wire->keptColor = pen.color();
                pen.setColor(appConfig.colSelect);
                pen.setWidthF(appConfig.selectWireWidth);
            } else {
                pen.setWidthF(appConfig.wireWidth);
                pen.setColor(wire->keptColor);
            }
            wire->setPen(pen);
        }
    } else {
        const QColor color = on ? QColor(Qt::red) : appConfig.colCompFigure;
        for (QGraphicsItem *child : children) {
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
