// Sheet display and page navigation: the page combo, the docks' rows, the symbol cache and the scene of the
// sheet on screen.
#include "base/sdxmlreader.h"
#include "model/sdschematic.h"
#include "viewer/mainwindow.h"
#include "viewer/naturalorder.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/sheetnotes.h"
#include "viewer/stagetimes.h"
#include "viewer/view.h"
#include "viewer/waitcursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// How many text outlines are kept for the next sheets at most (a few MB).
constexpr qsizetype keptTextOutlines = 8192;

} // namespace

void MainWindow::buildSymbolCache()
{
    session.cacheSymbols();
}

void MainWindow::fillPageBox()
{
    SDSchematic *design = currentDesignObject();
    if (!design)
        return;

    pageCombo->clear();
    for (const QString &number : sheetNumbers()) {
        QString comment;
        const auto sheet = design->sheets.constFind(number.toInt());
        if (sheet != design->sheets.cend()) {
            const auto property = sheet->sht.properties.constFind(QStringLiteral("comment"));
            if (property != sheet->sht.properties.cend())
                comment = QStringLiteral(" (%1)").arg(property->lines.value(0));
        }
        pageCombo->addItem(QStringLiteral("Sheet-%1%2").arg(number, comment), number);
    }
    stagetimes::lap("page box");
}

void MainWindow::followSheetNumbers()
{
    if (sheetNumbers().isEmpty())
        pageCombo->clear();
    else
        fillPageBox();
}

void MainWindow::followPage(int page)
{
    selectComboEntry(QString::number(page));
}

void MainWindow::fillDocks()
{
    SDSchematic *design = currentDesignObject();
    if (!design)
        return;

    QStringList references = design->compPages.uniqueKeys();
    references.removeAll(QString());
    sortNaturally(references);
    // The rows already in the tree (the first of a reference), looked up by reference.
    QHash<QString, QTreeWidgetItem *> rows;
    for (int i = componentTree->topLevelItemCount() - 1; i >= 0; --i)
        rows.insert(componentTree->topLevelItem(i)->text(0), componentTree->topLevelItem(i));
    // New rows go into the tree together, after the rows already there.
    QList<QTreeWidgetItem *> madeRows;
    for (const QString &reference : std::as_const(references)) {
        QList<SDCompPage> entries = design->compPages.values(reference);
        // Placements of one reference in sheet order, so the rows do not follow the hash.
        std::sort(entries.begin(), entries.end(), [](const SDCompPage &a, const SDCompPage &b) {
            return a.pagenr != b.pagenr ? a.pagenr < b.pagenr : a.scmid < b.scmid;
        });
        QTreeWidgetItem *top = rows.value(reference);
        const bool made = top == nullptr;
        if (made) {
            top = new QTreeWidgetItem;
            top->setText(0, reference);
        }
        for (const SDCompPage &entry : std::as_const(entries)) {
            auto *child = new QTreeWidgetItem(top);
            child->setText(1, QString::number(entry.pagenr));
            child->setData(1, Qt::UserRole + 1, QPointF(entry.x, entry.y));
            child->setData(1, Qt::UserRole + 2, entry.scmid);
            for (auto pin = entry.pins.cbegin(); pin != entry.pins.cend(); ++pin) {
                auto *grandchild = new QTreeWidgetItem(child);
                grandchild->setText(2, pin.value());
            }
        }
        if (made) {
            madeRows.append(top);
            rows.insert(reference, top);
        }
    }
    componentTree->addTopLevelItems(madeRows);

    netTree->clear();
    QStringList netNames = design->netPages.keys();
    std::sort(netNames.begin(), netNames.end());
    QList<QTreeWidgetItem *> netRows;
    netRows.reserve(netNames.size());
    for (const QString &name : std::as_const(netNames)) {
        const SDNetPage &entry = design->netPages[name];
        auto *top = new QTreeWidgetItem;
        QString shown = name;
        if (name.count(QLatin1Char('%')) == 2) {
            shown.remove(QLatin1Char('%'));
            QFont font = top->font(0);
            font.setUnderline(true);
            top->setFont(0, font);
        }
        top->setText(0, shown);
        top->setData(0, Qt::UserRole, name);
        QList<std::pair<int, int>> placements; // (sheet, element id), in order
        for (auto it = entry.pages.cbegin(); it != entry.pages.cend(); ++it)
            placements.append({it.value(), it.key()});
        std::sort(placements.begin(), placements.end());
        for (const auto &placement : std::as_const(placements)) {
            auto *child = new QTreeWidgetItem(top);
            child->setText(1, QString::number(placement.first));
            child->setData(1, Qt::UserRole + 2, placement.second);
        }
        netRows.append(top);
    }
    netTree->addTopLevelItems(netRows);
    sortTopLevelRows(netTree);
    fitDockColumns();
    updateDockHints();
    stagetimes::lap("docks");
}

