#include "viewer/scmprint.h"

#include "model/sdinstance.h"
#include "model/sdschematic.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/heaprelease.h"
#include "viewer/netpathitem.h"
#include "viewer/pagemetrics.h"
#include "viewer/scmitem.h"
#include "viewer/sheetnotes.h"

#include <QGraphicsItemGroup>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThread>
#include <QThreadPool>
#include <QTransform>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Where a sheet goes on its page: the transform from sheet coordinates (y pointing up) and the part of the
// sheet the page shows. As in the sheet view, a sheet is fitted inside the margin, or without a frame to fit
// drawn at one screen pixel per unit.
struct PagePlacement
{
    QTransform toPage;
    QRectF visible;

    PagePlacement() = default;
    PagePlacement(const QRectF &page, double pixel, const QRectF &frame, const QRectF &itemsRect)
    {
        const double margin = pagemetrics::margin * pixel;
        const QRectF target = page.adjusted(margin, margin, -margin, -margin);
        double scale = pixel;
        QPointF centre = itemsRect.center();
        // The sheet view's rule: an outline of a tenth of a unit or less is no frame to fit.
        if (frame.width() > 0.1 && frame.height() > 0.1 && target.width() > 0 && target.height() > 0) {
            scale = std::min(target.width() / frame.width(), target.height() / frame.height());
            centre = frame.center();
        }
        toPage.translate(page.center().x(), page.center().y());
        toPage.scale(scale, -scale);
        toPage.translate(-centre.x(), -centre.y());
        visible = toPage.inverted().mapRect(page);
    }
};

// Clears the page to white and puts the sheet's transform on the painter; the caller restores the painter.
void startPage(QPainter &painter, const QRectF &page, const PagePlacement &placement)
{
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    painter.fillRect(page, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(placement.toPage, true);
}

// One drawing call of an item as the scene makes it: the item's scene transform and what it paints.
struct PaintStep
{
    enum class Shape
    {
        Path,
        Ellipse,
        Item, // painted by the item itself, which the drawn sheet keeps
    };
    Shape shape = Shape::Path;
    QTransform transform;
    QPen pen;
    QBrush brush;
    QPainterPath path;
    QRectF rect;
    const QGraphicsItem *item = nullptr;
};

// A sheet built and drawn ahead of its page: the drawing calls of its items in the scene's order.
struct DrawnSheet
{
    PagePlacement placement;
    QList<PaintStep> steps;
    std::vector<std::unique_ptr<QGraphicsItem>> keptItems; // items of kinds painted by themselves
    qint64 bytes = 0;                                      // what it takes, roughly (drawnBytes)
};

// Rough sizes of what a sheet takes on its way to the page, for the room the sheets drawn ahead may take:
// an item with its figure or outline path, a wire vertex, a drawing call with its share of a path.
constexpr qint64 itemBytes = 3072;
constexpr qint64 vertexBytes = 64;
constexpr qint64 stepBytes = sizeof(PaintStep) + 64;
constexpr qint64 pathElementBytes = sizeof(QPainterPath::Element);
// A worker thread with its fonts, whose outline cache fills with the characters it lays out.
constexpr qint64 workerBytes = qint64(12) << 20;

// What a sheet takes while its items are built: the sheet record and the items the builder makes of it
// (counted from the records, the symbols' figures and texts included).
qint64 buildBytes(const SDSheet &sheet, const ScmSymbolCache &symbols)
{
    qint64 items = sheet.texts.size() + sheet.circles.size() + sheet.polylines.size() + sheet.hatches.size();
    qint64 vertices = 0;
    for (const SDComponent &comp : sheet.components) {
        items += 1 + comp.views.size();
        for (const SDCompPin &pin : comp.pins)
            items += pin.views.size();
        const auto range = symbols.equal_range(comp.filename);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->first != comp.filename)
                continue;
            const ScmSymbol &symbol = it->second;
            items +=
                symbol.lines.size() + symbol.circles.size() + symbol.hatches.size() + symbol.texts.size();
        }
    }
    for (const QHash<int, SDNet> *nets : {&sheet.nets, &sheet.buses}) {
        for (const SDNet &net : *nets) {
            items += 1 + net.wires.size();
            for (const SDWire &wire : net.wires) {
                for (const SDNetPath &path : wire.paths) {
                    items += path.views.size();
                    vertices += path.signalPoints.size();
                }
            }
        }
    }
    return items * itemBytes + vertices * vertexBytes;
}

