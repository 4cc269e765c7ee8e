#pragma once

#include "model/sdproperty.h"
#include "peer/peerselection.h"
#include "viewer/configuration.h"
#include "viewer/designsession.h"
#include "viewer/naturalorder.h"
#include "viewer/pageahead.h"
#include "viewer/reporttables.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/scmsheetstyle.h"
#include "viewer/scmsymbol.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPainterPath>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QGraphicsScene;
class QTransform;
class QComboBox;
class QEventLoop;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QModelIndex;
class QPagedPaintDevice;

class DesignRead;
class DlgComponents;
class DlgNets;
class HelpLauncher;
class ScmItem;
class ScmPcbSwitch;
class ScmRibbon;
class SDSchematic;
struct SDInstance;
struct SDInstComponent;
struct SDNet;
struct SDSheet;
struct SDText;
struct SDView;
class TextView;
class View;
class bdTextRenderer;

// Sorts the top-level rows of a tree by their column-0 text in code-unit order ("GND" before "gnd"),
// independent of the desktop's collation; rows with equal texts keep their order.
void sortTopLevelRows(QTreeWidget *tree);
// Sorts the top-level rows of a tree of component references by their column-0 text in natural order.
void sortTopLevelRowsNaturally(QTreeWidget *tree);

// The program's one top-level window: sheet view, docks, tool bars, status bar and the state of the
// layout-viewer link, over the session of the loaded designs.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(ScmPcbSwitch *pcbSwitch, QWidget *parent = nullptr);
    ~MainWindow() override;

    HelpLauncher *helpLauncherObject() const { return helpLauncher.get(); }
    int peerKindValue() const { return peerKind; }
    int sendModeValue() const { return static_cast<int>(peerSelection.sendMode()); }

    // Opens one XML schematic (clearing the loaded designs first, after asking); the path may be replaced by
    // the master file of a sheet file. A read of the same file started beforehand (started) is taken instead
    // of reading the file again.
    void readXml(QString &path, DesignRead *started = nullptr);
    // Loads the design of a file (or takes the one just read, fresh, known by file when that is given), or
    // takes it when loaded already, and shows a sheet of it (page 0: the first).
    void loadDesign(QString &path, int page, std::unique_ptr<SDSchematic> fresh = {},
                    const QString &file = {});
    // Builds and shows one sheet of the current design.
    void showPage(int page);
    // Fill the page combo and the docks from the design on screen.
    void fillPageBox();
    void fillDocks();
    void buildSymbolCache();
    void collectAttributeNames();
    // Sends the name of the design on screen to the layout viewer.
    void requestDesignName(const QString &name);

    // Item builders of a sheet; the items go into the sheet-item table under the page key.
    void addComponentItems(const SDSheet &sheet, const QString &page);
    void addSymbolTextItems(const SDText &text, const SDSheet &sheet, const QTransform &placement,
                            const QString &page, bool mirror);
    void addPropertyTextItems(const SDView &view, const SDSheet &sheet, const SDPropertyTable &properties,
                              const QString &page, int kind);
    void addNetItems(const SDSheet &sheet, const QString &page);
    void addBusItems(const SDSheet &sheet, const QString &page);
    void addTextItems(const SDSheet &sheet, const QString &page);
    void addCircleItems(const SDSheet &sheet, const QString &page);
    void addLineItems(const SDSheet &sheet, const QString &page);
    void addHatchItems(const SDSheet &sheet, const QString &page);

    // Read access for the views and tests of the sheet on screen.
    const QMultiHash<QString, ScmItem *> &sheetItemTable() const { return sheetItems; }
    SDSchematic *currentDesignObject() const { return session.currentDesign(); }
    int currentPageNumber() const { return session.currentPage(); }
    const QStringList &sheetNumberList() const { return session.sheetNumbers(); }
    const QString &currentDesignName() const { return session.designName(); }
    bool hasTextRenderer() const { return session.fontSet() != nullptr; }
    const bdTextRenderer *textRendererObject() const { return session.fontSet(); }
    const ScmSymbolCache &symbolCacheTable() const { return session.symbolCache(); }
    // The sheet being built ahead for the next page turn; 0 without one.
    int pageBuiltAhead() const { return pageAhead.pendingPage(); }
    QList<int> pagesBuiltAhead() const { return pageAhead.pendingPages(); }
    // The drawing style of the sheets on screen: the user's settings and the net-group colour switch.
    ScmSheetStyle sheetStyle() const;
    const QMap<QString, SelectedItem> &selectedNetTable() const { return peerSelection.nets(); }
    const QMap<QString, SelectedItem> &selectedCompTable() const { return peerSelection.comps(); }
    int sendImmediatelyModeValue() const { return static_cast<int>(peerSelection.sendTiming()); }

    // Appends the member nets of a bus name to out, each followed by one blank.
    void expandBusName(QString &out, const QString &bus) const;
    // Shows a selection made in the layout viewer: the items of the sheet on screen that carry these names
    // are highlighted and recorded as selected, and nothing of it goes back to the layout viewer.
    void selectFromLayoutViewer(const QStringList &nets, const QStringList &comps);

    // Navigation state for the views and tests.
    const QList<HierarchyEntry> &hierarchyList() const { return session.hierarchy(); }
    const SDInstance *parentInstanceData() const { return session.parentInstance(); }
    bool netGroupColorsOn() const { return useNetGroupColorsFlag; }
    QTreeWidget *componentTreeWidget() const { return componentTree; }
    QTreeWidget *netTreeWidget() const { return netTree; }
    View *sheetView() const { return view; }
    // Re-applies the configured colours and widths and net-group colouring to the items of the sheet on
    // screen, in place: they look as showing the sheet now would draw them (a block's figures take the colour
    // of sheet figures); highlights are dropped, the selections stay.
    void applyColors();
    // How long the component table waits for the layout viewer's positions, in ms.
    static constexpr int compPositionsWait = 5000;
    // Asks the layout viewer for all component positions; false when nothing was sent (the link is not up).
    bool requestCompPositions();
    // Asks for the component positions and, only when the request went out, waits handling events until the
    // reply arrives, the link is lost, the window closes or timeoutMs passes. True when the reply arrived;
    // compPositions holds what is at hand either way.
    bool fetchCompPositions(int timeoutMs = compPositionsWait);
    const QMap<QString, std::pair<bool, QPointF>> &compPositionTable() const { return compPositions; }
    bool isWaitingForPositions() const { return waitingForPositions; }
    // Printing and PDF export of all sheets.
    // The file the PDF export proposes: "<folder of the XML file>/<design name>.pdf".
    QString proposedPdfName() const;
    // Prints every sheet of the design on screen onto the device, one sheet per page in numeric order (the
    // part of "Print all sheets" behind the printer dialog), only those in the device's page ranges where it
    // has any; false, after telling the user, when the device could not be opened or the ranges lie beyond
    // the last sheet.
    bool printAllTo(QPagedPaintDevice &device);
    // Writes every sheet of the design on screen into a PDF file of the chosen name (".pdf" appended when it
    // has no suffix), through a temporary file; false, after telling the user, when it could not be written,
    // and an existing file of that name is left as it was.
    bool writePdf(const QString &chosen);
    // Component and net tables of the whole current design, built anew on every call; the component table
    // waits (bounded) for the layout viewer's positions when it has none. note, when given, receives what
    // the tables lack when the design or a sheet file was read only in part (empty otherwise).
    void buildComponentTable(ComponentTable &table, QString *note = nullptr);
    void buildNetTable(NetTable &table, QString *note = nullptr);
    // Appends to pins the pin numbers of the components whose pins lie on the net's "T" vertices; returns
    // the part name of a net-naming symbol on the net (the last one met), empty when there is none.
    QString collectNetPins(QMap<QString, QStringList> &pins, const SDNet &net, const SDSheet &sheet) const;
    DlgComponents *componentBrowserWindow() const { return compListWindow; }
    DlgNets *netBrowserWindow() const { return netListWindow; }
    TextView *reportWindowObject() const { return reportWindow; }

