/*
 * Builds and tears down the program's main window: the status bar, actions, menus, docks, tool
 * bars and ribbon, the about and help entries, and the handlers for the state of the layout-viewer
 * link. The constructor's order matters because each step uses widgets or actions made by the one
 * before. Closing saves the settings and says goodbye to the layout viewer while the event loop
 * still runs. The destructor cuts every link from the peer switch and the session before the
 * designs are released. sayGoodbye's flag makes sure the goodbye leaves only once, whichever of
 * the two paths runs first.
 */
#include "viewer/mainwindow.h"

#include "model/sdinstance.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/helplauncher.h"
#include "viewer/scmitem.h"
#include "viewer/scmribbon.h"
#include "viewer/version.h"
#include "viewer/view.h"
#include "viewer/viewerlog.h"
#include "viewer/wdgcommunication.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

MainWindow::MainWindow(ScmPcbSwitch *pcbLink, QWidget *parent) : QMainWindow(parent), pcbSwitch(pcbLink)
{
    // The writable locations asked for next are built from the organisation and application names,
    // so these must be set before them.
    QCoreApplication::setOrganizationName("Wolverstam");
    QCoreApplication::setApplicationName("Quorbeline");
    QCoreApplication::setOrganizationDomain("com");

    appDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // A cache directory that cannot be made is only logged; the window is still built.
    if (!QDir(cacheDir).exists() && !QDir().mkpath(cacheDir))
        qCDebug(qbViewerLog) << "Cannot create the cache directory" << cacheDir;

    // The settings are read before the view is made, because the view's background takes its
    // colour from them.
    appConfig.readFile(appDataDir);
    // The open dialog starts at the last XML schematic opened.
    session.setCurrentFile(appConfig.dataPath);

    helpLauncher = std::make_unique<HelpLauncher>();
    setMinimumSize(600, 400);
    // The view must exist before createActions, which connects the zoom actions to its slots.
    view = new View(this);
    view->setBackgroundBrush(QBrush(appConfig.colBackground, Qt::SolidPattern));

    // Order: createMenus uses importAction from createActions, createDockWindows fills windowsMenu
    // from createMenus, and createToolBars adds communicationAction, which createRibbon makes.
    createStatusBar();
    createActions();
    createMenus();
    createDockWindows();
    createToolBars();
    setCentralWidget(view);
    connectSheetRoad();
    connectNavigation();
    connectDialogs();
    connectPrinting();
    connectReports();
    connect(&session, &DesignSession::currentDesignChanged, this, &MainWindow::followDesign);
    connect(&session, &DesignSession::sheetNumbersChanged, this, &MainWindow::followSheetNumbers);
    connect(&session, &DesignSession::pageShown, this, &MainWindow::followPage);

    connect(pcbSwitch, &ScmPcbSwitch::hasConnection, this, &MainWindow::hasConnectionToKorbalinth);
    connect(pcbSwitch, &ScmPcbSwitch::getKennungFromKorbalinth, this, &MainWindow::getKennungFromKorbalinth);
    connectPeerReplies();
    connectQueryDialogs();
    // No design is loaded yet, so the actions that need one start in the no-design state.
    updateDesignActions();
}

MainWindow::~MainWindow()
{
    // The base destructor hides the docks; a shown ribbon would then report itself hidden to this window,
    // which is no longer one.
    disconnect(communicationAction, nullptr, this, nullptr);
    // Replies of the layout viewer that arrive while the window goes are not for it any more.
    disconnect(pcbSwitch, nullptr, this, nullptr);
    // Set before the goodbye, so a reply that the event processing inside sayGoodbye delivers is
    // ignored.
    peerRepliesClosed = true;
    // Does nothing when closeEvent has already said goodbye.
    sayGoodbye();
    helpLauncher.reset();
    // Any signal the session emits while the designs are released in the next step no longer
    // reaches this half-destroyed window.
    disconnect(&session, nullptr, this, nullptr);
    releaseDesigns();
}