// What a drawn sheet keeps until its page is put out.
qint64 drawnBytes(const DrawnSheet &drawn)
{
    qint64 bytes = sizeof(DrawnSheet) + qint64(drawn.keptItems.size()) * itemBytes;
    for (const PaintStep &step : drawn.steps)
        bytes += stepBytes + step.path.elementCount() * pathElementBytes;
    return bytes;
}

// What the workers draw sheets with, copied from the printer's when the run starts.
struct AheadContext
{
    QRectF page;
    double pixel = 1.0;
    SDSchematic design; // the net-group colours only
    ScmSymbolCache symbols;
    ScmSheetStyle style;
    std::optional<bdTextRenderer> fonts; // copied again by each worker: its outline cache is its own
};

// The rectangle a scene tests an item's bounds with: a flat one is given a hair of width.
QRectF testedRect(QRectF rect)
{
    if (rect.width() == 0)
        rect.adjust(-0.00001, 0, 0.00001, 0);
    if (rect.height() == 0)
        rect.adjust(0, -0.00001, 0, 0.00001);
    return rect;
}

// Whether the item or one below it lies in the rectangle, as the scene picks the items it renders.
bool treeMeets(const QGraphicsItem *item, const QRectF &rect)
{
    if (!item->isVisible())
        return false;
    if (testedRect(item->sceneBoundingRect()).intersects(rect))
        return true;
    const QList<QGraphicsItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&rect](const QGraphicsItem *child) { return treeMeets(child, rect); });
}

// The drawing calls of an item and those below it in the scene's order: children stacked behind their
// parent first, then the item, then the other children (each list in stacking order). Returns whether the
// item must be kept to paint itself.
bool addSteps(QGraphicsItem *item, QList<PaintStep> &steps)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return false;
    bool keep = false;
    const QList<QGraphicsItem *> children = item->childItems();
    qsizetype next = 0;
    for (; next < children.size() && (children.at(next)->flags() & QGraphicsItem::ItemStacksBehindParent);
         ++next)
        keep |= addSteps(children.at(next), steps);
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents)) {
        PaintStep step;
        step.transform = item->sceneTransform();
        if (item->type() == NetPathItem::Type) {
            // The junction dots first, below the wire, as the wire draws them.
            const auto *wire = static_cast<const NetPathItem *>(item);
            PaintStep dot = step;
            dot.shape = PaintStep::Shape::Ellipse;
            dot.pen = wire->dotPen();
            dot.brush = wire->dotBrush();
            for (const QPointF &centre : wire->dots()) {
                dot.rect = NetPathItem::dotRect(centre);
                steps.append(dot);
            }
        }
        if (const auto *path = dynamic_cast<const QGraphicsPathItem *>(item)) {
            step.shape = PaintStep::Shape::Path;
            step.pen = path->pen();
            step.brush = path->brush();
            step.path = path->path();
            steps.append(step);
        } else if (!dynamic_cast<const QGraphicsItemGroup *>(item)) {
            // A group draws nothing of its own while it is not selected; anything else paints itself.
            step.shape = PaintStep::Shape::Item;
            step.item = item;
            steps.append(step);
            keep = true;
        }
    }
    for (; next < children.size(); ++next)
        keep |= addSteps(children.at(next), steps);
    return keep;
}

