/*
 * Shows one scene through a transform of scaleFactor with y flipped, so sheet coordinates point
 * up, and drives zoom, scrolling, frame selection and printing from mouse, wheel and key events.
 * Each zoom step changes scaleFactor and calls setupTransform, which replaces the whole transform;
 * resetView and the zoom frame call fitInView first and then overwrite its scale with their own.
 * The zoom frame and select frame are modes held as override cursors: a left press starts the
 * rubber band, moves stretch it, and the release acts on it and ends the mode. Clicks on items
 * toggle their highlight and report it through the selection signals, or show their properties in
 * query mode.
 */
#include "viewer/view.h"

#include "viewer/dialogs/dlgquery.h"
#include "viewer/pagedfile.h"
#include "viewer/pagemetrics.h"
#include "viewer/scmitem.h"
#include "viewer/sheetnotes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRubberBand>
#include <QScrollBar>
#include <QSet>
#include <QToolTip>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

View::View(QWidget *parent) : QGraphicsView(parent)
{
    init();
}

View::View(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent)
{
    init();
}

// Shared by both constructors; mouse tracking makes mouseMoveEvent report positions with no button
// down, and the starting scale of 1 is applied flipped.
void View::init()
{
    setObjectName("view");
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
    // Replaces the whole transform, so anything fitInView set before is dropped; the negative y
    // scale turns y upward.
    setTransform(QTransform().scale(scaleFactor, -scaleFactor));
}

void View::setScale(double s)
{
    scaleFactor = s;
    setupTransform();
}

void View::resetView()
{
    // The target is the viewport less 20 px on each side; an empty target or a frame of 0.1 or
    // less in either direction leaves the view as it is.
    const QRectF target = QRectF(viewport()->rect()).adjusted(20, 20, -20, -20);
    if (target.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    if (frameRect.isNull() || frameRect.width() <= 0.1 || frameRect.height() <= 0.1)
        return;
    fitInView(frameRect, Qt::KeepAspectRatio);
    // The scale that fits the frame in both directions: an 840×640 viewport gives an 800×600
    // target, and a 400×200 frame gives min(2, 3) = 2.
    scaleFactor = std::min(target.width() / frameRect.width(), target.height() / frameRect.height());
    setupTransform();
    centerOn(frameRect.center());
}

void View::zoomIn()
{
    // Doubles here and halves in zoomOut with no bound, unlike the wheel, which keeps the scale
    // between 0.5 and 150.
    scaleFactor *= 2.0;
    setupTransform();
}

void View::zoomOut()
{
    scaleFactor *= 0.5;
    setupTransform();
}

void View::zoomFrame()
{
    if (zoomFrameMode)
        return;
    // Emplacing pushes the pointing-hand override cursor; resetting the optional, on release or in
    // leaveFrameModes, pops it again.
    zoomFrameMode.emplace(Qt::PointingHandCursor);
    // The keys go to the view, so that Escape can end the mode.
    setFocus(Qt::OtherFocusReason);
}

void View::selectFrame()
{
    if (selectFrameMode)
        return;
    // Both modes can be on together; a release then ends only the zoom frame.
    selectFrameMode.emplace(Qt::PointingHandCursor);
    setFocus(Qt::OtherFocusReason);
}

void View::leaveFrameModes()
{
    // Resetting the optionals pops each mode's cursor; the hidden rubber band is kept for the next
    // frame.
    zoomFrameMode.reset();
    selectFrameMode.reset();
    if (rubberBand)
        rubberBand->hide();
}

void View::query(bool on)
{
    queryMode = on;
}

void View::setWheelScale(double increment)
{
    // The scene point at the viewport centre is put back there after the scale change.
    const QPointF centre = mapToScene(viewport()->rect().center());
    const double next = scaleFactor + increment;
    // The increment is added, not multiplied: from 1.0, +1.095 gives 2.095; a result below 0.5
    // leaves the scale as it is, and one above 150 is cut to 150.
    if (next >= 0.5) {
        scaleFactor = std::min(next, 150.0);
        setupTransform();
    }
    centerOn(centre);
}

void View::scrollPositions(int *h, int *v) const
{
    if (!scene())
        return;
    *h = horizontalScrollBar()->sliderPosition();
    *v = verticalScrollBar()->sliderPosition();
}

void View::setScrollPositions(int h, int v)
{
    if (!scene())
        return;
    // Since 0 means no value, a slider at 0 is never restored by this call.
    if (h != 0)
        horizontalScrollBar()->setSliderPosition(h);
    if (v != 0)
        verticalScrollBar()->setSliderPosition(v);
}

// Hands printLandscape the single page, a text saying so and the title, plus two ways to print: on
// a paged device with one copy per page asked for, or through the printer set up by the dialog.
void View::print()
{
    // The one page of the print is page 1.
    printLandscape(
        this,
        {1, tr("The current sheet is printed as page 1"), printTitleSource ? printTitleSource() : QString()},
        [this](QPagedPaintDevice &device, const QList<int> &pages) { return printTo(device, pages.size()); },
        [this](QPrinter &printer) { printTo(printer); });
}

bool View::printTo(QPagedPaintDevice &printer, qsizetype copies)
{
    QPainter painter;
    // When the painter cannot start, nothing has been changed yet, the brush included.
    if (!painter.begin(&printer))
        return false;
    // The background is white only while rendering and is put back after painter.end(), so the
    // screen keeps its own brush.
    const QBrush saved = backgroundBrush();
    setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
    const QString note = printNoteSource ? printNoteSource() : QString();
    for (qsizetype copy = 0; copy < copies; ++copy) {
        if (copy > 0)
            printer.newPage();
        if (note.isEmpty()) {
            // A null target rect renders into the whole page, keeping the viewport's aspect ratio.
            render(&painter, QRectF(), viewport()->rect(), Qt::KeepAspectRatio);
        } else {
            // The drawing leaves the page's top margin to the note.
            const QRectF page(0, 0, printer.width(), printer.height());
            // The drawing starts marginHeight below the page top, and drawOnPage then writes the
            // note onto the page.
            render(&painter, page.adjusted(0, pagemetrics::marginHeight(painter), 0, 0), viewport()->rect(),
                   Qt::KeepAspectRatio);
            sheetnote::drawOnPage(painter, page, note, false);
        }
    }
    painter.end();
    setBackgroundBrush(saved);
    return true;
}

QString View::propertyString(QString title, const QMap<QString, QString> &properties)
{
    QString text = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"       "
                                  "\"http://www.w3.org/TR/html4/strict.dtd\">");
    text += QStringLiteral("<html><head><body>");
    // The title is a heading above a bordered table with one row per property, name then value,
    // both as header cells.
    text += QStringLiteral("<h4 align=\"center\">%1</h4><table border=\"1\">").arg(title.toHtmlEscaped());
    // By name, as the map holds them.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        text += QStringLiteral("<tr><th align=\"left\">%1</th><th align=\"left\">%2</th></tr>")
                    .arg(it.key().toHtmlEscaped(), it.value().toHtmlEscaped());
    text += QStringLiteral("</table>");
    return text;
}

