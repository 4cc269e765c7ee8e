/*
 * Turns net-geometry records into a graphics scene and shows it in a separate PCB window with
 * zoom, print and layer controls. buildPcbGeometry collects each layer's colour and number and
 * each item's outlines. It then creates one path item per non-empty outline, tagged with its layer
 * number in data slot 0 and stacked so that lower numbers lie on top. The caller passes the scene,
 * frame and layer maps to setScene, setFrameRect and setLayers, and the layer list then finds
 * shapes by that tag to show, hide, recolour or raise them. Closing the window sends its layer
 * settings back through hasClosed.
 */
#include "viewer/dialogs/mainwindowpcb.h"
#include "viewer/dialogs/colourswatch.h"

#include "viewer/version.h"
#include "viewer/view.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDockWidget>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QTreeWidget>

PcbGeometry buildPcbGeometry(const QList<NetGeometryRecord> &records)
{
    PcbGeometry geometry;
    // Item name -> its (layer name, outline) pairs in the order they came.
    QMap<QString, QList<std::pair<QString, QPainterPath>>> shapes;
    for (const NetGeometryRecord &record : records) {
        const QString layerName = record.layerName();
        // A layer seen in several records keeps the colour and number of its last record, since
        // insert replaces.
        geometry.layerColors.insert(layerName, QColor(record.colour()));
        geometry.layerNumbers.insert(layerName, record.layerNumber());
        // Grouping by item name builds the scene in sorted item-name order, because a QMap
        // iterates its keys sorted.
        shapes[record.itemName()].append({layerName, record.outline()});
    }

    // The scene is created without a parent, so whoever takes the geometry must delete it.
    geometry.scene = new QGraphicsScene;
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it) {
        for (const auto &[layerName, outline] : it.value()) {
            if (outline.isEmpty())
                continue;
            // Every layer name reaching here was inserted in the first loop, so these lookups
            // always find a value.
            const QColor colour = geometry.layerColors.value(layerName);
            const int layer = geometry.layerNumbers.value(layerName);
            const bool wiring = layerName.startsWith(QLatin1String("Wiring"));
            auto *item = new QGraphicsPathItem(outline);
            item->setPen(
                QPen(QBrush(colour, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            // Wiring layers are drawn filled and all other layers as outlines only.
            item->setBrush(wiring ? QBrush(colour, Qt::SolidPattern) : QBrush(Qt::NoBrush));
            // Only wiring and component-area shapes show their item name as a tooltip.
            if (wiring || layerName.startsWith(QLatin1String("CompArea")))
                item->setToolTip(it.key());
            // Lower layer numbers get a higher Z and are painted on top: layer 1 gets 999, layer 5
            // gets 995.
            item->setZValue(1000 - layer);
            // Slot 0 holds the layer number; layerItems and the Set Current column find shapes by
            // it.
            item->setData(0, layer);
            geometry.scene->addItem(item);
            // A layer-0 shape gives the frame; with several such shapes the last one in
            // scene-building order wins.
            if (layer == 0)
                geometry.frame = outline.boundingRect();
        }
    }
    return geometry;
}

MainWindowPcb::MainWindowPcb(PcbLayerConfig config, QWidget *parent)
    : QMainWindow(parent), layerConfig(std::move(config))
{
    setObjectName("MainWindowPcb");
    // A separate window, though the main window owns it.
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("Pcb-View"));
    resize(600, 400);

    view = new View(this);
    view->setBackgroundBrush(QBrush(layerConfig.background, Qt::SolidPattern));
    // Antialiasing starts off, matching the unchecked Rendering action below.
    view->setRenderHint(QPainter::Antialiasing, false);
    setCentralWidget(view);

    zoomInAction = new QAction(QIcon(resourcePath + "/zoomin.png"), tr("Zoom In"), this);
    zoomInAction->setObjectName("zoomInAction");
    zoomInAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    zoomInAction->setToolTip(tr("Zoom In"));
    connect(zoomInAction, &QAction::triggered, view, &View::zoomIn);

    zoomOutAction = new QAction(QIcon(resourcePath + "/zoomout.png"), tr("Zoom Out"), this);
    zoomOutAction->setObjectName("zoomOutAction");
    zoomOutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    zoomOutAction->setToolTip(tr("Zoom Out"));
    connect(zoomOutAction, &QAction::triggered, view, &View::zoomOut);

    zoomFrameAction = new QAction(QIcon(resourcePath + "/zoom.png"), tr("Zoom Frame"), this);
    zoomFrameAction->setObjectName("zoomFrameAction");
    zoomFrameAction->setShortcut(QKeySequence(Qt::Key_F2));
    zoomFrameAction->setToolTip(tr("Zoom Frame"));
    connect(zoomFrameAction, &QAction::triggered, view, &View::zoomFrame);

    resetZoomAction = new QAction(QIcon(resourcePath + "/arrow_in.png"), tr("Reset Zoom"), this);
    resetZoomAction->setObjectName("resetZoomAction");
    resetZoomAction->setToolTip(tr("Reset Zoom"));
    connect(resetZoomAction, &QAction::triggered, view, &View::resetView);

    printAction = new QAction(QIcon(resourcePath + "/fileprint.png"), tr("Print"), this);
    printAction->setObjectName("printAction");
    printAction->setToolTip(tr("Print sheet"));
    connect(printAction, &QAction::triggered, view, &View::print);

    fileToolBar = addToolBar(tr("FileToolBar"));
    fileToolBar->setObjectName("FileToolBar");
    fileToolBar->setIconSize(QSize(24, 24));
    fileToolBar->addAction(zoomInAction);
    fileToolBar->addAction(zoomOutAction);
    fileToolBar->addAction(zoomFrameAction);
    fileToolBar->addAction(resetZoomAction);
    fileToolBar->addAction(printAction);

    QMenu *fileMenu = menuBar()->addMenu(tr("File"));
    QAction *printMenuAction = fileMenu->addAction(tr("Print"));
    connect(printMenuAction, &QAction::triggered, view, &View::print);
    fileMenu->addSeparator();
    QAction *exitAction = fileMenu->addAction(tr("Exit"));
    // QKeySequence::Close is the platform's standard close-window shortcut.
    exitAction->setShortcut(QKeySequence::Close);
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu *settingsMenu = menuBar()->addMenu(tr("Settings"));
    QAction *blackAction = settingsMenu->addAction(tr("Background black"));
    blackAction->setObjectName("backgroundBlackAction");
    blackAction->setCheckable(true);
    // The check follows the starting background, so the action and the view agree.
    blackAction->setChecked(layerConfig.background == QColor(Qt::black));
    connect(blackAction, &QAction::toggled, this, &MainWindowPcb::setBackgroundBlack);
    QAction *renderAction = settingsMenu->addAction(tr("Rendering"));
    renderAction->setObjectName("renderingAction");
    renderAction->setCheckable(true);
    renderAction->setChecked(false);
    connect(renderAction, &QAction::toggled, this, &MainWindowPcb::setRenderHint);

    windowsMenu = menuBar()->addMenu(tr("Windows"));

    layersDock = new QDockWidget(tr("Layers"), this);
    layersDock->setObjectName("Layers");
    layersDock->setMinimumWidth(200);
    layersDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    layersDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, layersDock);
    // The dock's toggle action in the Windows menu lets a closed layer list be shown again.
    windowsMenu->addAction(layersDock->toggleViewAction());
}