// Builds the sheet's items and notes their drawing calls; the items are released here unless one of them
// paints itself.
std::unique_ptr<DrawnSheet> drawAhead(const SDSheet &sheet, const AheadContext &context,
                                      const bdTextRenderer *fonts)
{
    auto drawn = std::make_unique<DrawnSheet>();
    ScmItems placed;
    {
        ScmSheetBuilder builder(&context.design, fonts, context.symbols, context.style);
        for (std::unique_ptr<ScmItem> &item : builder.buildSheet(sheet)) {
            if (scmIsPlaceable(item->sceneBoundingRect()))
                placed.push_back(std::move(item));
        }
    }
    // What the scene's bounding rectangle of its items would be.
    QRectF itemsRect;
    std::function<void(const QGraphicsItem *)> unite = [&](const QGraphicsItem *item) {
        itemsRect |= item->sceneBoundingRect();
        for (const QGraphicsItem *child : item->childItems())
            unite(child);
    };
    for (const std::unique_ptr<ScmItem> &item : placed)
        unite(item.get());
    QRectF frame = sheet.sht.rect();
    if (!scmIsPlaceable(frame))
        frame = QRectF();
    drawn->placement = PagePlacement(context.page, context.pixel, frame, itemsRect);

    // The scene draws its top items by layer, each layer in the order the items were added.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const std::unique_ptr<ScmItem> &a, const std::unique_ptr<ScmItem> &b) {
                         return a->zValue() < b->zValue();
                     });
    for (std::unique_ptr<ScmItem> &item : placed) {
        if (treeMeets(item.get(), drawn->placement.visible) && addSteps(item.get(), drawn->steps))
            drawn->keptItems.push_back(std::move(item));
    }
    drawn->bytes = drawnBytes(*drawn);
    return drawn;
}

// Puts a sheet drawn ahead onto its page, with the calls the scene would make.
void paintDrawnSheet(QPainter &painter, const QRectF &page, const DrawnSheet &drawn)
{
    if (!page.isValid())
        return;
    const QRectF &visible = drawn.placement.visible;
    startPage(painter, page, drawn.placement);
    painter.save();
    painter.setClipRect(visible, Qt::IntersectClip);
    const QTransform view = painter.worldTransform();
    QStyleOptionGraphicsItem option;
    // A transform is set only when it changes: the PDF writer puts out the clip again with every one.
    std::optional<QTransform> last;
    for (const PaintStep &step : drawn.steps) {
        if (!last || *last != step.transform) {
            last = step.transform;
            painter.setWorldTransform(step.transform * view);
        }
        switch (step.shape) {
        case PaintStep::Shape::Path:
            painter.setPen(step.pen);
            painter.setBrush(step.brush);
            painter.drawPath(step.path);
            break;
        case PaintStep::Shape::Ellipse:
            painter.setPen(step.pen);
            painter.setBrush(step.brush);
            painter.drawEllipse(step.rect);
            break;
        case PaintStep::Shape::Item:
            option.rect = step.item->boundingRect().toRect();
            option.exposedRect = step.item->boundingRect();
            const_cast<QGraphicsItem *>(step.item)->paint(&painter, &option, nullptr);
            break;
        }
    }
    painter.restore();
    painter.restore();
}

// Sheets handed over in page order and drawn by worker threads, taken back in page order. The sheets
// handed over and not yet put out take room, estimated from their records while they are built and from
// their drawing calls after that: a sheet is handed over only while it fits into the room given, or when
// nothing else is on its way, so that a huge sheet still goes through on its own. A worker is started only
// when a sheet waits, none is free and the worker fits into the room as well (its fonts fill an outline
// cache of their own, and its thread keeps a heap of its own): fewer workers than cores run when the sheets
// are large. The workers hold only copies; the pipeline ends them before it goes, and with them their fonts.
class PagePipeline
{
public:
    PagePipeline(std::shared_ptr<const AheadContext> shared, int pages, qint64 room)
        : context(std::move(shared)), budget(room)
    {
        maxWorkers = std::clamp(QThread::idealThreadCount(), 1, std::max(1, pages));
        pool.setMaxThreadCount(maxWorkers);
        window = 2 * maxWorkers;
    }
    ~PagePipeline()
    {
        {
            QMutexLocker lock(&mutex);
            stopping = true;
            queue.clear();
            changed.wakeAll();
        }
        pool.waitForDone();
    }
    PagePipeline(const PagePipeline &) = delete;
    PagePipeline &operator=(const PagePipeline &) = delete;