bool View::isSelectable(const QGraphicsItem *item)
{
    // The type is checked before the static_cast, so only ScmItem items are cast; other items
    // never count as selectable.
    return item->type() == ScmItem::Type && static_cast<const ScmItem *>(item)->isSelectable();
}

void View::toggleNet(ScmItem *item)
{
    // The highlight flips before the signal, so a net being deselected has already lost its
    // highlight when delSelNet is emitted.
    if (item->isHighlighted()) {
        item->setHighlighted(false);
        emit delSelNet(item->name, item);
    } else {
        item->setHighlighted(true);
        emit addSelNet(item->name, item);
    }
}

void View::toggleComponent(ScmItem *item)
{
    if (item->isHighlighted()) {
        // Unlike toggleNet, delSelComp is emitted while the item is still highlighted; on adding,
        // both set the highlight first.
        emit delSelComp(item->name, item);
        item->setHighlighted(false);
    } else {
        item->setHighlighted(true);
        emit addSelComp(item->name, item);
    }
}

bool View::queryItem(ScmItem *item)
{
    // The dialog runs an event loop of its own: the view, its scene and the items may go meanwhile.
    QPointer<View> self(this);
    QPointer<QGraphicsScene> shown(scene());
    // The dialog is a child of the view, so if the view is deleted during exec the QPointer turns
    // null and delete does nothing.
    QPointer<DlgQuery> dialog = new DlgQuery(item, this);
    dialog->exec();
    delete dialog;
    // False when the view went, the shown scene was deleted or another scene was set meanwhile;
    // the caller then stops handling the click.
    return self && shown && scene() == shown;
}

