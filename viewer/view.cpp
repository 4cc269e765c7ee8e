#include "viewer/view.h"

#include "viewer/configuration.h"

#include <QScrollBar>
#include <QTransform>

#include <algorithm>

View::View(QWidget *parent) : QGraphicsView(parent)
{
    setObjectName("view");
    setBackgroundBrush(QBrush(appConfig.colBackground, Qt::SolidPattern));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::RubberBandDrag);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setAttribute(Qt::WA_MouseTracking);
    setupTransform();
}

void View::setupTransform()
{
    setTransform(QTransform().scale(scaleFactor, -scaleFactor));
}

void View::resetView()
{
    if (frameRect.isNull() || frameRect.width() <= 0 || frameRect.height() <= 0)
        return;
    const QRect port = viewport()->rect();
    scaleFactor = std::min(port.width() / frameRect.width(), port.height() / frameRect.height());
    setupTransform();
    centerOn(frameRect.center());
}

void View::zoomIn()
{
    scaleFactor *= 2.0;
    setupTransform();
}

void View::zoomOut()
{
    scaleFactor /= 2.0;
    setupTransform();
}