    // How many pages past the one being put out may be handed over.
    int ahead() const { return window; }

    // Whether a sheet of that size may be handed over now.
    bool fits(qint64 bytes)
    {
        QMutexLocker lock(&mutex);
        return inFlight == 0 || inFlight + workersBytes + bytes <= budget;
    }

    // Hands a sheet over, with what it takes while it is built (buildBytes).
    void add(int index, SDSheet sheet, qint64 bytes)
    {
        QMutexLocker lock(&mutex);
        inFlight += bytes;
        queue.append({index, std::move(sheet), bytes});
        // Another worker only when it fits too, with the outline cache its fonts fill.
        if (queue.size() > idle && started < maxWorkers &&
            (started == 0 || inFlight + workersBytes + workerBytes <= budget)) {
            ++started;
            workersBytes += workerBytes;
            pool.start([this] { work(); });
        }
        changed.wakeAll();
    }

    // The drawing of the page once it is done; null as soon as another sheet is done first (there may be
    // room for the next one then). The page must have been added.
    std::unique_ptr<DrawnSheet> take(int index)
    {
        QMutexLocker lock(&mutex);
        const qint64 seen = finished;
        for (;;) {
            const auto found = done.find(index);
            if (found != done.end()) {
                std::unique_ptr<DrawnSheet> sheet = std::move(found->second);
                done.erase(found);
                return sheet;
            }
            if (finished != seen)
                return nullptr;
            changed.wait(&mutex);
        }
    }

    // The sheet's page is out: its room is free again.
    void putOut(const DrawnSheet &sheet)
    {
        QMutexLocker lock(&mutex);
        inFlight -= sheet.bytes;
    }

private:
    struct Job
    {
        int index = 0;
        SDSheet sheet;
        qint64 bytes = 0;
    };

    void work()
    {
        // Each worker lays texts out with fonts of its own: the outline cache is filled as it goes.
        std::optional<bdTextRenderer> fonts;
        if (context->fonts)
            fonts.emplace(*context->fonts);
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&mutex);
                ++idle;
                while (queue.isEmpty() && !stopping)
                    changed.wait(&mutex);
                --idle;
                if (stopping)
                    return;
                job = queue.takeFirst();
            }
            std::unique_ptr<DrawnSheet> sheet = drawAhead(job.sheet, *context, fonts ? &*fonts : nullptr);
            job.sheet = SDSheet();
            QMutexLocker lock(&mutex);
            inFlight += sheet->bytes - job.bytes;
            done[job.index] = std::move(sheet);
            ++finished;
            changed.wakeAll();
        }
    }

    std::shared_ptr<const AheadContext> context;
    QThreadPool pool;
    int maxWorkers = 1;
    int window = 2;
    qint64 budget = 0;
    QMutex mutex;
    QWaitCondition changed;
    QList<Job> queue;
    std::map<int, std::unique_ptr<DrawnSheet>> done;
    qint64 inFlight = 0;     // the sheets handed over and not yet put out
    qint64 workersBytes = 0; // the workers started, with their fonts
    qint64 finished = 0;     // the sheets drawn so far
    int started = 0;         // the workers started
    int idle = 0;            // the workers waiting for a sheet
    bool stopping = false;
};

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

