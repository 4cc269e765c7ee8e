/*
 * Checks the communication dock and its panel without a main window. dockLayout builds a ScmRibbon
 * and reads back its title, its close-only dock features, its height bounds and its single
 * "Communication" tab, which holds the same panel the ribbon's accessor returns. The second test
 * connects to the panel's three signals, records what each checkbox change emits and in what
 * order, and checks that the two request boxes uncheck each other and the immediate-send box,
 * while the send button follows the immediate-send box.
 */
#include "viewer/scmribbon.h"
#include "viewer/wdgcommunication.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

class TestRibbon : public QObject
{
    Q_OBJECT

private slots:
    void dockLayout()
    {
        ScmRibbon ribbon("Ribbon");
        QCOMPARE(ribbon.windowTitle(), QString("Ribbon"));
        // Equal to DockWidgetClosable alone, so the movable and floatable features are off.
        QCOMPARE(ribbon.features(), QDockWidget::DockWidgetClosable);
        QVERIFY(ribbon.titleBarWidget());
        QCOMPARE(ribbon.minimumHeight(), 100);
        QCOMPARE(ribbon.maximumHeight(), 200);
        auto *tabs = qobject_cast<QTabWidget *>(ribbon.widget());
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Communication"));
        // The tab's page is the very panel object the accessor returns.
        QCOMPARE(tabs->widget(0), ribbon.communicationWidget());
        QCOMPARE(ribbon.communicationWidget()->maximumWidth(), 300);
        QCOMPARE(ribbon.communicationWidget()->sendButton()->toolTip(), QString("Send to PcbNaltrovexmund"));
    }

    // The boxes report in the order the main window relies on: an unchecked box reports before the box that
    // unchecked it.
    void boxesExcludeEachOtherAndReportInOrder()
    {
        WdgCommunication panel;
        QStringList signalsSeen;
        connect(&panel, &WdgCommunication::sendImmmedialety,
                [&](bool on) { signalsSeen << QString("immediately %1").arg(on); });
        connect(&panel, &WdgCommunication::getNetLength,
                [&](bool on) { signalsSeen << QString("length %1").arg(on); });
        connect(&panel, &WdgCommunication::getNetGeometry,
                [&](bool on) { signalsSeen << QString("geometry %1").arg(on); });
        // The record is cleared first, so each call returns only the signals caused by that one
        // setChecked.
        auto step = [&](QCheckBox *box, bool on) {
            signalsSeen.clear();
            box->setChecked(on);
            return signalsSeen;
        };

        QVERIFY(panel.sendImmediatelyBox()->isChecked());
        QVERIFY(!panel.sendButton()->isEnabled());

        // Checking the length box unchecks the immediate-send box, and its "0" is recorded before
        // the length box's "1".
        QCOMPARE(step(panel.netLengthBox(), true), QStringList({"immediately 0", "length 1"}));
        QVERIFY(panel.sendButton()->isEnabled());
        QCOMPARE(step(panel.netGeometryBox(), true), QStringList({"length 0", "geometry 1"}));
        QVERIFY(!panel.netLengthBox()->isChecked());
        // Unchecking the geometry box checks nothing back: immediate sending stays off, so the
        // send button stays enabled.
        QCOMPARE(step(panel.netGeometryBox(), false), QStringList({"geometry 0"}));
        QVERIFY(!panel.sendImmediatelyBox()->isChecked());
        QVERIFY(panel.sendButton()->isEnabled());

        // "Send Immediately" unchecks nothing: it may stand beside a request box.
        step(panel.netLengthBox(), true);
        QCOMPARE(step(panel.sendImmediatelyBox(), true), QStringList({"immediately 1"}));
        QVERIFY(panel.netLengthBox()->isChecked());
        // With immediate sending on, the send button is disabled even while a request box is
        // checked.
        QVERIFY(!panel.sendButton()->isEnabled());
    }
};

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
