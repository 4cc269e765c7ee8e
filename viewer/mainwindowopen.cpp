// Opening a design: the open action, loading, clearing.
#include "base/sdxmlreader.h"
#include "dgimport/dgtoxmlscm.h"
#include "model/sdschematic.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/configuration.h"
#include "viewer/designread.h"
#include "viewer/heaprelease.h"
#include "viewer/mainwindow.h"
#include "viewer/plainwarning.h"
#include "viewer/progressadapter.h"
#include "viewer/scmitem.h"
#include "viewer/stagetimes.h"
#include "viewer/view.h"
#include "viewer/viewerlog.h"
#include "viewer/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Why a design file gave nothing: it cannot be opened (missing, a directory, no permission), or it is no
// schematic file of this program.
QString notReadMessage(const QString &path, const SDSchematic &design)
{
    if (design.readErrorMessage == sdxml::fileChangedMessage())
        return MainWindow::tr("The file\n%1\nchanged or shrank while it was read. Open it again once it is "
                              "written completely.")
            .arg(QDir::toNativeSeparators(design.readErrorFile));
    if (design.saveRecordUnreadable)
        return MainWindow::tr("%1: the last save was not finished and its record cannot be read: %2")
            .arg(QDir::toNativeSeparators(path), design.unfinishedSave);
    QFile file(path);
    if (!QFileInfo::exists(path))
        return MainWindow::tr("The file\n%1\ndoes not exist.").arg(QDir::toNativeSeparators(path));
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason =
            QFileInfo(path).isDir() ? MainWindow::tr("it is a directory") : file.errorString();
        return MainWindow::tr("The file\n%1\ncannot be read: %2.")
            .arg(QDir::toNativeSeparators(path), reason);
    }
    return MainWindow::tr("Selected file\n%1\n not a SD-Xml-File!").arg(path);
}

// The road from a design file to its first sheet on screen fills one bar: reading takes the first part, the
// steps after it the rest, and the bar is full only once the sheet is painted.
constexpr int loadRoad = 1000;
constexpr int readingShare = 800;

void advanceLoad(QProgressBar *bar, int value)
{
    if (bar->maximum() != loadRoad || bar->minimum() != 0)
        bar->setRange(0, loadRoad);
    // The bar paints itself at once, also while the rest of the window waits for the step to end.
    if (value > bar->value())
        bar->setValue(value);
}

// The reader's reports on the first part of the bar (done counts up to total).
SDProgress readingProgress(QProgressBar *bar)
{
    return [bar = QPointer<QProgressBar>(bar)](int done, int total, const QString &) {
        if (!bar || done < 0 || total <= 0)
            return;
        stagetimes::lap("read");
        advanceLoad(bar, int(qint64(readingShare) * qBound(0, done, total) / total));
    };
}

// One problem of a read: the file, the line when known, and the message.
QString problemText(const SDDiagnostic &problem)
{
    return problem.line > 0
               ? MainWindow::tr("%1, line %2: %3")
                     .arg(QDir::toNativeSeparators(problem.file))
                     .arg(problem.line)
                     .arg(problem.message)
               : MainWindow::tr("%1: %2").arg(QDir::toNativeSeparators(problem.file), problem.message);
}

// Hands the heap's free pages back to the system after the program's first read: that read leaves its
// buffers free in the heaps of the threads that read, which nothing would use again. Later reads are left
// alone: they reuse what the designs before them freed, and pages handed back would only have to be
// fetched again (at a cost that outweighs the memory on the next open).
void releaseFirstReadMemory()
{
    static bool released = false;
    if (released)
        return;
    released = true;
    releaseFreeHeap();
}

} // namespace

