#pragma once

#include <QColor>
#include <QGraphicsPathItem>
#include <QPainterPath>

// One drawn wire of a net or bus, a child of the net's or bus's ScmItem. Hit tests use the wire's stroke.
class NetPathItem : public QGraphicsPathItem
{
public:
    enum
    {
        Type = QGraphicsItem::UserType + 2
    };

    ~NetPathItem() override;

    QPainterPath shape() const override { return selectionShape; }
    // Holds both the drawn pen and the selection shape, whichever is wider (a zero-width pen draws a hairline
    // and still takes clicks within the shape).
    QRectF boundingRect() const override;
    int type() const override { return Type; }

    QColor keptColor; // the pen colour before the last highlight; invalid until then
    QPainterPath selectionShape;
};