SDSheet ScmSheetPrinter::sheetToPrint(int number, QString *note)
{
    if (design.loaded) {
        if (note)
            *note = sheetnote::ofSheetInMemory(number, design, ofBlock);
        return design.sheets.value(number);
    }
    SDSchematic sheetFile;
    QString path = designFile;
    sheetFile.readXml(path, {}, number, true);
    if (note)
        *note = sheetnote::ofSheetFile(number, design, designFile, sheetFile, ofBlock);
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
    QString note;
    const SDSheet sheet = sheetToPrint(number, &note);
    QGraphicsScene scene;
    {
        ScmSheetBuilder builder(&design, fonts, symbols, style);
        for (std::unique_ptr<ScmItem> &item : builder.buildSheet(sheet)) {
            if (scmIsPlaceable(item->sceneBoundingRect()))
                scene.addItem(item.release());
        }
    }
    QRectF frame = sheet.sht.rect();
    if (!scmIsPlaceable(frame))
        frame = QRectF();
    renderScene(painter, page, scene, frame);
    sheetnote::drawOnPage(painter, page, note, scene.items().isEmpty());
}

void ScmSheetPrinter::renderScene(QPainter &painter, const QRectF &page, QGraphicsScene &scene,
                                  const QRectF &frame)
{
    if (!page.isValid())
        return;
    const PagePlacement placement(page, pagemetrics::devicePixel(painter), frame, scene.itemsBoundingRect());
    startPage(painter, page, placement);
    scene.render(&painter, placement.visible, placement.visible, Qt::IgnoreAspectRatio);
    painter.restore();
}

int ScmSheetPrinter::drawSheets(QPainter &painter, QPagedPaintDevice &device, const QList<int> &numbers,
                                const std::function<bool(int index, int number)> &nextPage,
                                const std::function<void(int index)> &pageDone)
{
    const QRectF page(0, 0, device.width(), device.height());
    // What the workers build from: their own copies, so that nothing the events change here reaches them.
    auto shared = std::make_shared<AheadContext>();
    shared->page = page;
    shared->pixel = pagemetrics::devicePixel(painter);
    shared->symbols = symbols;
    shared->style = style;
    if (fonts)
        shared->fonts.emplace(*fonts);
    if (design.netGroupColors)
        shared->design.netGroupColors = design.netGroupColors;

    int drawn = 0;
    {
        PagePipeline pipeline(shared, int(numbers.size()), aheadBytes);
        qsizetype taken = 0; // the sheets handed to the workers so far
        // The next sheet, taken from the design and waiting for room.
        std::optional<std::pair<SDSheet, qint64>> waiting;
        // The notes of the sheets taken, by page index, until their pages are out.
        QHash<int, QString> notes;
        for (int index = 0; index < numbers.size(); ++index) {
            if (!nextPage(index, numbers.at(index)))
                break;
            // The design is there now: the next sheets are taken from it, as far as they fit.
            std::unique_ptr<DrawnSheet> sheet;
            while (!sheet) {
                while (taken < numbers.size() && taken <= index + pipeline.ahead()) {
                    if (!waiting) {
                        QString note;
                        SDSheet next = sheetToPrint(numbers.at(taken), &note);
                        const qint64 bytes = buildBytes(next, symbols);
                        waiting.emplace(std::move(next), bytes);
                        if (!note.isEmpty())
                            notes.insert(int(taken), note);
                    }
                    if (!pipeline.fits(waiting->second))
                        break;
                    pipeline.add(int(taken), std::move(waiting->first), waiting->second);
                    waiting.reset();
                    ++taken;
                }
                sheet = pipeline.take(index);
            }
            if (index > 0)
                device.newPage();
            paintDrawnSheet(painter, page, *sheet);
            sheetnote::drawOnPage(painter, page, notes.take(index), sheet->steps.isEmpty());
            pipeline.putOut(*sheet);
            sheet.reset();
            ++drawn;
            pageDone(index);
        }
    }
    // The workers with their fonts and the sheets drawn ahead are gone: the heap they took goes back to the
    // system.
    shared.reset();
    releaseFreeHeap();
    return drawn;
}
