#pragma once

#include "viewer/scmsheetstyle.h"

#include <QGraphicsItemGroup>
#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <memory>

// The selectable unit of a sheet: one group per net, bus, component, hierarchical block or piece of free
// drawing. It carries copies of what the viewer needs of its element, never pointers into the design.
class ScmItem : public QGraphicsItemGroup
{
public:
    enum
    {
        Type = QGraphicsItem::UserType + 1
    };

    // What the item stands for. The kind also sets the item's layer: components, blocks and other placed
    // symbols above nets and buses, and those above free drawing.
    enum class Kind
    {
        Plain,   // nothing yet: not selectable, never highlighted
        Graphic, // free drawing and texts
        Net,
        Bus,
        Component, // a placed symbol with a reference
        HierBlock,
        Symbol, // a placed symbol that is neither a component nor a block
    };

    ScmItem();
    explicit ScmItem(Kind kind);
    ~ScmItem() override;

    QPainterPath shape() const override { return selectionShape; }
    // The children's rectangle, grown to hold the selection shape: a hit within the shape is never missed
    // because thin or zero-width pens leave the drawn rectangle flat.
    QRectF boundingRect() const override;
    int type() const override { return Type; }

    Kind kind() const { return itemKind; }
    void setKind(Kind kind);
    bool isNet() const { return itemKind == Kind::Net; }
    bool isBus() const { return itemKind == Kind::Bus; }
    bool isComponent() const { return itemKind == Kind::Component; }
    bool isHierBlock() const { return itemKind == Kind::HierBlock; }
    bool isGraphic() const { return itemKind == Kind::Graphic; }
    // Nets, buses and placed symbols take clicks and frames; free drawing does not.
    bool isSelectable() const;

    bool isHighlighted() const { return highlighted; }
    // Shows the item as selected or not; free drawing is left untouched. The colours are those of the
    // style the item was built with, or of the default style for an item without one.
    void setHighlighted(bool on);

    // By name, in ascending order. Most items hold none or one or two: a map holds them in a few small
    // blocks, where a hash would take a table for dozens at its first entry.
    QMap<QString, QString> properties;
    QString name;
    QPointF anchor;
    bool highlighted = false;
    int id = 0; // the element id: of the net, bus, component or block, or of a property's view
    QPainterPath selectionShape;
    std::shared_ptr<const ScmSheetStyle> style;

private:
    Kind itemKind = Kind::Plain;
};
