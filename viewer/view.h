#pragma once

#include <QGraphicsView>
#include <QRectF>

// The zoomable view onto the sheet on screen; sheet coordinates have y pointing up.
class View : public QGraphicsView
{
    Q_OBJECT

public:
    explicit View(QWidget *parent = nullptr);

    double scale() const { return scaleFactor; }
    QRectF frame() const { return frameRect; }
    void setFrame(const QRectF &rect) { frameRect = rect; }

public slots:
    // Fits the frame rectangle into the viewport; without a frame nothing changes.
    void resetView();
    void setupTransform();
    void zoomIn();
    void zoomOut();

private:
    double scaleFactor = 1.0;
    QRectF frameRect;
};
