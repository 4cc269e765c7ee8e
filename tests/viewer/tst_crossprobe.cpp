// Cross-probing end to end: clicks on the bundled sample's nets, buses and components reach a layout viewer
// (a real replica of the remote object) as the command strings of each send mode, in order.
#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"
#include "tests/viewer/peerwindowfixture.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"
#include "viewer/scmribbon.h"
#include "viewer/view.h"
#include "viewer/wdgcommunication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QRemoteObjectHost>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// The settings of the ribbon's boxes, in the order the user sets them.
enum Mode
{
    ImmediatePlain,
    ImmediateLength,
    ImmediateGeometry,
    DeferredPlain,
    DeferredLength,
    DeferredGeometry
};

} // namespace

Q_DECLARE_METATYPE(Mode)

class TestCrossProbe : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<QRemoteObjectHost> host;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TestPeer> peer;

    View *view() { return window->findChild<View *>("view"); }
    WdgCommunication *panel() { return window->findChild<ScmRibbon *>()->communicationWidget(); }

    // The selectable item of the sheet on screen with this name and kind.
    ScmItem *item(const QString &name, bool (ScmItem::*kind)() const)
    {
        for (ScmItem *candidate : window->sheetItemTable()) {
            if (candidate->name == name && (candidate->*kind)())
                return candidate;
        }
        return nullptr;
    }
    void clickAt(const QPointF &scenePoint)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->mapFromScene(scenePoint));
    }
    // The sample's first sheet: the net SIG_IN, the bus D[0-3] and the component R1, each at a point where
    // nothing else can be hit.
    void clickNet() { clickAt(QPointF(100, 126)); }
    void clickBus() { clickAt(QPointF(200, 50)); }
    void clickComponent() { clickAt(item("R1", &ScmItem::isComponent)->sceneBoundingRect().center()); }
    void pressSend()
    {
        QToolButton *button = panel()->sendButton();
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    // A peer that has reported itself connected.
    void connectPeer()
    {
        QSignalSpy reported(pcbSwitch.get(), &ScmPcbSwitch::hasConnection);
        peer = std::make_unique<TestPeer>();
        QVERIFY(peer->waitForSource());
        (*peer)->server_slot(true);
        QTRY_COMPARE(reported.count(), 1);
        QVERIFY(pcbSwitch->clientState());
        QVERIFY(window->findChild<ScmRibbon *>()->isEnabled());
    }

    // Shows the ribbon and sets its boxes as a user would.
    void setMode(Mode mode)
    {
        window->findChild<QAction *>("communicationAction")->setChecked(true);
        WdgCommunication *p = panel();
        switch (mode) {
        case ImmediatePlain:
            break;
        case ImmediateLength:
            p->netLengthBox()->click();
            p->sendImmediatelyBox()->click();
            break;
        case ImmediateGeometry:
            p->netGeometryBox()->click();
            p->sendImmediatelyBox()->click();
            break;
        case DeferredPlain:
            p->sendImmediatelyBox()->click();
            break;
        case DeferredLength:
            p->netLengthBox()->click();
            break;
        case DeferredGeometry:
            p->netGeometryBox()->click();
            break;
        }
    }

    // Waits until the peer holds exactly the expected strings (and for a moment longer, so that a surplus
    // string would be seen), then forgets them.
    void expectAtPeer(const QStringList &expected)
    {
        QTRY_COMPARE(peer->strings.size(), expected.size());
        QTest::qWait(50);
        QCOMPARE(peer->strings, expected);
        peer->strings.clear();
    }

    // A marker through the same link arrives after anything sent before it: only the marker may arrive.
    void expectNothingAtPeer()
    {
        emit pcbSwitch->sendStringToKorbalinth("MARK");
        QTRY_VERIFY(!peer->strings.isEmpty());
        QCOMPARE(peer->strings, QStringList{"MARK"});
        peer->strings.clear();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<ScmItem *>();
    }

    void init()
    {
        appConfig = Configuration();
        QVERIFY(showPeerWindow(pcbSwitch, host, window, QSize(1000, 700)));
        QString path = sampleDir + "/sample.xml";
        window->readXml(path);
        QVERIFY(item("SIG_IN", &ScmItem::isNet));
        QVERIFY(item("D[0-3]", &ScmItem::isBus));
        QVERIFY(item("R1", &ScmItem::isComponent));
    }

    void cleanup()
    {
        peer.reset();
        window.reset();
        host.reset();
        pcbSwitch.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void clicksInEverySendMode_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QStringList>("onSelect");
        QTest::addColumn<QStringList>("onSend");
        QTest::addColumn<QStringList>("onDeselect");
        const QStringList off{"!-NetOff-! SIG_IN", "!-NetsOff-! D[0] D[1] D[2] D[3] ", "!-CompOff-! R1"};
        QTest::newRow("immediately, plain")
            << ImmediatePlain
            << QStringList{"!-NetOn-! SIG_IN", "!-NETS-! D[0] D[1] D[2] D[3] ", "!-CompOn-! R1"}
            << QStringList{} << off;
        QTest::newRow("immediately, net length")
            << ImmediateLength
            << QStringList{"!-GETNETLENGTH-! SIG_IN", "!-GETNETLENGTH-! D[0] D[1] D[2] D[3] ",
                           "!-CompOn-! R1"}
            << QStringList{} << off;
        QTest::newRow("immediately, net geometry")
            << ImmediateGeometry
            << QStringList{"!-GETNETGEOMETRY-! SIG_IN", "!-GETNETGEOMETRY-! D[0] D[1] D[2] D[3] ",
                           "!-CompOn-! R1"}
            << QStringList{} << off;
        QTest::newRow("on the button, plain")
            << DeferredPlain << QStringList{}
            << QStringList{"!-NETS-! D[0] D[1] D[2] D[3] SIG_IN !-COMPS-! R1 "} << QStringList{};
        QTest::newRow("on the button, net length")
            << DeferredLength << QStringList{} << QStringList{"!-GETNETLENGTH-! D[0] D[1] D[2] D[3] SIG_IN "}
            << QStringList{};
        QTest::newRow("on the button, net geometry")
            << DeferredGeometry << QStringList{}
            << QStringList{"!-GETNETGEOMETRY-! D[0] D[1] D[2] D[3] SIG_IN "} << QStringList{};
    }

    void clicksInEverySendMode()
    {
        QFETCH(Mode, mode);
        connectPeer();
        setMode(mode);
        const bool immediate = mode <= ImmediateGeometry;
        QCOMPARE(panel()->sendButton()->isEnabled(), !immediate);

        clickNet();
        clickBus();
        clickComponent();
        QVERIFY(item("SIG_IN", &ScmItem::isNet)->isHighlighted());
        QVERIFY(item("D[0-3]", &ScmItem::isBus)->isHighlighted());
        QVERIFY(item("R1", &ScmItem::isComponent)->isHighlighted());
        QCOMPARE(window->selectedNetTable().keys(), QStringList({"D[0-3]", "SIG_IN"}));
        QCOMPARE(window->selectedCompTable().keys(), QStringList{"R1"});
        QFETCH(QStringList, onSelect);
        if (immediate)
            expectAtPeer(onSelect);
        else
            expectNothingAtPeer();

        if (!immediate) {
            pressSend();
            QFETCH(QStringList, onSend);
            expectAtPeer(onSend);
        }

        clickNet();
        clickBus();
        clickComponent();
        QVERIFY(window->selectedNetTable().isEmpty());
        QVERIFY(window->selectedCompTable().isEmpty());
        QFETCH(QStringList, onDeselect);
        if (immediate)
            expectAtPeer(onDeselect);
        else
            expectNothingAtPeer();
    }

    // Checking "Send Immediately" after a request box leaves both on: a click sends the one-net request.
    // Showing the ribbon again while the box is still checked gives plain messages on the button.
    void modesFollowTheRibbon()
    {
        connectPeer();
        setMode(DeferredLength);
        QCOMPARE(window->sendModeValue(), 103);
        QCOMPARE(window->sendImmediatelyModeValue(), 101);
        clickNet();
        QAction *communication = window->findChild<QAction *>("communicationAction");
        communication->setChecked(false);
        communication->setChecked(true);
        QVERIFY(panel()->netLengthBox()->isChecked());
        QCOMPARE(window->sendModeValue(), 105);
        pressSend();
        expectAtPeer({"!-NETS-! SIG_IN "});

        panel()->sendImmediatelyBox()->click();
        panel()->netLengthBox()->click();
        panel()->netLengthBox()->click();
        QVERIFY(panel()->sendImmediatelyBox()->isChecked() == false);
        panel()->sendImmediatelyBox()->click();
        QVERIFY(panel()->netLengthBox()->isChecked());
        QCOMPARE(window->sendModeValue(), 103);
        QCOMPARE(window->sendImmediatelyModeValue(), 102);
        clickComponent();
        clickBus();
        expectAtPeer({"!-CompOn-! R1", "!-GETNETLENGTH-! D[0] D[1] D[2] D[3] "});
    }

    void requestWithoutNet_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("net length") << DeferredLength;
        QTest::newRow("net geometry") << DeferredGeometry;
    }

    void requestWithoutNet()
    {
        QFETCH(Mode, mode);
        connectPeer();
        setMode(mode);
        clickComponent();
        QString seen;
        QTimer::singleShot(0, this, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = box->windowTitle() + ": " + box->text();
            box->done(QMessageBox::Ok);
        });
        pressSend();
        QCOMPARE(seen, QString("WARNING: No net selected!"));
        expectNothingAtPeer();

        // With the ribbon hidden the request does nothing at all.
        window->findChild<QAction *>("communicationAction")->setChecked(false);
        window->getNetLength(true);
        window->sendToKorbalinth();
        expectNothingAtPeer();
    }

    void sendButtonWithNothingSelected()
    {
        connectPeer();
        setMode(DeferredPlain);
        pressSend();
        expectNothingAtPeer();
    }

    void sendToLayoutFromTheBrowser()
    {
        connectPeer();
        clickNet();
        expectAtPeer({"!-NetOn-! SIG_IN"});
        setMode(DeferredGeometry);
        window->onSendReferenceToPcb({"U2", "U2", "U3"}, "U1");
        expectAtPeer({"!-COMPS-! U2 U3 ", "!-CompOn-! U1"});
        QVERIFY(window->selectedNetTable().isEmpty());
        QVERIFY(!item("SIG_IN", &ScmItem::isNet)->isHighlighted());
        window->onSendReferenceToPcb({}, "U1");
        expectAtPeer({"!-CompOn-! U1"});
    }

    // The selections outlive the sheet they were made on: the button still lists them, buses expanded, after
    // their items are gone.
    void selectionsSurviveAnotherSheet()
    {
        connectPeer();
        setMode(DeferredPlain);
        clickBus();
        clickComponent();
        window->findChild<QAction *>("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        QVERIFY(!item("D[0-3]", &ScmItem::isBus));
        pressSend();
        expectAtPeer({"!-NETS-! D[0] D[1] D[2] D[3] !-COMPS-! R1 "});
        panel()->sendImmediatelyBox()->click();
        window->delSelNet("D[0-3]", nullptr);
        expectAtPeer({"!-NetsOff-! D[0] D[1] D[2] D[3] "});
        window->clearScematic(false);
        QVERIFY(window->selectedCompTable().isEmpty());
    }

    // A selection shown on the layout viewer's behalf is recorded here but never sent back as a new probe.
    void layoutViewerSelectionIsNotEchoed()
    {
        connectPeer();
        window->selectFromLayoutViewer({"SIG_IN", "D[0-3]", "NOT_HERE"}, {"R1", "SIG_IN"});
        QVERIFY(item("SIG_IN", &ScmItem::isNet)->isHighlighted());
        QVERIFY(item("D[0-3]", &ScmItem::isBus)->isHighlighted());
        QVERIFY(item("R1", &ScmItem::isComponent)->isHighlighted());
        QVERIFY(!item("AMP_OUT", &ScmItem::isNet)->isHighlighted());
        QCOMPARE(window->selectedNetTable().keys(), QStringList({"D[0-3]", "SIG_IN"}));
        QCOMPARE(window->selectedCompTable().keys(), QStringList{"R1"});
        expectNothingAtPeer();
        // The user's own clicks go out again.
        clickNet();
        expectAtPeer({"!-NetOff-! SIG_IN"});
        setMode(DeferredPlain);
        pressSend();
        expectAtPeer({"!-NETS-! D[0] D[1] D[2] D[3] !-COMPS-! R1 "});
    }

    // Without a connected layout viewer nothing is sent, and what was selected for a lost link never
    // reaches the next one.
    void lostLink_data()
    {
        QTest::addColumn<bool>("saysGoodbye");
        QTest::newRow("peer reports the loss") << true;
        QTest::newRow("peer vanishes") << false;
    }

    void lostLink()
    {
        QFETCH(bool, saysGoodbye);
        // Before any layout viewer has connected.
        clickNet();
        QVERIFY(window->selectedNetTable().contains("SIG_IN"));
        connectPeer();
        QVERIFY(window->selectedNetTable().isEmpty());
        expectNothingAtPeer();

        clickComponent();
        expectAtPeer({"!-CompOn-! R1"});
        setMode(DeferredPlain);
        clickBus();
        if (saysGoodbye) {
            (*peer)->server_slot(false);
            QTRY_VERIFY(!pcbSwitch->clientState());
            QTRY_VERIFY(!window->findChild<ScmRibbon *>()->isEnabled());
            // The ribbon is disabled now; the slots are called as its boxes would.
            window->sendImmediately(true);
            clickNet();
            window->sendToKorbalinth();
            window->onSendReferenceToPcb({"U5"}, "U6");
            QTest::qWait(100);
            QVERIFY(peer->strings.isEmpty());
            window->sendImmediately(false);
        }
        peer.reset();
        // Selections made while nobody listens.
        window->sendImmediately(true);
        clickNet();
        window->sendImmediately(false);
        window->sendToKorbalinth();

        connectPeer();
        QVERIFY(window->selectedNetTable().isEmpty());
        QVERIFY(window->selectedCompTable().isEmpty());
        pressSend();
        expectNothingAtPeer();
        clickComponent();
        pressSend();
        expectAtPeer({"!-COMPS-! R1 "});
    }
};

QB_ISOLATED_TEST_MAIN(TestCrossProbe)
#include "tst_crossprobe.moc"