void MainWindow::fitDockColumns()
{
    for (int column = 0; column < 3; ++column)
        componentTree->resizeColumnToContents(column);
    netTree->resizeColumnToContents(0);
}

void MainWindow::updateDockHints(const HierarchyEntry *above)
{
    // Each dock says when its list is short or missing because a read stopped early. The design's own lists
    // stand at the end of its file; the lists of a block come from the instance data of the design above.
    // A list the read stopped inside says so whatever it holds; one it never reached, while it is empty.
    enum class Gap
    {
        None,
        Part,
        All
    };
    const SDSchematic *design = currentDesignObject();
    Gap components = Gap::None;
    Gap nets = Gap::None;
    qint64 line = 0;
    if (design && above) {
        line = above->instanceCutAtLine;
        if (line > 0)
            components = nets = above->instanceCutInside ? Gap::Part : Gap::All;
    } else if (design && !design->readErrorMessage.isEmpty()) {
        components = design->readErrorElement == QLatin1String("comppages") ? Gap::Part : Gap::All;
        nets = design->readErrorElement == QLatin1String("netpages") ? Gap::Part : Gap::All;
    }
    const auto update = [](QLabel *hint, const QTreeWidget *tree, Gap gap, const QString &part,
                           const QString &all) {
        const bool shown = gap == Gap::Part || (gap == Gap::All && tree->topLevelItemCount() == 0);
        hint->setText(shown ? (gap == Gap::Part ? part : all) : QString());
        hint->setVisible(shown);
    };
    if (above) {
        update(componentHint, componentTree, components,
               tr("The component list of this block is incomplete: the file of the design above could be "
                  "read only up to line %1.")
                   .arg(line),
               tr("The component list of this block was not reached: the file of the design above could be "
                  "read only up to line %1.")
                   .arg(line));
        update(netHint, netTree, nets,
               tr("The net list of this block is incomplete: the file of the design above could be read only "
                  "up to line %1.")
                   .arg(line),
               tr("The net list of this block was not reached: the file of the design above could be read "
                  "only up to line %1.")
                   .arg(line));
        return;
    }
    // The design's own lists; a block's design names its file, as the notes of its sheets do.
    const QString stopped =
        components == Gap::None ? QString() : sheetnote::readStopped(*design, session.showsBlockDesign());
    update(componentHint, componentTree, components, tr("The component list is incomplete: %1.").arg(stopped),
           tr("The component list was not reached: %1.").arg(stopped));
    update(netHint, netTree, nets, tr("The net list is incomplete: %1.").arg(stopped),
           tr("The net list was not reached: %1.").arg(stopped));
}

void MainWindow::deleteSheetItems()
{
    // The selection sets keep what their messages need by value, so they stay as they are.
    const QList<ScmItem *> items = sheetItems.values();
    sheetItems.clear();
    // Items outside a scene one by one; the scenes' items in bulk, which spares the scene index the
    // removal of each item.
    QList<QGraphicsScene *> scenes;
    for (ScmItem *item : items) {
        QGraphicsScene *scene = item->scene();
        if (!scene)
            delete item;
        else if (!scenes.contains(scene))
            scenes.append(scene);
    }
    // A scene on screen is detached meanwhile, so that the view does not follow each removal.
    QGraphicsScene *shown = view->scene();
    if (scenes.contains(shown))
        view->setScene(nullptr);
    for (QGraphicsScene *scene : std::as_const(scenes))
        scene->clear();
    if (scenes.contains(shown))
        view->setScene(shown);
}

void MainWindow::retireSheetItems()
{
    // Only when every item is in the scene on screen: that scene then goes as a whole later on.
    bool inShownScene = sheetScene && view->scene() == sheetScene.get();
    for (auto it = sheetItems.cbegin(); inShownScene && it != sheetItems.cend(); ++it)
        inShownScene = it.value()->scene() == sheetScene.get();
    if (!inShownScene) {
        deleteSheetItems();
        return;
    }
    sheetItems.clear();
}

void MainWindow::retireScene(QGraphicsScene *scene)
{
    // Deleting the items of a large sheet takes about as long as building them: it is done once the next
    // sheet is on screen, or with the window.
    scene->setParent(this);
    scene->deleteLater();
}

