// The window's side of the reports: the bounded wait for the layout viewer's positions, the one-pin-nets
// report window and the two browsers (their search, save and send, and failed saves). The tables themselves
// are checked without a window in tst_reporttables.
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"
#include "tests/support/savefaults.h"
#include "tests/support/sdtestrecords.h"
#include "tests/viewer/peerwindowfixture.h"
#include "tests/viewer/teesample.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgcomponents.h"
#include "viewer/dialogs/dlgnets.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"
#include "viewer/view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRemoteObjectHost>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {"<unreadable>"};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ComponentTable smallComponentTable()
{
    ComponentTable table;
    const QList<QStringList> rows{
        {"C1", "1", "100n"}, {"R1", "1", "10k"}, {"R2", "2", "4\"7k"}, {"U1", "2", ""}};
    for (const QStringList &cells : rows) {
        ComponentRow row;
        row.reference = cells.at(0);
        row.page = cells.at(1);
        row.values.insert("reference", cells.at(0));
        row.values.insert("ScmPage", cells.at(1));
        if (!cells.at(2).isEmpty())
            row.values.insert("value", cells.at(2));
        table.insert(row.reference, row);
    }
    return table;
}

NetTable smallNetTable()
{
    NetTable table;
    table["%RESET%"].pins = {{"R5", {"2"}}};
    table["%HALF"].pins = {};
    table["DATA0"].pins = {{"J1", {"3"}}};
    table["DATA1"].pins = {{"J1", {"4"}}};
    table["GND"].pins = {{"C1", {"1", "2"}}, {"J1", {"5"}}};
    table["VCC"].pins = {};
    table["data2"].pins = {};
    for (auto it = table.begin(); it != table.end(); ++it)
        it->netLabel = it.key();
    return table;
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<QRemoteObjectHost> host;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TestPeer> peer;
    QTemporaryDir dir;

    // Modal dialogs, menus and message boxes are answered by a timer, which notes what it met.
    QTimer modalCloser;
    QStringList modalsSeen;
    QString saveAnswer; // the file a save dialog is given; empty: the dialog is cancelled
    QString menuChoice; // the entry a context menu is answered with; empty: the menu is closed

    void closeModal()
    {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QStringList entries;
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                entries << action->text();
                if (action->text() == menuChoice)
                    chosen = action;
            }
            modalsSeen << "menu " + entries.join('|');
            if (chosen)
                menu->setActiveAction(chosen);
            QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            modalsSeen << box->windowTitle() + ": " + box->text();
            // Questions (replace a file, clear the designs) are answered with Yes.
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal);
                   dialog && !dialog->property("answered").toBool()) {
            dialog->setProperty("answered", true);
            modalsSeen << "file " + dialog->windowTitle() + " " +
                              QFileInfo(dialog->selectedFiles().value(0)).fileName();
            // Answered from the event loop: accepting may ask whether to replace the file, in a box that
            // this timer must be free to answer.
            QTimer::singleShot(0, dialog, [dialog, answer = saveAnswer] {
                if (answer.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->setDirectory(QFileInfo(answer).absolutePath());
                    if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit"))
                        name->setText(QFileInfo(answer).fileName());
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            });
        }
    }

    void loadDesign(const QString &file)
    {
        QString path = file;
        window->readXml(path);
        QVERIFY(window->currentDesignObject());
    }

    void connectPeer(TestPeer::Answers answers)
    {
        QTRY_VERIFY(pcbSwitch->currState());
        QSignalSpy reported(pcbSwitch.get(), &ScmPcbSwitch::hasConnection);
        peer = std::make_unique<TestPeer>();
        peer->answers = answers;
        QVERIFY(peer->waitForSource());
        (*peer)->server_slot(true);
        QTRY_COMPARE(reported.count(), 1);
    }

    QAction *action(const char *name) { return window->findChild<QAction *>(name); }

    // Opens the one-pin report and checks that it starts with the note, followed by an empty line (directly
    // with the report where the note is empty); text receives the report.
    void openOnePinReport(const QString &note, QString &text)
    {
        action("onePinNetsAction")->trigger();
        TextView *report = window->reportWindowObject();
        QVERIFY(report);
        text = report->browser()->toPlainText();
        QVERIFY2(text.startsWith(note.isEmpty() ? "Nets with only one pin\n"
                                                : note + "\n\nNets with only one pin\n"),
                 qPrintable(text));
    }

    // Opens both browsers on a design of 60 sheets whose every other sheet file is gone: 29 notes that no
    // run folds together.
    void openBrowsersWithLongNote(const QString &folder)
    {
        const QString path = writeManySheetSample(sampleDir, folder, 60, false);
        QVERIFY(!path.isEmpty());
        for (int n = 4; n <= 60; n += 2)
            QVERIFY(QFile::remove(SDSchematic::sheetFileName(path, n)));
        loadDesign(path);
        modalsSeen.clear();
        action("netListAction")->trigger();
        appConfig.compAttribs = {"reference", "ScmPage"};
        action("componentListAction")->trigger();
        QCOMPARE(modalsSeen, QStringList());
    }

    // Right (and other) button presses reach the table through the window system, as a user's do.
    void pressCell(DlgComponents &browser, int proxyRow, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
    {
        QTableView *table = browser.tableView();
        const QPoint at = table->viewport()->mapTo(
            &browser, table->visualRect(browser.proxyModel()->index(proxyRow, 0)).center());
        QWindow *handle = browser.windowHandle();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            if (buttons & button)
                QTest::mousePress(handle, button, keys, at);
        }
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            if (buttons & button)
                QTest::mouseRelease(handle, button, keys, at);
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        modalCloser.setInterval(20);
        connect(&modalCloser, &QTimer::timeout, this, &TestReports::closeModal);
    }

    void init()
    {
        appConfig = Configuration();
        QVERIFY(showPeerWindow(pcbSwitch, host, window));
        modalsSeen.clear();
        saveAnswer.clear();
        menuChoice.clear();
        modalCloser.start();
    }

    void cleanup()
    {
        modalCloser.stop();
        peer.reset();
        window.reset();
        host.reset();
        pcbSwitch.reset();
        // The browsers and report windows of the window go with it.
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The positions of the layout viewer's reply fill the position cells; a layout viewer that does not
    // answer holds the table up only for the bounded wait.
    void componentTablePositions()
    {
        loadDesign(sampleDir + "/sample.xml");
        appConfig.compAttribs = {"reference", "PcbCoordinate", "PcbSide"};
        connectPeer(TestPeer::Silent);
        QElapsedTimer clock;
        clock.start();
        ComponentTable table;
        window->buildComponentTable(table);
        QVERIFY(clock.elapsed() < 4 * MainWindow::compPositionsWait);
        QCOMPARE(table.size(), 13);
        QVERIFY(!table["R1"].values.contains("PcbCoordinate"));
        QCOMPARE(peer->strings, QStringList{"!-GETCOMPPOSITIONS-!"});

        peer->answers = TestPeer::Proper;
        table.clear();
        window->buildComponentTable(table);
        QCOMPARE(table["R1"].values.value("PcbCoordinate"), "12.50 30.00");
        QCOMPARE(table["R1"].values.value("PcbSide"), "TOP");
        QCOMPARE(table["U1"].values.value("PcbCoordinate"), "-4.00 7.25");
        QCOMPARE(table["U1"].values.value("PcbSide"), "BOTTOM");
        QVERIFY(!table["R2"].values.contains("PcbSide"));
        // Positions held are used without asking again.
        peer->strings.clear();
        table.clear();
        window->buildComponentTable(table);
        QCOMPARE(table["R1"].values.value("PcbSide"), "TOP");
        QTest::qWait(50);
        QVERIFY(peer->strings.isEmpty());
    }

    // The report on the sample: the nets with exactly one component and one pin, in name order; a net
    // with two components or with two pins of one is not among them.
    void onePinNetsReport()
    {
        const QString file = writeTeeSample(sampleDir, dir.path() + "/onepin", true);
        QVERIFY(!file.isEmpty());
        loadDesign(file);
        action("onePinNetsAction")->trigger();
        TextView *report = window->reportWindowObject();
        QVERIFY(report);
        QVERIFY(report->isVisible());
        const QString rule(80, '-');
        QCOMPARE(report->browser()->toPlainText(),
                 "Nets with only one pin\n" + rule + "\n%RESET%\tR5\t2\nVCC\tC2\t1\n" + rule + "\n");

        // The same window takes the next report; a closed one is forgotten and a new one made.
        action("onePinNetsAction")->trigger();
        QCOMPARE(window->reportWindowObject(), report);
        report->close();
        QCOMPARE(window->reportWindowObject(), nullptr);

        // A design without such nets says so: its one net joins the pins of two components.
        QVERIFY(window->clearScematic(false));
        SDSchematic design;
        design.name = "paired";
        SDSheet sheet = sdSheet(1);
        sheet.name = "paired";
        sheet.components.insert(1, sdComponent(1, "R1", {sdPin(1, "1", 10, 0)}));
        sheet.components.insert(2, sdComponent(2, "R2", {sdPin(1, "1", 50, 0)}));
        sheet.nets.insert(1, sdNet(1, {{tee(10, 0), tee(50, 0)}}, "PAIR"));
        design.sheets = {{1, sheet}};
        design.sheetNumbers = {1};
        const QString paired = dir.path() + "/paired/paired.xml";
        QDir().mkpath(dir.path() + "/paired");
        QVERIFY(design.writeXml(paired, "paired", true));
        loadDesign(paired);
        action("onePinNetsAction")->trigger();
        QVERIFY(window->reportWindowObject());
        QCOMPARE(window->reportWindowObject()->browser()->toPlainText(),
                 "Nets with only one pin\n" + rule + "\nNo one pin nets found\n" + rule + "\n");
        window->reportWindowObject()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A design read only in part: every report window says what its report lacks, above what it shows,
    // with the line where the read stopped; the one-pin report carries the note in what it saves, while the
    // net list and the component table keep their saved forms. A design read whole shows no note.
    void reportsOfPartlyReadDesign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cut in sheet 2") << "cut";
        QTest::newRow("cut after the sheets") << "after";
        QTest::newRow("sheet file missing") << "missing";
        QTest::newRow("sheet file read in part") << "short";
        QTest::newRow("read whole") << "whole";
    }

    void reportsOfPartlyReadDesign()
    {
        QFETCH(QString, kind);
        const QString folder = dir.path() + "/partly-" + kind;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(sampleDir + "/AMP.xml", folder + "/AMP.xml"));
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray whole = sample.readAll();
        const QString path = folder + "/sample.xml";
        const auto writeFile = [](const QString &file, const QByteArray &content) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
        };
        const auto lineAt = [](const QByteArray &content) { return content.count('\n') + 1; };
        QString note;
        if (kind == "cut" || kind == "after") {
            const QByteArray content = kind == "cut" ? whole.left(whole.size() * 6 / 10)
                                                     : whole.left(whole.indexOf("<comppages>") + 300);
            QVERIFY(writeFile(path, content));
            const qsizetype line = lineAt(content);
            note = kind == "cut"
                       ? QStringLiteral("This report is incomplete:\n"
                                        "Sheet 2 is incomplete: the file could be read only up to line %1.\n"
                                        "Sheet 3 is not loaded: the file could be read only up to line %1.")
                             .arg(line)
                       : QStringLiteral("The file could be read only up to line %1; every sheet it lists "
                                        "was read.")
                             .arg(line);
        } else if (kind == "whole") {
            QVERIFY(writeFile(path, whole));
        } else {
            SDSchematic design;
            QString from = sampleDir + "/sample.xml";
            QVERIFY(design.readXml(from) != 0);
            QVERIFY(design.writeXml(path, "sample", false));
            const QString file2 = SDSchematic::sheetFileName(path, 2);
            if (kind == "missing") {
                QVERIFY(QFile::remove(file2));
                note =
                    "This report is incomplete:\nSheet 2 is not loaded: " + QDir::toNativeSeparators(file2) +
                    " cannot be read.";
            } else {
                QFile sheet(file2);
                QVERIFY(sheet.open(QIODevice::ReadOnly));
                const QByteArray content = sheet.read(sheet.size() / 2);
                sheet.close();
                QVERIFY(writeFile(file2, content));
                note = QStringLiteral("This report is incomplete:\n"
                                      "Sheet 2 is incomplete: its file could be read only up to line %1.")
                           .arg(lineAt(content));
            }
        }
        loadDesign(path);
        modalsSeen.clear();

        QString text;
        openOnePinReport(note, text);
        if (QTest::currentTestFailed())
            return;
        TextView *report = window->reportWindowObject();
        report->setCurrentFileName(folder + "/onepin.txt");
        QVERIFY(report->fileSave());
        QCOMPARE(readLines(folder + "/onepin.txt"), text.split('\n').mid(0, text.count('\n')));

        const auto showsNote = [&note](const QLabel *label) {
            QCOMPARE(label->text(), note);
            QCOMPARE(label->isVisible(), !note.isEmpty());
        };
        action("netListAction")->trigger();
        DlgNets *nets = window->netBrowserWindow();
        QVERIFY(nets);
        showsNote(nets->readNoteLabel());
        QCOMPARE(nets->netListLines().value(0), QString("Netlist sample"));
        QVERIFY(!nets->netListLines().join('\n').contains("incomplete"));

        appConfig.compAttribs = {"reference", "ScmPage"};
        action("componentListAction")->trigger();
        DlgComponents *components = window->componentBrowserWindow();
        QVERIFY(components);
        showsNote(components->readNoteLabel());
        QCOMPARE(components->tableLines().value(0), QString("\"reference\";\"ScmPage\";"));
        QCOMPARE(modalsSeen, QStringList());
    }

    // Inside a block the names of components and nets come from the instance data of the design above:
    // where its read stopped before or inside them, every report of the block says so first (the one-pin
    // report in its text), as the docks do. A block of a design read whole reports as before.
    void reportsOfBlockOfPartlyReadDesign_data()
    {
        QTest::addColumn<QString>(
            "cut"); // of the design opened: "whole", "sheet 2" (60 % kept), "instance data"
        QTest::addColumn<QString>(
            "blockCut"); // of AMP.xml: "whole", "sheet" (inside its one sheet), "after sheets"
        // "down" into AMP; "down twice": into AMP, then into INNER (a copy of AMP, with the same instance
        // data); "down twice, up": back up into AMP; "down twice, up, down": into INNER again; "... up to the
        // top, down twice": then up to the design opened and down into AMP and INNER once more; "down below
        // a whole design": into WHOLE (a copy of the sample read whole), then into AMP
        QTest::addColumn<QString>("road");
        // The reports' note and the component dock's hint ("" none): @line is the line where the read of the
        // design opened stopped, @amp the block's file and @ampline the line where its read stopped.
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("instanceNames"); // the instance's own names, else the block's placeholders
        const QString head = "This report is incomplete:\n";
        const QString notReached =
            "The names of this block's components and nets were not reached: the file of "
            "the design above could be read only up to line @line.";
        const QString incomplete =
            "The names of this block's components and nets are incomplete: the file of "
            "the design above could be read only up to line @line.";
        const QString hintNotReached =
            "The component list of this block was not reached: the file of the design "
            "above could be read only up to line @line.";
        const QString hintIncomplete =
            "The component list of this block is incomplete: the file of the design "
            "above could be read only up to line @line.";
        QTest::newRow("read whole") << "whole"
                                    << "whole"
                                    << "down" << QString() << QString() << true;
        QTest::newRow("cut in sheet 2") << "sheet 2"
                                        << "whole"
                                        << "down" << head + notReached << hintNotReached << false;
        QTest::newRow("cut in the instance data") << "instance data"
                                                  << "whole"
                                                  << "down" << head + incomplete << hintIncomplete << true;
        // The block's own file is named where its read stopped: it is not the design opened.
        QTest::newRow("block's file cut in its sheet")
            << "whole"
            << "sheet"
            << "down" << head + "Sheet 1 is incomplete: the file @amp could be read only up to line @ampline."
            << QString() << false;
        QTest::newRow("block's file cut after its sheets, names not reached")
            << "sheet 2"
            << "after sheets"
            << "down"
            << head + notReached +
                   "\nThe file @amp could be read only up to line @ampline; every sheet it lists was read."
            << hintNotReached << false;
        // A block's design without instance data passes those from above on, with what they lack.
        QTest::newRow("two down, cut in the instance data")
            << "instance data"
            << "whole"
            << "down twice" << head + incomplete << hintIncomplete << true;
        // A block entered again shows what it showed the first time, however the level above was reached.
        QTest::newRow("two down, up, down again, cut in the instance data")
            << "instance data"
            << "whole"
            << "down twice, up, down" << head + incomplete << hintIncomplete << true;
        QTest::newRow("two down, up, down again, up to the top, two down, cut in the instance data")
            << "instance data"
            << "whole"
            << "down twice, up, down, up to the top, down twice" << head + incomplete << hintIncomplete
            << true;
        QTest::newRow("two down, up, down again, read whole")
            << "whole"
            << "whole"
            << "down twice, up, down" << QString() << QString() << true;
        // A design with instance data of its own, read whole, names the blocks below it whatever the design
        // above it lacks.
        QTest::newRow("two down, below a design read whole")
            << "sheet 2"
            << "whole"
            << "down below a whole design" << QString() << QString() << true;
        // Going up applies no instance data: the block shows its own lists, and nothing of the design
        // above is missing from them; what its own file lacks is told with the file's name.
        QTest::newRow("two down, then up") << "sheet 2"
                                           << "whole"
                                           << "down twice, up" << QString() << QString() << false;
        QTest::newRow("two down, then up to a block's file cut after its sheets")
            << "sheet 2"
            << "after sheets"
            << "down twice, up"
            << "The file @amp could be read only up to line @ampline; every sheet it lists was read."
            << "The component list is incomplete: the file @amp could be read only up to line @ampline."
            << false;
    }
    void reportsOfBlockOfPartlyReadDesign()
    {
        QFETCH(QString, cut);
        QFETCH(QString, blockCut);
        QFETCH(QString, road);
        QFETCH(QString, note);
        QFETCH(QString, hint);
        QFETCH(bool, instanceNames);
        const QString folder = dir.path() + "/block-" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        const auto writeFile = [](const QString &file, const QByteArray &content) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
        };
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray content = sample.readAll();
        QVERIFY(writeFile(folder + "/WHOLE.xml", content));
        if (cut == "sheet 2")
            content = content.left(content.size() * 6 / 10);
        else if (cut == "instance data")
            content = content.left(content.indexOf("</SDInstance>") - 100);
        QVERIFY(writeFile(folder + "/sample.xml", content));
        QFile amp(sampleDir + "/AMP.xml");
        QVERIFY(amp.open(QIODevice::ReadOnly));
        QByteArray ampContent = amp.readAll();
        QVERIFY(writeFile(folder + "/INNER.xml", ampContent));
        if (blockCut == "sheet")
            ampContent = ampContent.left((ampContent.indexOf("<CIR ") + ampContent.indexOf("</CIR>")) / 2);
        else if (blockCut == "after sheets")
            ampContent = ampContent.left(ampContent.indexOf("<comppages>") + 100);
        QVERIFY(writeFile(folder + "/AMP.xml", ampContent));
        const auto filled = [&](QString text) {
            return text.replace("@line", QString::number(content.count('\n') + 1))
                .replace("@ampline", QString::number(ampContent.count('\n') + 1))
                .replace("@amp", QDir::toNativeSeparators(folder + "/AMP.xml"));
        };
        note = filled(note);
        hint = filled(hint);

        loadDesign(folder + "/sample.xml");
        const auto down = [this](const QString &block) {
            window->findChild<View *>("view")->addHierBlock(block, 6);
            action("hierarchyDownAction")->trigger();
        };
        // The rows of both docks: each name with the sheets it is on.
        const auto dockRows = [this] {
            QStringList rows;
            for (const QTreeWidget *tree : {window->componentTreeWidget(), window->netTreeWidget()}) {
                for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem *item = tree->topLevelItem(i);
                    QString row = item->text(0);
                    for (int j = 0; j < item->childCount(); ++j)
                        row += ' ' + item->child(j)->text(1);
                    rows << row;
                }
            }
            return rows;
        };
        QStringList firstInner;
        const auto up = [this] { action("hierarchyUpAction")->trigger(); };
        if (road == "down below a whole design")
            down("WHOLE");
        down("AMP");
        if (road.startsWith("down twice")) {
            down("INNER");
            firstInner = dockRows();
        }
        if (road.startsWith("down twice, up"))
            up();
        if (road.startsWith("down twice, up, down"))
            down("INNER");
        if (road.endsWith("up to the top, down twice")) {
            up();
            up();
            QVERIFY(window->hierarchyList().isEmpty());
            down("AMP");
            down("INNER");
        }
        QCOMPARE(window->currentDesignName(), QString("AMP"));
        const bool inner = road.startsWith("down twice") && road != "down twice, up";
        QVERIFY(window->windowTitle().endsWith(inner ? "/INNER.xml" : "/AMP.xml"));
        if (inner) {
            QVERIFY(!firstInner.isEmpty());
            QCOMPARE(dockRows(), firstInner);
        }
        modalsSeen.clear();
        // The docks say what the reports say of the names, and of the block's own file where they show its
        // own lists.
        const auto *componentHint =
            window->findChild<QDockWidget *>("componentsDock")->findChild<QLabel *>("dockHint");
        QCOMPARE(componentHint->text(), hint);
        QCOMPARE(componentHint->isHidden(), hint.isEmpty());
        if (!hint.isEmpty() && instanceNames)
            QVERIFY(window->componentTreeWidget()->topLevelItemCount() > 0);
        // The status line tells the sheet on screen as the reports tell it.
        const QString sheetNote = note.section('\n', -1);
        QCOMPARE(window->findChild<QLineEdit *>("statusLine")->text(),
                 sheetNote.startsWith("Sheet ") ? sheetNote : QString());

        QString text;
        openOnePinReport(note, text);
        if (QTest::currentTestFailed())
            return;
        // The instance's own names where the data were read, the block's placeholders where they were not.
        QCOMPARE(text.contains("\tU10\t3\n"), instanceNames);
        action("netListAction")->trigger();
        QVERIFY(window->netBrowserWindow());
        QCOMPARE(window->netBrowserWindow()->readNoteLabel()->text(), note);
        appConfig.compAttribs = {"reference", "ScmPage"};
        action("componentListAction")->trigger();
        QVERIFY(window->componentBrowserWindow());
        QCOMPARE(window->componentBrowserWindow()->readNoteLabel()->text(), note);
        QCOMPARE(modalsSeen, QStringList());
    }

    // However many sheets the note names, a report window keeps its list (most of the window), its find
    // field and its buttons on the screen: the note takes a few lines at most and scrolls beyond them.
    void longNoteKeepsTheWindowOnScreen()
    {
        openBrowsersWithLongNote(dir.path() + "/many-sheets");
        if (QTest::currentTestFailed())
            return;
        DlgNets *nets = window->netBrowserWindow();
        DlgComponents *components = window->componentBrowserWindow();
        QVERIFY(nets && components);
        const QList<std::pair<QWidget *, QList<QWidget *>>> windows = {
            {nets, {nets->treeView(), nets->searchEdit(), nets->buttonBox()}},
            {components,
             {components->findChild<QTableView *>("tableView"),
              components->findChild<QLineEdit *>("lineEdit"),
              components->findChild<QDialogButtonBox *>("buttonBox")}}};
        for (const auto &[shown, parts] : windows) {
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            const auto *label = shown->findChild<QLabel *>("readNote");
            QVERIFY(label && label->isVisible());
            QCOMPARE(label->text().count('\n'), 29);
            const auto *box = shown->findChild<QWidget *>("readNoteBox");
            QVERIFY(box);
            QVERIFY2(box->height() <= 5 * label->fontMetrics().lineSpacing() + 2 * label->margin(),
                     qPrintable(QString::number(box->height())));
            QVERIFY(shown->screen()->availableGeometry().contains(shown->geometry()));
            for (const QWidget *part : parts) {
                QVERIFY(part && part->isVisible());
                QVERIFY(shown->rect().contains(QRect(part->mapTo(shown, QPoint(0, 0)), part->size())));
            }
            QVERIFY2(
                parts.first()->height() > shown->height() / 2,
                qPrintable(QStringLiteral("%1 of %2").arg(parts.first()->height()).arg(shown->height())));
        }
    }

    // The note is only read: the list has the keyboard focus when a browser opens, Down moves in it, and Tab
    // and Backtab pass the note by; the wheel still scrolls the note, by whole lines, and the mouse still
    // selects its text (after which Tab leaves it).
    void noteLeavesTheKeyboardToTheList()
    {
        openBrowsersWithLongNote(dir.path() + "/note-keys");
        if (QTest::currentTestFailed())
            return;
        DlgNets *nets = window->netBrowserWindow();
        DlgComponents *components = window->componentBrowserWindow();
        QVERIFY(nets && components);
        const QList<std::tuple<QWidget *, QAbstractItemView *, QLineEdit *>> windows = {
            {nets, nets->treeView(), nets->searchEdit()},
            {components, components->tableView(), components->searchEdit()}};
        for (const auto &[shown, list, search] : windows) {
            shown->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shown));
            auto *box = shown->findChild<QScrollArea *>("readNoteBox");
            auto *label = shown->findChild<QLabel *>("readNote");
            QVERIFY(box && label && box->isVisible());
            const auto inNote = [box](const QWidget *widget) {
                return widget == box || box->isAncestorOf(widget);
            };
            QCOMPARE(QApplication::focusWidget(), list);

            const QModelIndex before = list->currentIndex();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            const QModelIndex current = list->currentIndex();
            QVERIFY(current.isValid() && current != before);
            QVERIFY(list->selectionModel()->isSelected(current));
            QScrollBar *bar = box->verticalScrollBar();
            QCOMPARE(bar->value(), 0);

            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                search->setFocus(Qt::OtherFocusReason);
                QCOMPARE(QApplication::focusWidget(), search);
                for (int step = 0; step < 8 && QApplication::focusWidget() != list; ++step) {
                    QTest::keyClick(QApplication::focusWidget(), key);
                    QWidget *reached = QApplication::focusWidget();
                    QVERIFY(reached);
                    QVERIFY2(!inNote(reached), qPrintable(reached->objectName()));
                }
                QCOMPARE(QApplication::focusWidget(), list);
            }
            for (QWidget *widget = list->nextInFocusChain(); widget != list;
                 widget = widget->nextInFocusChain()) {
                if (inNote(widget))
                    QVERIFY2(!(widget->focusPolicy() & Qt::TabFocus), qPrintable(widget->objectName()));
            }

            const int lineSpacing = label->fontMetrics().lineSpacing();
            // From the window system, as the user's wheel: only such events pass from the label to the box.
            const QPoint over = label->mapTo(shown, QPoint(label->width() / 2, lineSpacing));
            QVERIFY(QWindowSystemInterface::handleWheelEvent(
                shown->windowHandle(), over, shown->mapToGlobal(over), QPoint(), QPoint(0, -120)));
            QWindowSystemInterface::flushWindowSystemEvents();
            QVERIFY(bar->value() > 0);
            QCOMPARE(bar->value() % lineSpacing, 0);

            bar->setValue(0);
            const QPoint from(2, lineSpacing / 2);
            const QPoint to = from + QPoint(label->width() / 2, lineSpacing);
            QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(label, to);
            QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, to);
            QVERIFY(label->hasSelectedText());
            QCOMPARE(QApplication::focusWidget(), label);
            QTest::keyClick(label, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() && !inNote(QApplication::focusWidget()));
        }
    }

    // The note box shows whole lines, as many as the note has up to four, at any width of the window: no
    // part of a further line shows at the top of the note or at its end.
    void noteShowsWholeLines_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<int>("width");
        QTest::newRow("net list as opened") << "nets" << 319;
        QTest::newRow("net list wide") << "nets" << 640;
        QTest::newRow("component browser as opened") << "components" << 716;
        QTest::newRow("component browser narrow") << "components" << 420;
    }
    void noteShowsWholeLines()
    {
        QFETCH(QString, browser);
        QFETCH(int, width);
        appConfig.compAttribs = {"reference", "ScmPage", "value"};
        std::unique_ptr<QWidget> shown;
        std::function<void(const QString &)> setNote;
        if (browser == "nets") {
            auto *nets = new DlgNets(smallNetTable(), "small");
            shown.reset(nets);
            setNote = [nets](const QString &note) { nets->setReadNote(note); };
        } else {
            auto *components = new DlgComponents(smallComponentTable(), "small");
            shown.reset(components);
            setNote = [components](const QString &note) { components->setReadNote(note); };
        }
        shown->resize(width, shown->height());
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QCOMPARE(shown->width(), width);
        auto *box = shown->findChild<QScrollArea *>("readNoteBox");
        auto *label = shown->findChild<QLabel *>("readNote");
        QVERIFY(box && label);
        QScrollBar *bar = box->verticalScrollBar();
        const int lineSpacing = label->fontMetrics().lineSpacing();

        // Notes of more and more words, broken where the note's lines end and wrapped by the label; the
        // first note of each number of lines shown is checked.
        QString full = "This report is incomplete:";
        for (int sheet = 2; sheet <= 12; ++sheet) {
            full += QStringLiteral(
                        "\nSheet %1 is not loaded: /home/designer/amplifier board/sample_%1.xml cannot "
                        "be read, the file could be read only up to line %2.")
                        .arg(sheet)
                        .arg(sheet * 151);
        }
        QList<int> checked;
        for (qsizetype end = full.indexOf('\n'); end != -1 && checked.size() < 6;
             end = full.indexOf(QRegularExpression("[ \n]"), end + 1)) {
            const QString note = full.left(end);
            setNote(note);
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            const int margin = label->margin();
            const QRect text = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            const int lines = QFontMetrics(label->font())
                                  .boundingRect(QRect(0, 0, text.width(), 1 << 20), Qt::TextWordWrap, note)
                                  .height() /
                              lineSpacing;
            if (lines > 6 || checked.contains(lines))
                continue;
            checked.append(lines);
            const QString row = QStringLiteral("%1 lines").arg(lines);
            // The label holds every line of the note.
            QCOMPARE(text.height(), lines * lineSpacing);
            const int shownLines = std::min(lines, 4);
            const QMargins labelMargins = label->contentsMargins();
            QVERIFY2(box->viewport()->height() - labelMargins.top() - labelMargins.bottom() - 2 * margin ==
                         shownLines * lineSpacing,
                     qPrintable(row));
            QCOMPARE(bar->isVisible(), lines > 4);
            for (const int value : {bar->minimum(), bar->maximum()}) {
                bar->setValue(value);
                const QRect visible =
                    QRect(label->mapFrom(box->viewport(), QPoint(0, 0)), box->viewport()->size()) & text;
                QVERIFY2(visible.height() == shownLines * lineSpacing, qPrintable(row));
                QVERIFY2((visible.top() - text.top()) % lineSpacing == 0, qPrintable(row));
            }
        }
        std::sort(checked.begin(), checked.end());
        QCOMPARE(checked, QList<int>({1, 2, 3, 4, 5, 6}));
    }

    // Without a design, and after the designs were cleared, the Reports entries show nothing.
    void reportsWithoutDesign()
    {
        appConfig.compAttribs = {"reference"};
        for (int round = 0; round < 2; ++round) {
            action("componentListAction")->trigger();
            action("netListAction")->trigger();
            action("onePinNetsAction")->trigger();
            QVERIFY(!window->componentBrowserWindow());
            QVERIFY(!window->netBrowserWindow());
            QVERIFY(!window->reportWindowObject());
            QCOMPARE(modalsSeen, QStringList());
            if (round == 0) {
                loadDesign(sampleDir + "/sample.xml");
                QVERIFY(window->clearScematic(false));
            }
        }
    }

    // The menu entries open the browsers, a second time in place of the first; the component browser needs
    // report attributes; closing the main window closes the browsers.
    void browsersFromMenu()
    {
        loadDesign(sampleDir + "/sample.xml");
        action("componentListAction")->trigger();
        QVERIFY(!window->componentBrowserWindow());
        QCOMPARE(modalsSeen,
                 QStringList{"WARNING: Component report attributes in configuration is not set!"});

        appConfig.compAttribs = {"reference", "ScmPage", "value"};
        action("componentListAction")->trigger();
        QPointer<DlgComponents> components = window->componentBrowserWindow();
        QVERIFY(components);
        QCOMPARE(components->sourceModel()->rowCount(), 13);
        QCOMPARE(components->designName(), "sample");
        action("componentListAction")->trigger();
        QVERIFY(!components);
        components = window->componentBrowserWindow();

        action("netListAction")->trigger();
        QPointer<DlgNets> nets = window->netBrowserWindow();
        QVERIFY(nets);
        QCOMPARE(nets->treeModel()->rowCount(), 11);
        nets->close();
        QCOMPARE(window->netBrowserWindow(), nullptr);
        action("netListAction")->trigger();
        nets = window->netBrowserWindow();

        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!components);
        QVERIFY(!nets);
    }

    // "Send to Layout" and "Send to Schematic" of the component browser reach the layout viewer and the
    // sheet.
    void componentBrowserSends()
    {
        loadDesign(sampleDir + "/sample.xml");
        appConfig.compAttribs = {"ScmPage", "reference"};
        connectPeer(TestPeer::Proper);
        action("componentListAction")->trigger();
        DlgComponents *browser = window->componentBrowserWindow();
        QVERIFY(browser);
        QCOMPARE(peer->strings, QStringList{"!-GETCOMPPOSITIONS-!"});
        peer->strings.clear();
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        const int r1 =
            browser->proxyModel()
                ->mapFromSource(browser->sourceModel()->findItems("R1", Qt::MatchExactly, 1).first()->index())
                .row();
        const int r3 =
            browser->proxyModel()
                ->mapFromSource(browser->sourceModel()->findItems("R3", Qt::MatchExactly, 1).first()->index())
                .row();
        QItemSelectionModel *selection = browser->tableView()->selectionModel();
        selection->select(browser->proxyModel()->index(r1, 0), QItemSelectionModel::Select);
        selection->select(browser->proxyModel()->index(r1, 1), QItemSelectionModel::Select);
        menuChoice = "Send to Layout";
        pressCell(*browser, r3, Qt::RightButton, Qt::ControlModifier);
        QTRY_COMPARE(peer->strings, QStringList({"!-COMPS-! R1 ", "!-CompOn-! R3"}));

        menuChoice = "Send to Schematic";
        pressCell(*browser, r3, Qt::RightButton, Qt::ControlModifier);
        QTRY_COMPARE(window->currentPageNumber(), 2);
    }

    // The right-click menu: the other selected cells' rows, once per cell; nothing without a reference
    // column or with another button held; an empty page without a page column.
    void componentBrowserMenu()
    {
        appConfig.compAttribs = {"value", "reference", "ScmPage"};
        DlgComponents browser(smallComponentTable(), "small");
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QSignalSpy toLayout(&browser, &DlgComponents::onSendToLayout);
        QSignalSpy toSchematic(&browser, &DlgComponents::onSendToSchematic);
        QItemSelectionModel *selection = browser.tableView()->selectionModel();
        for (int column = 0; column < 3; ++column)
            selection->select(browser.proxyModel()->index(2, column), QItemSelectionModel::Select);

        menuChoice = "Send to Layout";
        pressCell(browser, 1, Qt::RightButton, Qt::ControlModifier);
        QTRY_COMPARE(toLayout.count(), 1);
        QCOMPARE(modalsSeen, QStringList{"menu Send to Layout|Send to Schematic"});
        QCOMPARE(toLayout.first().at(0).toStringList(), QStringList({"R2", "R2", "R2"}));
        QCOMPARE(toLayout.first().at(1).toString(), "R1");

        menuChoice = "Send to Schematic";
        pressCell(browser, 3, Qt::RightButton, {});
        QTRY_COMPARE(toSchematic.count(), 1);
        QCOMPARE(toSchematic.first(), QVariantList({"U1", "2"}));

        // The left button held as well: no menu.
        modalsSeen.clear();
        pressCell(browser, 1, Qt::LeftButton | Qt::RightButton, {});
        QTest::qWait(100);
        QCOMPARE(modalsSeen, QStringList());

        // Without a page column the page is empty; without a reference column there is no menu.
        appConfig.compAttribs = {"reference"};
        DlgComponents noPage(smallComponentTable(), "small");
        noPage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noPage));
        QSignalSpy noPageSends(&noPage, &DlgComponents::onSendToSchematic);
        pressCell(noPage, 0, Qt::RightButton, {});
        QTRY_COMPARE(noPageSends.count(), 1);
        QCOMPARE(noPageSends.first(), QVariantList({"C1", ""}));

        appConfig.compAttribs = {"value", "ScmPage"};
        DlgComponents noReference(smallComponentTable(), "small");
        noReference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noReference));
        modalsSeen.clear();
        pressCell(noReference, 0, Qt::RightButton, {});
        QTest::qWait(100);
        QCOMPARE(modalsSeen, QStringList());
    }

    // Cells, tags and the search: a missing value shows "-"; a search selects the first match and keeps
    // what was selected.
    void componentBrowserSearch()
    {
        appConfig.compAttribs = {"reference", "value", "ScmPage", "PcbSide"};
        DlgComponents browser(smallComponentTable(), "small");
        QCOMPARE(browser.windowTitle(), "Component Browser");
        QStandardItemModel *model = browser.sourceModel();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->item(3, 1)->text(), "-");
        QCOMPARE(model->item(3, 3)->text(), "-");
        QCOMPARE(model->item(3, 0)->data(DlgComponents::TagRole).toString(), "reference");
        QCOMPARE(model->item(3, 2)->data(DlgComponents::TagRole).toString(), "ScmPage");
        QVERIFY(!model->item(3, 1)->data(DlgComponents::TagRole).isValid());
        QVERIFY(!model->item(3, 3)->data(DlgComponents::TagRole).isValid());

        QItemSelectionModel *selection = browser.tableView()->selectionModel();
        selection->select(browser.proxyModel()->index(3, 1), QItemSelectionModel::Select);
        browser.searchEdit()->setText("r");
        QCOMPARE(selection->currentIndex(), browser.proxyModel()->index(1, 0));
        QCOMPARE(selection->selectedIndexes().size(), 2);
        QVERIFY(selection->isSelected(browser.proxyModel()->index(3, 1)));
        browser.searchEdit()->setText("X");
        QCOMPARE(selection->currentIndex(), browser.proxyModel()->index(1, 0));
        browser.searchEdit()->setText("");
        QCOMPARE(selection->currentIndex(), browser.proxyModel()->index(0, 0));
        QCOMPARE(selection->selectedIndexes().size(), 3);
    }

    // The browser lists and sorts references in the Components dock's natural order, and the other columns
    // alike (sheet 2 before sheet 10).
    void componentBrowserNaturalOrder()
    {
        appConfig.compAttribs = {"reference", "ScmPage"};
        ComponentTable table;
        for (const auto &[reference, page] : QList<std::pair<QString, QString>>{
                 {"U10_10", "2"}, {"U10_2", "10"}, {"U2", "1"}, {"U1A", "3"}, {"C3", "9"}}) {
            ComponentRow &row = table[reference];
            row.reference = reference;
            row.values = {{"reference", reference}, {"ScmPage", page}};
        }
        DlgComponents browser(table, "natural");
        auto column = [&browser](int c) {
            QStringList texts;
            for (int row = 0; row < browser.proxyModel()->rowCount(); ++row)
                texts << browser.proxyModel()->index(row, c).data().toString();
            return texts;
        };
        const QStringList natural{"C3", "U1A", "U2", "U10_2", "U10_10"};
        QCOMPARE(column(0), natural);
        browser.tableView()->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(column(0), QStringList({"U10_10", "U10_2", "U2", "U1A", "C3"}));
        browser.tableView()->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(column(0), natural);
        browser.tableView()->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(column(1), QStringList({"1", "2", "3", "9", "10"}));
    }

    // The saved table: rows in the order shown, every cell quoted and followed by ';' (also past the ninth
    // column), quotes inside a cell unchanged; the dialog road; nothing on an empty table.
    void componentBrowserSave()
    {
        appConfig.compAttribs = {"reference", "value"};
        for (int i = 3; i <= 10; ++i)
            appConfig.compAttribs << QStringLiteral("a%1").arg(i);
        DlgComponents browser(smallComponentTable(), "small");
        browser.tableView()->sortByColumn(1, Qt::DescendingOrder);
        const QString dashes = QString("\"-\";").repeated(8);
        const QStringList expected{
            "\"reference\";\"value\";\"a3\";\"a4\";\"a5\";\"a6\";\"a7\";\"a8\";\"a9\";\"a10\";",
            "\"C1\";\"100n\";" + dashes, "\"R1\";\"10k\";" + dashes, "\"R2\";\"4\"7k\";" + dashes,
            "\"U1\";\"-\";" + dashes};
        QCOMPARE(browser.tableLines(), expected);

        saveAnswer = dir.path() + "/table.txt";
        browser.buttonBox()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(modalsSeen, QStringList{"file Save Table small.txt"});
        QCOMPARE(readLines(saveAnswer), expected);

        // Cancelled: nothing written.
        modalsSeen.clear();
        saveAnswer.clear();
        QFile::remove(dir.path() + "/table.txt");
        browser.buttonBox()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(modalsSeen.size(), 1);
        QVERIFY(!QFile::exists(dir.path() + "/table.txt"));

        modalsSeen.clear();
        DlgComponents empty(ComponentTable(), "none");
        empty.buttonBox()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(modalsSeen, QStringList());
        QSignalSpy closed(&empty, &DlgComponents::isClosed);
        empty.show();
        empty.buttonBox()->button(QDialogButtonBox::Close)->click();
        QCOMPARE(closed.count(), 1);
    }

    // A save that cannot be completed keeps the file that was there and is reported.
    void failedSaves()
    {
        appConfig.compAttribs = {"reference", "value"};
        DlgComponents components(smallComponentTable(), "small");
        DlgNets nets(smallNetTable(), "small");
        const QString table = dir.path() + "/kept.txt";
        const QString list = dir.path() + "/kept.lst";
        for (const QString &path : {table, list}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old\n");
        }
        {
            FileSizeLimit limit(20);
            QString error;
            QVERIFY(!components.saveTable(table, &error));
            QVERIFY(!error.isEmpty());
            QVERIFY(!nets.saveNetList(list, &error));
            saveAnswer = table;
            components.buttonBox()->button(QDialogButtonBox::Save)->click();
            saveAnswer = list;
            nets.buttonBox()->button(QDialogButtonBox::Save)->click();
        }
        // Each: the save dialog, the question whether to replace the file, the warning.
        QCOMPARE(modalsSeen.size(), 6);
        QVERIFY(modalsSeen.at(2).startsWith("WARNING: The table could not be saved as\n" + table + ":\n"));
        QVERIFY(modalsSeen.at(5).startsWith("WARNING: The net list could not be saved as\n" + list + ":\n"));
        QCOMPARE(readLines(table), QStringList{"old"});
        QCOMPARE(readLines(list), QStringList{"old"});
        // The system fails the sync or the close of the finished file.
        for (const FailingFinish::Step step : {FailingFinish::Sync, FailingFinish::Close}) {
            FailingFinish failing(step, EIO);
            QString error;
            QVERIFY(!components.saveTable(table, &error));
            QCOMPARE(error, qt_error_string(EIO));
            QVERIFY(!nets.saveNetList(list, &error));
            QCOMPARE(error, qt_error_string(EIO));
        }
        QCOMPARE(readLines(table), QStringList{"old"});
        QCOMPARE(readLines(list), QStringList{"old"});
        QCOMPARE(QDir(dir.path()).entryList({"kept.*"}, QDir::Files | QDir::Hidden),
                 QStringList({"kept.lst", "kept.txt"}));
        // A folder that does not exist.
        QString error;
        QVERIFY(!components.saveTable(dir.path() + "/missing/t.txt", &error));
        QVERIFY(!error.isEmpty());
    }

    // The tree: nets in name order, "%NAME%" shown underlined without the marks; components and their pins.
    void netBrowserTree()
    {
        DlgNets browser(smallNetTable(), "small");
        QCOMPARE(browser.windowTitle(), "Nets");
        QStandardItemModel *model = browser.treeModel();
        QCOMPARE(model->horizontalHeaderItem(0)->text(), "Net/Component/Pin");
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->item(row)->text() + (model->item(row)->font().underline() ? "_" : "");
        QCOMPARE(shown, QStringList({"%HALF", "RESET_", "DATA0", "DATA1", "GND", "VCC", "data2"}));
        const QStandardItem *gnd = model->item(4);
        QCOMPARE(gnd->rowCount(), 2);
        QCOMPARE(gnd->child(0)->text(), "C1");
        QCOMPARE(gnd->child(0)->rowCount(), 2);
        QCOMPARE(gnd->child(0)->child(1)->text(), "2");
        QCOMPARE(gnd->child(1)->child(0)->text(), "5");
    }

    // Every net starting with the text is selected (case ignored), the last current; earlier selections
    // stay; an empty text selects every net; components are not searched.
    void netBrowserSearch()
    {
        DlgNets browser(smallNetTable(), "small");
        QItemSelectionModel *selection = browser.treeView()->selectionModel();
        QStandardItemModel *model = browser.treeModel();
        const auto selectedNames = [&] {
            QStringList names;
            for (const QModelIndex &index : selection->selectedIndexes())
                names << index.data().toString();
            names.sort();
            return names;
        };
        browser.searchEdit()->setText("da");
        QCOMPARE(selectedNames(), QStringList({"DATA0", "DATA1", "data2"}));
        QCOMPARE(selection->currentIndex(), model->index(6, 0));
        browser.searchEdit()->setText("G");
        QCOMPARE(selectedNames(), QStringList({"DATA0", "DATA1", "GND", "data2"}));
        QCOMPARE(selection->currentIndex(), model->index(4, 0));
        browser.searchEdit()->setText("C1");
        QCOMPARE(selectedNames().size(), 4);
        browser.searchEdit()->setText("");
        QCOMPARE(selectedNames().size(), model->rowCount());
        QCOMPARE(selection->currentIndex(), model->index(6, 0));
    }

    // The saved net list, by the dialog road; a cancelled dialog writes nothing; Close closes.
    void netBrowserSave()
    {
        DlgNets browser(smallNetTable(), "small");
        const QStringList expected{"Netlist small", "%HALF", "%RESET%",  "\tR5 2", "DATA0", "\tJ1 3", "DATA1",
                                   "\tJ1 4",        "GND",   "\tC1 1 2", "\tJ1 5", "VCC",   "data2"};
        QCOMPARE(browser.netListLines(), expected);
        saveAnswer = dir.path() + "/nets.lst";
        browser.buttonBox()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(modalsSeen, QStringList{"file Save Netlist to File small.lst"});
        QCOMPARE(readLines(saveAnswer), expected);

        saveAnswer.clear();
        QFile::remove(dir.path() + "/nets.lst");
        browser.buttonBox()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(modalsSeen.size(), 2);
        QVERIFY(!QFile::exists(dir.path() + "/nets.lst"));

        // A design name that holds separators does not lead the proposal out of the documents folder.
        DlgNets climbing(smallNetTable(), "../up\\x");
        climbing.buttonBox()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(modalsSeen.last(), "file Save Netlist to File .._up_x.lst");

        QSignalSpy closed(&browser, &DlgNets::isClosed);
        browser.show();
        browser.buttonBox()->button(QDialogButtonBox::Close)->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!browser.isVisible());
    }
};

QB_ISOLATED_TEST_MAIN(TestReports)

#include "tst_reports.moc"