void MainWindowPcb::setScene(QGraphicsScene *scene)
{
    view->setScene(scene);
}

void MainWindowPcb::setFrameRect(QRectF rect)
{
    view->setFrame(rect);
}

void MainWindowPcb::setLayers(QMap<QString, QColor> colours, QHash<QString, int> numbers)
{
    layerColors = std::move(colours);
    // The tree is built without a parent; setWidget below makes the dock its owner.
    auto *tree = new QTreeWidget;
    tree->setObjectName("layerTree");
    tree->setColumnCount(4);
    tree->setHeaderLabels({tr("On/Off"), tr("Name"), tr("Color"), tr("Set Current")});
    tree->setRootIsDecorated(false);
    connect(tree, &QTreeWidget::itemClicked, this, &MainWindowPcb::layerSelected);

    for (auto it = layerColors.cbegin(); it != layerColors.cend(); ++it) {
        // Layers that have a colour but no number are left out of the list.
        const auto number = numbers.constFind(it.key());
        if (number == numbers.cend())
            continue;
        auto *item = new QTreeWidgetItem(tree);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        // The layer number is kept under UserRole in column 0 for layerSelected.
        item->setData(0, Qt::UserRole, number.value());
        item->setText(1, it.key());
        item->setIcon(2, colourSwatch(it.value()));
        // Only the layer named "Boardfigure" starts marked as current; the Z order changes only
        // when that column is clicked.
        item->setCheckState(3, it.key() == QLatin1String("Boardfigure") ? Qt::Checked : Qt::Unchecked);
    }
    for (int column = 0; column < 4; ++column)
        tree->resizeColumnToContents(column);

    // The dock owns the list; an earlier one goes with it.
    QWidget *old = layersDock->widget();
    layersDock->setWidget(tree);
    // The earlier list is deleted only after the new one is in place; on the first call old is
    // null and delete does nothing.
    delete old;
    layerTree = tree;
}

