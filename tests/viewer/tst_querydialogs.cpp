// The read-only dialogs of net lengths and of a queried item, and the clearance-class window: its tables,
// its colours, and its pairs shown on the sheet and sent to a layout viewer (a real replica).
#include "model/clearancematrix.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"
#include "tests/viewer/peerwindowfixture.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgnetlength.h"
#include "viewer/dialogs/dlgquery.h"
#include "viewer/dialogs/scmnetclass.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QRemoteObjectHost>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The sample design is read from this folder by openSample; the part names, net names and the pin
// point that the sheet tests use all come from its sample.xml.
const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Each top-level row becomes "column 0=column 1" in the order the tree shows it, so a comparison
// checks the dialog's own sorting; child rows are not read.
QStringList rows(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0) + "=" + tree->topLevelItem(i)->text(1);
    return out;
}

// A model as text: the header names, then every row as "name: cells" with "." for an empty cell.
QString modelText(const QStandardItemModel *model)
{
    // A missing model yields "none" instead of crashing, so a comparison against expected text
    // fails readably.
    if (!model)
        return QStringLiteral("none");
    QStringList columns;
    for (int c = 0; c < model->columnCount(); ++c)
        columns << model->headerData(c, Qt::Horizontal).toString();
    // With no columns and no rows this list holds one empty string, so an empty model prints as
    // "", which is what the "empty" clearance row expects.
    QStringList out{columns.join(' ')};
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->data(model->index(r, c)).toString();
            cells << (text.isEmpty() ? QStringLiteral(".") : text);
        }
        // The vertical header gives the row group, e.g. "A B | A: 0.1 0.2 | B: 0.3 0.4" for a
        // two-group table.
        out << model->headerData(r, Qt::Vertical).toString() + ": " + cells.join(' ');
    }
    return out.join(" | ");
}

// Each triple is row group, column group, clearance text, keyed by the row group; the data rows
// put several triples under one key, such as A→B and A→A, and expect both to remain.
ClearanceTable table(const QList<std::array<QString, 3>> &pairs)
{
    ClearanceTable t;
    for (const auto &pair : pairs)
        t.insert(pair[0], {pair[1], pair[2]});
    return t;
}

// Only visible windows count, so a window that was closed but not yet deleted no longer appears.
// The order of top-level widgets is not fixed, which is why the tests look for "the other one"
// instead of taking an index.
QList<QWidget *> openNetClassWindows()
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ScmNetClass *>(widget) && widget->isVisible())
            found << widget;
    }
    return found;
}

} // namespace

// Lets ClearanceTable travel through QTest::addColumn and QFETCH in the data-driven clearance
// tests.
Q_DECLARE_METATYPE(ClearanceTable)

class TestQueryDialogs : public QObject
{
    Q_OBJECT

private:
    // Modal dialogs are answered from a timer inside their event loop, one answer per dialog, in order.
    QTimer modalAnswerer;
    // Queued answers, taken front first by answerModal; each queued answer handles exactly one
    // modal dialog.
    QList<std::function<void(QWidget *)>> answers;
    // What each answered dialog showed, compared by the tests to prove which dialogs opened and in
    // what order.
    QStringList modalsSeen;

