// Where the program's top-level windows open: inside the available area of the main window's screen, over
// the main window, raised and active; checked on the offscreen platform's one screen, whose windows have
// frames of 2 pixels.
#include "tests/viewer/windowfixture.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The visible top-level windows that are not in the list.
QWidgetList newWindows(const QWidgetList &before)
{
    QWidgetList found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (widget->isVisible() && !before.contains(widget))
            found << widget;
    }
    return found;
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase()
    {
        // The table below is laid out for the offscreen platform's screen.
        if (availableArea() != QRect(0, 0, 800, 800))
            QSKIP("The rows need a screen whose available area is 800 x 800 at the origin");
    }

    void cleanup() { dropWindow(pcbSwitch, window); }

    // The main window starts at the size it asks for where the area holds it with its frame, else as large as
    // the area holds with the frame, not below its minimum size; once its frame is known the frame lies
    // inside the area, or from its top-left corner where the minimum size is larger.
    void startsTheMainWindowInsideTheScreen_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("expected");

        QTest::newRow("fits with its frame") << QSize(700, 500) << QSize() << QSize(700, 500);
        QTest::newRow("fits with its frame, just") << QSize(700, 796) << QSize() << QSize(700, 796);
        QTest::newRow("fits only without its frame") << QSize(700, 798) << QSize() << QSize(700, 796);
        QTest::newRow("wider and taller than the screen") << QSize(1280, 800) << QSize() << QSize(796, 796);
        QTest::newRow("minimum size larger than the screen")
            << QSize(1280, 900) << QSize(900, 850) << QSize(900, 850);
    }

    void startsTheMainWindowInsideTheScreen()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QSize, expected);

        appConfig = Configuration();
        pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
        window = std::make_unique<MainWindow>(pcbSwitch.get());
        if (minimum.isValid())
            window->setMinimumSize(minimum);
        startInsideScreen(window.get(), wanted);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(window->size(), expected);
        const QRect area = availableArea();
        if (minimum.isValid())
            QTRY_COMPARE(window->frameGeometry().topLeft(), area.topLeft());
        else
            QTRY_VERIFY2(area.contains(window->frameGeometry()),
                         qPrintable(QDebug::toString(window->frameGeometry())));
    }

    void placesInsideTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QRect>("expected"); // with the frame

        QTest::newRow("fits, centred over the main window")
            << QSize(300, 200) << QSize() << QRect(100, 100, 600, 400) << QRect(247, 197, 304, 204);
        QTest::newRow("main window at the bottom-right edge")
            << QSize(300, 200) << QSize() << QRect(530, 630, 600, 400) << QRect(496, 596, 304, 204);
        QTest::newRow("main window's corner a few pixels from where it would go")
            << QSize(300, 200) << QSize() << QRect(500, 600, 600, 400) << QRect(472, 572, 304, 204);
        QTest::newRow("main window off the top-left")
            << QSize(300, 200) << QSize() << QRect(-700, -500, 600, 400) << QRect(0, 0, 304, 204);
        QTest::newRow("taller than the screen")
            << QSize(700, 1000) << QSize() << QRect(100, 100, 600, 400) << QRect(47, 0, 704, 800);
        QTest::newRow("as tall as the screen, its frame not")
            << QSize(700, 800) << QSize() << QRect(100, 100, 600, 400) << QRect(47, 0, 704, 800);
        QTest::newRow("as wide as the screen, its frame not")
            << QSize(799, 300) << QSize() << QRect(100, 100, 600, 400) << QRect(0, 147, 800, 304);
        QTest::newRow("larger than the screen both ways")
            << QSize(2000, 1500) << QSize() << QRect(100, 100, 600, 400) << QRect(0, 0, 800, 800);
        QTest::newRow("minimum size larger than the screen")
            << QSize(1000, 900) << QSize(900, 850) << QRect(300, 200, 600, 400) << QRect(0, 0, 904, 854);
    }

    void placesInsideTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QRect, mainWindow);
        QFETCH(QRect, expected);

        QWidget main;
        main.setGeometry(mainWindow);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget other;
        if (minimum.isValid())
            other.setMinimumSize(minimum);
        other.resize(size);
        showInsideScreen(&other, &main);
        QCOMPARE(other.frameGeometry(), expected);
        QVERIFY(other.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&other));

        // Shown again, a window keeps the place and size the user gave it and comes to the front.
        const QRect placed(QPoint(10, 20), other.minimumSize().expandedTo(QSize(200, 100)));
        other.setGeometry(placed);
        QApplication::setActiveWindow(&main);
        showInsideScreen(&other, &main);
        QCOMPARE(other.geometry(), placed);
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }

    // Every window the main window opens lands over it and inside the screen: with the main window's centre
    // on the area's bottom-right corner, each window ends at that corner.
    void windowsOfTheMainWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("className");

        QTest::newRow("clearance classes") << QString("netClassAction") << "ScmNetClass";
        QTest::newRow("component browser") << QString("componentListAction") << "DlgComponents";
        QTest::newRow("net browser") << QString("netListAction") << "DlgNets";
        QTest::newRow("one-pin report") << QString("onePinNetsAction") << "TextView";
        QTest::newRow("pcb geometry") << QString() << "MainWindowPcb";
    }

    void windowsOfTheMainWindow()
    {
        QFETCH(QString, action);
        QFETCH(QString, className);

        QVERIFY(showFreshWindow(pcbSwitch, window));
        appConfig.compAttribs = {"reference", "ScmPage", "value"};
        QString path = sampleDir + "/sample.xml";
        window->readXml(path);
        QVERIFY(window->currentDesignObject());
        const QRect area = availableArea();
        window->move(area.bottomRight() + QPoint(1, 1) - QPoint(window->width(), window->height()) / 2);

        const QWidgetList before = QApplication::topLevelWidgets();
        if (action.isEmpty())
            window->getNetGeometriesFromKorbalinth(QByteArray(), 1);
        else
            window->findChild<QAction *>(action)->trigger();
        const QWidgetList opened = newWindows(before);
        QCOMPARE(opened.size(), 1);
        QWidget *other = opened.first();
        QCOMPARE(other->metaObject()->className(), className);
        QVERIFY2(area.contains(other->geometry()), qPrintable(QDebug::toString(other->geometry())));
        // The report window (700 x 800) fits the screen only without its frame: it is made smaller.
        QVERIFY2(area.contains(other->frameGeometry()), qPrintable(QDebug::toString(other->frameGeometry())));
        QCOMPARE(other->frameGeometry().bottomRight(), area.bottomRight());
        QVERIFY(QTest::qWaitForWindowActive(other));
        other->close();
    }

    // Each click opens a further clearance window; it is laid a title bar aside from the one before, down and
    // right where there is room, else up and left. A window manager may move the first window by a few pixels
    // from where it was put (the shift): the second still keeps a title bar away from it.
    void furtherWindowsMoveAside_data()
    {
        QTest::addColumn<QPoint>("mainCentre");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<QPoint>("step"); // from where the first window was put

        QTest::newRow("room below") << QPoint(400, 400) << QPoint() << QPoint(24, 24);
        QTest::newRow("at the bottom-right corner") << QPoint(800, 800) << QPoint() << QPoint(-24, -24);
        QTest::newRow("first shifted down and right") << QPoint(400, 400) << QPoint(5, 5) << QPoint(48, 48);
        QTest::newRow("first shifted right only") << QPoint(400, 400) << QPoint(5, 0) << QPoint(24, 24);
        QTest::newRow("first shifted up and left, at the bottom-right corner")
            << QPoint(800, 800) << QPoint(-5, -5) << QPoint(-48, -48);
    }

    void furtherWindowsMoveAside()
    {
        QFETCH(QPoint, mainCentre);
        QFETCH(QPoint, shift);
        QFETCH(QPoint, step);

        QVERIFY(showFreshWindow(pcbSwitch, window));
        QString path = sampleDir + "/sample.xml";
        window->readXml(path);
        window->move(mainCentre - QPoint(window->width(), window->height()) / 2);

        QAction *action = window->findChild<QAction *>("netClassAction");
        const QWidgetList before = QApplication::topLevelWidgets();
        action->trigger();
        const QWidgetList first = newWindows(before);
        QCOMPARE(first.size(), 1);
        const QRect put = first.first()->geometry();
        first.first()->move(first.first()->pos() + shift);
        QTRY_COMPARE(first.first()->geometry(), put.translated(shift));
        action->trigger();
        const QWidgetList second = newWindows(before + first);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first()->geometry(), put.translated(step));
        const QPoint apart = second.first()->pos() - first.first()->pos();
        QVERIFY2(std::max(std::abs(apart.x()), std::abs(apart.y())) >= 24,
                 qPrintable(QDebug::toString(apart)));
        QVERIFY(availableArea().contains(second.first()->frameGeometry()));
        QVERIFY(QTest::qWaitForWindowActive(second.first()));
        first.first()->close();
        second.first()->close();
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
