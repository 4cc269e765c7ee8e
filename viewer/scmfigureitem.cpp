/*
 * Keeps, for each path of a sheet, which style colour it was drawn in, so a new style can recolour
 * it in place: colour maps that entry to the style's colour, and restyle puts that colour on the
 * pen and brush.
 */
#include "viewer/scmfigureitem.h"

#include <QBrush>
#include <QPen>

ScmFigureItem::ScmFigureItem(const QPainterPath &path, Paint drawn, bool takesStyleWidth)
    : QGraphicsPathItem(path), drawnIn(drawn), styleWidth(takesStyleWidth)
{
}

ScmFigureItem::~ScmFigureItem() = default;

QColor ScmFigureItem::colour(const ScmSheetStyle &style, Paint kind)
{
    switch (kind) {
    case Paint::CompFigure:
        return style.compFigure;
    case Paint::BlockFigure:
        return style.blockFigure;
    case Paint::CompAttribute:
        return style.compAttribute;
    case Paint::NetWire:
        return style.netWire;
    case Paint::NetBus:
        return style.netBus;
    case Paint::Text:
        break;
    }
    // Text, and any value outside the listed kinds, falls through to the style's text colour.
    return style.text;
}

void ScmFigureItem::restyle(const QColor &color, double figureWidth)
{
    if (pen().style() != Qt::NoPen) {
        QPen stroke = pen();
        stroke.setColor(color);
        if (styleWidth)
            stroke.setWidthF(figureWidth);
        setPen(stroke);
    }
    if (brush().style() != Qt::NoBrush) {
        QBrush fill = brush();
        fill.setColor(color);
        setBrush(fill);
    }
}