    // The timer keeps firing while a dialog's own event loop blocks the test, so this runs inside
    // it. With no modal open it does nothing; a modal with no queued answer is recorded as
    // "unexpected" and closed, so the test fails on modalsSeen instead of hanging.
    void answerModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (answers.isEmpty()) {
            modalsSeen << "unexpected " + modal->objectName();
            modal->close();
            return;
        }
        answers.takeFirst()(modal);
    }

    // Answers the next colour dialog with this colour, or cancels it with an invalid one.
    void answerColor(const QColor &color)
    {
        // The colour is captured by value. A dialog of the wrong kind is closed and noted, so an
        // out-of-order dialog shows up in modalsSeen.
        answers << [this, color](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            modalsSeen << (dialog ? "colour " + dialog->windowTitle() : "not a colour dialog");
            if (!dialog) {
                modal->close();
            } else if (!color.isValid()) {
                dialog->reject();
            } else {
                dialog->setCurrentColor(color);
                dialog->accept();
            }
        };
    }

    // Notes what the next query dialog shows and closes it.
    void answerQuery()
    {
        // Records the title and the sorted rows before rejecting, so the test can check the
        // contents after the blocking call has returned.
        answers << [this](QWidget *modal) {
            auto *dialog = qobject_cast<DlgQuery *>(modal);
            if (!dialog) {
                modalsSeen << "not a query dialog";
                modal->close();
                return;
            }
            modalsSeen << dialog->windowTitle() + ": " + rows(dialog->propertyList()).join(' ');
            dialog->reject();
        };
    }

    // cleanup destroys these one by one, peer first and switch last.
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<QRemoteObjectHost> host;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TestPeer> peer;

    // showPeerWindow fills the switch, host and window pointers; the design must load, because
    // every sheet test reads items from it.
    void openSample()
    {
        QVERIFY(showPeerWindow(pcbSwitch, host, window, QSize(1000, 700)));
        QString path = sampleDir + "/sample.xml";
        window->readXml(path);
        QVERIFY(window->currentDesignObject());
    }

    void connectPeer()
    {
        // The switch must report a state before a peer is started.
        QTRY_VERIFY(pcbSwitch->currState());
        // The spy is created before the peer exists so that the single hasConnection report cannot
        // be missed.
        QSignalSpy reported(pcbSwitch.get(), &ScmPcbSwitch::hasConnection);
        peer = std::make_unique<TestPeer>();
        QVERIFY(peer->waitForSource());
        (*peer)->server_slot(true);
        QTRY_COMPARE(reported.count(), 1);
    }

    // The kind predicate, such as &ScmItem::isNet, narrows the name match; the first item that
    // matches both is returned, or nullptr when none does.
    ScmItem *sheetItem(const QString &name, bool (ScmItem::*kind)() const)
    {
        for (ScmItem *candidate : window->sheetItemTable()) {
            if (candidate->name == name && (candidate->*kind)())
                return candidate;
        }
        return nullptr;
    }

    // The pen colour and width of a net item's wires, "none" when it has none.
    QString wireLook(const ScmItem *item)
    {
        // Only the first NetPathItem child is read, e.g. "#00aa00 3" for a green pen of width 3.
        for (QGraphicsItem *child : item->childItems()) {
            if (child->type() == NetPathItem::Type) {
                const QPen pen = static_cast<NetPathItem *>(child)->pen();
                return pen.color().name() + " " + QString::number(pen.widthF());
            }
        }
        return QStringLiteral("none");
    }

    void doubleClickCell(QTableView *view, int row, int column)
    {
        // An invalid rect means the cell is not laid out in the view, and a click would miss.
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QVERIFY(cell.isValid());
        // The view takes a double click only on the cell that the press before it hit.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void initTestCase()
    {
        // Qt's test mode sends the settings that closing windows write to test-only locations.
        QStandardPaths::setTestModeEnabled(true);
        modalAnswerer.setInterval(20);
        connect(&modalAnswerer, &QTimer::timeout, this, &TestQueryDialogs::answerModal);
    }

    void init()
    {
        // A fresh configuration for each test, so that colours stored by one test never reach the
        // next.
        appConfig = Configuration();
        QLocale::setDefault(QLocale::c());
        answers.clear();
        modalsSeen.clear();
        // Answering runs only during a test; cleanup stops it before teardown closes anything.
        modalAnswerer.start();
    }

    void cleanup()
    {
        // Stopped first so that no queued answer fires while windows are being torn down.
        modalAnswerer.stop();
        QLocale::setDefault(QLocale::c());
        if (window && window->isVisible())
            window->close();
        // Visible net-class windows left over are deleted, so the next test counts from zero.
        for (QWidget *netClass : openNetClassWindows())
            delete netClass;
        // Reverse order of creation: the peer before the window, the host and the switch it talks
        // to.
        peer.reset();
        window.reset();
        host.reset();
        pcbSwitch.reset();
    }

    // Lengths in ascending name order by character, two decimals with a point whatever the desktop's locale.
    void netLengthRows_data()
    {
        // Both locales must give the same text; German would otherwise write the decimal comma.
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }

    void netLengthRows()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // Code-unit order puts "N1" < "N10" < "N2" < "n0", because '1' < '2' and upper case
        // precedes lower case; 1234.5678 rounds to "1234.57" and 1e6 has no group separators.
        DlgNetLength dialog({{"N2", 1.5}, {"N10", 0.0}, {"N1", 1234.5678}, {"n0", 1e6}}, nullptr);
        QCOMPARE(rows(dialog.netList()), (QStringList{"N1=1234.57", "N10=0.00", "N2=1.50", "n0=1000000.00"}));
        QCOMPARE(dialog.netList()->headerItem()->text(1), "Length");
        QCOMPARE(dialog.windowTitle(), "Netlength");

        // An empty list still gets its headers.
        DlgNetLength empty({}, nullptr);
        QCOMPARE(empty.netList()->topLevelItemCount(), 0);
        QCOMPARE(empty.netList()->headerItem()->text(0), "Name");
    }

    void queryDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantHash>("properties");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown");
        // "REF" < "Value" < "a" < "part" because every upper-case letter sorts before every
        // lower-case one.
        QTest::newRow("sorted by code unit")
            << "R12" << QVariantHash{{"part", "RES"}, {"Value", "10k"}, {"REF", "R12"}, {"a", "x"}}
            << "Query - R12" << QStringList{"REF=R12", "Value=10k", "a=x", "part=RES"};
        QTest::newRow("multi-line kept")
            << "U1" << QVariantHash{{"note", "one\ntwo"}} << "Query - U1" << QStringList{"note=one\ntwo"};
        QTest::newRow("no properties") << "J1" << QVariantHash{} << "Query - J1" << QStringList{};
        // With an empty name the title drops the " - name" part.
        QTest::newRow("no name") << "" << QVariantHash{{"k", "v"}} << "Query" << QStringList{"k=v"};
    }

    void queryDialog()
    {
        QFETCH(QString, name);
        QFETCH(QVariantHash, properties);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        // The desktop's collation would put "a" before "REF" under German.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ScmItem item(ScmItem::Kind::Component);
        item.name = name;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            item.properties.insert(it.key(), it.value().toString());
        DlgQuery dialog(&item, nullptr);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(rows(dialog.propertyList()), shown);
        QCOMPARE(dialog.propertyList()->headerItem()->text(0), "Name");
        QCOMPARE(dialog.propertyList()->headerItem()->text(1), "Value");

        // The dialog keeps no reference to the item.
        item.properties.clear();
        QCOMPARE(rows(dialog.propertyList()), shown);

        // After a language change the title is set again to plain "Query", without the name.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&dialog, &change);
        QCOMPARE(dialog.windowTitle(), "Query");
    }

    // In query mode a click on a component or block opens the query dialog with its properties and changes no
    // selection; a net still shows a tooltip.
    void queryModeClick()
    {
        openSample();
        QAction *query = window->findChild<QAction *>("queryAction");
        QVERIFY(query);
        // Checking the action is what puts the sheet view into query mode.
        query->setChecked(true);
        View *view = window->sheetView();
        QVERIFY(view->isQueryMode());

        ScmItem *r1 = sheetItem("R1", &ScmItem::isComponent);
        QVERIFY(r1);
        QVERIFY(!r1->properties.isEmpty());
        QStringList expected;
        QStringList names = r1->properties.keys();
        // std::sort compares QStrings by code unit, matching the order the dialog is expected to
        // use.
        std::sort(names.begin(), names.end());
        for (const QString &property : std::as_const(names))
            expected << property + "=" + r1->properties.value(property);

        // Queued before the click, because the dialog's exec blocks inside mouseClick and is
        // answered from the timer.
        answerQuery();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->mapFromScene(r1->sceneBoundingRect().center()));
        QCOMPARE(modalsSeen, QStringList{"Query - R1: " + expected.join(' ')});
        // The query click must leave both highlight and selection untouched.
        QVERIFY(!r1->isHighlighted());
        QVERIFY(window->selectedCompTable().isEmpty());

        // Query mode off: the same click selects again.
        query->setChecked(false);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->mapFromScene(r1->sceneBoundingRect().center()));
        QVERIFY(r1->isHighlighted());
        QVERIFY(window->selectedCompTable().contains("R1"));
        // Still one entry: the selecting click opened no dialog.
        QCOMPARE(modalsSeen.size(), 1);
    }

    // A design that is cleared while the query dialog is open: the click's remaining hits are not touched.
    void queryDialogOutlivesSheet()
    {
        openSample();
        window->findChild<QAction *>("queryAction")->setChecked(true);
        View *view = window->sheetView();
        // Where R1's pin meets the net SIG_IN one click hits both: the component first, then the net.
        const QPoint pin = view->mapFromScene(QPointF(64.75, 126));
        QStringList hit;
        // The viewport transform is passed so that items drawn independently of the view's scale
        // are hit just as a click would hit them.
        for (QGraphicsItem *item : view->scene()->items(view->mapToScene(pin), Qt::IntersectsItemShape,
                                                        Qt::DescendingOrder, view->viewportTransform())) {
            if (item->type() == ScmItem::Type && static_cast<ScmItem *>(item)->isSelectable())
                hit << static_cast<ScmItem *>(item)->name;
        }
        // Pins that the click really has two hits, so the test covers a hit that remains after the
        // design is gone.
        QCOMPARE(hit, (QStringList{"R1", "SIG_IN"}));
        // Clears the design while the dialog is still open; after the dialog returns, the click
        // handler must leave SIG_IN, by then deleted, alone.
        answers << [this](QWidget *modal) {
            window->clearScematic(false);
            modalsSeen << modal->objectName();
            modal->close();
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pin);
        QCOMPARE(modalsSeen, QStringList{"DlgQuery"});
        QVERIFY(window->sheetItemTable().isEmpty());
    }

    void groupNames_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("sorted");
        // The German locale is set, yet the names sort by code unit: "GND" comes before "analog".
        QTest::newRow("upper case first") << QStringList{"gnd", "GND", "Analog", "analog", "B"}
                                          << QStringList{"Analog", "B", "GND", "analog", "gnd"};
        QTest::newRow("each once") << QStringList{"A", "A", "B"} << QStringList{"A", "B"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }

    void groupNames()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, sorted);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Only the keys matter; the entries' values are never read.
        ClearanceTable t;
        for (const QString &key : std::as_const(keys))
            t.insert(key, {"X", "1"});
        QCOMPARE(clearanceGroupNames(t), sorted);
    }

    void clearanceTables_data()
    {
        QTest::addColumn<ClearanceTable>("external");
        QTest::addColumn<QString>("shown");
        // Rows and columns are the row groups, and each direction fills its own cell: A→B gives
        // row A, column B.
        QTest::newRow("square, both directions")
            << table({{"B", "A", "0.3"}, {"A", "B", "0.2"}, {"A", "A", "0.1"}, {"B", "B", "0.4"}})
            << "A B | A: 0.1 0.2 | B: 0.3 0.4";
        // C occurs only as a column group, so it gets no column and its 0.9 is not shown.
        QTest::newRow("column group that is no row group")
            << table({{"A", "C", "0.9"}, {"A", "B", "0.2"}, {"B", "A", "0.3"}})
            << "A B | A: . 0.2 | B: 0.3 .";
        QTest::newRow("empty column group") << table({{"A", "", "0.5"}, {"A", "A", "0.1"}}) << "A | A: 0.1";
        // The text is kept as written, spaces and comma included, so the cell reads " 1,5 " after
        // the separating space.
        QTest::newRow("texts kept") << table({{"P", "P", " 1,5 "}}) << "P | P:  1,5 ";
        QTest::newRow("empty") << ClearanceTable() << "";
    }

    void clearanceTables()
    {
        QFETCH(ClearanceTable, external);
        QFETCH(QString, shown);
        ClearanceMatrix matrix;
        matrix.external = external;
        // A fixed internal table checks that the two tabs are built from their own tables.
        matrix.internal = table({{"X", "X", "7"}});
        // Cyan is the row colour and yellow the column colour, as the colours test reads them
        // back.
        ScmNetClass netClass(&matrix, Qt::cyan, Qt::yellow, nullptr);
        QCOMPARE(modelText(netClass.externalModel()), shown);
        QCOMPARE(modelText(netClass.internalModel()), "X | X: 7");
        // The window copied the tables.
        matrix.external.clear();
        QCOMPARE(modelText(netClass.externalModel()), shown);
    }

    void withoutMatrix()
    {
        // Without a matrix both tabs exist but have no model, and a double click on an invalid
        // index emits nothing.
        ScmNetClass netClass(nullptr, Qt::cyan, Qt::yellow, nullptr);
        const Ui_ScmNetClass &form = netClass.form();
        QCOMPARE(netClass.windowTitle(), "Clearance Class Table");
        QCOMPARE(form.tabWidget->count(), 2);
        QCOMPARE(form.tabWidget->tabText(0), "External");
        QCOMPARE(form.tabWidget->tabText(1), "Internal");
        QCOMPARE(form.tabWidget->widget(0), form.tvNetGroupsExternal);
        QCOMPARE(form.tabWidget->currentIndex(), 0);
        QVERIFY(!form.tvNetGroupsExternal->model());
        QVERIFY(!form.tvNetGroupsInternal->model());
        QVERIFY(!form.chkSendToDesign->isChecked());
        QSignalSpy shown(&netClass, &ScmNetClass::showNet);
        netClass.onDoubleClicked(QModelIndex());
        QCOMPARE(shown.count(), 0);
    }

    void clearanceValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "0.25" << 0.25;
        QTest::newRow("blanks around") << " 2 " << 2.0;
        QTest::newRow("empty") << "" << 0.0;
        // Only C-locale numbers parse; commas, words and non-finite values all give 0.
        QTest::newRow("comma") << "0,5" << 0.0;
        QTest::newRow("thousands") << "1,000" << 0.0;
        QTest::newRow("word") << "wide" << 0.0;
        QTest::newRow("not finite") << "inf" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
    }

    // Clearances are read in the C locale: a German desktop must not turn "0.25" into 25 or 0.
    void clearanceValues()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // QCOMPARE on doubles uses Qt's fuzzy comparison.
        QCOMPARE(clearanceValue(text), value);
    }

    // A double click shows the pair in the window's colours and, only while "Send to Design" is checked,
    // sends it with its clearance; the internal tab uses the internal table.
    void doubleClick()
    {
        ClearanceMatrix matrix;
        matrix.external = table({{"POWER", "ANALOG", "0.25"}, {"ANALOG", "POWER", "0.3"}});
        matrix.internal = table({{"ANALOG", "ANALOG", "0.1"}, {"DIGITAL", "DIGITAL", "0.2"}});
        ScmNetClass netClass(&matrix, Qt::cyan, Qt::yellow, nullptr);
        netClass.show();
        QVERIFY(QTest::qWaitForWindowExposed(&netClass));
        QSignalSpy shown(&netClass, &ScmNetClass::showNet);
        QSignalSpy sent(&netClass, &ScmNetClass::sendNetClassesToDesign);
        const Ui_ScmNetClass &form = netClass.form();

        // Rows sort ANALOG, POWER, so cell (1, 0) is row POWER and column ANALOG; the row group
        // goes first in the signal.
        doubleClickCell(form.tvNetGroupsExternal, 1, 0);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0), (QVariantList{"POWER", "ANALOG", QColor(Qt::cyan), QColor(Qt::yellow)}));
        QCOMPARE(sent.count(), 0);

        form.chkSendToDesign->setChecked(true);
        doubleClickCell(form.tvNetGroupsExternal, 1, 0);
        QCOMPARE(sent.count(), 1);
        // The clearance 0.25 is the POWER→ANALOG entry, not ANALOG→POWER's 0.3.
        QCOMPARE(sent.at(0), (QVariantList{"POWER", "ANALOG", 0.25, QColor(Qt::cyan), QColor(Qt::yellow)}));
        // An empty cell is shown and sent with the clearance 0.
        doubleClickCell(form.tvNetGroupsExternal, 0, 0);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.at(1), (QVariantList{"ANALOG", "ANALOG", 0.0, QColor(Qt::cyan), QColor(Qt::yellow)}));
        // Each double click shows its pair whether or not it is sent, so three so far.
        QCOMPARE(shown.count(), 3);

        form.tabWidget->setCurrentIndex(1);
        // The internal rows are ANALOG, DIGITAL, so cell (1, 1) is DIGITAL with itself, clearance
        // 0.2.
        doubleClickCell(form.tvNetGroupsInternal, 1, 1);
        QCOMPARE(sent.last(),
                 (QVariantList{"DIGITAL", "DIGITAL", 0.2, QColor(Qt::cyan), QColor(Qt::yellow)}));
        // A cell of the table on the hidden tab is no cell of the window's shown table.
        netClass.onDoubleClicked(netClass.externalModel()->index(0, 1));
        // Still four, one for each real double click, so the direct call on the hidden tab's cell
        // emitted nothing.
        QCOMPARE(shown.count(), 4);
    }

    // A colour chosen in the window is used from the next double click on; a cancelled choice changes
    // nothing.
    void colours()
    {
        ClearanceMatrix matrix;
        matrix.external = table({{"A", "B", "1"}, {"B", "A", "1"}});
        ScmNetClass netClass(&matrix, Qt::cyan, Qt::yellow, nullptr);
        netClass.show();
        QVERIFY(QTest::qWaitForWindowExposed(&netClass));
        QSignalSpy shown(&netClass, &ScmNetClass::showNet);
        const Ui_ScmNetClass &form = netClass.form();
        // The button's icon is filled with its colour; its centre pixel shows which colour is in
        // use.
        const QImage before = form.pbColRow->icon().pixmap(16, 16).toImage();
        QCOMPARE(before.pixelColor(8, 8), QColor(Qt::cyan));

        // Answered in order: the row button's dialog gets the colour, the column button's dialog
        // is cancelled.
        answerColor(QColor("#123456"));
        answerColor(QColor());
        form.pbColRow->click();
        form.pbColColumn->click();
        QCOMPARE(modalsSeen, (QStringList{"colour Select Row Color", "colour Select Column Color"}));
        QCOMPARE(netClass.rowColor(), QColor("#123456"));
        QCOMPARE(netClass.columnColor(), QColor(Qt::yellow));
        QCOMPARE(form.pbColRow->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor("#123456"));
        QCOMPARE(form.pbColColumn->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::yellow));
        // Choosing colours alone shows nothing on the sheet.
        QCOMPARE(shown.count(), 0);

        doubleClickCell(form.tvNetGroupsExternal, 0, 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0), (QVariantList{"A", "B", QColor("#123456"), QColor(Qt::yellow)}));

        // On closing, the window hands back the colours it holds at that moment.
        QSignalSpy closed(&netClass, &ScmNetClass::hasClosed);
        netClass.close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0), (QVariantList{QColor("#123456"), QColor(Qt::yellow)}));
    }

    // From the main window: the action opens a window; its double click colours the two groups' nets on the
    // sheet and reaches the layout viewer; its colours go to the settings when it closes.
    void fromMainWindow()
    {
        openSample();
        connectPeer();
        SDSchematic *design = window->currentDesignObject();
        // The design's pointer takes the new matrix over through reset; the sample has no
        // clearance tables of its own.
        auto *matrix = new ClearanceMatrix;
        matrix->external = table({{"ANALOG", "POWER", "0.25"}, {"POWER", "ANALOG", "0.25"}});
        design->clearanceMatrix.reset(matrix);
        // Set before the action runs, so the new window starts with these colours.
        appConfig.netClassColRow = QColor("#00aa00");
        appConfig.netClassColColumn = QColor("#aa00aa");

        QAction *action = window->findChild<QAction *>("netClassAction");
        QVERIFY(action);
        action->trigger();
        QCOMPARE(openNetClassWindows().size(), 1);
        auto *netClass = qobject_cast<ScmNetClass *>(openNetClassWindows().first());
        QVERIFY(QTest::qWaitForWindowExposed(netClass));
        QCOMPARE(netClass->rowColor(), QColor("#00aa00"));
        QCOMPARE(modelText(netClass->externalModel()), "ANALOG POWER | ANALOG: . 0.25 | POWER: 0.25 .");

        netClass->form().chkSendToDesign->setChecked(true);
        // Cell (0, 1) is row ANALOG, column POWER: SIG_IN takes the row colour and GND the column
        // colour at the selected wire width, while D0 keeps the default wire look.
        doubleClickCell(netClass->form().tvNetGroupsExternal, 0, 1);
        const QString width = QString::number(appConfig.selectWireWidth);
        QCOMPARE(wireLook(sheetItem("SIG_IN", &ScmItem::isNet)), "#00aa00 " + width);
        QCOMPARE(wireLook(sheetItem("GND", &ScmItem::isNet)), "#aa00aa " + width);
        QCOMPARE(wireLook(sheetItem("D0", &ScmItem::isNet)),
                 appConfig.colNetWire.name() + " " + QString::number(appConfig.wireWidth));
        // The layout viewer gets the pair over the remote-object link, so the check waits for it.
        QTRY_COMPARE(peer->netClasses, QStringList{"ANALOG POWER 0.25"});

        // A second window opens beside the first; each hands its colours back on closing, the last one wins.
        action->trigger();
        QCOMPARE(openNetClassWindows().size(), 2);
        auto *second = qobject_cast<ScmNetClass *>(openNetClassWindows().at(0) == netClass
                                                       ? openNetClassWindows().at(1)
                                                       : openNetClassWindows().at(0));
        // The first window's row colour is changed to blue before it closes, so its colours differ
        // from the second's.
        answerColor(QColor("#0000ff"));
        netClass->form().pbColRow->click();
        netClass->close();
        QCOMPARE(appConfig.netClassColRow, QColor("#0000ff"));
        second->close();
        // The second window still holds the green it started with, and closing it last overwrites
        // the blue.
        QCOMPARE(appConfig.netClassColRow, QColor("#00aa00"));
        QTRY_VERIFY(openNetClassWindows().isEmpty());

        // A window still open when the main window closes is closed with it and hands its colours back.
        appConfig.netClassColColumn = QColor("#808000");
        action->trigger();
        QCOMPARE(openNetClassWindows().size(), 1);
        appConfig.netClassColColumn = QColor(Qt::black);
        window->close();
        QVERIFY(openNetClassWindows().isEmpty());
        QCOMPARE(appConfig.netClassColColumn, QColor("#808000"));
    }

    // Without a design the action opens nothing; a design without clearance tables opens empty tabs.
    void actionWithoutTables()
    {
        // A main window with no design loaded: the action must open no window.
        pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
        window = std::make_unique<MainWindow>(pcbSwitch.get());
        QAction *action = window->findChild<QAction *>("netClassAction");
        action->trigger();
        QVERIFY(openNetClassWindows().isEmpty());
        window.reset();
        pcbSwitch.reset();

        openSample();
        // The sample has no clearance matrix, so the window opens with both tabs and no models.
        QVERIFY(!window->currentDesignObject()->clearanceMatrix);
        window->findChild<QAction *>("netClassAction")->trigger();
        QCOMPARE(openNetClassWindows().size(), 1);
        auto *netClass = qobject_cast<ScmNetClass *>(openNetClassWindows().first());
        QCOMPARE(netClass->form().tabWidget->count(), 2);
        QVERIFY(!netClass->externalModel());
        // A window outlives the design it was opened for.
        window->clearScematic(false);
        QVERIFY(netClass->isVisible());
    }
};

QB_ISOLATED_TEST_MAIN(TestQueryDialogs)
#include "tst_querydialogs.moc"