void MainWindowPcb::setBackgroundBlack(bool black)
{
    const QColor colour = black ? QColor(Qt::black) : QColor(Qt::white);
    view->setBackgroundBrush(QBrush(colour, Qt::SolidPattern));
    // The chosen colour is kept in the config that hasClosed hands back.
    layerConfig.background = colour;
    // The viewport is repainted so the new background shows at once.
    view->viewport()->update();
}

void MainWindowPcb::setRenderHint(bool on)
{
    view->setRenderHint(QPainter::Antialiasing, on);
}

QList<QGraphicsItem *> MainWindowPcb::layerItems(int layer) const
{
    QList<QGraphicsItem *> found;
    // Without a scene there are no shapes to return.
    if (!view->scene())
        return found;
    const QList<QGraphicsItem *> all = view->scene()->items();
    for (QGraphicsItem *item : all) {
        // An item with nothing in slot 0 reads as 0 and so counts as layer 0.
        if (item->data(0).toInt() == layer)
            found.append(item);
    }
    return found;
}

void MainWindowPcb::layerSelected(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    const int layer = item->data(0, Qt::UserRole).toInt();
    // Clicks in column 1, the name, fall through to default and do nothing.
    switch (column) {
    case 0: {
        // The row's check state in column 0 sets the visibility of every shape on that layer.
        const bool on = item->checkState(0) == Qt::Checked;
        for (QGraphicsItem *shape : layerItems(layer))
            shape->setVisible(on);
        break;
    }
    case 2: {
        // The chooser starts at white; Cancel returns an invalid colour and nothing changes.
        const QColor colour = QColorDialog::getColor(Qt::white, this, tr("Select Color"));
        if (!colour.isValid())
            return;
        item->setIcon(2, colourSwatch(colour));
        for (QGraphicsItem *shape : layerItems(layer)) {
            auto *path = qgraphicsitem_cast<QGraphicsPathItem *>(shape);
            if (!path)
                continue;
            QPen pen = path->pen();
            pen.setColor(colour);
            path->setPen(pen);
            // Only filled shapes, the wiring ones, get their brush recoloured, because
            // outline-only shapes have no brush.
            if (path->brush().style() != Qt::NoBrush) {
                QBrush brush = path->brush();
                brush.setColor(colour);
                path->setBrush(brush);
            }
        }
        break;
    }
    case 3: {
        // A click that unchecks the current layer is undone, so some layer always stays current.
        if (item->checkState(3) != Qt::Checked) {
            // The current layer cannot be switched off.
            item->setCheckState(3, Qt::Checked);
            return;
        }
        QTreeWidget *tree = item->treeWidget();
        // Every other row loses its mark, so exactly one row is current.
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *other = tree->topLevelItem(i);
            if (other != item)
                other->setCheckState(3, Qt::Unchecked);
        }
        if (view->scene()) {
            const QList<QGraphicsItem *> all = view->scene()->items();
            for (QGraphicsItem *shape : all) {
                const int number = shape->data(0).toInt();
                // The current layer goes to Z 1001, above every other layer's 1000 minus its
                // number, and the rest return to that default. For example, making layer 3 current
                // and then layer 5 puts layer 3 back at 997.
                shape->setZValue(number == layer ? 1001 : 1000 - number);
            }
        }
        break;
    }
    default:
        break;
    }
}

void MainWindowPcb::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The base class handles the resize first, then the view's resetView runs on every resize.
    view->resetView();
}

void MainWindowPcb::closeEvent(QCloseEvent *event)
{
    // hasClosed carries layerConfig with any background change made in this window; the close is
    // always accepted.
    emit hasClosed(layerConfig);
    event->accept();
}