void View::mousePressEvent(QMouseEvent *event)
{
    // In a frame mode every press ends here: left starts the band at the press point, right ends
    // both modes, and other buttons do nothing; the base handler is never called.
    if (zoomFrameMode || selectFrameMode) {
        if (event->button() == Qt::LeftButton) {
            bandOrigin = event->position().toPoint();
            // Made on the first frame press and reused afterwards.
            if (!rubberBand) {
                rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
                rubberBand->setWindowOpacity(0.0);
            }
            rubberBand->setGeometry(QRect(bandOrigin, QSize()));
            rubberBand->show();
        } else if (event->button() == Qt::RightButton) {
            leaveFrameModes();
        }
        return;
    }
    // A new press drops a tip not yet shown; presses other than left, or without a scene, stop
    // here.
    queryTip.clear();
    if (!scene() || event->button() != Qt::LeftButton)
        return;

    const QPointF scenePos = mapToScene(event->position().toPoint());
    // Hits at the press point, topmost first; passing viewportTransform lets items that ignore
    // transformations be hit at their screen size.
    const QList<QGraphicsItem *> hits =
        scene()->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, viewportTransform());
    // After a query dialog only the hits still in the scene are handled.
    bool afterDialog = false;
    QSet<QGraphicsItem *> live;
    // After a dialog the scene may have lost items, so a snapshot of its items decides which
    // earlier hits are still handled; a false from queryItem ends the press at once, since the
    // view may be gone.
    auto askQuery = [&](ScmItem *item) {
        if (!queryItem(item))
            return false;
        afterDialog = true;
        const QList<QGraphicsItem *> items = scene()->items();
        live = QSet<QGraphicsItem *>(items.cbegin(), items.cend());
        return true;
    };
    for (QGraphicsItem *hit : hits) {
        if (afterDialog && !live.contains(hit))
            continue;
        if (!isSelectable(hit))
            continue;
        auto *item = static_cast<ScmItem *>(hit);
        if (item->isNet() || item->isBus()) {
            // A net or bus without child items is skipped entirely.
            if (item->childItems().isEmpty())
                continue;
            if (queryMode) {
                // Shown when the button is released: the release would hide a tool tip shown now.
                queryTip = item->isNet() ? propertyString(item->name, item->properties) : item->name;
                queryTipPos = event->position().toPoint();
                continue;
            }
            const bool wasOn = item->isHighlighted();
            toggleNet(item);
            // Only a net that is newly selected clears the hierarchy block; deselecting leaves the
            // block as it is.
            if (!wasOn)
                emit delHierBlock();
        } else if (item->isComponent()) {
            if (queryMode) {
                if (!askQuery(item))
                    return;
                continue;
            }
            const bool wasOn = item->isHighlighted();
            toggleComponent(item);
            if (!wasOn)
                emit delHierBlock();
        } else if (item->isHierBlock()) {
            if (queryMode) {
                if (!askQuery(item))
                    return;
                continue;
            }
            // A highlighted block is deselected; otherwise every selection is cleared before this
            // block is highlighted and reported with its id.
            if (item->isHighlighted()) {
                item->setHighlighted(false);
                emit delHierBlock();
            } else {
                emit delAllSelItems();
                item->setHighlighted(true);
                emit addHierBlock(item->name, item->id);
            }
        }
    }
}

