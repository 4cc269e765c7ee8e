#pragma once

#include "viewer/waitcursor.h"

#include <QGraphicsView>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QPagedPaintDevice;
class QRubberBand;
class ScmItem;

// The status-line text of a scene position, "X 12.500 Y -3.000"; a coordinate that is no number or absurdly
// far out reads "-".
QString mousePosText(const QPointF &pos);

// The zoomable, scrollable view onto one scene; sheet coordinates have y pointing up. It handles mouse, wheel
// and key events itself and reports selection changes as signals. Its owner gives it its background brush.
class View : public QGraphicsView
{
    Q_OBJECT

public:
    explicit View(QWidget *parent = nullptr);
    View(QGraphicsScene *scene, QWidget *parent = nullptr);

    double scale() const { return scaleFactor; }
    void setScale(double s);
    QRectF frame() const { return frameRect; }
    void setFrame(const QRectF &rect) { frameRect = rect; }
    bool isZoomFrameMode() const { return zoomFrameMode.has_value(); }
    bool isSelectFrameMode() const { return selectFrameMode.has_value(); }
    bool isQueryMode() const { return queryMode; }
    // The slider positions of the scroll bars; without a scene both stay untouched.
    void scrollPositions(int *h, int *v) const;
    // Sets each slider position that is not 0; only with a scene.
    void setScrollPositions(int h, int v);
    // Where the printed view gets what it says above the drawing, asked at each print: the note of a sheet
    // shown only in part (empty: nothing). Without it nothing is said.
    void setPrintNoteSource(std::function<QString()> source) { printNoteSource = std::move(source); }
    // The title a print into a file gives the file, asked at each print (the design's name). Without it the
    // file has none.
    void setPrintTitleSource(std::function<QString()> source) { printTitleSource = std::move(source); }
    // Prints what the view shows onto the printer's page, on white, with the note above it, on as many pages
    // as copies asks for. False when the printer could not be started.
    bool printTo(QPagedPaintDevice &printer, qsizetype copies = 1);

signals:
    void mousePos(const QString &text);
    void addSelNet(QString name, ScmItem *item);
    void delSelNet(QString name, ScmItem *item);
    void addSelComp(QString name, ScmItem *item);
    void delSelComp(QString name, ScmItem *item);
    void addHierBlock(QString name, int id);
    void delHierBlock();
    void delAllSelItems();

public slots:
    // Fits the frame rectangle into the viewport with a margin; without a usable frame nothing changes.
    void resetView();
    void setupTransform();
    void print();
    void zoomIn();
    void zoomOut();
    void zoomFrame();
    void query(bool on);
    void selectFrame();
    void setWheelScale(double increment);
    // The HTML page of a property tooltip; names and values are escaped.
    QString propertyString(QString title, const QMap<QString, QString> &properties);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<QString()> printNoteSource;
    std::function<QString()> printTitleSource;
    void init();
    // Shows the properties of a component or block in the modal query dialog (a click in query mode). False
    // when the view or its scene went while the dialog ran: the click's other hits are then not handled.
    bool queryItem(ScmItem *item);
    // Ends both frame modes (right click, Escape).
    void leaveFrameModes();
    // Shows the tool tip of a net or bus clicked in query mode.
    void showQueryTip();
    void toggleNet(ScmItem *item);
    void toggleComponent(ScmItem *item);
    static bool isSelectable(const QGraphicsItem *item);

    double scaleFactor = 1.0;
    QRubberBand *rubberBand = nullptr;
    // A frame mode is on while it holds its cursor; each mode pushes its own.
    std::optional<WaitCursor> zoomFrameMode;
    std::optional<WaitCursor> selectFrameMode;
    QPoint bandOrigin;
    QPointF lastScenePos;
    QRectF frameRect;
    bool queryMode = false;
    // The tool tip of the last press in query mode, shown on release, and where the press was.
    QString queryTip;
    QPoint queryTipPos;
};