// Tells a connected layout viewer that the program ends. The message leaves through the event loop, so it is
// sent on close, while the loop still runs; a window destroyed without closing sends it from the destructor.
void MainWindow::sayGoodbye()
{
    // Called from both closeEvent and the destructor; only the first call sends.
    if (goodbyeSent)
        return;
    goodbyeSent = true;
    emit pcbSwitch->terminated();
    // Lets the queued message leave before control returns, which may be into a destructor.
    QCoreApplication::processEvents();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The view refits its sheet to the new size after the base class has laid the window out.
    view->resetView();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The colours of the design on screen are kept for the next run.
    if (SDSchematic *design = currentDesignObject(); design && design->netGroupColors)
        appConfig.mergeNetGroupColors(*design->netGroupColors);
    // A failed save is reported, but the window still closes; the values stay in effect only for
    // this run.
    if (QString reason; !appConfig.writeFile(appDataDir, &reason)) {
        qCDebug(qbViewerLog) << "The settings were not saved";
        warnSettingsNotSaved(reason);
    }
    emit closeAll();
    event->accept();
    // Ends the help viewer, and help() does nothing from now on.
    helpLauncher.reset();
    sayGoodbye();
}

namespace {

// The status line's widest width for its everyday texts; a sheet's note with a mouse position may take more.
constexpr int statusLineWidth = 500;

// A mouse position with the note of the sheet it was taken on.
QString positionWithNote(const QString &position, const QString &note)
{
    // "X 12.500 Y 40.000" with the note "read in part" gives "X 12.500 Y 40.000 | read in part".
    return MainWindow::tr("%1 | %2").arg(position, note);
}

} // namespace

void MainWindow::createStatusBar()
{
    mainStatusBar = new QStatusBar(this);
    setStatusBar(mainStatusBar);

    // The status line and the progress bar give up width first, so that the search field and its button stay
    // whole down to the window's minimum width.
    statusLine = new QLineEdit(mainStatusBar);
    statusLine->setObjectName("statusLine");
    statusLine->setReadOnly(true);
    statusLine->setMinimumWidth(100);
    statusLine->setMaximumWidth(statusLineWidth);
    statusLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Cyan is set in the active, inactive and disabled groups alike, so the line keeps its colour
    // when the window loses focus.
    QPalette palette = statusLine->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, Qt::cyan);
    statusLine->setPalette(palette);

    progressBar = new QProgressBar(mainStatusBar);
    progressBar->setObjectName("progressBar");
    progressBar->setMinimumWidth(60);
    progressBar->setMaximumWidth(300);
    progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    searchEdit = new QLineEdit(mainStatusBar);
    searchEdit->setObjectName("searchEdit");
    searchEdit->setFixedWidth(200);

    searchButton = new QPushButton(mainStatusBar);
    searchButton->setObjectName("searchButton");
    searchButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    // Stretch 5 against 3: extra width goes five parts to the status line and three to the
    // progress bar, while the search field keeps its fixed 200 pixels.
    mainStatusBar->addPermanentWidget(statusLine, 5);
    mainStatusBar->addPermanentWidget(progressBar, 3);
    mainStatusBar->addPermanentWidget(searchEdit);
    mainStatusBar->addPermanentWidget(searchButton);
}

