#pragma once

#include "peer/netgeometry.h"
#include "viewer/configuration.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QRectF>
#include <QString>

class QAction;
class QDockWidget;
class QGraphicsItem;
class QGraphicsScene;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class View;

// What the window shows of one net-geometry reply: the scene of path items and the tables of its layers.
struct PcbGeometry
{
    QGraphicsScene *scene = nullptr;   // owned by the caller
    QMap<QString, QColor> layerColors; // layer name -> colour of its last record
    QHash<QString, int> layerNumbers;  // layer name -> number of its last record
    QRectF frame;                      // outline of the last layer-0 shape; null without one
};

// Builds the scene of the records: one path item per record with an outline, in the colour of its layer,
// filled on "Wiring" layers, named in a tool tip on "Wiring" and "CompArea" layers, stacked at 1000 minus
// the layer number (held in data slot 0). Items are made in ascending item-name order, records of one name
// in the order they came.
PcbGeometry buildPcbGeometry(const QList<NetGeometryRecord> &records);

// The PCB geometry window: the net shapes of a layout-viewer reply, layer by layer, with a layer list to
// switch layers on and off, recolour them and bring one to the front.
class MainWindowPcb : public QMainWindow
{
    Q_OBJECT

public:
    MainWindowPcb(PcbLayerConfig config, QWidget *parent);

    void setScene(QGraphicsScene *scene);
    void setFrameRect(QRectF rect);
    void setLayers(QMap<QString, QColor> colours, QHash<QString, int> numbers);

    View *pcbView() const { return view; }
    QTreeWidget *layerList() const { return layerTree; }
    const PcbLayerConfig &layerSettings() const { return layerConfig; }

signals:
    void hasClosed(PcbLayerConfig config);

public slots:
    void setBackgroundBlack(bool black);
    void setRenderHint(bool on);
    void layerSelected(QTreeWidgetItem *item, int column);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The scene items of one layer.
    QList<QGraphicsItem *> layerItems(int layer) const;

    View *view = nullptr;
    QMenu *windowsMenu = nullptr;
    QToolBar *fileToolBar = nullptr;
    QAction *zoomFrameAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *resetZoomAction = nullptr;
    QAction *printAction = nullptr;
    QDockWidget *layersDock = nullptr;
    QMap<QString, QColor> layerColors;
    QTreeWidget *layerTree = nullptr;
    PcbLayerConfig layerConfig;
};