signals:
    void closeAll();

public slots:
    void openXml();
    void changePage(int index);
    bool clearScematic(bool question);
    bool clearScematic();
    void onExtractFromDg();
    void showMousePos(QString text);
    void addSelNet(QString name, ScmItem *item);
    void delSelNet(QString name, ScmItem *item);
    void addSelComp(QString name, ScmItem *item);
    void delSelComp(QString name, ScmItem *item);
    void unselect();
    void addHierBlock(QString name, int id);
    void delHierBlock();
    void nextPage();
    void previousPage();
    void about();
    void aboutQt();
    void help();
    void delAllSelItems();
    void scmRibbonDockToggle(bool visible);
    void hasConnectionToKorbalinth(bool connected);
    void getKennungFromKorbalinth(QString id);
    void connectToKorbalinth(bool on);
    void sendToKorbalinth();
    void requestNetLength();
    void requestNetGeometry();
    void onSendReferenceToPcb(QStringList refs, QString ref);
    void getNetLength(bool on);
    void getNetGeometry(bool on);
    void sendImmediately(bool on);
    void getStringFromKorbalinth(QString text);
    void getCompPositionsFromKorbalinth(QMap<QString, std::pair<bool, QPointF>> positions);
    void getNetLengthFromKorbalinth(QMap<QString, double> lengths);
    void getSkewReport();
    void getSkewReportPathFromKorbalinth(QString text);
    void getNetGeometriesFromKorbalinth(QByteArray block, int size);
    void sendNetClassesToDesign(QString netGroupRow, QString netGroupColumn, double space, QColor colRow,
                                QColor colColumn);
    void pcbWindowHasClosed(PcbLayerConfig config);
    void componentSelected(const QModelIndex &index);
    void netSelected(const QModelIndex &index);
    void onSendReferenceToScm(QString reference, QString page);
    void useNetGroupColors(bool on);
    void showNetClass(QString netGroup1, QString netGroup2, QColor col1, QColor col2);
    void onHierarchyDown();
    void onHierarchyUp();
    void searchText();
    void onFindComponent(QString text);
    void onFindNet(QString text);
    // The configuration and net-group colour dialogs.
    void configuration();
    void netGroupTable();
    // Printing and PDF export of all sheets.
    void printAll();
    void printToPdf();
    // Clearance-class windows.
    void netClassBrowser();
    void onNetClassClosed(QColor colRow, QColor colColumn);
    // Reports menu: the component and net browsers and the one-pin-nets report.
    void componentBrowser();
    void compListWindowClosed();
    void netBrowser();
    void netListWindowClosed();
    void onePinNetsReport();
    void textViewWindowClosed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    // The actions that need a design follow the session's design; without one the docks are emptied.
    void followDesign();
    // The page combo follows the session's sheet numbers and the sheet it shows.
    void followSheetNumbers();
    void followPage(int page);