void MainWindow::connectSheetRoad()
{
    const auto unique = Qt::UniqueConnection;
    connect(importAction, &QAction::triggered, this, &MainWindow::onExtractFromDg, unique);
    connect(openAction, &QAction::triggered, this, &MainWindow::openXml, unique);
    connect(clearAction, &QAction::triggered, this, qOverload<>(&MainWindow::clearScematic), unique);
    connect(nextPageAction, &QAction::triggered, this, &MainWindow::nextPage, unique);
    connect(previousPageAction, &QAction::triggered, this, &MainWindow::previousPage, unique);
    connect(pageCombo, &QComboBox::activated, this, &MainWindow::changePage, unique);
    connect(zoomFrameAction, &QAction::triggered, view, &View::zoomFrame, unique);
    connect(selectFrameAction, &QAction::triggered, view, &View::selectFrame, unique);
    connect(queryAction, &QAction::toggled, view, &View::query, unique);
    connect(unselectAction, &QAction::triggered, this, &MainWindow::unselect, unique);
    connect(newAction, &QAction::triggered, this, qOverload<>(&MainWindow::clearScematic), unique);
    connect(openMenuAction, &QAction::triggered, this, &MainWindow::openXml, unique);
    connect(printAction, &QAction::triggered, view, &View::print, unique);
    // The printed view says what the status line says of the sheet on screen; a view that shows the note in
    // place of the sheet prints it as it shows it, the note once.
    view->setPrintNoteSource([this] { return showsNoteInPlace() ? QString() : pageNote; });
    // A print into a file is titled as the PDF export is.
    view->setPrintTitleSource([this] { return designName(); });
    connect(view, &View::addSelNet, this, &MainWindow::addSelNet, unique);
    connect(view, &View::delSelNet, this, &MainWindow::delSelNet, unique);
    connect(view, &View::addSelComp, this, &MainWindow::addSelComp, unique);
    connect(view, &View::delSelComp, this, &MainWindow::delSelComp, unique);
    connect(view, &View::addHierBlock, this, &MainWindow::addHierBlock, unique);
    connect(view, &View::delHierBlock, this, &MainWindow::delHierBlock, unique);
    connect(view, &View::delAllSelItems, this, &MainWindow::delAllSelItems, unique);
}