void MainWindow::createActions()
{
    // The icon is the named file under resourcePath; an empty tip leaves Qt's default tooltip, the
    // action's text.
    auto makeAction = [this](const char *name, const QString &text, const char *icon, const QString &tip) {
        auto *action = new QAction(QIcon(resourcePath + "/" + icon), text, this);
        action->setObjectName(name);
        if (!tip.isEmpty())
            action->setToolTip(tip);
        return action;
    };

    importAction = makeAction("importAction", tr("Import XML From DG"), "Import.png", QString());
    openAction = makeAction("openAction", tr("&Open Xml-Schematic"), "Open file.png",
                            tr("Open existing XMl-Schematic"));
    clearAction = makeAction("clearAction", tr("Clear schematic"), "new.png", tr("Clear schematic"));
    zoomInAction = makeAction("zoomInAction", tr("Zoom In"), "zoomin.png", tr("Zoom In"));
    zoomInAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    connect(zoomInAction, &QAction::triggered, view, &View::zoomIn);
    zoomOutAction = makeAction("zoomOutAction", tr("Zoom Out"), "zoomout.png", tr("Zoom Out"));
    zoomOutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOutAction, &QAction::triggered, view, &View::zoomOut);
    zoomFrameAction = makeAction("zoomFrameAction", tr("Zoom Frame"), "zoom.png", tr("Zoom Frame"));
    zoomFrameAction->setShortcut(QKeySequence(Qt::Key_F2));
    resetZoomAction = makeAction("resetZoomAction", tr("Reset Zoom"), "arrow_in.png", tr("Reset Zoom"));
    connect(resetZoomAction, &QAction::triggered, view, &View::resetView);
    queryAction = makeAction("queryAction", tr("Query"), "query.png", tr("Query objects"));
    queryAction->setCheckable(true);
    unselectAction = makeAction("unselectAction", tr("Unselect"), "unselect.png", tr("Unselect objects"));
    selectFrameAction =
        makeAction("selectFrameAction", tr("Select Frame"), "Selection.png", tr("Select Frame"));
    selectFrameAction->setShortcut(QKeySequence(Qt::Key_F4));
    // The hierarchy and paging actions start disabled; they are enabled elsewhere once a design
    // gives them something to do.
    hierarchyDownAction = makeAction("hierarchyDownAction", tr("Hierarchie Down"), "hierdown.png", QString());
    hierarchyDownAction->setEnabled(false);
    hierarchyUpAction = makeAction("hierarchyUpAction", tr("Hierarchie Up"), "hierup.png", QString());
    hierarchyUpAction->setEnabled(false);
    netClassAction = makeAction("netClassAction", tr("Clearance Classe Table"), "table.png", QString());
    nextPageAction = makeAction("nextPageAction", tr("Next Page"), "Right.png", QString());
    nextPageAction->setEnabled(false);
    previousPageAction = makeAction("previousPageAction", tr("Previous Page"), "Left.png", QString());
    previousPageAction->setEnabled(false);

    // Checked before it is connected, so creating it calls nothing.
    connectAction = new QAction(tr("Connect Korbalinth"), this);
    connectAction->setObjectName("connectAction");
    connectAction->setCheckable(true);
    connectAction->setChecked(true);
    connect(connectAction, &QAction::toggled, this, &MainWindow::connectToKorbalinth);
}

