// Colours of the sheet on screen: the configured colours re-applied, net-group colouring, and two net groups
// shown in colours of their own.
#include "model/netgroupcolors.h"
#include "model/sdschematic.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmfigureitem.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/view.h"
#include "viewer/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QPen>

namespace {

// The figures of a placed symbol or of a piece of free drawing in the look that building them in the style
// gives them. Paths the sheet builder did not make take the figure colour of the item's kind and the style's
// figure width.
void restyleFigures(ScmItem *item, const ScmSheetStyle &style)
{
    const QColor kindColour = item->isComponent() || item->isGraphic() ? style.compFigure : style.blockFigure;
    for (QGraphicsItem *child : item->childItems()) {
        if (child->type() != QGraphicsPathItem::Type)
            continue;
        if (auto *made = dynamic_cast<ScmFigureItem *>(child)) {
            made->restyle(ScmFigureItem::colour(style, made->paintKind()), style.figureWidth);
            continue;
        }
        auto *figure = static_cast<QGraphicsPathItem *>(child);
        if (figure->pen().style() != Qt::NoPen) {
            QPen pen = figure->pen();
            pen.setColor(kindColour);
            pen.setWidthF(style.figureWidth);
            figure->setPen(pen);
        }
        if (figure->brush().style() != Qt::NoBrush) {
            QBrush brush = figure->brush();
            brush.setColor(kindColour);
            figure->setBrush(brush);
        }
    }
}

void setWirePens(ScmItem *item, const QColor &color, double width)
{
    for (QGraphicsItem *child : item->childItems()) {
        if (child->type() != NetPathItem::Type)
            continue;
        auto *wire = static_cast<NetPathItem *>(child);
        QPen pen = wire->pen();
        pen.setColor(color);
        pen.setWidthF(width);
        wire->setPen(pen);
    }
}

} // namespace

void MainWindow::applyColors()
{
    WaitCursor cursor;
    const SDSchematic *design = currentDesignObject();
    const SDSheet *sheet = nullptr;
    if (design) {
        const auto found = design->sheets.constFind(currentPage());
        if (found != design->sheets.cend())
            sheet = &found.value();
    }
    // The sheet takes the look that showing it now would give it, and its items the style, for their
    // highlights.
    const auto style = std::make_shared<const ScmSheetStyle>(sheetStyle());

    for (ScmItem *item : std::as_const(sheetItems)) {
        if (item->isHighlighted())
            item->setHighlighted(false);
        if (item->isNet()) {
            QColor color = style->netWire;
            if (sheet) {
                const auto net = sheet->nets.constFind(item->id);
                if (net != sheet->nets.cend())
                    color = scmNetColour(design, *style, net.value());
            }
            for (QGraphicsItem *child : item->childItems()) {
                if (child->type() != NetPathItem::Type)
                    continue;
                auto *wire = static_cast<NetPathItem *>(child);
                QPen pen = wire->pen();
                pen.setColor(color);
                pen.setWidthF(style->wireWidth);
                wire->setPen(pen);
                QPen dotPen = wire->dotPen();
                dotPen.setColor(color);
                dotPen.setWidthF(style->wireWidth);
                QBrush dotBrush = wire->dotBrush();
                dotBrush.setColor(color);
                wire->setDotLook(dotPen, dotBrush);
            }
        } else if (item->isBus()) {
            setWirePens(item, style->netBus, style->busWidth);
        } else {
            restyleFigures(item, *style);
        }
        item->style = style;
    }
    view->viewport()->repaint();
}

void MainWindow::useNetGroupColors(bool on)
{
    useNetGroupColorsFlag = on;
    applyColors();
}

void MainWindow::stopNetGroupColouring()
{
    useNetGroupColorsFlag = false;
    // The check shows the colouring: a check left on would take a second click to switch it on again.
    useNetGroupColorsAction->setChecked(false);
}

void MainWindow::showNetClass(QString netGroup1, QString netGroup2, QColor col1, QColor col2)
{
    for (ScmItem *item : std::as_const(sheetItems)) {
        if (!item->isNet())
            continue;
        const auto group = item->properties.constFind(QStringLiteral("netGroup"));
        if (group == item->properties.cend())
            continue;
        if (group.value() == netGroup1)
            setWirePens(item, col1, appConfig.selectWireWidth);
        else if (group.value() == netGroup2)
            setWirePens(item, col2, appConfig.selectWireWidth);
        else
            setWirePens(item, appConfig.colNetWire, appConfig.wireWidth);
    }
}