void MainWindow::openXml()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open File"), currentFile(), tr("Xml-SD-Schematic (*.xml)"));
    if (path.isEmpty())
        return;
    const DgToXmlScm settings = appConfig.dgToXmlScm;
    bool convert = false;
    if (settings.isDgSchematicChanged(path)) {
        const auto answer = QMessageBox::warning(
            this, tr("WARNING"), tr("DG-Schematic have been changed!\nDo you want to recreate the XML data?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        convert = answer == QMessageBox::Yes;
    }
    if (convert) {
        onExtractFromDg();
    } else {
        QString chosen = path;
        readXml(chosen);
    }
    qCDebug(qbViewerLog) << "DesignName" << designName();
    requestDesignName(designName());
}

void MainWindow::readXml(QString &path, DesignRead *started)
{
    if (path.isEmpty())
        return;
    if (session.hasDesigns() && !askToClear())
        return;
    const QString chosen = path;
    statusLine->setText(tr("Read XML Schematic File %1").arg(QFileInfo(path).baseName()));
    paintWindowNow();
    // The design on screen goes only once the new one has been read: a file that cannot be read, or that
    // changes while it is read, leaves it as it was.
    int first = 0;
    std::unique_ptr<SDSchematic> fresh = readDesignFile(path, first, started);
    if (!fresh)
        return;
    if (session.hasDesigns())
        clearLoaded(true);
    releaseFirstReadMemory();
    // The design is known by the file chosen (a sheet file stays the file its sheets are read beside); the
    // settings keep it for the next run.
    appConfig.dataPath = chosen;
    loadDesign(path, first, std::move(fresh), chosen);
    progressBar->reset();
    connect(view, &View::mousePos, this, &MainWindow::showMousePos, Qt::UniqueConnection);
}

void MainWindow::paintWindowNow()
{
    // A window just shown (at start, with a design on the command line) is painted only once the window
    // system has shown it, which may take some rounds of events.
    if (isVisible() && windowHandle() && !windowHandle()->isExposed()) {
        QEventLoop wait;
        QTimer poll;
        const QDeadlineTimer deadline(2000);
        connect(&poll, &QTimer::timeout, &wait, [this, &wait, &deadline] {
            if (!windowHandle() || windowHandle()->isExposed() || deadline.hasExpired())
                wait.quit();
        });
        poll.start(10);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::updateDesignActions()
{
    const bool loaded = currentDesignObject() != nullptr;
    for (QAction *action : {nextPageAction, previousPageAction, printAction, printAllAction, pdfAction,
                            componentListAction, netListAction, onePinNetsAction, skewReportAction,
                            netClassAction, netGroupColorsAction, useNetGroupColorsAction})
        action->setEnabled(loaded);
}

void MainWindow::followDesign()
{
    updateDesignActions();
    if (!currentDesign()) {
        componentTree->clear();
        netTree->clear();
        fitDockColumns();
        updateDockHints();
    }
}

void MainWindow::warnPartlyRead(const SDSchematic &design)
{
    QString text = tr("The file\n%1\ncould be read only up to line %2:\n%3\nWhat was read before is shown.")
                       .arg(QDir::toNativeSeparators(design.readErrorFile))
                       .arg(design.readErrorLine)
                       .arg(design.readErrorMessage);
    // The other problems of the read, e.g. a sheet file that also stops early.
    QStringList others;
    for (const SDDiagnostic &problem : design.readDiagnostics) {
        if (problem.file == design.readErrorFile && problem.line == design.readErrorLine &&
            problem.message == design.readErrorMessage)
            continue;
        others << problemText(problem);
    }
    if (!others.isEmpty())
        text += tr("\n\nFurther problems:\n%1").arg(others.join(QLatin1Char('\n')));
    showReadWarning(text);
}

void MainWindow::warnSheetNotLoaded(int page, const QString &file, const SDSchematic &sheetFile)
{
    QStringList problems;
    for (const SDDiagnostic &problem : sheetFile.readDiagnostics)
        problems << problemText(problem);
    if (problems.isEmpty())
        problems << tr("%1: it holds no sheet %2").arg(file).arg(page);
    showReadWarning(tr("Sheet %1 is not loaded: its file\n%2\ncannot be read.\n\n%3")
                        .arg(page)
                        .arg(file, problems.join(QLatin1Char('\n'))));
}

void MainWindow::showReadWarning(const QString &text)
{
    // The normal cursor over the box, also when a long step has set the wait cursor.
    WaitCursor arrow(Qt::ArrowCursor);
    showPlainWarning(this, tr("WARNING"), text);
}

std::unique_ptr<SDSchematic> MainWindow::readDesignFile(QString &path, int &first, DesignRead *started)
{
    WaitCursor cursor;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString asked = path;
    // With nothing loaded the stroke fonts are still to be built: they do not depend on the design, so they
    // are built here while the file is read on a thread of its own.
    std::unique_ptr<DesignRead> ownRead;
    const bool fontsNeeded = !session.hasDesigns() && !session.fontSet();
    if (fontsNeeded && (!started || started->file() != path)) {
        ownRead = std::make_unique<DesignRead>(path);
        started = ownRead.get();
    }
    std::unique_ptr<SDSchematic> design;
    if (started && started->file() == path) {
        if (fontsNeeded)
            session.buildFonts();
        design = started->take(path, first, readingProgress(progressBar));
    }
    if (!design) {
        design = std::make_unique<SDSchematic>();
        first = design->readXml(path, readingProgress(progressBar), 0, true);
    }
    // Reading ends with the signal pass, after the reader's last report.
    stagetimes::lap("signal pass");
    if (first != 0)
        return design;
    progressBar->reset();
    // A design on screen stays, and so does what its sheet lacks.
    statusLine->setText(pageNote);
    if (!session.hasDesigns()) {
        setWindowTitle(QStringLiteral("Quorbeline"));
        updateDesignActions();
    }
    cursor.release();
    QMessageBox::warning(this, tr("ERROR"), notReadMessage(path, *design), QMessageBox::Ok);
    path = asked;
    return nullptr;
}

void MainWindow::loadDesign(QString &path, int page, std::unique_ptr<SDSchematic> fresh, const QString &file)
{
    if (path.isEmpty())
        return;
    WaitCursor cursor;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    bool partlyRead = false;
    bool justRead = false; // reading gave the pins their signals already
    QString unfinishedSave;
    if (!fresh && !session.select(path)) {
        cursor.release();
        int first = 0;
        fresh = readDesignFile(path, first);
        page = first;
        cursor.acquire();
        if (!fresh) {
            setWindowTitle(QStringLiteral("Quorbeline"));
            return;
        }
    }
    if (fresh) {
        partlyRead = !fresh->readErrorMessage.isEmpty();
        unfinishedSave = fresh->unfinishedSave;
        justRead = true;
        session.adopt(file.isEmpty() ? path : file, std::move(fresh));
    }
    SDSchematic *design = currentDesign();

    session.prepareDesign(appConfig.netGroupColors, justRead);
    advanceLoad(progressBar, readingShare + 20);

    session.buildFonts();
    stagetimes::lap("fonts");
    advanceLoad(progressBar, readingShare + 50);
    buildSymbolCache();
    stagetimes::lap("symbol cache");
    advanceLoad(progressBar, readingShare + 70);
    // The page box follows the sheet numbers.
    session.listSheets();
    advanceLoad(progressBar, readingShare + 100);
    pageAheadHeld = true;
    showPage(page != 0 ? page : 1);
    pageAheadHeld = false;
    setWindowTitle(QStringLiteral("Quorbeline - %1").arg(path));
    advanceLoad(progressBar, loadRoad - 20);
    // The sheet is painted before the docks are filled: on a large design they take longer than the sheet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    fillDocks();
    updateComponentTree(currentPage());
    updateNetTree(currentPage());
    collectAttributeNames();
    stagetimes::lap("attribute names");
    buildPageAhead();
    advanceLoad(progressBar, loadRoad);
    progressBar->reset();
    // What the sheet on screen lacks, if anything, in place of the opening's text.
    statusLine->setText(pageNote);
    cursor.release();
    // A read only in part lists an unfinished save among its further problems.
    if (partlyRead)
        warnPartlyRead(*design);
    else if (!unfinishedSave.isEmpty())
        showReadWarning(tr("%1: the last save was not finished: %2; the design is shown as it was saved")
                            .arg(QDir::toNativeSeparators(path), unfinishedSave));
}

void MainWindow::releaseDesigns()
{
    // The items go before the designs and fonts they were built from.
    deleteSheetItems();
    peerSelection.clear();
    view->setScene(nullptr);
    heldScene.reset();
    sheetScene.reset();
    textOutlines.clear();
    session.clear();
}

bool MainWindow::clearScematic()
{
    return clearScematic(true);
}

bool MainWindow::askToClear()
{
    const auto answer = QMessageBox::warning(this, tr("WARNING"), tr("You want clear current scematic?"),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    return answer == QMessageBox::Yes;
}

bool MainWindow::clearScematic(bool question)
{
    if (!session.hasDesigns()) {
        stopNetGroupColouring();
        return true;
    }
    if (question && !askToClear())
        return false;
    clearLoaded(question);
    // Nothing is on screen that a mouse position or a note could belong to.
    statusLine->clear();
    return true;
}

void MainWindow::clearLoaded(bool levels)
{
    stopNetGroupColouring();
    if (levels)
        clearHierarchy();
    // The scenes go, and with them the items of the sheet that was on screen; the page box, the docks and
    // the actions follow the session.
    releaseDesigns();
    // The note goes with the sheet; the status line is left to the caller: an opening keeps its text there
    // to its end, a clearing empties it.
    pageNote.clear();
    fitStatusLine(pageNote);
    disconnect(view, &View::mousePos, this, &MainWindow::showMousePos);
    setWindowTitle(QStringLiteral("Quorbeline"));
}