private:
    // The session's state under the names the window's code goes by.
    SDSchematic *currentDesign() const { return session.currentDesign(); }
    QList<const SDSchematic *> designs() const { return session.loadedDesigns(); }
    const QString &currentFile() const { return session.currentFile(); }
    const QString &designName() const { return session.designName(); }
    const bdTextRenderer *textRenderer() const { return session.fontSet(); }
    const ScmSymbolCache &symbolCache() const { return session.symbolCache(); }
    const QStringList &sheetNumbers() const { return session.sheetNumbers(); }
    int currentPage() const { return session.currentPage(); }
    const QMap<QString, QRectF> &pageFrames() const { return session.pageFrames(); }
    const QList<HierarchyEntry> &hierarchy() const { return session.hierarchy(); }
    const SDInstance *parentInstance() const { return session.parentInstance(); }
    int enteredBlockId() const { return session.enteredBlockId(); }

    // Tells the user that the settings file could not be written, and why (the values stay in effect for
    // this run).
    void warnSettingsNotSaved(const QString &reason);
    void createStatusBar();
    void createActions();
    void createMenus();
    void createDockWindows();
    void createRibbon();
    // Connects the ribbon's boxes and send button to the send modes and the send road.
    void connectRibbon();
    // Connects the layout viewer's replies to their handlers.
    void connectPeerReplies();
    // Ends a wait for component positions, answered or not.
    void endPositionsWait();
    // The key of the design on screen (its XML file's base name); empty without one.
    QString currentDesignKey() const;
    // Shows a skew report file of the layout viewer in a report window, when it is a readable file.
    void showSkewReport(const QString &path);
    // Runs what a reply of the layout viewer opens once the call that brought it has returned.
    void afterPeerCall(std::function<void()> show);
    // Emits one command string to the layout viewer; a null text, and any text while no layout viewer is
    // connected or while a selection of the layout viewer is being shown, is dropped.
    void sendCommand(const QString &message);
    // Sends a net-length or net-geometry request for the selected nets, when the ribbon is shown.
    void sendNetRequest(PeerKeyword request);
    void createToolBars();
    QDockWidget *createTreeDock(const QString &title, QTreeWidget *&tree, QLabel *&hint,
                                const QStringList &headers);
    void sayGoodbye();
    // Connects the actions, the page combo and the view of the open and paging road.
    void connectSheetRoad();
    // Shows the items of the sheet-item table in a new scene; with show false it is made but not shown.
    void putItemsOnNewScene(bool show, const QRectF &frame, bool fit);
    // Removes and deletes the items of the sheet on screen; the selection sets hold no items and stay.
    void deleteSheetItems();
    // Forgets the items of the sheet on screen, which go with their scene once another scene is shown
    // (deleteSheetItems() when they are not all in the scene on screen).
    void retireSheetItems();
    // Deletes a scene no longer shown, with its items, once the events at hand are handled.
    void retireScene(QGraphicsScene *scene);
    // Files built items in the sheet-item table under the page key; the window owns them from then on.
    void addItems(const QString &page, ScmItems items);
    // Runs one step of the sheet builder for the design on screen and files its items under the page key.
    template <class Build> void buildInto(const QString &page, Build &&build);
    // Shows the entry of the page combo as the sheet on screen, with the frame stored for its page.
    void showComboEntry(int index);
    // Makes the page combo show the entry of a sheet key, without showing it again.
    void selectComboEntry(const QString &key);
    // Shows the following (1) or preceding (-1) entry of the design's sheet numbers.
    void goToNeighbourPage(int step);
    // What the items of a sheet of the design on screen are built from now.
    PageAheadSource aheadSource(int page) const;
    // Starts building the sheet the user is likely to page to next, in the direction paged last.
    void buildPageAhead();
    // Shows a window that has just been shown on screen before a long step starts.
    void paintWindowNow();
    // The actions that need a design follow whether one is on screen.
    void updateDesignActions();
    // Switches net-group colouring off, with the check of "Use NetGroupColors".
    void stopNetGroupColouring();
    // Tells the user that a file was read only up to an error, and where.
    void warnPartlyRead(const SDSchematic &design);
    // Tells the user that a sheet kept in a sheet file could not be read from that file, and why.
    void warnSheetNotLoaded(int page, const QString &file, const SDSchematic &sheetFile);
    // Shows a warning about a file read, its texts as they stand.
    void showReadWarning(const QString &text);
    // Shows a note in place of a sheet that cannot be shown, and in the status line, as the sheet on screen.
    void showSheetNote(int page, const QString &note);
    // Whether the view shows a note in place of the sheet (showSheetNote).
    bool showsNoteInPlace() const;
    // Keeps what the sheet on screen lacks (empty: nothing) and shows it in the status line; the printed view
    // says it above the sheet shown in part.
    void setPageNote(const QString &note);
    // Gives the status line room for a sheet's note beside a mouse position (empty: its everyday width).
    void fitStatusLine(const QString &note);
    // The docks say why their lists are short or empty when a read stopped early: the design file's for its
    // own lists, that of the design above for the lists of the block entered (above: that level).
    void updateDockHints(const HierarchyEntry *above = nullptr);
    // Link the docks' rows to the items of the sheet on screen.
    void updateComponentTree(int page);
    void updateNetTree(int page);
    // The top rows of a dock's tree by the name they stand for, made anew when the tree changed since.
    struct DockRows
    {
        QHash<QString, QList<int>> byName; // the rows' numbers
        bool stale = true;
    };
    const QHash<QString, QList<int>> &dockRows(QTreeWidget *tree, DockRows &rows, int role) const;
    void followDockChanges(QTreeWidget *tree, DockRows &rows);
    // Reads a design file with the progress shown; on failure tells the user why and gives nothing, and
    // path is as given. first is the sheet the read proposes to show.
    std::unique_ptr<SDSchematic> readDesignFile(QString &path, int &first, DesignRead *started = nullptr);
    // Asks whether the loaded designs may be cleared.
    bool askToClear();
    // Clears the loaded designs, the docks and the page combo; with levels also the hierarchy visited.
    void clearLoaded(bool levels);
    // Deletes the scenes with their items, then the loaded designs and the font set; forgets the selections.
    void releaseDesigns();
    // Empties the hierarchy list of the levels visited.
    void clearHierarchy();
    // Connects the docks, their find fields, the search, the hierarchy actions and net-group colouring.
    void connectNavigation();
    // Forgets the sheet on screen before another level of the hierarchy is shown.
    void forgetSheetOnScreen();
    void fillDocksFromInstance();
    // Sizes the docks' columns to their rows, so that no name is cut; after every filling or clearing.
    void fitDockColumns();
    bool findBlockComponent(const QString &reference, const SDInstComponent &component, int sheet,
                            QStringList &pinNumbers, QPointF &position);
    // Selects the first top-level row of a tree whose column-0 text starts with text (case ignored).
    void selectFirstRowStartingWith(QTreeWidget *tree, const QString &text);
    // The configuration and net-group colour dialogs: their actions.
    void connectDialogs();
    // Printing and PDF export of all sheets.
    void connectPrinting();
    // The sheet run of printing: draws the sheets at these places of the run (counted from 1, in numeric
    // order of the sheets) onto the device, one page each in the order given, showing the status text (with
    // the sheet number for %1) and the progress of the pages; false when the device could not be opened or no
    // design is on screen.
    bool printSheets(QPagedPaintDevice &device, const QString &statusText, const QList<int> &places);
    // Clearance-class windows: connects the action that opens them.
    void connectQueryDialogs();
    // Reports: connects the menu entries.
    void connectReports();
    // The design on screen with its file and sheet numbers, as the reports read it, and inside a block what
    // the instance data naming it lack.
    ReportSheets reportSheets() const;

    // The loaded designs, their sheets and the levels of the hierarchy visited.
    DesignSession session;
    std::unique_ptr<HelpLauncher> helpLauncher;
    QDockWidget *componentsDock = nullptr;
    QDockWidget *netsDock = nullptr;
    View *view = nullptr;
    QToolBar *fileToolBar = nullptr;
    QToolBar *infoToolBar = nullptr;
    QAction *openAction = nullptr;
    QAction *clearAction = nullptr;
    QAction *zoomFrameAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *resetZoomAction = nullptr;
    QAction *communicationAction = nullptr;
    QAction *queryAction = nullptr;
    QAction *unselectAction = nullptr;
    QAction *componentsDockAction = nullptr;
    QAction *netsDockAction = nullptr;
    QAction *selectFrameAction = nullptr;
    QAction *hierarchyUpAction = nullptr;
    QAction *hierarchyDownAction = nullptr;
    QAction *useNetGroupColorsAction = nullptr;
    QAction *importAction = nullptr;
    QAction *netClassAction = nullptr;
    QAction *nextPageAction = nullptr;
    QAction *previousPageAction = nullptr;
    QAction *connectAction = nullptr;
    // The menus' own entries.
    QAction *newAction = nullptr;
    QAction *openMenuAction = nullptr;
    QAction *printAction = nullptr;
    QAction *printAllAction = nullptr;
    QAction *pdfAction = nullptr;
    QAction *configurationAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *componentListAction = nullptr;
    QAction *netListAction = nullptr;
    QAction *onePinNetsAction = nullptr;
    QAction *skewReportAction = nullptr;
    QAction *netGroupColorsAction = nullptr;
    QAction *helpAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *aboutQtAction = nullptr;
    QMenu *windowsMenu = nullptr;
    QComboBox *pageCombo = nullptr;
    QTreeWidget *componentTree = nullptr;
    QTreeWidget *netTree = nullptr;
    // Above each tree, shown only while the tree is empty because the design file was read only in part.
    QLabel *componentHint = nullptr;
    QLabel *netHint = nullptr;
    // The docks' placement rows (column 1) that hold links to items now: paging clears these, not every row.
    QList<QPersistentModelIndex> linkedComponentRows;
    QList<QPersistentModelIndex> linkedNetRows;
    DockRows componentDockRows; // by reference (column 0's text)
    DockRows netDockRows;       // by net name (column 0's user data)
    QPushButton *searchButton = nullptr;
    QStatusBar *mainStatusBar = nullptr;
    QLineEdit *searchEdit = nullptr;
    QLineEdit *statusLine = nullptr;
    // What the sheet on screen lacks, for the status line and the printed view: why it is not shown or shown
    // only in part.
    QString pageNote;
    QProgressBar *progressBar = nullptr;
    ScmRibbon *ribbonDock = nullptr;
    // The selection sets, the send modes and the messages of selection changes.
    PeerSelection peerSelection;
    bool waitingForPositions = false;
    QEventLoop *positionsWait = nullptr; // the running wait for component positions
    QString positionsDesign;             // key of the design a positions request was sent for
    QString skewReportDesign;            // key of the design the last skew report was asked for
    bool peerRepliesClosed = false;      // set when the window closes: later replies are ignored
    QMap<QString, std::pair<bool, QPointF>> compPositions;
    QString appDataDir;
    QString cacheDir;
    QString selectedBlockName;
    QMultiHash<QString, ScmItem *> sheetItems;
    DlgComponents *compListWindow = nullptr;
    DlgNets *netListWindow = nullptr;
    TextView *reportWindow = nullptr;
    int selectedBlockId = 0;
    std::unique_ptr<QGraphicsScene> sheetScene; // the scene last made for the sheet-item table
    // A scene on screen other than sheetScene: the note shown for a sheet that could not be read, or the
    // emptied scene of the sheet before.
    std::unique_ptr<QGraphicsScene> heldScene;
    // Text outlines of the sheets built, kept from sheet to sheet up to a bound.
    ScmTextOutlines textOutlines;
    bool useNetGroupColorsFlag = false;
    ScmPcbSwitch *pcbSwitch;
    int peerKind = 0;
    bool goodbyeSent = false;
    int pageStep = 1; // the direction paged last
    // While a design is opened, the neighbouring page is built only once its first sheet is painted and the
    // docks are filled: until then the opening has the processors and the memory to itself.
    bool pageAheadHeld = false;
    // The sheet built ahead; last, so that it goes first.
    PageAhead pageAhead;
};
