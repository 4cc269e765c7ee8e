#pragma once

#include <QBrush>
#include <QColor>
#include <QGraphicsPathItem>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

// One drawn wire of a net or bus, a child of the net's or bus's ScmItem. Hit tests use the wire's stroke.
// The wire also draws the junction dots on it, below itself: a sheet has thousands of them, and an item
// of their own each would cost the scene far more than the disc it draws.
class NetPathItem : public QGraphicsPathItem
{
public:
    enum
    {
        Type = QGraphicsItem::UserType + 2
    };

    ~NetPathItem() override;

    QPainterPath shape() const override { return selectionShape; }
    // Holds the drawn pen, the dots and the selection shape, whichever is widest (a zero-width pen draws a
    // hairline and still takes clicks within the shape).
    QRectF boundingRect() const override;
    int type() const override { return Type; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The junction dots, discs of one unit across around the given points, drawn with their own pen and
    // brush.
    void setDots(const QList<QPointF> &centres, const QPen &pen, const QBrush &brush);
    void setDotLook(const QPen &pen, const QBrush &brush);
    const QList<QPointF> &dots() const { return dotCentres; }
    const QPen &dotPen() const { return dotOutline; }
    const QBrush &dotBrush() const { return dotFill; }
    static QRectF dotRect(const QPointF &centre) { return {centre.x() - 0.5, centre.y() - 0.5, 1.0, 1.0}; }

    QColor keptColor; // the pen colour before the last highlight; invalid until then
    QPainterPath selectionShape;

private:
    QList<QPointF> dotCentres;
    // The discs' rectangle, kept: the scene asks for the bounds far more often than the dots change.
    QRectF dotsRect;
    QPen dotOutline{Qt::NoPen};
    QBrush dotFill;
};
