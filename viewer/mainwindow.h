#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <utility>

class QAction;
class QComboBox;
class QDockWidget;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;

class DlgComponents;
class DlgNets;
class HelpLauncher;
class ScmItem;
class ScmPcbSwitch;
class ScmRibbon;
class SDSchematic;
class TextView;
class View;
class bdTextRenderer;

// The program's one top-level window: sheet view, docks, tool bars, status bar, and the state of the
// loaded designs and of the layout-viewer link.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(ScmPcbSwitch *pcbSwitch, QWidget *parent = nullptr);
    ~MainWindow() override;

    HelpLauncher *helpLauncherObject() const { return helpLauncher; }
    int peerKindValue() const { return peerKind; }
    int sendModeValue() const { return sendMode; }

signals:
    void closeAll();

public slots:
    void showMousePos(QString text);
    void about();
    void aboutQt();
    void help();
    void delAllSelItems();
    void scmRibbonDockToggle(bool visible);
    void hasConnectionToKorbalinth(bool connected);
    void getKennungFromKorbalinth(QString id);
    void connectToKorbalinth(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createStatusBar();
    void createActions();
    void createMenus();
    void createDockWindows();
    void createRibbon();
    void createToolBars();
    QDockWidget *createTreeDock(const QString &title, QTreeWidget *&tree, const QStringList &headers);
    void sayGoodbye();

    HelpLauncher *helpLauncher = nullptr;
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
    QMenu *windowsMenu = nullptr;
    QComboBox *pageCombo = nullptr;
    QTreeWidget *componentTree = nullptr;
    QTreeWidget *netTree = nullptr;
    QPushButton *searchButton = nullptr;
    QStatusBar *mainStatusBar = nullptr;
    QLineEdit *searchEdit = nullptr;
    QLineEdit *statusLine = nullptr;
    QProgressBar *progressBar = nullptr;
    ScmRibbon *ribbonDock = nullptr;
    int sendMode = 105;
    int sendImmediatelyMode = 102;
    bool waitingForPositions = false;
    QMap<QString, std::pair<bool, QPointF>> compPositions;
    QString currentFile;
    QString appDataDir;
    QString cacheDir;
    QString designName;
    QString selectedBlockName;
    QMultiHash<QString, ScmItem *> sheetItems;
    QStringList sheetNumbers;
    QHash<QString, ScmItem *> selectedNets;
    QHash<QString, ScmItem *> selectedComps;
    QMap<QString, QRectF> pageFrames;
    DlgComponents *compListWindow = nullptr;
    DlgNets *netListWindow = nullptr;
    TextView *reportWindow = nullptr;
    bdTextRenderer *textRenderer = nullptr;
    QHash<QString, SDSchematic *> designs;
    QHash<QString, SDSchematic *>::iterator currentDesign;
    int selectedBlockId = 0;
    int currentPage = 0;
    bool useNetGroupColorsFlag = false;
    ScmPcbSwitch *pcbSwitch;
    int peerKind = 0;
    bool goodbyeSent = false;
};