void View::showQueryTip()
{
    if (queryTip.isEmpty())
        return;
    // It stays until the mouse moves away from the click or the next click; it does not time out.
    const int reach = 2 * QApplication::startDragDistance() + 8;
    const QRect around(queryTipPos - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
    QToolTip::showText(viewport()->mapToGlobal(queryTipPos), queryTip, viewport(), around,
                       std::numeric_limits<int>::max());
    // Cleared once shown, so a later release shows nothing.
    queryTip.clear();
}

void View::mouseReleaseEvent(QMouseEvent *event)
{
    // Any left release shows a pending query tip first; the band is then handled only on a left
    // release once a band has been made.
    if (event->button() == Qt::LeftButton && !queryTip.isEmpty())
        showQueryTip();
    if (event->button() != Qt::LeftButton || !rubberBand)
        return;
    // The area is in viewport pixels; a click without a drag leaves it empty, and the mode then
    // ends with nothing done.
    const QRect area = rubberBand->geometry();
    if (zoomFrameMode) {
        zoomFrameMode.reset();
        if (!area.isEmpty()) {
            // The band's corners are mapped into the scene as a polygon, whose bounding box is the
            // area to zoom to.
            const QRectF sceneRect = mapToScene(area).boundingRect();
            fitInView(sceneRect, Qt::KeepAspectRatio);
            const QRectF port = QRectF(viewport()->rect()).adjusted(2, 2, -2, -2);
            // Fits that area into the viewport less 2 px a side: an 800×600 viewport gives
            // 796×596, and a 100×50 scene area gives min(7.96, 11.92) = 7.96; a ratio of 0.1 or
            // less is not taken as the scale.
            const double r = std::min(port.width() / sceneRect.width(), port.height() / sceneRect.height());
            if (r > 0.1) {
                scaleFactor = r;
                setupTransform();
            }
        }
        rubberBand->hide();
    } else if (selectFrameMode) {
        selectFrameMode.reset();
        if (!area.isEmpty() && scene()) {
            // The hierarchy block is cleared once before the frame's items are toggled, so items
            // already highlighted inside the frame get deselected; in query mode nothing is
            // toggled but the block is still cleared.
            emit delHierBlock();
            const QList<QGraphicsItem *> hits = scene()->items(mapToScene(area), Qt::IntersectsItemShape,
                                                               Qt::DescendingOrder, viewportTransform());
            for (QGraphicsItem *hit : hits) {
                if (!isSelectable(hit) || queryMode)
                    continue;
                auto *item = static_cast<ScmItem *>(hit);
                if ((item->isNet() || item->isBus()) && !item->childItems().isEmpty())
                    toggleNet(item);
                else if (item->isComponent())
                    toggleComponent(item);
            }
        }
        rubberBand->hide();
    }
}

QString mousePosText(const QPointF &pos)
{
    // A position that is no number or absurdly far out (a broken scene) is not shown as digits.
    auto coordinate = [](double v) {
        // Three decimals; NaN, infinities and magnitudes of 1e9 or more give "-", so (12.5, NaN)
        // reads "X 12.500 Y -".
        return std::isfinite(v) && std::fabs(v) < 1.0e9 ? QString::number(v, 'f', 3) : QStringLiteral("-");
    };
    return QStringLiteral("X %1 Y %2").arg(coordinate(pos.x()), coordinate(pos.y()));
}

void View::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Kept for F3, which centres the view on the last mouse position.
    lastScenePos = mapToScene(pos);
    emit mousePos(mousePosText(lastScenePos));
    if ((zoomFrameMode || selectFrameMode) && rubberBand)
        rubberBand->setGeometry(QRect(bandOrigin, pos).normalized());
}

void View::wheelEvent(QWheelEvent *event)
{
    if (!scene())
        return;
    // A plain wheel scrolls vertically and Shift scrolls horizontally, by the raw angle delta in
    // slider units; Ctrl zooms; any other modifier combination does nothing.
    const int delta = event->angleDelta().y();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier) {
        verticalScrollBar()->setSliderPosition(verticalScrollBar()->sliderPosition() - delta);
    } else if (modifiers == Qt::ShiftModifier) {
        horizontalScrollBar()->setSliderPosition(horizontalScrollBar()->sliderPosition() - delta);
    } else if (modifiers == Qt::ControlModifier) {
        // One notch forward (delta 120) adds 1.2^0.5 ≈ 1.095 to the scale; one notch back takes
        // off 1.2^-0.5 ≈ 0.913.
        const double step = std::pow(1.2, delta / 240.0);
        setWheelScale(delta < 0 ? -step : step);
    }
}

void View::keyPressEvent(QKeyEvent *event)
{
    // The arrow and page keys move the sliders only when there is a scene.
    auto stepBar = [this](QScrollBar *bar, int step) {
        if (scene())
            bar->setSliderPosition(bar->sliderPosition() + step);
    };
    // The base handler is never called, so any key not listed here is dropped.
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    case Qt::Key_Left:
        stepBar(horizontalScrollBar(), -horizontalScrollBar()->singleStep());
        break;
    case Qt::Key_Right:
        stepBar(horizontalScrollBar(), horizontalScrollBar()->singleStep());
        break;
    case Qt::Key_Up:
        stepBar(verticalScrollBar(), -verticalScrollBar()->singleStep());
        break;
    case Qt::Key_Down:
        stepBar(verticalScrollBar(), verticalScrollBar()->singleStep());
        break;
    case Qt::Key_PageUp:
        stepBar(verticalScrollBar(), -verticalScrollBar()->pageStep());
        break;
    case Qt::Key_PageDown:
        stepBar(verticalScrollBar(), verticalScrollBar()->pageStep());
        break;
    case Qt::Key_F3:
        centerOn(lastScenePos);
        break;
    case Qt::Key_Escape:
        leaveFrameModes();
        break;
    default:
        break;
    }
}
