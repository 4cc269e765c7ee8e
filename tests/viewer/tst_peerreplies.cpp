// Requests to the layout viewer and its replies, end to end through a real replica: design names, component
// positions, net lengths, skew reports, net classes and the PCB geometry window; malformed replies are
// survived.
#include "model/sdschematic.h"
#include "peer/netgeometry.h"
#include "peer/scmpcbswitch.h"
#include "rules/rufdesignrules.h"
#include "tests/peer/testpeer.h"
#include "tests/viewer/peerwindowfixture.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgnetlength.h"
#include "viewer/dialogs/mainwindowpcb.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"
#include "viewer/view.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QRemoteObjectHost>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Root of the sample data, taken from the QB_SAMPLE_DIR build macro; sample.xml is the design that
// loadSample reads and a readable file for skew replies, and the directory itself is the "is not a
// file" case.
const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Only visible windows are counted, so a report window that has been hidden but not deleted does
// not raise the counts that the skew tests compare.
QList<QWidget *> topLevels(const QString &objectName)
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            found << widget;
    }
    return found;
}

NetGeometryRecord shape(const QString &name, const QString &colour, int layer, const QString &layerName)
{
    // The 10 x 5 rectangle is shifted right by the layer number, so each layer gets its own
    // non-empty path; for layer 0 it is (0, 0, 10, 5), which geometryScene expects back as the
    // frame.
    QPainterPath path;
    path.addRect(layer, 0, 10, 5);
    return {name, colour, layer, layerName, path};
}

} // namespace

// Each test function gets a fresh switch, host and main window from init, connects a replica
// through connectPeer when it needs one, and has all of them destroyed again in cleanup.
class TestPeerReplies : public QObject
{
    Q_OBJECT

private:
    // Filled together with host and window by showPeerWindow in init.
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<QRemoteObjectHost> host;
    std::unique_ptr<MainWindow> window;
    // Replica side of the link; it records what the viewer sends it, and its answers mode decides
    // how it replies to requests.
    std::unique_ptr<TestPeer> peer;
    // Given to the peer as reportDir, so the skew.txt it writes lands here and the report window's
    // file name can be checked.
    QTemporaryDir reports;

    void loadSample()
    {
        QString path = sampleDir + "/sample.xml";
        window->readXml(path);
        // A failing QVERIFY here only returns from this helper; the calling test goes on.
        QVERIFY(window->currentDesignObject());
    }

    // A peer that has reported itself connected (after the first timer tick, so currState is true).
    void connectPeer(TestPeer::Answers answers = TestPeer::Proper)
    {
        QTRY_VERIFY(pcbSwitch->currState());
        // The spy is attached before the replica exists, so the hasConnection signal caused by
        // server_slot(true) cannot be missed.
        QSignalSpy reported(pcbSwitch.get(), &ScmPcbSwitch::hasConnection);
        peer = std::make_unique<TestPeer>();
        peer->answers = answers;
        peer->reportDir = reports.path();
        // server_slot is only called once the replica has acquired its source.
        QVERIFY(peer->waitForSource());
        (*peer)->server_slot(true);
        // Exactly one connection report is expected for one announcement.
        QTRY_COMPARE(reported.count(), 1);
    }

    void expectAtPeer(const QStringList &expected)
    {
        // For an empty expected list this passes at once; the following wait is then what gives a
        // stray reply time to arrive and fail the comparison.
        QTRY_COMPARE(peer->strings.size(), expected.size());
        QTest::qWait(50);
        QCOMPARE(peer->strings, expected);
        // Cleared so that the next expectation only sees strings sent after this point.
        peer->strings.clear();
    }

    // Modal dialogs open inside the delivery of a reply; a timer closes each one and notes what it showed.
    QTimer modalCloser;
    // Filled by closeModal, as "title: text" for message boxes and "lengths ..." for the net
    // length dialog; reset in init.
    QStringList modalsSeen;