void MainWindow::putItemsOnNewScene(bool show, const QRectF &frame, bool fit)
{
    auto scene = std::make_unique<QGraphicsScene>();
    // A sheet is shown whole at first and its items never move: the scene's search tree would cost more
    // to build on the first paint (and more memory) than it saves on the clicks that look items up.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // In the order the builder made them, as the printed and exported pages draw them, so that of two items
    // of one layer the same one lies on top everywhere: the table lists a page's items last made first.
    const QList<ScmItem *> items = sheetItems.values();
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        scene->addItem(*it);
    std::unique_ptr<QGraphicsScene> previous = std::exchange(sheetScene, std::move(scene));
    if (show) {
        view->setFrame(frame);
        view->setScene(sheetScene.get());
        heldScene.reset();
        if (fit)
            view->resetView();
    }
    if (previous && previous.get() != view->scene()) {
        retireScene(previous.release());
    } else if (previous && !show) {
        previous->clear(); // the view keeps the scene, but not the sheet before
        heldScene = std::move(previous);
    }
}

void MainWindow::showPage(int page)
{
    if (page == 0)
        return;
    SDSchematic *design = currentDesignObject();
    if (!design)
        return;
    WaitCursor cursor;
    const QString key = QString::number(page);

    // A sheet the read of the design file stopped before: there is nothing of it to build.
    if (!design->readErrorMessage.isEmpty() && design->loaded && !design->sheets.contains(page)) {
        pageAhead.take(aheadSource(page));
        retireSheetItems();
        showSheetNote(page, sheetnote::notReached(page, *design, session.showsBlockDesign()));
        return;
    }

    // A sheet built ahead from what it would be built from now takes the place of reading and building it.
    std::unique_ptr<PageAheadSheet> ahead = pageAhead.take(aheadSource(page));
    QString note;
    if (ahead) {
        retireSheetItems();
        if (session.readsSheetFiles())
            session.putSheet(page, std::move(ahead->sheet));
    } else if (session.readsSheetFiles()) {
        SDSchematic sheetFile;
        session.readSheetFile(page, sheetFile);
        if (sheetFile.readErrorMessage == sdxml::fileChangedMessage()) {
            // Whatever was read may be anything: the sheet shown stays.
            cursor.release();
            QMessageBox::warning(this, tr("ERROR"),
                                 tr("The file\n%1\nchanged or shrank while it was read. Show the sheet again "
                                    "once it is written completely.")
                                     .arg(QDir::toNativeSeparators(sheetFile.readErrorFile)),
                                 QMessageBox::Ok);
            return;
        }
        retireSheetItems();
        // The view then shows that the sheet is not loaded rather than an empty sheet.
        note = sheetnote::ofSheetFile(page, *design, session.designFile(), sheetFile,
                                      session.showsBlockDesign());
        if (!session.takeSheet(page, sheetFile)) {
            showSheetNote(page, note);
            // A sheet that the read of the design file never reached has no file of its own to warn about.
            if (sheetnote::beyondRead(page, *design, session.designFile()))
                return;
            cursor.release();
            warnSheetNotLoaded(
                page, QDir::toNativeSeparators(SDSchematic::sheetFileName(session.designFile(), page)),
                sheetFile);
            return;
        }
        if (!sheetFile.readErrorMessage.isEmpty())
            warnPartlyRead(sheetFile);
        stagetimes::lap("sheet file read");
    } else {
        retireSheetItems();
    }
    if (design->loaded)
        note = sheetnote::ofSheetInMemory(page, *design, session.showsBlockDesign());

    SDSheet &sheet = design->sheets[page];
    // Text outlines are kept from sheet to sheet (pin numbers, values and labels recur), up to a bound.
    if (textOutlines.size() > keptTextOutlines)
        textOutlines.clear();
    int leftOut = 0;
    if (ahead) {
        leftOut = ahead->leftOut;
        addItems(key, std::move(ahead->items));
    } else {
        ScmSheetBuilder builder(design, textRenderer(), symbolCache(), sheetStyle(), &textOutlines);
        ScmItems items = builder.buildSheet(sheet);
        leftOut = scmLeaveOutUnplaceable(items);
        addItems(key, std::move(items));
    }

    QRectF frame = sheet.sht.rect();
    if (!scmIsPlaceable(frame))
        frame = QRectF();
    session.setPageFrame(key, frame);
    updateComponentTree(page);
    updateNetTree(page);
    putItemsOnNewScene(frame.isValid(), frame, true);
    stagetimes::lap("scene build");

    // The page box follows the sheet on screen.
    session.setCurrentPage(page);
    setPageNote(note);
    if (!pageAheadHeld)
        buildPageAhead();
    cursor.release();
    if (leftOut > 0) {
        qWarning() << "Sheet" << page << ":" << leftOut << "elements at unusable positions left out";
        WaitCursor arrow(Qt::ArrowCursor);
        QMessageBox::warning(this, tr("WARNING"),
                             tr("Sheet %1: %2 element(s) lie at positions that are no numbers or too far out "
                                "to be shown; they are left out, the rest of the sheet is shown.")
                                 .arg(page)
                                 .arg(leftOut));
    }
}