void MainWindow::createMenus()
{
    QMenu *fileMenu = menuBar()->addMenu(tr("File"));
    newAction = fileMenu->addAction(tr("New"));
    newAction->setObjectName("newAction");
    fileMenu->addSeparator();
    openMenuAction = fileMenu->addAction(tr("Open Xml-Schematic"));
    openMenuAction->setObjectName("openMenuAction");
    fileMenu->addAction(importAction);
    fileMenu->addSeparator();
    printAction = fileMenu->addAction(tr("Print current sheet"));
    printAction->setObjectName("printAction");
    printAllAction = fileMenu->addAction(tr("Print all sheets"));
    printAllAction->setObjectName("printAllAction");
    pdfAction = fileMenu->addAction(tr("To Pdf-Format"));
    pdfAction->setObjectName("pdfAction");
    fileMenu->addSeparator();
    configurationAction = fileMenu->addAction(tr("Configuration"));
    configurationAction->setObjectName("configurationAction");
    fileMenu->addSeparator();
    // Exit goes through QWidget::close, so closeEvent runs and saves the settings as it does for
    // the window's close button.
    exitAction = fileMenu->addAction(tr("Exit"), this, &QWidget::close);
    exitAction->setObjectName("exitAction");
    exitAction->setShortcut(QKeySequence::Close);

    windowsMenu = menuBar()->addMenu(tr("Windows"));

    QMenu *reportsMenu = menuBar()->addMenu(tr("Reports"));
    componentListAction = reportsMenu->addAction(tr("Component List"));
    componentListAction->setObjectName("componentListAction");
    netListAction = reportsMenu->addAction(tr("Net List"));
    netListAction->setObjectName("netListAction");
    onePinNetsAction = reportsMenu->addAction(tr("One Pin Nets"));
    onePinNetsAction->setObjectName("onePinNetsAction");
    skewReportAction = reportsMenu->addAction(tr("Skew Report"));
    skewReportAction->setObjectName("skewReportAction");
    connect(skewReportAction, &QAction::triggered, this, &MainWindow::getSkewReport);

    QMenu *utilsMenu = menuBar()->addMenu(tr("Utils"));
    utilsMenu->addAction(netClassAction);
    utilsMenu->addSeparator();
    netGroupColorsAction = utilsMenu->addAction(tr("NetGroupColors"));
    netGroupColorsAction->setObjectName("netGroupColorsAction");
    useNetGroupColorsAction = utilsMenu->addAction(tr("Use NetGroupColors"));
    useNetGroupColorsAction->setObjectName("useNetGroupColorsAction");
    useNetGroupColorsAction->setCheckable(true);
    // Unchecked at start, in step with useNetGroupColorsFlag's initial false.
    useNetGroupColorsAction->setChecked(false);

    QMenu *helpMenu = menuBar()->addMenu(tr("Help"));
    helpAction = helpMenu->addAction(tr("Help"), this, &MainWindow::help);
    helpAction->setObjectName("helpAction");
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction = helpMenu->addAction(tr("About"), this, &MainWindow::about);
    aboutAction->setObjectName("aboutAction");
    aboutQtAction = helpMenu->addAction(tr("About Qt"), this, &MainWindow::aboutQt);
    aboutQtAction->setObjectName("aboutQtAction");
}

// Fills tree and hint through their reference parameters, so the caller keeps pointers to widgets
// that the dock's content widget owns. The layout stacks the hint, the tree and a find field, and
// the dock goes into the left area.
QDockWidget *MainWindow::createTreeDock(const QString &title, QTreeWidget *&tree, QLabel *&hint,
                                        const QStringList &headers)
{
    auto *dock = new QDockWidget(title, this);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    auto *content = new QWidget(dock);
    auto *layout = new QVBoxLayout(content);
    hint = new QLabel(content);
    hint->setObjectName("dockHint");
    hint->setWordWrap(true);
    // The text comes from the file's reader: shown as it is, never as markup.
    hint->setTextFormat(Qt::PlainText);
    hint->hide();
    layout->addWidget(hint);
    tree = new QTreeWidget(content);
    tree->setHeaderLabels(headers);
    // Columns sized to their contents measure every row, not only the first thousand: a long reference far
    // down the list must not be cut.
    tree->header()->setResizeContentsPrecision(-1);
    auto *findEdit = new QLineEdit(content);
    findEdit->setObjectName("findEdit");
    layout->addWidget(tree);
    layout->addWidget(findEdit);
    dock->setWidget(content);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    return dock;
}

void MainWindow::createRibbon()
{
    ribbonDock = new ScmRibbon(tr("Ribbon"), this);
    // The dock's own toggle action drives the ribbon, so the tool-bar button and the dock's
    // visibility stay in step.
    communicationAction = ribbonDock->toggleViewAction();
    communicationAction->setObjectName("communicationAction");
    communicationAction->setIcon(QIcon(resourcePath + "/telefon_no.png"));
    communicationAction->setText(tr("Communication"));
    addDockWidget(Qt::TopDockWidgetArea, ribbonDock);
    ribbonDock->hide();
    connect(communicationAction, &QAction::toggled, this, &MainWindow::scmRibbonDockToggle);
    connectRibbon();
    // The ribbon stays disabled until hasConnectionToKorbalinth reports a link.
    ribbonDock->setEnabled(false);
}

