#pragma once

#include "viewer/scmsheetstyle.h"

#include <QGraphicsPathItem>

class QColor;
class QPainterPath;

// One drawn path of a placed symbol or of the free drawing: a line, circle or filled figure, or the outline
// of a text. It keeps which colour of the style it was drawn in and whether its pen has the style's figure
// width (its line width has no entry in the sheet's settings), so that another style can be given to it in
// place with the look a new build would give. Its item type is that of a plain path item.
class ScmFigureItem : public QGraphicsPathItem
{
public:
    // The colour of the style the path is drawn in.
    enum class Paint : quint8
    {
        CompFigure,  // figures, symbol texts
        BlockFigure, // figures of hierarchical blocks
        CompAttribute,
        NetWire, // labels of nets
        NetBus,  // labels of buses
        Text,    // free texts, attributes of no known kind
    };

    ScmFigureItem(const QPainterPath &path, Paint drawn, bool takesStyleWidth);
    ~ScmFigureItem() override;

    Paint paintKind() const { return drawnIn; }
    static QColor colour(const ScmSheetStyle &style, Paint kind);

    // Draws the pen and the brush (where the path has them) in the colour and gives a pen of the style's
    // figure width the width figureWidth; line styles and the widths from the sheet's settings stay.
    void restyle(const QColor &color, double figureWidth);

private:
    Paint drawnIn;
    bool styleWidth;
};