void MainWindow::showSheetNote(int page, const QString &note)
{
    updateComponentTree(page);
    updateNetTree(page);
    // A note in place of the sheet, at screen size whatever the zoom.
    auto noteScene = std::make_unique<QGraphicsScene>();
    noteScene->setObjectName(QStringLiteral("sheetNote"));
    QGraphicsSimpleTextItem *text = noteScene->addSimpleText(note);
    text->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    // The scene is the area the text covers on screen at the view's scale (y up: the text runs down from
    // its origin), so that the view centres the whole of it.
    const double scale = view->scale() > 0 ? view->scale() : 1.0;
    const QSizeF size = text->boundingRect().size() / scale;
    noteScene->setSceneRect(QRectF(QPointF(0, -size.height()), size));
    view->setScene(noteScene.get());
    heldScene = std::move(noteScene);
    view->centerOn(heldScene->sceneRect().center());
    session.setCurrentPage(page);
    setPageNote(note);
}

bool MainWindow::showsNoteInPlace() const
{
    return view->scene() && view->scene()->objectName() == QLatin1String("sheetNote");
}

void MainWindow::setPageNote(const QString &note)
{
    pageNote = note;
    fitStatusLine(pageNote);
    // While a design is opened the status line keeps the opening's text; the opening shows the note last.
    if (!pageAheadHeld)
        statusLine->setText(pageNote);
}

void MainWindow::selectComboEntry(const QString &key)
{
    const int index = pageCombo->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        pageCombo->setCurrentIndex(index);
}

void MainWindow::showComboEntry(int index)
{
    const QString key = pageCombo->itemData(index, Qt::UserRole).toString();
    showPage(key.toInt());
    // A sheet with a usable outline is on screen already, fitted to that frame; one without is put there now.
    // A sheet that could not be read has no frame: its note stays on screen.
    if (!pageFrames().contains(key))
        return;
    if (view->scene() != sheetScene.get() || view->frame() != pageFrames().value(key))
        putItemsOnNewScene(true, pageFrames().value(key), true);
}

void MainWindow::changePage(int index)
{
    WaitCursor cursor;
    if (index < 0)
        return;
    // Paints and timers only: a click now must not change the design this step works on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SDSchematic *design = currentDesignObject();
    const int page = pageCombo->itemData(index, Qt::UserRole).toString().toInt();
    if (design && page != currentPage() && !design->sheets.isEmpty())
        showComboEntry(index);
}

PageAheadSource MainWindow::aheadSource(int page) const
{
    PageAheadSource source;
    const SDSchematic *design = currentDesignObject();
    source.design = design;
    source.generation = session.generation();
    source.page = page;
    source.fonts = textRenderer();
    source.symbols = symbolCache().size();
    source.style = sheetStyle();
    if (design && design->netGroupColors)
        source.groupColours = *design->netGroupColors;
    if (design && !design->loaded) {
        const QFileInfo file(SDSchematic::sheetFileName(session.designFile(), page));
        source.sheetFile = file.absoluteFilePath();
        source.fileSize = file.exists() ? file.size() : -1;
        source.fileTime = file.lastModified();
    }
    return source;
}

void MainWindow::buildPageAhead()
{
    const SDSchematic *design = currentDesignObject();
    // The next two sheets in the direction of the last step, so that quick steps find theirs made; at the end
    // the one before.
    QList<PageAheadSource> sources;
    const int next = session.neighbourPage(pageStep);
    if (next != 0) {
        sources.append(aheadSource(next));
        const int after = session.neighbourPage(pageStep, next);
        if (after != 0)
            sources.append(aheadSource(after));
    } else if (const int before = session.neighbourPage(-pageStep); before != 0) {
        sources.append(aheadSource(before));
    }
    if (!design || sources.isEmpty()) {
        pageAhead.discard();
        return;
    }
    pageAhead.start(sources, *design, session.designFile(), symbolCache(), session.blockInstance(),
                    session.enteredBlockId());
}

void MainWindow::goToNeighbourPage(int step)
{
    if (!currentDesignObject())
        return;
    const int target = session.neighbourPage(step);
    if (target == 0)
        return;
    pageStep = step;
    WaitCursor cursor;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const int index =
        pageCombo->findData(QString::number(target), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && currentDesignObject())
        showComboEntry(index);
}

void MainWindow::nextPage()
{
    goToNeighbourPage(1);
}

void MainWindow::previousPage()
{
    goToNeighbourPage(-1);
}
