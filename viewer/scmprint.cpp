#include "viewer/scmprint.h"

#include "model/sdinstance.h"
#include "model/sdsavefile.h"
#include "model/sdschematic.h"
#include "viewer/scmitem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {


// The margin around a fitted sheet and the unfitted scale are those of the sheet view, in screen pixels.
constexpr double screenDpi = 96.0;
constexpr double fitMargin = 20.0;

} // namespace

ScmSheetPrinter::ScmSheetPrinter(SDSchematic &sheetDesign, const QString &file, const bdTextRenderer *fontSet,
                                 const ScmSymbolCache &symbolCache, const ScmSheetStyle &sheetStyle)
    : design(sheetDesign), designFile(file), fonts(fontSet), symbols(symbolCache), style(sheetStyle)
{
}

void ScmSheetPrinter::setInstanceData(const SDInstance *parent, int blockId)
{
    instance = parent;
    instanceBlockId = blockId;
}

SDSheet ScmSheetPrinter::sheetToPrint(int number)
{
    if (design.loaded)
        return design.sheets.value(number);
    SDSchematic sheetFile;
    QString path = designFile;
    sheetFile.readXml(path, {}, number, true);
    // The sheet goes into the design for a moment, as for the display, so that it gets the design's signals
    // and the texts of an entered block; the design keeps the sheets it held.
    QHash<int, SDSheet> kept;
    kept.swap(design.sheets);
    design.sheets.insert(number, sheetFile.sheets.value(number));
    design.assignPinSignals();
    if (instance)
        design.applyInstanceData(*instance, instanceBlockId);
    SDSheet sheet = design.sheets.value(number);
    design.sheets.swap(kept);
    return sheet;
}

void ScmSheetPrinter::drawSheet(QPainter &painter, const QRectF &page, int number)
{
    SDSheet sheet = sheetToPrint(number);
    QGraphicsScene scene;
    {
        ScmSheetBuilder builder(&design, fonts, symbols, style);
        const QList<ScmItem *> items = builder.buildSheet(sheet);
        for (ScmItem *item : items) {
            if (scmIsPlaceable(item->sceneBoundingRect()))
                scene.addItem(item);
            else
                delete item;
        }
    }
    QRectF frame = sheet.sht.rect();
    if (!scmIsPlaceable(frame))
        frame = QRectF();
    renderScene(painter, page, scene, frame);
}

void ScmSheetPrinter::renderScene(QPainter &painter, const QRectF &page, QGraphicsScene &scene,
                                  const QRectF &frame)
{
    if (!page.isValid())
        return;
    const QPaintDevice *device = painter.device();
    const double pixel = device && device->logicalDpiX() > 0 ? device->logicalDpiX() / screenDpi : 1.0;
    const QRectF target =
        page.adjusted(fitMargin * pixel, fitMargin * pixel, -fitMargin * pixel, -fitMargin * pixel);
    double scale = pixel;
    QPointF centre = scene.itemsBoundingRect().center();
    // The sheet view's rule: an outline of a tenth of a unit or less is no frame to fit.
    if (frame.width() > 0.1 && frame.height() > 0.1 && target.width() > 0 && target.height() > 0) {
        scale = std::min(target.width() / frame.width(), target.height() / frame.height());
        centre = frame.center();
    }
    // Sheet coordinates have y pointing up.
    QTransform toPage;
    toPage.translate(page.center().x(), page.center().y());
    toPage.scale(scale, -scale);
    toPage.translate(-centre.x(), -centre.y());

    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    painter.fillRect(page, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(toPage, true);
    const QRectF visible = toPage.inverted().mapRect(page);
    scene.render(&painter, visible, visible, Qt::IgnoreAspectRatio);
    painter.restore();
}

bool writePdfFile(const QString &path, const QPageLayout &layout, int resolution, const QString &title,
                  const std::function<bool(QPdfWriter &writer)> &draw, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The document is made in memory and written in one piece: the PDF writer does not look at what its
    // writes return, and a write cut short (a file-size limit) would otherwise go unnoticed.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&document);
        writer.setPageLayout(layout);
        writer.setResolution(resolution);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        drawn = draw(writer);
    }
    if (!drawn) {
        file.cancelWriting();
        return fail(QCoreApplication::translate("ScmSheetPrinter", "The pages could not be drawn."));
    }
    const QByteArray &data = document.data();
    const qint64 written = file.write(data);
    if (written != data.size()) {
        // A write cut short sets no error of its own.
        const QString reason =
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : QCoreApplication::translate("ScmSheetPrinter",
                                              "only %1 of %2 bytes could be written (no room left, or the "
                                              "file would be too large)")
                      .arg(qMax<qint64>(written, 0))
                      .arg(data.size());
        file.cancelWriting();
        return fail(reason);
    }
    QString reason;
    if (!sdsave::commit(file, &reason))
        return fail(reason);
    return true;
}
