/*
 * Tests the main window, which is driven by an ScmPcbSwitch that a local QRemoteObjectHost
 * publishes, so a TestPeer replica can play the remote side. init() builds a fresh switch, host
 * and window for each test, and cleanup() destroys them in the reverse order. The tests check the
 * menus, tool bars, docks and status bar at start, then the communication ribbon, peer
 * identification, link loss and recovery, input handling during link changes, closing, the splash
 * screen and the about box. The helpers in the anonymous namespace flatten action lists into texts
 * and answer modal boxes from the event loop.
 */
#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"
#include "viewer/mainwindow.h"
#include "viewer/scmribbon.h"
#include "viewer/startup.h"
#include "viewer/version.h"
#include "viewer/view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRemoteObjectHost>
#include <QSignalSpy>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

namespace {

// The texts of a menu's or tool bar's entries; a separator is "-", a widget "[widget]".
QStringList entryTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *action : actions)
        texts << (action->isSeparator()      ? QString("-")
                  : action->text().isEmpty() ? "[widget]"
                                             : action->text());
    return texts;
}

// Compares the menu bar entry's text exactly, so a title with an '&' mnemonic would not be found;
// returns null on no match, and the callers use the result without checking it.
QMenu *menuNamed(QMainWindow *window, const QString &title)
{
    for (QAction *action : window->menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Answers the next modal box from the event loop: checks it and closes it.
void answerModal(std::function<void(QMessageBox *)> check)
{
    // A zero-time single shot runs only once the caller's modal exec spins the event loop, so
    // answerModal must be armed before the call that opens the box.
    QTimer::singleShot(0, [check] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns from the lambda, not from the test function; QtTest still
        // records the failure.
        QVERIFY(box);
        check(box);
        // Ending the box's exec with Ok lets the blocking call in the test return.
        box->done(QMessageBox::Ok);
    });
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Owned by the test; the host and the window both use it through raw pointers.
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<QRemoteObjectHost> host;
    std::unique_ptr<MainWindow> window;

    // Looks the action up by objectName; returns null if the name changes.
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    ScmRibbon *ribbon() { return window->findChild<ScmRibbon *>(); }

private slots:
    // Sets the version once for the whole run, so the splash and about box can be compared against
    // "6.0.0".
    void initTestCase() { setVersionNumbers("6.0.0"); }

    void init()
    {
        pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
        // BuiltInSchemasOnly restricts the host to Qt's built-in URL schemes; the local: URL uses
        // the local-socket backend.
        host = std::make_unique<QRemoteObjectHost>(QUrl("local:replica"), QUrl(),
                                                   QRemoteObjectHost::BuiltInSchemasOnly);
        // Remoting must be enabled before the window exists, so that a replica created in a test
        // can acquire the source.
        QVERIFY(host->enableRemoting(pcbSwitch.get()));
        // The window receives the switch by raw pointer and does not own it.
        window = std::make_unique<MainWindow>(pcbSwitch.get());
    }

    void cleanup()
    {
        // The window and the host refer to the switch, so both are destroyed before it.
        window.reset();
        host.reset();
        pcbSwitch.reset();
    }

    void menusAtStart()
    {
        QStringList titles = entryTexts(window->menuBar()->actions());
        // Exact lists include separators as "-", so adding, removing or reordering an entry
        // requires changing the expected list.
        QCOMPARE(titles, QStringList({"File", "Windows", "Reports", "Utils", "Help"}));
        QCOMPARE(
            entryTexts(menuNamed(window.get(), "File")->actions()),
            QStringList({"New", "-", "Open Xml-Schematic", "Import XML From DG", "-", "Print current sheet",
                         "Print all sheets", "To Pdf-Format", "-", "Configuration", "-", "Exit"}));
        // The last File entry, Exit, uses the platform's standard Close key sequence.
        QCOMPARE(menuNamed(window.get(), "File")->actions().last()->shortcut(),
                 QKeySequence(QKeySequence::Close));
        QCOMPARE(entryTexts(menuNamed(window.get(), "Windows")->actions()),
                 QStringList({"Components", "Nets"}));
        QCOMPARE(entryTexts(menuNamed(window.get(), "Reports")->actions()),
                 QStringList({"Component List", "Net List", "One Pin Nets", "Skew Report"}));
        QCOMPARE(entryTexts(menuNamed(window.get(), "Utils")->actions()),
                 QStringList({"Clearance Classe Table", "-", "NetGroupColors", "Use NetGroupColors"}));
        // "Use NetGroupColors" starts checkable but unchecked.
        QVERIFY(action("useNetGroupColorsAction")->isCheckable());
        QVERIFY(!action("useNetGroupColorsAction")->isChecked());
        const QList<QAction *> help = menuNamed(window.get(), "Help")->actions();
        QCOMPARE(entryTexts(help), QStringList({"Help", "About", "About Qt"}));
        QCOMPARE(help.first()->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void toolBarsAndActionsAtStart()
    {
        auto *fileBar = window->findChild<QToolBar *>("fileToolBar");
        QCOMPARE(fileBar->windowTitle(), QString("FileToolBar"));
        QCOMPARE(window->toolBarArea(fileBar), Qt::TopToolBarArea);
        QCOMPARE(fileBar->iconSize(), QSize(24, 24));
        // The single widget entry sits between the hierarchy and paging actions; the next check
        // only verifies that the page combo is a child of this bar.
        QCOMPARE(entryTexts(fileBar->actions()), QStringList({"Clear schematic",
                                                              "&Open Xml-Schematic",
                                                              "Import XML From DG",
                                                              "-",
                                                              "Zoom In",
                                                              "Zoom Out",
                                                              "Zoom Frame",
                                                              "Reset Zoom",
                                                              "-",
                                                              "Communication",
                                                              "Query",
                                                              "-",
                                                              "Unselect",
                                                              "Select Frame",
                                                              "Hierarchie Down",
                                                              "Hierarchie Up",
                                                              "[widget]",
                                                              "Next Page",
                                                              "Previous Page",
                                                              "Clearance Classe Table"}));
        QVERIFY(fileBar->findChild<QComboBox *>("pageCombo"));

        auto *infoBar = window->findChild<QToolBar *>("infoToolBar");
        QCOMPARE(infoBar->windowTitle(), QString("InfoToolBar"));
        QCOMPARE(window->toolBarArea(infoBar), Qt::LeftToolBarArea);
        QCOMPARE(infoBar->orientation(), Qt::Vertical);
        QVERIFY(!infoBar->isMovable());
        QVERIFY(!infoBar->isFloatable());
        QCOMPARE(infoBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // The info tool bar starts with no actions at all.
        QVERIFY(infoBar->actions().isEmpty());

        // Hierarchy and paging actions start disabled because no design is loaded yet.
        for (const char *name :
             {"hierarchyDownAction", "hierarchyUpAction", "nextPageAction", "previousPageAction"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QCOMPARE(action("zoomInAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(action("zoomOutAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(action("zoomFrameAction")->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(action("selectFrameAction")->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(action("openAction")->toolTip(), QString("Open existing XMl-Schematic"));
        QVERIFY(action("queryAction")->isCheckable() && !action("queryAction")->isChecked());
        QVERIFY(action("connectAction")->isChecked());
        // connectAction starts checked even though it has not been added to any menu or tool bar.
        QVERIFY(action("connectAction")->associatedObjects().isEmpty());
        QCOMPARE(window->minimumSize(), QSize(600, 400));
        QVERIFY(window->windowTitle().isEmpty());
    }

    void docksAndStatusBarAtStart()
    {
        QVERIFY(ribbon()->isHidden());
        QVERIFY(!ribbon()->isEnabled());
        QCOMPARE(window->dockWidgetArea(ribbon()), Qt::TopDockWidgetArea);
        auto *components = window->findChild<QDockWidget *>("componentsDock");
        auto *nets = window->findChild<QDockWidget *>("netsDock");
        QCOMPARE(window->dockWidgetArea(components), Qt::LeftDockWidgetArea);
        QCOMPARE(window->dockWidgetArea(nets), Qt::LeftDockWidgetArea);
        QCOMPARE(components->findChild<QTreeWidget *>()->columnCount(), 3);
        QVERIFY(!components->findChild<QTreeWidget *>()->expandsOnDoubleClick());
        QVERIFY(nets->findChild<QTreeWidget *>()->expandsOnDoubleClick());

        // createPopupMenu returns a new menu that the caller owns, hence the unique_ptr; its
        // entries are the toggle actions of the docks, the ribbon and the tool bars.
        std::unique_ptr<QMenu> popup(window->createPopupMenu());
        const QStringList popupEntries = entryTexts(popup->actions());
        for (const char *entry : {"Communication", "Components", "Nets", "FileToolBar", "InfoToolBar"})
            QVERIFY2(popupEntries.contains(entry), entry);

        QStatusBar *bar = window->statusBar();
        auto *statusLine = bar->findChild<QLineEdit *>("statusLine");
        auto *search = bar->findChild<QLineEdit *>("searchEdit");
        auto *searchButton = bar->findChild<QPushButton *>("searchButton");
        window->resize(1280, 800);
        // The window is shown and the test waits until it is exposed, so the widths below come
        // from a real layout.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(statusLine->isReadOnly());
        QCOMPARE(statusLine->width(), 500);
        // The status line's inactive base colour is checked, which is the one used while the
        // window is not focused.
        QCOMPARE(statusLine->palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::cyan));
        QCOMPARE(bar->findChild<QProgressBar *>("progressBar")->width(), 300);
        QCOMPARE(search->width(), 200);
        QVERIFY(searchButton->text().isEmpty());
        // At the smallest window the status line and the bar give way: the search field and its button stay
        // whole.
        window->resize(window->minimumSize());
        // A resize is applied asynchronously by the window system, so the test polls until it
        // takes effect.
        QTRY_COMPARE(window->width(), 600);
        auto *progress = bar->findChild<QProgressBar *>("progressBar");
        // The search button's right edge, mapped into window coordinates, must not extend beyond
        // the window's width.
        QTRY_VERIFY(searchButton->mapTo(window.get(), QPoint(searchButton->width(), 0)).x() <=
                    window->width());
        // The four status widgets must stay left to right with no overlap.
        QVERIFY(statusLine->geometry().right() < progress->x());
        QVERIFY(progress->geometry().right() < search->x());
        QVERIFY(search->geometry().right() < searchButton->x());
        // The status line gives way but keeps at least 100 pixels.
        QVERIFY(statusLine->width() >= 100);
        window->showMousePos("X 1.000 Y 2.000");
        QCOMPARE(statusLine->text(), QString("X 1.000 Y 2.000"));
    }

    void communicationTogglesTheRibbon()
    {
        window->show();
        QAction *communication = action("communicationAction");
        // Checking the action shows the ribbon; the send mode stays at the same value whether the
        // ribbon is shown or hidden.
        communication->setChecked(true);
        QVERIFY(ribbon()->isVisible());
        QCOMPARE(window->sendModeValue(), 105);
        communication->setChecked(false);
        QVERIFY(ribbon()->isHidden());
        QCOMPARE(window->sendModeValue(), 105);
        communication->setChecked(true);
        // Closing the ribbon directly unchecks the action as well, so the two stay in step in both
        // directions.
        ribbon()->close();
        QVERIFY(!communication->isChecked());
    }

    void identification_data()
    {
        // Each row sends its ids in order; peerKind is the value the window is expected to report
        // afterwards, and it is 0 whenever no sent id is recognised.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("peerKind");
        QTest::newRow("Gelumar") << QStringList{"Gelumar"} << 1;
        QTest::newRow("Naltrovexmund") << QStringList{"Naltrovexmund"} << 2;
        QTest::newRow("other word") << QStringList{"Layout"} << 0;
        // Only an exact match counts: a change in letter case or a trailing blank leaves the kind
        // at 0.
        QTest::newRow("letter case") << QStringList{"gelumar"} << 0;
        QTest::newRow("trailing blank") << QStringList{"Gelumar "} << 0;
        // A recognised id replaces an earlier one, but an unrecognised id does not clear the kind
        // already set.
        QTest::newRow("Naltrovexmund after Gelumar") << QStringList{"Gelumar", "Naltrovexmund"} << 2;
        QTest::newRow("other after Gelumar") << QStringList{"Gelumar", "Layout"} << 1;
    }

    void identification()
    {
        QFETCH(QStringList, ids);
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        // Counts the switch's signal for each id that arrives, so the test can wait until all of
        // them are delivered.
        QSignalSpy kennung(pcbSwitch.get(), &ScmPcbSwitch::getKennungFromKorbalinth);
        for (const QString &id : ids)
            peer->sendKennungToMordrax(id);
        QTRY_COMPARE(kennung.count(), ids.size());
        QTEST(window->peerKindValue(), "peerKind");
        // In every row, even when no id is recognised, an identification stops the reconnect timer
        // and unchecks connectAction.
        QVERIFY(!pcbSwitch->reconnectTimerActive());
        QVERIFY(!action("connectAction")->isChecked());
        // Ticks have stopped: once those sent before the peer's word have arrived, nothing more is announced.
        QTest::qWait(150);
        peer.connectedValues.clear();
        QTest::qWait(200);
        QVERIFY(peer.connectedValues.isEmpty());
    }

    void linkLostAndFound()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        // Waits until the replica has its first state from the source.
        QTRY_VERIFY(peer->currState());
        peer->server_slot(true);
        QTRY_VERIFY(ribbon()->isEnabled());
        // A second "up" report while already linked keeps the ribbon enabled, and the timer keeps
        // ticking.
        peer->server_slot(true);
        QTRY_VERIFY(peer.connectedValues.count(true) >= 2);
        QVERIFY(ribbon()->isEnabled());
        QVERIFY(pcbSwitch->reconnectTimerActive());

        // An identification stops the ticks.
        peer->sendKennungToMordrax("Naltrovexmund");
        QTRY_VERIFY(!pcbSwitch->reconnectTimerActive());
        // Losing the server disables the ribbon and restarts the timer; after that, every
        // announced value must be false.
        peer->server_slot(false);
        QTRY_VERIFY(!ribbon()->isEnabled());
        QVERIFY(pcbSwitch->reconnectTimerActive());
        peer.connectedValues.clear();
        QTRY_VERIFY(peer.connectedValues.size() >= 2);
        QVERIFY(!peer.connectedValues.contains(true));

        // Switching "Connect Korbalinth" on again starts the ticks after an identification stopped them.
        peer->sendKennungToMordrax("Gelumar");
        QTRY_VERIFY(!pcbSwitch->reconnectTimerActive());
        action("connectAction")->setChecked(true);
        QVERIFY(pcbSwitch->reconnectTimerActive());
    }

    // A change of the link repaints at once but leaves queued user input for the event loop: the layout
    // viewer's call may arrive in the middle of loading or paging, and a click must not run inside that step.
    void linkChangeLeavesQueuedInputAlone()
    {
        struct ClickCounter : QWidget
        {
            int presses = 0;
            void mousePressEvent(QMouseEvent *) override { ++presses; }
        } target;
        target.resize(50, 50);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        const QPointF at(10, 10);
        // Asynchronous delivery queues the press in the window-system queue without delivering it
        // yet.
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            target.windowHandle(), at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        // Both link changes run while the press is still queued.
        window->hasConnectionToKorbalinth(true);
        window->hasConnectionToKorbalinth(false);
        // A press count of 0 shows the link changes did not flush the window-system queue.
        QCOMPARE(target.presses, 0);
        // The click is kept for later, not lost.
        QCOMPARE(QWindowSystemInterface::windowSystemEventsQueued(), 1);
        // Flushing the queue delivers the press exactly once.
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        QCOMPARE(target.presses, 1);
    }

    void closeWritesSettingsAndTellsThePeer()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        QSignalSpy closeAll(window.get(), &MainWindow::closeAll);
        QSignalSpy terminated(pcbSwitch.get(), &ScmPcbSwitch::terminated);
        // Settings file path under the application's writable data location.
        const QString settings =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/quorbeline.cfg";
        QVERIFY(settings.startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(settings.contains("Wolverstam/Quorbeline"));
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).exists());
        // Deletes any old file first, so its existence afterwards proves that closing wrote it.
        QFile::remove(settings);

        window->show();
        // close() returns true only if the close event was accepted.
        QVERIFY(window->close());
        QCOMPARE(closeAll.count(), 1);
        QVERIFY(QFile::exists(settings));
        QVERIFY(!window->helpLauncherObject());
        // The peer learns about the termination asynchronously, so the test polls.
        QTRY_COMPARE(peer.terminatedCount, 1);
        window.reset();
        // The switch emits terminated exactly once, counting both the close and the later
        // destruction.
        QCOMPARE(terminated.count(), 1);
    }

    void destroyedWithoutClosingStillSaysGoodbye()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        // Destroying the window without closing it must still notify the peer exactly once.
        window.reset();
        QTRY_COMPARE(peer.terminatedCount, 1);
    }

    void resizingWithoutASheetLeavesTheView()
    {
        auto *view = window->findChild<View *>("view");
        QVERIFY(view);
        window->show();
        window->resize(900, 700);
        QTRY_COMPARE(window->size(), QSize(900, 700));
        // Without a sheet, resizing leaves the scale at 1 and keeps the y-flip transform, which
        // puts the scene's y axis upward.
        QCOMPARE(view->scale(), 1.0);
        QCOMPARE(view->transform(), QTransform().scale(1, -1));
    }

    void splashShowsVersionAndClosesItself()
    {
        // A QPointer becomes null when the splash deletes itself, which the polling below relies
        // on.
        QPointer<QSplashScreen> splash = showSplash();
        QVERIFY(splash->isVisible());
        // Only the first line of the splash message is compared.
        QCOMPARE(splash->message().section('\n', 0, 0), QString("Quorbeline Version 6.0.0"));
        QCOMPARE(splash->pixmap().size(), QSize(401, 325));
        // The splash is still alive after 2.5 s and gone within another 2 s, so it closes itself
        // somewhere between 2.5 and 4.5 s after being shown.
        QTest::qWait(2500);
        QVERIFY(splash);
        QTRY_VERIFY_WITH_TIMEOUT(!splash, 2000);
    }

    void aboutBox()
    {
        // The answer is armed before about(), because about() blocks in the box's exec until the
        // box is done.
        answerModal([](QMessageBox *box) {
            QCOMPARE(box->text(), QString("About Quorbeline Win64"));
            QVERIFY(box->informativeText().startsWith("Version 6.0.0\n"));
            QVERIFY(!box->iconPixmap().isNull());
        });
        window->about();
    }
};

QB_ISOLATED_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