void MainWindow::createDockWindows()
{
    createRibbon();

    componentsDock =
        createTreeDock(tr("Components"), componentTree, componentHint, {tr("Name"), tr("Page"), tr("Pins")});
    componentsDock->setObjectName("componentsDock");
    componentTree->setObjectName("componentTree");
    componentTree->setExpandsOnDoubleClick(false);
    componentsDockAction = componentsDock->toggleViewAction();
    // Each dock's toggle action goes into the Windows menu, so a dock closed by the user can be
    // shown again.
    windowsMenu->addAction(componentsDockAction);

    netsDock = createTreeDock(tr("Nets"), netTree, netHint, {tr("Name"), tr("Page")});
    netsDock->setObjectName("netsDock");
    netTree->setObjectName("netTree");
    netsDockAction = netsDock->toggleViewAction();
    windowsMenu->addAction(netsDockAction);
}

void MainWindow::createToolBars()
{
    fileToolBar = addToolBar(tr("FileToolBar"));
    fileToolBar->setObjectName("fileToolBar");
    fileToolBar->setIconSize(QSize(24, 24));
    fileToolBar->addAction(clearAction);
    fileToolBar->addAction(openAction);
    fileToolBar->addAction(importAction);
    fileToolBar->addSeparator();
    fileToolBar->addAction(zoomInAction);
    fileToolBar->addAction(zoomOutAction);
    fileToolBar->addAction(zoomFrameAction);
    fileToolBar->addAction(resetZoomAction);
    fileToolBar->addSeparator();
    fileToolBar->addAction(communicationAction);
    fileToolBar->addAction(queryAction);
    fileToolBar->addSeparator();
    fileToolBar->addAction(unselectAction);
    fileToolBar->addAction(selectFrameAction);
    fileToolBar->addAction(hierarchyDownAction);
    fileToolBar->addAction(hierarchyUpAction);
    // The page combo sits between the hierarchy actions and the paging actions; AdjustToContents
    // widens it to its longest sheet number.
    pageCombo = new QComboBox(fileToolBar);
    pageCombo->setObjectName("pageCombo");
    pageCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fileToolBar->addWidget(pageCombo);
    fileToolBar->addAction(nextPageAction);
    fileToolBar->addAction(previousPageAction);
    fileToolBar->addAction(netClassAction);

    infoToolBar = new QToolBar(tr("InfoToolBar"), this);
    infoToolBar->setObjectName("infoToolBar");
    // A fixed, vertical bar in the left area only; the user can neither float nor move it.
    infoToolBar->setOrientation(Qt::Vertical);
    infoToolBar->setFloatable(false);
    infoToolBar->setMovable(false);
    infoToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    infoToolBar->setAllowedAreas(Qt::LeftToolBarArea);
    infoToolBar->setIconSize(QSize(32, 32));
    addToolBar(Qt::LeftToolBarArea, infoToolBar);
}

void MainWindow::showMousePos(QString text)
{
    // Over the note shown in place of a sheet a position means nothing: the note stays.
    if (showsNoteInPlace())
        return;
    // A sheet shown in part keeps its note in sight after the position, and the line shows its start.
    if (!pageNote.isEmpty())
        text = positionWithNote(text, pageNote);
    statusLine->setText(text);
    // Moving the cursor to 0 keeps the start of a text longer than the line in sight, so the
    // position stays readable.
    statusLine->setCursorPosition(0);
}