    void closeModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            modalsSeen << box->windowTitle() + ": " + box->text();
            // Any modal widget other than these two types is left open.
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<DlgNetLength *>(modal)) {
            QStringList rows;
            for (int i = 0; i < dialog->netList()->topLevelItemCount(); ++i)
                rows << dialog->netList()->topLevelItem(i)->text(0) + "=" +
                            dialog->netList()->topLevelItem(i)->text(1);
            // The net length rows become name=length pairs joined by blanks; with no rows the
            // entry is "lengths " with a trailing blank, as the empty data row expects.
            modalsSeen << "lengths " + rows.join(' ');
            dialog->reject();
        }
    }

    QString statusText() { return window->findChild<QLineEdit *>("statusLine")->text(); }

private slots:
    void initTestCase()
    {
        // QStandardPaths then points at test-only locations, so settings written during the run
        // stay apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(reports.isValid());
        modalCloser.setInterval(20);
        connect(&modalCloser, &QTimer::timeout, this, &TestPeerReplies::closeModal);
    }

    void init()
    {
        // Resetting the configuration keeps a setting changed by one test, such as the PCB
        // background in geometryWindow, from carrying into the next.
        appConfig = Configuration();
        QVERIFY(showPeerWindow(pcbSwitch, host, window, QSize(900, 600)));
        modalsSeen.clear();
        // Started anew for each test; replyDialogKeepsLinkAnswering stops it so that it can close
        // the dialog itself.
        modalCloser.start();
    }

    void cleanup()
    {
        // Stopped first so that no tick reaches closeModal while the windows are being destroyed.
        modalCloser.stop();
        // Skew report windows are top-level and outlive the main window (see skewReport), so they
        // are deleted explicitly.
        for (QWidget *report : topLevels("skewReport"))
            delete report;
        // The replica, created last, goes first and the switch goes last.
        peer.reset();
        window.reset();
        host.reset();
        pcbSwitch.reset();
    }

    void designNameQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answered");
        // Only the keyword, exactly one blank and one name without blanks is a question; a missing
        // blank, a second name, a doubled blank or another keyword gets no answer.
        QTest::newRow("name") << "!-DESIGNNAME-! OTHER" << true;
        QTest::newRow("no blank") << "!-DESIGNNAME-!" << false;
        QTest::newRow("two names") << "!-DESIGNNAME-! A B" << false;
        QTest::newRow("two blanks") << "!-DESIGNNAME-!  A" << false;
        QTest::newRow("skew text") << "!-SKEWREPORT-! x" << false;
        QTest::newRow("other") << "hello" << false;
    }

    // Answered with the program's own name, whatever name the layout viewer holds; empty before the first
    // design, kept after the designs are cleared.
    void designNameQuestion()
    {
        QFETCH(QString, question);
        QFETCH(bool, answered);
        connectPeer(TestPeer::Silent);
        (*peer)->sendStringToMordrax(question);
        // With no design loaded the answer is the keyword, a blank and an empty name.
        expectAtPeer(answered ? QStringList{"!-GETDESIGNNAME-! "} : QStringList{});
        if (!answered)
            return;
        loadSample();
        (*peer)->sendStringToMordrax(question);
        expectAtPeer({"!-GETDESIGNNAME-! " + window->currentDesignName()});
        // After the designs are cleared the name from the loaded sample is still given.
        window->clearScematic(false);
        (*peer)->sendStringToMordrax(question);
        QVERIFY(!window->currentDesignName().isEmpty());
        expectAtPeer({"!-GETDESIGNNAME-! " + window->currentDesignName()});
    }

    void compPositions()
    {
        loadSample();
        // Without a layout viewer nothing goes out and nobody waits.
        QElapsedTimer clock;
        clock.start();
        // With no peer connected this returns false at once instead of sitting out the 60 s
        // timeout; the elapsed-time check shows that no wait took place.
        QVERIFY(!window->fetchCompPositions(60000));
        QVERIFY(clock.elapsed() < 30000);
        QVERIFY(!window->isWaitingForPositions());

        connectPeer();
        // A link whose state says "down" (a peer identified before the first announcement) is not asked.
        pcbSwitch->stopReconnectTimer();
        pcbSwitch->setCurrState(false);
        QVERIFY(!window->fetchCompPositions(60000));
        QTest::qWait(50);
        QVERIFY(peer->strings.isEmpty());
        pcbSwitch->setCurrState(true);

        QVERIFY(window->fetchCompPositions());
        // The Proper peer answers with two components; the keys come back sorted, and U1 is stored
        // as the pair (false, (-4, 7.25)).
        QCOMPARE(window->compPositionTable().keys(), QStringList({"R1", "U1"}));
        QCOMPARE(window->compPositionTable().value("U1"), std::make_pair(false, QPointF(-4, 7.25)));
        QVERIFY(!window->isWaitingForPositions());

        // An empty reply ends the wait and leaves the table empty.
        peer->answers = TestPeer::Silent;
        QTimer::singleShot(50, this, [this] { (*peer)->sendCompPositionsToMordrax({}); });
        // An empty reply still counts as an answer: fetch returns true and the table stays empty.
        QVERIFY(window->fetchCompPositions());
        QVERIFY(window->compPositionTable().isEmpty());
    }

    // A layout viewer that never answers, or goes away, does not hold the table up.
    void positionsWaitIsBounded()
    {
        loadSample();
        connectPeer(TestPeer::Silent);
        QElapsedTimer clock;
        clock.start();
        // No reply comes, so the 300 ms timeout ends the wait with false well inside 5 s, and the
        // waiting flag is cleared.
        QVERIFY(!window->fetchCompPositions(300));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!window->isWaitingForPositions());

        // The link goes down 50 ms into a 60 s wait; the fetch must give up with false long before
        // that timeout.
        QTimer::singleShot(50, this, [this] { (*peer)->server_slot(false); });
        clock.restart();
        QVERIFY(!window->fetchCompPositions(60000));
        QVERIFY(clock.elapsed() < 30000);
        // With the link down no request goes out.
        peer->strings.clear();
        QVERIFY(!window->fetchCompPositions(60000));
        QTest::qWait(50);
        QVERIFY(peer->strings.isEmpty());
    }

    // A reply for a design that is no longer on screen, or after the window closed, changes nothing.
    void lateReplies()
    {
        loadSample();
        connectPeer(TestPeer::Silent);
        // The request times out after 100 ms, and then the design is cleared; the positions sent
        // afterwards belong to a design that is no longer shown.
        QVERIFY(!window->fetchCompPositions(100));
        window->clearScematic(false);
        (*peer)->sendCompPositionsToMordrax({{"R9", {true, QPointF(1, 1)}}});
        QTest::qWait(100);
        QVERIFY(window->compPositionTable().isEmpty());

        // After close, replies of all four kinds arrive; none of them may fill the table, open a
        // PCB window or open a report.
        window->close();
        (*peer)->sendCompPositionsToMordrax({{"R9", {true, QPointF(1, 1)}}});
        (*peer)->sendNetLengthToMordrax({{"N", 1.0}});
        (*peer)->sendNetGeometriesToMordrax(TestPeer::geometryBlock({"N"}), 1);
        (*peer)->sendSkewReportPathToMordrax("!-SKEWREPORT-! " + sampleDir + "/sample.xml");
        QTest::qWait(200);
        QVERIFY(window->compPositionTable().isEmpty());
        QVERIFY(!window->findChild<MainWindowPcb *>());
        QVERIFY(topLevels("skewReport").isEmpty());
        // The window goes while replies still arrive.
        (*peer)->sendNetGeometriesToMordrax(TestPeer::geometryBlock({"N"}), 1);
        // A geometry reply is still on its way when the window is destroyed; the wait lets it be
        // delivered, and the test only needs to get through without a crash.
        window.reset();
        QTest::qWait(100);
    }

    void netLengths_data()
    {
        QTest::addColumn<QVariantMap>("lengths");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QVariantMap{} << "lengths ";
        // Lengths are shown with two decimals (1234.5678 becomes 1234.57) and sorted by name as
        // text, so N10 comes before N2.
        QTest::newRow("formatted, in name order") << QVariantMap{{"N2", 1.5}, {"N10", 0.0}, {"N1", 1234.5678}}
                                                  << "lengths N1=1234.57 N10=0.00 N2=1.50";
    }

    void netLengths()
    {
        QFETCH(QVariantMap, lengths);
        QFETCH(QString, shown);
        connectPeer(TestPeer::Silent);
        // The data column holds a QVariantMap, so its values are converted into the map of doubles
        // that the send takes.
        QMap<QString, double> map;
        for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
            map.insert(it.key(), it.value().toDouble());
        (*peer)->sendNetLengthToMordrax(map);
        // The dialog opens while the reply is being delivered; closeModal records its rows and
        // closes it.
        QTRY_COMPARE(modalsSeen, QStringList{shown});
    }

    void skewReport()
    {
        connectPeer();
        window->getSkewReport();
        QTest::qWait(50);
        // With no design loaded no skew request goes out.
        QVERIFY(peer->strings.isEmpty());

        loadSample();
        peer->strings.clear();
        window->getSkewReport();
        QTRY_COMPARE(topLevels("skewReport").size(), 1);
        // The request carries the name of the loaded design, here "sample".
        QCOMPARE(peer->strings.last(), "!-GETSKEWREPORT-! sample");
        // The report window, with its file menu for saving, printing and PDF.
        auto *report = qobject_cast<TextView *>(topLevels("skewReport").first());
        QVERIFY(report);
        QVERIFY(report->browser()->toPlainText().startsWith("Skew report of sample"));
        QCOMPARE(report->windowTitle(), QString("Quorbeline - skew.txt"));
        // 700 x 800, made lower only where the screen cannot hold it with its title bar.
        QCOMPARE(report->width(), 700);
        QVERIFY2(report->height() > 700 && report->height() <= 800,
                 qPrintable(QString::number(report->height())));
        QVERIFY(report->screen()->availableGeometry().contains(report->frameGeometry()));
        QCOMPARE(report->currentFileName(), reports.path() + "/skew.txt");
        QVERIFY(report->saveAsAction()->isEnabled());
        QCOMPARE(report->menuBar()->actions().value(0)->text(), QString("&File"));

        // A second reply opens a second window; closing the main window leaves both.
        (*peer)->sendSkewReportPathToMordrax("!-SKEWREPORT-! " + reports.path() + "/skew.txt trailing");
        QTRY_COMPARE(topLevels("skewReport").size(), 2);
        // Closing the main window must not take the report windows with it.
        window->close();
        QCOMPARE(topLevels("skewReport").size(), 2);
    }

    void skewReportRefused_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("status");
        // Each refusal leaves its reason in the status line, except an unknown keyword, which the
        // viewer ignores without a status message.
        QTest::newRow("nothing after the keyword") << "!-SKEWREPORT-!"
                                                   << "sent no skew report";
        QTest::newRow("missing file") << "!-SKEWREPORT-! /nonexistent/skew.txt"
                                      << "does not exist";
        QTest::newRow("directory") << "!-SKEWREPORT-! " + sampleDir << "is not a file";
        QTest::newRow("device") << "!-SKEWREPORT-! /dev/zero"
                                << "is not a file";
        QTest::newRow("other keyword") << "!-SKEW-! " + sampleDir + "/sample.xml"
                                       << "";
    }

    void skewReportRefused()
    {
        QFETCH(QString, reply);
        QFETCH(QString, status);
        loadSample();
        connectPeer(TestPeer::Silent);
        window->getSkewReport();
        (*peer)->sendSkewReportPathToMordrax(reply);
        // With no status text to poll for, a fixed wait has to do before checking that no window
        // opened.
        if (status.isEmpty())
            QTest::qWait(100);
        else
            QTRY_VERIFY(statusText().contains(status));
        QVERIFY(topLevels("skewReport").isEmpty());
    }

    void skewReportWrongDesign()
    {
        loadSample();
        connectPeer(TestPeer::Silent);
        (*peer)->sendSkewReportPathToMordrax("!-SKEWREPORT-! !WRONG-DESIGN!");
        // The warning box is recorded by closeModal; the design name does not match, so no report
        // window opens.
        QTRY_COMPARE(
            modalsSeen,
            QStringList{"WARNING: Loaded Design in PcbNaltrovexmund\nhas not the same Design name!"});
        QVERIFY(topLevels("skewReport").isEmpty());
    }

    void replyDialogKeepsLinkAnswering_data()
    {
        QTest::addColumn<bool>("lengths");
        QTest::newRow("net lengths") << true;
        QTest::newRow("wrong design") << false;
    }

    // While a dialog opened by a reply is on screen, the layout viewer's further calls are answered.
    void replyDialogKeepsLinkAnswering()
    {
        QFETCH(bool, lengths);
        loadSample();
        connectPeer(TestPeer::Silent);
        // The watcher below takes over closing the dialog, so the regular closer must not close it
        // first.
        modalCloser.stop();
        const QString answer = "!-GETDESIGNNAME-! " + window->currentDesignName();
        bool asked = false;
        bool answeredWhileOpen = false;
        QElapsedTimer clock;
        QTimer watcher;
        watcher.setInterval(20);
        // Once a modal dialog is open, a design-name question is sent exactly once; the dialog is
        // then closed as soon as the answer arrives, or after 3 s without one, and
        // answeredWhileOpen records which of the two happened.
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (!QApplication::activeModalWidget())
                return;
            if (!asked) {
                (*peer)->sendStringToMordrax("!-DESIGNNAME-! OTHER");
                asked = true;
                clock.start();
            } else if (peer->strings.contains(answer) || clock.elapsed() > 3000) {
                answeredWhileOpen = peer->strings.contains(answer);
                closeModal();
            }
        });
        watcher.start();
        if (lengths)
            (*peer)->sendNetLengthToMordrax({{"N", 1.0}});
        else
            (*peer)->sendSkewReportPathToMordrax("!-SKEWREPORT-! !WRONG-DESIGN!");
        // Done once the question has been asked and the dialog is gone; the 10 s timeout covers
        // the 3 s fallback.
        QTRY_VERIFY_WITH_TIMEOUT(asked && !QApplication::activeModalWidget(), 10000);
        // Exactly one dialog was recorded, so the question itself opened no second one.
        QCOMPARE(modalsSeen.size(), 1);
        QVERIFY(answeredWhileOpen);
    }

    void netClasses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("withRules");
        QTest::addColumn<QString>("sent");
        // A peer identified as anything but Gelumar gets the group and column names as given;
        // Gelumar gets each group with its member nets in parentheses, and gets nothing if the
        // column group is missing from the rules or there are no rules.
        QTest::newRow("other peer") << "Naltrovexmund"
                                    << "MISSING" << false << "ANALOG MISSING 0.25";
        QTest::newRow("Gelumar, members")
            << "Gelumar"
            << "POWER" << true << "ANALOG (SIG_IN AMP_OUT) POWER (VCC GND) 0.25";
        QTest::newRow("Gelumar, missing group") << "Gelumar"
                                                << "MISSING" << true << "";
        QTest::newRow("Gelumar, no rules") << "Gelumar"
                                           << "POWER" << false << "";
    }

    void netClasses()
    {
        QFETCH(QString, id);
        QFETCH(QString, column);
        QFETCH(bool, withRules);
        QFETCH(QString, sent);
        loadSample();
        connectPeer(TestPeer::Silent);
        (*peer)->sendKennungToMordrax(id);
        QTRY_VERIFY(!pcbSwitch->reconnectTimerActive());
        if (withRules) {
            rufDesignRules rules;
            rufRule *rule = rules.rule.renew();
            rufNetGroup analog;
            analog.name = "ANALOG";
            analog.list = QStringList{"SIG_IN", "AMP_OUT"};
            rufNetGroup power;
            power.name = "POWER";
            power.list = QStringList{"VCC", "GND"};
            rule->netGroups.insert("ANALOG", analog);
            rule->netGroups.insert("POWER", power);
            // Two net groups are put on the loaded design, so ANALOG and POWER can be expanded
            // into their member nets.
            window->currentDesignObject()->setDesignRules(rules);
        }
        window->sendNetClassesToDesign("ANALOG", column, 0.25, Qt::cyan, Qt::yellow);
        // A marker string sent after the net classes; once it has arrived, any net-class message
        // is expected to be there too, so an empty list is meaningful.
        emit pcbSwitch->sendStringToKorbalinth("MARK");
        QTRY_VERIFY(peer->strings.contains("MARK"));
        QCOMPARE(peer->netClasses, sent.isEmpty() ? QStringList{} : QStringList{sent});
    }

    // Two records of Wiring1, red then blue: both drawn blue, filled, with tool tips; CompArea has a tool
    // tip and no fill; Silk has neither; layer 65535 lies below everything; layer 0 gives the frame.
    void geometryScene()
    {
        // Six records; F has an empty path and yields no scene item, which leaves five.
        const PcbGeometry geometry = buildPcbGeometry({shape("A", "red", 1, "Wiring1"),
                                                       shape("B", "blue", 1, "Wiring1"),
                                                       shape("C", "green", 3, "CompArea_Top"),
                                                       shape("D", "black", 65535, "Silk"),
                                                       shape("E", "white", 0, "Boardfigure"),
                                                       {"F", "red", 2, "Empty", QPainterPath()}});
        // The scene is deleted when the test ends.
        std::unique_ptr<QGraphicsScene> scene(geometry.scene);
        QCOMPARE(scene->items().size(), 5);
        QHash<QString, QGraphicsPathItem *> byName;
        // Items are keyed by tool tip, or by their layer number in data(0) when they have no tool
        // tip (Silk becomes "65535").
        for (QGraphicsItem *item : scene->items())
            byName.insert(item->toolTip().isEmpty() ? item->data(0).toString() : item->toolTip(),
                          static_cast<QGraphicsPathItem *>(item));
        for (const char *wiring : {"A", "B"}) {
            QGraphicsPathItem *item = byName.value(wiring);
            QVERIFY(item);
            // The layer takes the colour of its last record, blue, so both Wiring1 shapes are
            // blue, even A, which was given red.
            QCOMPARE(item->pen().color(), QColor("blue"));
            QCOMPARE(item->brush().color(), QColor("blue"));
            QCOMPARE(item->brush().style(), Qt::SolidPattern);
            // The depth falls as the layer number rises: layer 1 gives 999 and layer 65535 gives
            // -64535, below everything else.
            QCOMPARE(item->zValue(), 999.0);
        }
        QVERIFY(byName.value("C"));
        QCOMPARE(byName.value("C")->brush().style(), Qt::NoBrush);
        QVERIFY(byName.value("65535"));
        QCOMPARE(byName.value("65535")->zValue(), -64535.0);
        QCOMPARE(byName.value("65535")->brush().style(), Qt::NoBrush);
        // Only the layer-0 shape sets the frame, here its rectangle (0, 0, 10, 5).
        QCOMPARE(geometry.frame, QRectF(0, 0, 10, 5));
        // A layer whose only record drew nothing still gets a colour entry.
        QCOMPARE(geometry.layerColors.value("Empty"), QColor("red"));
        const PcbGeometry frameless = buildPcbGeometry({shape("A", "red", 1, "Wiring1")});
        // With no layer-0 record the frame stays null; this scene is deleted by hand because no
        // unique_ptr holds it.
        delete frameless.scene;
        QVERIFY(frameless.frame.isNull());
    }

    // A peer's geometry opens a window with its layers; size 0 opens none; the layer list switches,
    // raises and keeps one current layer; the background choice outlives the window.
    void geometryWindow()
    {
        connectPeer(TestPeer::Silent);
        (*peer)->sendNetGeometriesToMordrax(TestPeer::geometryBlock({"SIG_IN"}), 0);
        QTest::qWait(100);
        // A size of 0 opens no window.
        QVERIFY(!window->findChild<MainWindowPcb *>());

        (*peer)->sendNetGeometriesToMordrax(TestPeer::geometryBlock({"SIG_IN", "VCC"}), 1);
        QTRY_VERIFY(window->findChild<MainWindowPcb *>());
        MainWindowPcb *pcb = window->findChild<MainWindowPcb *>();
        QCOMPARE(pcb->windowTitle(), QString("Pcb-View"));
        // The geometry block for two nets gives four items and a 100 x 60 frame.
        QCOMPARE(pcb->pcbView()->scene()->items().size(), 4);
        QCOMPARE(pcb->pcbView()->frame(), QRectF(0, 0, 100, 60));
        QTreeWidget *layers = pcb->layerList();
        QCOMPARE(layers->topLevelItemCount(), 3);
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << layers->topLevelItem(i)->text(1);
        // Layers are listed sorted by name; column 3 marks the current layer, at first
        // Boardfigure.
        QCOMPARE(names, QStringList({"Boardfigure", "CompArea_Top", "Wiring1"}));
        QTreeWidgetItem *board = layers->topLevelItem(0);
        QTreeWidgetItem *wiring = layers->topLevelItem(2);
        QCOMPARE(board->checkState(3), Qt::Checked);
        QCOMPARE(wiring->checkState(3), Qt::Unchecked);

        // Finds the scene items whose data(0) holds the given layer number.
        auto layerShapes = [pcb](int layer) {
            QList<QGraphicsItem *> found;
            for (QGraphicsItem *item : pcb->pcbView()->scene()->items())
                if (item->data(0).toInt() == layer)
                    found << item;
            return found;
        };
        wiring->setCheckState(0, Qt::Unchecked);
        // layerSelected is called directly after each check change, with the column that changed;
        // unchecking column 0 hides the layer's shapes.
        pcb->layerSelected(wiring, 0);
        for (QGraphicsItem *item : layerShapes(1))
            QVERIFY(!item->isVisible());
        // The current layer cannot be switched off; another one takes its place and goes on top.
        board->setCheckState(3, Qt::Unchecked);
        pcb->layerSelected(board, 3);
        QCOMPARE(board->checkState(3), Qt::Checked);
        wiring->setCheckState(3, Qt::Checked);
        pcb->layerSelected(wiring, 3);
        QCOMPARE(board->checkState(3), Qt::Unchecked);
        // The new current layer 1 is raised to 1001, while layer 5 keeps 995.
        QCOMPARE(layerShapes(1).first()->zValue(), 1001.0);
        QCOMPARE(layerShapes(5).first()->zValue(), 995.0);
        // A call with no item must be tolerated.
        pcb->layerSelected(nullptr, 0);

        QCOMPARE(pcb->pcbView()->backgroundBrush().color(), QColor(Qt::black));
        pcb->findChild<QAction *>("backgroundBlackAction")->setChecked(false);
        QCOMPARE(pcb->pcbView()->backgroundBrush().color(), QColor(Qt::white));
        pcb->close();
        // The background chosen in the window is written to the configuration on close, and the
        // next window starts with it.
        QCOMPARE(appConfig.pcbLayerConfig.background, QColor(Qt::white));
        QTRY_VERIFY(!window->findChild<MainWindowPcb *>());
        (*peer)->sendNetGeometriesToMordrax(TestPeer::geometryBlock({"SIG_IN"}), 1);
        QTRY_VERIFY(window->findChild<MainWindowPcb *>());
        pcb = window->findChild<MainWindowPcb *>();
        QVERIFY(!pcb->findChild<QAction *>("backgroundBlackAction")->isChecked());
        QCOMPARE(pcb->pcbView()->backgroundBrush().color(), QColor(Qt::white));
    }

    // Every request answered by a malformed reply is survived.
    void malformedReplies()
    {
        loadSample();
        // Malformed makes the peer answer every request with a broken reply.
        connectPeer(TestPeer::Malformed);
        QVERIFY(window->fetchCompPositions());
        // The broken position reply still leaves exactly one entry in the table.
        QCOMPARE(window->compPositionTable().size(), 1);

        window->getSkewReport();
        // The broken skew reply names /dev/zero, which is refused with the path in the status
        // line.
        QTRY_VERIFY(statusText().contains("/dev/zero"));
        QVERIFY(topLevels("skewReport").isEmpty());

        // Makes the peer reply as if the viewer had asked for this net's geometry.
        peer->answer("!-GETNETGEOMETRY-! SIG_IN");
        QTRY_VERIFY(window->findChild<MainWindowPcb *>());
        MainWindowPcb *pcb = window->findChild<MainWindowPcb *>();
        // The broken geometry still opens a window, with no shapes and a single layer row.
        QVERIFY(pcb->pcbView()->scene()->items().isEmpty());
        QCOMPARE(pcb->layerList()->topLevelItemCount(), 1);

        peer->answer("!-GETNETLENGTH-! SIG_IN");
        // The broken length reply shows up in the dialog as nan.
        QTRY_COMPARE(modalsSeen, QStringList{"lengths SIG_IN=nan"});
    }
};

QB_ISOLATED_TEST_MAIN(TestPeerReplies)
#include "tst_peerreplies.moc"
