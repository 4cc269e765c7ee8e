#pragma once

#include <QGraphicsItemGroup>
#include <QHash>
#include <QPainterPath>
#include <QPointF>
#include <QString>

// The selectable unit of a sheet: one group per net, bus, component, hierarchical block or piece of free
// drawing. It carries copies of what the viewer needs of its element, never pointers into the design.
class ScmItem : public QGraphicsItemGroup
{
public:
    enum
    {
        Type = QGraphicsItem::UserType + 1
    };

    ScmItem();
    ~ScmItem() override;

    QPainterPath shape() const override { return selectionShape; }
    int type() const override { return Type; }

    bool isHighlighted() const { return highlighted; }
    // Shows the item as selected or not; free drawing is left untouched.
    void setHighlighted(bool on);

    QHash<QString, QString> properties;
    QString name;
    QPointF anchor;
    bool isNet = false;
    bool isBus = false;
    bool isComponent = false;
    bool isGraphic = false;
    bool isHierBlock = false;
    bool highlighted = false;
    int id = 0;
    QPainterPath selectionShape;
};