void MainWindow::fitStatusLine(const QString &note)
{
    // Wide enough for the note after the widest position, where the window has the room: the width stays
    // while the sheet is on screen, so the line does not follow each move of the mouse.
    int width = statusLineWidth;
    if (!note.isEmpty()) {
        // The widest position has 9 digits and a sign per axis, so the width is measured once per
        // note rather than per mouse move.
        const QString widest = positionWithNote(QStringLiteral("X -99999.999 Y -99999.999"), note);
        const int frame = statusLine->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, statusLine);
        const QMargins margins = statusLine->textMargins();
        // Example: a widest text of 620 pixels with a frame of 1 and no margins gives 620 + 2 + 8
        // = 630, above 500, so the line may grow to 630. A 300-pixel text gives 310, and the line
        // stays at 500.
        width = std::max(width, statusLine->fontMetrics().horizontalAdvance(widest) + 2 * frame +
                                    margins.left() + margins.right() + 8);
    }
    statusLine->setMaximumWidth(width);
}

void MainWindow::about()
{
    QMessageBox box(this);
    box.setText(tr("About Quorbeline Win64"));
    box.setInformativeText(
        tr("Version %1").arg(QString("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionPatch)) +
        "\n" +
        tr("Schematic viewer for Design Gateway designs,\nwith cross-probing to the layout viewer.\n"
           "Copyright Wolverstam."));
    box.setIconPixmap(QPixmap(resourcePath + "/quorbeline.png"));
    box.exec();
}

void MainWindow::aboutQt()
{
    QMessageBox::aboutQt(this, QString());
}

void MainWindow::help()
{
    // helpLauncher is null once closeEvent has reset it.
    if (!helpLauncher)
        return;
    helpLauncher->showHelpPage();
}

// Every highlight of the sheet on screen goes, and both selection sets are emptied; nothing is sent.
void MainWindow::delAllSelItems()
{
    // Only highlighted items are touched; nothing goes to the layout viewer, because peerSelection
    // is only cleared.
    for (ScmItem *item : std::as_const(sheetItems)) {
        if (item->isHighlighted())
            item->setHighlighted(false);
    }
    peerSelection.clear();
}

void MainWindow::unselect()
{
    delAllSelItems();
}

void MainWindow::scmRibbonDockToggle(bool visible)
{
    if (visible) {
        // Showing the ribbon switches the send mode to RibbonShown; hiding it leaves the send mode
        // as it was.
        peerSelection.setSendMode(SendMode::RibbonShown);
        ribbonDock->show();
    } else {
        ribbonDock->hide();
    }
}

void MainWindow::hasConnectionToKorbalinth(bool connected)
{
    if (connected) {
        communicationAction->setIcon(QIcon(resourcePath + "/telefon_yes.png"));
        // A new link starts from empty selections on both sides of the sheet on screen.
        delAllSelItems();
    } else {
        qCDebug(qbViewerLog) << "Getrennt";
        communicationAction->setIcon(QIcon(resourcePath + "/telefon_no.png"));
        // A lost link starts the reconnect timer, which getKennungFromKorbalinth stops once a peer
        // identifies itself.
        pcbSwitch->startReconnectTimer();
    }
    ribbonDock->setEnabled(connected);
    // Repaint now; user input waits for the event loop, since this call may arrive inside loading or paging.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::getKennungFromKorbalinth(QString id)
{
    qCDebug(qbViewerLog) << "Kennung" << id;
    // Only these two exact ids set peerKind, to 1 and 2; any other id leaves peerKind as it was,
    // but the timer is still stopped.
    if (id == QLatin1String("Gelumar"))
        peerKind = 1;
    else if (id == QLatin1String("Naltrovexmund"))
        peerKind = 2;
    pcbSwitch->stopReconnectTimer();
    // Unchecking fires connectToKorbalinth(false), which does nothing, so the timer stopped just
    // before stays stopped.
    connectAction->setChecked(false);
}

void MainWindow::connectToKorbalinth(bool on)
{
    // Switching off does not stop a running reconnect timer; only checking the action starts one.
    if (on)
        pcbSwitch->startReconnectTimer();
}
