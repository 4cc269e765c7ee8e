// The open road end to end on the bundled sample design: opening, its questions and errors, the scene of a
// sheet, the page combo and paging, clearing.
#include "model/sdproperty.h"
#include "model/sdschematic.h"
#include "model/sdxmlsplitread.h"
#include "peer/scmpcbswitch.h"
#include "tests/support/savefaults.h"
#include "tests/viewer/windowfixture.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/textview.h"
#include "viewer/view.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Answers the modal message boxes that come up while it lives, in turn, with the given buttons; keeps their
// titles and texts.
class BoxAnswers : public QObject
{
public:
    explicit BoxAnswers(QList<QMessageBox::StandardButton> list) : answers(std::move(list))
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // The import dialog of the conversion road is cancelled.
            if (modal && modal->objectName() == QLatin1String("DlgDgToXmlScm")) {
                QMetaObject::invokeMethod(modal, "reject");
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            seen << box->windowTitle() + ": " + box->text();
            if (onBox)
                onBox();
            const QMessageBox::StandardButton answer =
                answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
            // A click, so that the static functions see which button was chosen.
            if (QAbstractButton *button = box->button(answer))
                button->click();
            else
                box->done(answer);
        });
        timer.start();
    }
    QStringList seen;
    std::function<void()> onBox; // called while each box is up

private:
    QList<QMessageBox::StandardButton> answers;
    QTimer timer;
};

// The top-level items of one kind, keyed by element id.
QMap<int, ScmItem *> itemsById(const QList<ScmItem *> &items, ScmItem::Kind kind)
{
    QMap<int, ScmItem *> found;
    for (ScmItem *item : items) {
        if (item->kind() == kind)
            found.insert(item->id, item);
    }
    return found;
}

int childCount(ScmItem *item, int type)
{
    int n = 0;
    for (QGraphicsItem *child : item->childItems())
        n += child->type() == type;
    return n;
}

// The junction dots the wires of a net or bus draw.
qsizetype dotCount(ScmItem *item)
{
    qsizetype n = 0;
    for (QGraphicsItem *child : item->childItems()) {
        if (child->type() == NetPathItem::Type)
            n += static_cast<NetPathItem *>(child)->dots().size();
    }
    return n;
}

// What the items of a sheet show: per top item its kind, id, name, tool tip and place, with the kind, place
// and pen colour of each child; sorted, so that only what is drawn counts, not the order of the table.
QStringList itemSignature(const QList<ScmItem *> &items)
{
    const auto rect = [](const QRectF &r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList lines;
    for (const ScmItem *item : items) {
        QString line = QStringLiteral("%1 %2 %3 [%4] %5")
                           .arg(int(item->kind()))
                           .arg(item->id)
                           .arg(item->name, item->toolTip(), rect(item->sceneBoundingRect()));
        for (const QGraphicsItem *child : item->childItems()) {
            line += QStringLiteral(" | %1 %2").arg(child->type()).arg(rect(child->sceneBoundingRect()));
            if (const auto *path = dynamic_cast<const QAbstractGraphicsShapeItem *>(child))
                line += QLatin1Char(' ') + path->pen().color().name();
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

// A design file without its instance data: the element and the line it stands on left out.
QByteArray withoutInstanceData(const QByteArray &file)
{
    const qsizetype from = file.lastIndexOf('\n', file.indexOf("<SDInstance")) + 1;
    const qsizetype to = file.indexOf('\n', file.indexOf("</SDInstance>")) + 1;
    return from > 0 && to > from ? QByteArray(file).remove(from, to - from) : QByteArray();
}

} // namespace

class TestSheetRoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir temp;

    View *view() { return window->findChild<View *>("view"); }
    QComboBox *combo() { return window->findChild<QComboBox *>("pageCombo"); }
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    SDSchematic *design() { return window->currentDesignObject(); }
    QStringList comboTexts()
    {
        QStringList texts;
        for (int i = 0; i < combo()->count(); ++i)
            texts << combo()->itemText(i);
        return texts;
    }
    QList<ScmItem *> items(const QString &page) { return window->sheetItemTable().values(page); }
    // The actions that do something only with a design on screen.
    const QStringList designActions{
        "nextPageAction",   "previousPageAction",  "printAction",          "printAllAction",
        "pdfAction",        "componentListAction", "netListAction",        "onePinNetsAction",
        "skewReportAction", "netClassAction",      "netGroupColorsAction", "useNetGroupColorsAction"};
    QStringList enabledDesignActions()
    {
        QStringList enabled;
        for (const QString &name : designActions) {
            if (window->findChild<QAction *>(name)->isEnabled())
                enabled << name;
        }
        return enabled;
    }
    void open(const QString &path)
    {
        QString chosen = path;
        window->readXml(chosen);
    }
    // A copy of the sample with its sheets renumbered (old -> new), inline or in sheet files.
    QString renumberedSample(const QString &name, const QMap<int, int> &numbers, bool inlineSheets,
                             const std::function<void(QHash<int, SDSheet> &)> &change = {})
    {
        SDSchematic sample;
        QString path = sampleDir + "/sample.xml";
        if (sample.readXml(path) == 0)
            return QString();
        QHash<int, SDSheet> sheets;
        sample.sheetNumbers.clear();
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            SDSheet sheet = sample.sheets.value(it.key());
            sheet.sheetnr = it.value();
            sheet.name = name; // a sheet file names its master
            sheets.insert(it.value(), sheet);
            sample.sheetNumbers.append(it.value());
        }
        if (change)
            change(sheets);
        sample.sheets = sheets;
        sample.sheetCount = int(sheets.size());
        const QString dir = temp.path() + "/" + name;
        QDir().mkpath(dir);
        const QString out = dir + "/" + name + ".xml";
        return sample.writeXml(out, name, inlineSheets) ? out : QString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<ScmItem *>();
        QVERIFY(temp.isValid());
    }

    void init() { QVERIFY(showFreshWindow(pcbSwitch, window)); }

    void cleanup() { dropWindow(pcbSwitch, window); }

    void sortOrders()
    {
        QStringList sheets{"10", "2", "9", "1"};
        std::sort(sheets.begin(), sheets.end(), sheetNumberLess);
        QCOMPARE(sheets, QStringList({"1", "2", "9", "10"}));
        QStringList references{"U10", "U2", "R1", "C3", "GND"};
        std::sort(references.begin(), references.end(), naturalLess);
        QCOMPARE(references, QStringList({"GND", "C3", "R1", "U2", "U10"}));
        // A strict total order: the number is the digit run, and what follows it decides ties, then the text.
        QStringList parts{"U17_193", "U9_397",       "U1_193",        "U10_574", "U1_20",
                          "U1_3",    "U01_3",        "VCC",           "GND",     "U1a",
                          "U1",      "R99999999999", "R100000000000", "U1_193"};
        std::sort(parts.begin(), parts.end(), naturalLess);
        QCOMPARE(parts, QStringList({"GND", "VCC", "R99999999999", "R100000000000", "U1", "U01_3", "U1_3",
                                     "U1_20", "U1_193", "U1_193", "U1a", "U9_397", "U10_574", "U17_193"}));
        for (const QString &a : std::as_const(parts)) {
            for (const QString &b : std::as_const(parts))
                QCOMPARE(naturalLess(a, b) || naturalLess(b, a), a != b);
        }
    }

    // The lists the user sees (page box, component and net docks) are the same in every run: this test runs
    // itself again under two hash seeds and compares what each run showed.
    void listsIndependentOfHashSeed()
    {
        const QString rowsFile = qEnvironmentVariable("QB_LIST_ROWS");
        if (!rowsFile.isEmpty()) {
            open(qEnvironmentVariable("QB_LIST_DESIGN"));
            QStringList rows = comboTexts();
            for (const char *dock : {"componentTree", "netTree"}) {
                auto *tree = window->findChild<QTreeWidget *>(dock);
                for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                    QTreeWidgetItem *top = tree->topLevelItem(i);
                    rows << top->text(0);
                    for (int c = 0; c < top->childCount(); ++c)
                        rows << "  " + top->child(c)->text(1) + " " + top->child(c)->text(2);
                }
            }
            QFile out(rowsFile);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(rows.join('\n').toUtf8());
            return;
        }
        const QString path = renumberedSample("many", {{1, 1}, {2, 2}}, true);
        QVERIFY(!path.isEmpty());
        {
            // Many references and nets whose numbers tie under a plain "prefix and number" order.
            SDSchematic design;
            QString p = path;
            QVERIFY(design.readXml(p) != 0);
            for (int i = 0; i < 300; ++i) {
                SDCompPage page;
                page.reference = QStringLiteral("U%1_%2").arg(i % 23).arg(i * 37 % 1000);
                page.pagenr = 1 + i % 2;
                page.scmid = i;
                page.pins.insert(1, QStringLiteral("P%1").arg(i));
                design.compPages.insert(page.reference, page);
                SDNetPage net;
                net.name = QStringLiteral("N%1_%2").arg(i % 7).arg(i);
                net.addPage(i, 1);
                design.netPages.insert(net.name, net);
            }
            QVERIFY(design.writeXml(path, QStringLiteral("many"), true));
        }
        QStringList results;
        for (const char *seed : {"0", "1", ""}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("QB_LIST_DESIGN", path);
            const QString rows = temp.path() + "/rows" + seed;
            env.insert("QB_LIST_ROWS", rows);
            if (*seed)
                env.insert("QT_HASH_SEED", seed);
            else
                env.remove("QT_HASH_SEED");
            QProcess run;
            run.setProcessEnvironment(env);
            run.start(QCoreApplication::applicationFilePath(), {"listsIndependentOfHashSeed"});
            QVERIFY(run.waitForFinished(120000));
            QCOMPARE(run.exitCode(), 0);
            QFile in(rows);
            QVERIFY(in.open(QIODevice::ReadOnly));
            results << QString::fromUtf8(in.readAll());
        }
        QVERIFY2(results.first().contains("U17_"), qPrintable(results.first().left(300)));
        QCOMPARE(results.at(1), results.at(0));
        QCOMPARE(results.at(2), results.at(0));
    }

    void blockFilesStayBesideTheDesign_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "AMP"
                               << "/d/AMP.xml";
        QTest::newRow("parent directory") << "../AMP"
                                          << "";
        QTest::newRow("sub-directory") << "sub/AMP"
                                       << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::newRow("backslash") << "..\\AMP"
                                   << "";
        QTest::newRow("dots only") << ".."
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void blockFilesStayBesideTheDesign()
    {
        QFETCH(QString, block);
        QFETCH(QString, expected);
        QCOMPARE(blockDesignPath("/d/top.xml", block), expected);
    }

    void openSample()
    {
        QSignalSpy sent(pcbSwitch.get(), &ScmPcbSwitch::sendStringToKorbalinth);
        const QString path = sampleDir + "/sample.xml";
        QCOMPARE(enabledDesignActions(), QStringList());
        open(path);
        QVERIFY(design());
        QCOMPARE(window->currentDesignName(), QString("sample"));
        QCOMPARE(window->sheetNumberList(), QStringList({"1", "2", "3"}));
        QCOMPARE(comboTexts(), QStringList({"Sheet-1 (Input)", "Sheet-2 (Output)", "Sheet-3"}));
        QCOMPARE(combo()->currentIndex(), 0);
        QCOMPARE(window->currentPageNumber(), 1);
        QCOMPARE(window->windowTitle(), "Quorbeline - " + path);
        QCOMPARE(enabledDesignActions(), designActions);
        QVERIFY(window->hasTextRenderer());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // The first sheet is on screen, fitted: its frame is the sheet outline.
        QCOMPARE(view()->frame(), QRectF(0, 0, 297, 210));
        QVERIFY(view()->scene());
        const QList<ScmItem *> shown = items("1");
        QVERIFY(!shown.isEmpty());
        for (ScmItem *item : shown)
            QCOMPARE(item->scene(), view()->scene());

        // The docks: references in natural order, nets sorted, a negated net shown without its marks.
        auto *components = window->findChild<QTreeWidget *>("componentTree");
        QCOMPARE(components->topLevelItem(0)->text(0), QString("+5V"));
        QStringList references;
        for (int i = 0; i < components->topLevelItemCount(); ++i)
            references << components->topLevelItem(i)->text(0);
        QVERIFY(references.indexOf("R2") < references.indexOf("R3"));
        auto *nets = window->findChild<QTreeWidget *>("netTree");
        const QList<QTreeWidgetItem *> reset = nets->findItems("RESET", Qt::MatchExactly, 0);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(reset.first()->data(0, Qt::UserRole).toString(), QString("%RESET%"));
        QVERIFY(reset.first()->font(0).underline());
        QCOMPARE(reset.first()->child(0)->text(1), QString("2"));
        QCOMPARE(reset.first()->child(0)->data(1, Qt::UserRole + 2).toInt(), 206);

        // The open action's road sends the design name; readXml alone does not.
        QCOMPARE(sent.count(), 0);
    }

    // One bar covers the road from the file to the first sheet on screen: it only grows, it is full only once
    // the sheet is in the view, and then it is cleared.
    void progressCoversTheRoadToTheSheet()
    {
        auto *bar = window->findChild<QProgressBar *>("progressBar");
        QList<int> values;
        QList<bool> sheetShownWhenFull;
        const auto watch = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            if (value < bar->minimum())
                return;
            values << value;
            if (value == bar->maximum())
                sheetShownWhenFull << (view()->scene() && !items("1").isEmpty() &&
                                       items("1").first()->scene() == view()->scene());
        });
        open(sampleDir + "/sample.xml");
        disconnect(watch);
        QVERIFY(values.size() >= 4);
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QCOMPARE(sheetShownWhenFull, QList<bool>({true}));
        QCOMPARE(bar->value(), bar->minimum() - 1);
    }

    // While a design is opened over another, the status line names the file being read from the question
    // to the end of the opening, also once the design before has gone.
    void statusLineNamesTheOpeningToItsEnd()
    {
        open(sampleDir + "/sample.xml");
        auto *bar = window->findChild<QProgressBar *>("progressBar");
        auto *statusLine = window->findChild<QLineEdit *>("statusLine");
        QStringList texts;
        const auto watch = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            if (value >= bar->minimum())
                texts << statusLine->text();
        });
        {
            BoxAnswers boxes({QMessageBox::Yes});
            open(sampleDir + "/sample.xml");
            QCOMPARE(boxes.seen, QStringList({"WARNING: You want clear current scematic?"}));
        }
        disconnect(watch);
        // The bar moves on after the design before has gone: the fonts, the symbols, the sheet, the docks.
        QVERIFY(texts.size() >= 4);
        QCOMPARE(texts, QStringList(texts.size(), QStringLiteral("Read XML Schematic File sample")));
        // The sheet on screen is read whole: nothing is left to say once the opening is done.
        QCOMPARE(statusLine->text(), QString());
    }

    // The docks' find fields select as one types; a text typed into a list goes when the list is replaced
    // or emptied, and selects nothing in the list that follows; so does one typed while no design was open.
    void findTextsGoWithTheirLists_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("first design opened") << "first";
        QTest::newRow("design opened after clearing") << "cleared";
        QTest::newRow("another design opened") << "open";
        QTest::newRow("designs cleared") << "new";
        QTest::newRow("block entered") << "down";
        QTest::newRow("block left") << "up";
    }

    void findTextsGoWithTheirLists()
    {
        QFETCH(QString, road);
        const bool empty = road == "first" || road == "cleared";
        if (road != "first")
            open(sampleDir + "/sample.xml");
        if (road == "cleared") {
            BoxAnswers boxes({QMessageBox::Yes});
            action("newAction")->trigger();
            QCOMPARE(boxes.seen.size(), 1);
        }
        if (road == "up") {
            emit view()->addHierBlock(QStringLiteral("AMP"), 6);
            action("hierarchyDownAction")->trigger();
            QCOMPARE(window->currentDesignName(), QString("AMP"));
        }
        const QList<std::pair<QLineEdit *, QTreeWidget *>> docks{
            {window->findChild<QDockWidget *>("componentsDock")->findChild<QLineEdit *>("findEdit"),
             window->componentTreeWidget()},
            {window->findChild<QDockWidget *>("netsDock")->findChild<QLineEdit *>("findEdit"),
             window->netTreeWidget()}};
        // R2 or R10, SIG_IN.
        QTest::keyClicks(docks[0].first, "r");
        QTest::keyClicks(docks[1].first, "s");
        for (const auto &[find, tree] : docks)
            QCOMPARE(tree->selectedItems().size(), empty ? 0 : 1);
        if (empty) {
            open(sampleDir + "/sample.xml");
        } else if (road == "open") {
            BoxAnswers boxes({QMessageBox::Yes});
            open(sampleDir + "/sample.xml");
            QCOMPARE(boxes.seen.size(), 1);
        } else if (road == "new") {
            BoxAnswers boxes({QMessageBox::Yes});
            action("newAction")->trigger();
            QCOMPARE(boxes.seen.size(), 1);
        } else if (road == "down") {
            emit view()->addHierBlock(QStringLiteral("AMP"), 6);
            action("hierarchyDownAction")->trigger();
            QCOMPARE(window->currentDesignName(), QString("AMP"));
        } else {
            action("hierarchyUpAction")->trigger();
            QCOMPARE(window->currentDesignName(), QString("sample"));
        }
        for (const auto &[find, tree] : docks) {
            QCOMPARE(find->text(), QString());
            QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>());
            QCOMPARE(tree->topLevelItemCount() > 0, road != "new");
        }
    }

    // The Name column of the Components dock fits its longest reference, also when that one comes after many
    // short ones.
    void nameColumnFitsTheLongestReference()
    {
        const QString path = renumberedSample("wide", {{1, 1}}, true);
        QVERIFY(!path.isEmpty());
        const QString longest = QStringLiteral("U25_LONG_REFERENCE_1234");
        {
            SDSchematic design;
            QString p = path;
            QVERIFY(design.readXml(p) != 0);
            for (int i = 0; i <= 1500; ++i) {
                SDCompPage page;
                page.reference = i < 1500 ? QStringLiteral("R%1").arg(i) : longest;
                page.pagenr = 1;
                page.scmid = 10000 + i;
                page.pins.insert(1, QStringLiteral("1"));
                design.compPages.insert(page.reference, page);
            }
            QVERIFY(design.writeXml(path, QStringLiteral("wide"), true));
        }
        open(path);
        auto *tree = window->findChild<QTreeWidget *>("componentTree");
        QCOMPARE(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(0), longest);
        QVERIFY2(tree->columnWidth(0) >= tree->fontMetrics().horizontalAdvance(longest),
                 qPrintable(QString::number(tree->columnWidth(0))));
    }

    void sceneOfFirstSheet()
    {
        open(sampleDir + "/sample.xml");
        const QList<ScmItem *> all = items("1");
        const QMap<int, ScmItem *> comps = itemsById(all, ScmItem::Kind::Component);
        const QMap<int, ScmItem *> blocks = itemsById(all, ScmItem::Kind::HierBlock);
        const QMap<int, ScmItem *> nets = itemsById(all, ScmItem::Kind::Net);
        const QMap<int, ScmItem *> buses = itemsById(all, ScmItem::Kind::Bus);

        // Components: the reference as name, placement as transform, properties joined, symbol drawn.
        QCOMPARE(comps.keys(), QList<int>({1, 2, 3, 4, 5, 7, 8}));
        ScmItem *r1 = comps.value(2);
        QCOMPARE(r1->name, QString("R1"));
        QCOMPARE(r1->toolTip(), QString("R1"));
        QCOMPARE(r1->zValue(), 200.0);
        QCOMPARE(r1->anchor, QPointF(60, 126));
        QCOMPARE(r1->properties.value("value"), QString("10k"));
        QCOMPARE(r1->sceneTransform().map(QPointF(-5, 0)), QPointF(55, 126));
        QCOMPARE(childCount(r1, QGraphicsPathItem::Type), 3);
        // C1 turned by 90 degrees; R2 mirrored: a symbol point has x negated before the placement.
        QVERIFY((comps.value(3)->sceneTransform().map(QPointF(-5, 0)) - QPointF(80, 105)).manhattanLength() <
                1e-9);
        QCOMPARE(comps.value(8)->sceneTransform().map(QPointF(-5, 0)), QPointF(195, 126));

        // The block: the file name as its name, its element id as its id.
        QCOMPARE(blocks.keys(), QList<int>({6}));
        QCOMPARE(blocks.value(6)->name, QString("AMP"));
        QCOMPARE(blocks.value(6)->id, 6);
        QCOMPARE(blocks.value(6)->toolTip(), QString("Hierarchical Block"));

        // Nets: the netlist signal's name, else the label, else none; junction dots where wires meet.
        ScmItem *in = nets.value(101);
        QVERIFY(in);
        QCOMPARE(in->name, QString("SIG_IN"));
        QCOMPARE(in->zValue(), 100.0);
        QCOMPARE(childCount(in, NetPathItem::Type), 4);
        QCOMPARE(dotCount(in), 4);
        QCOMPARE(in->properties.value("netGroup"), QString("ANALOG"));
        QCOMPARE(nets.value(112)->name, QString("D2"));
        QCOMPARE(nets.value(103)->name, QString());
        QCOMPARE(nets.value(103)->toolTip(), QString());
        auto *wire = static_cast<NetPathItem *>(in->childItems().last());
        QCOMPARE(wire->pen().color(), appConfig.colNetWire);
        QCOMPARE(wire->pen().widthF(), double(appConfig.wireWidth));

        // The bus with its label, drawn without dots in the bus colour.
        QCOMPARE(buses.keys(), QList<int>({120}));
        QCOMPARE(buses.value(120)->name, QString("D[0-3]"));
        QCOMPARE(dotCount(buses.value(120)), 0);
        QCOMPARE(static_cast<NetPathItem *>(buses.value(120)->childItems().first())->pen().color(),
                 appConfig.colNetBus);

        // Attribute texts carry the view's id; free drawing lies below everything and is not selectable.
        int labels = 0;
        int graphics = 0;
        for (ScmItem *item : all) {
            if (item->name == "VIEW") {
                ++labels;
                QVERIFY(item->isGraphic());
                QCOMPARE(item->toolTip(), QString("Property"));
                QCOMPARE(item->zValue(), 0.0);
                QVERIFY(!item->selectionShape.isEmpty());
            } else if (item->isGraphic()) {
                ++graphics;
                QCOMPARE(item->id, 0);
            }
        }
        QVERIFY(labels >= 20);
        QVERIFY(graphics >= 20);
        bool busLabel = false;
        for (ScmItem *item : all)
            busLabel |= item->name == "VIEW" && item->id == 220;
        QVERIFY(busLabel);
    }

    void clickOnSheetSelectsNet()
    {
        open(sampleDir + "/sample.xml");
        QSignalSpy add(view(), &View::addSelNet);
        const QPoint at = view()->mapFromScene(QPointF(100, 126));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.first().at(0).toString(), QString("SIG_IN"));
        // Where wires of the net meet, their bands overlap; the junction is hit all the same.
        QSignalSpy del(view(), &View::delSelNet);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->mapFromScene(QPointF(110, 126)));
        QCOMPARE(del.count(), 1);
    }

    void clearingTheSelection_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Unselect action") << 0;
        QTest::newRow("click on a block") << 1;
        QTest::newRow("layout viewer connects") << 2;
    }

    // Every way of clearing the selection takes the highlights off the sheet, not only out of the sets.
    void clearingTheSelection()
    {
        QFETCH(int, way);
        open(sampleDir + "/sample.xml");
        const QList<ScmItem *> all = items("1");
        ScmItem *net = itemsById(all, ScmItem::Kind::Net).value(101);
        ScmItem *r1 = itemsById(all, ScmItem::Kind::Component).value(2);
        ScmItem *block = itemsById(all, ScmItem::Kind::HierBlock).value(6);
        QVERIFY(net && r1 && block);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->mapFromScene(QPointF(100, 126)));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          view()->mapFromScene(r1->sceneBoundingRect().center()));
        QVERIFY(net->isHighlighted());
        QVERIFY(r1->isHighlighted());
        QCOMPARE(window->selectedNetTable().keys(), QStringList{"SIG_IN"});
        QCOMPARE(window->selectedCompTable().keys(), QStringList{"R1"});

        if (way == 0)
            action("unselectAction")->trigger();
        else if (way == 1)
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                              view()->mapFromScene(block->sceneBoundingRect().center()));
        else
            pcbSwitch->server_slot(true);

        QVERIFY(!net->isHighlighted());
        QVERIFY(!r1->isHighlighted());
        QCOMPARE(static_cast<NetPathItem *>(net->childItems().last())->pen().color(), appConfig.colNetWire);
        QVERIFY(window->selectedNetTable().isEmpty());
        QVERIFY(window->selectedCompTable().isEmpty());
        QCOMPARE(block->isHighlighted(), way == 1);
    }

    void pagingByComboAndActions()
    {
        open(sampleDir + "/sample.xml");
        ScmItem *first = items("1").first();
        QVERIFY(first->scene());
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(combo()->currentIndex(), 1);
        // Only the new sheet's items are left, all of them on screen.
        QCOMPARE(window->sheetItemTable().uniqueKeys(), QStringList({"2"}));
        for (ScmItem *item : items("2"))
            QCOMPARE(item->scene(), view()->scene());
        int onScreen = 0;
        for (QGraphicsItem *item : view()->scene()->items())
            onScreen += item->parentItem() == nullptr;
        QCOMPARE(onScreen, int(items("2").size()));

        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 3);
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 3);
        action("previousPageAction")->trigger();
        action("previousPageAction")->trigger();
        action("previousPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 1);

        // The combo shows the chosen sheet; choosing the sheet on screen again does nothing.
        emit combo()->activated(2);
        QCOMPARE(window->currentPageNumber(), 3);
        QCOMPARE(view()->frame(), QRectF(0, 0, 297, 210));
        const QList<ScmItem *> before = items("3");
        emit combo()->activated(2);
        QCOMPARE(items("3"), before);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void pagingOverSheetNumbers_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::newRow("inline") << true;
        QTest::newRow("sheet files") << false;
    }

    void pagingOverSheetNumbers()
    {
        QFETCH(bool, inlineSheets);
        const QString name = inlineSheets ? "gaps" : "files";
        const QString path = renumberedSample(name, {{1, 1}, {2, 2}, {3, 10}}, inlineSheets);
        QVERIFY(!path.isEmpty());
        open(path);
        QVERIFY(design());
        QCOMPARE(design()->loaded, inlineSheets);
        QCOMPARE(window->sheetNumberList(), QStringList({"1", "2", "10"}));
        // Comments come from sheets in memory only.
        QCOMPARE(comboTexts(), inlineSheets ? QStringList({"Sheet-1 (Input)", "Sheet-2 (Output)", "Sheet-10"})
                                            : QStringList({"Sheet-1", "Sheet-2", "Sheet-10"}));
        QCOMPARE(window->currentPageNumber(), 1);
        QVERIFY(!items("1").isEmpty());

        QList<int> visited;
        for (int i = 0; i < 3; ++i) {
            action("nextPageAction")->trigger();
            visited << window->currentPageNumber();
        }
        QCOMPARE(visited, QList<int>({2, 10, 10}));
        QVERIFY(!items("10").isEmpty());
        if (!inlineSheets)
            QCOMPARE(design()->sheets.keys(), QList<int>({10}));
        action("previousPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        // A sheet read from its file is drawn: the output stage has its op-amp.
        QVERIFY(itemsById(items("2"), ScmItem::Kind::Component).contains(1));
        action("previousPageAction")->trigger();
        action("previousPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 1);
    }

    // The design file read afresh, a sheet file's sheet in it given its signals as the window gives them.
    static std::unique_ptr<SDSchematic> readAfresh(const QString &path, int page)
    {
        auto design = std::make_unique<SDSchematic>();
        QString chosen = path;
        design->readXml(chosen);
        if (!design->loaded) {
            SDSchematic sheetFile;
            QString master = path;
            sheetFile.readXml(master, nullptr, page, true);
            design->sheets.clear();
            design->sheets.insert(page, sheetFile.sheets.value(page));
            design->assignPinSignals();
        }
        return design;
    }

    // The signature of a sheet of the design file built directly from a fresh read.
    QStringList builtDirectly(const QString &path, int page)
    {
        const std::unique_ptr<SDSchematic> reference = readAfresh(path, page);
        ScmSheetBuilder builder(reference.get(), window->textRendererObject(), window->symbolCacheTable(),
                                window->sheetStyle());
        QList<ScmItem *> items;
        const ScmItems built = builder.buildSheet(reference->sheets.value(page));
        for (const std::unique_ptr<ScmItem> &item : built)
            items << item.get();
        return itemSignature(items);
    }

    // The signals of a sheet's pins and nets, in the sheet's order.
    static QList<int> sheetSignals(const SDSheet &sheet)
    {
        QList<int> ids;
        for (const SDComponent &component : sheet.components) {
            for (const SDCompPin &pin : component.pins)
                ids << pin.signalId;
        }
        for (const SDNet &net : sheet.nets)
            ids << net.signalId;
        return ids;
    }

    void pageBuiltAheadIsThePageBuiltDirectly_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::newRow("inline") << true;
        QTest::newRow("sheet files") << false;
    }

    void pageBuiltAheadIsThePageBuiltDirectly()
    {
        QFETCH(bool, inlineSheets);
        const QString path =
            renumberedSample(inlineSheets ? "aheadin" : "aheadfiles", {{1, 1}, {2, 2}, {3, 3}}, inlineSheets);
        open(path);
        QCOMPARE(window->currentPageNumber(), 1);
        // Forward the next sheet is built ahead, at the end the one before, and backward the one before.
        const QList<std::pair<const char *, int>> steps{{"nextPageAction", 2},
                                                        {"nextPageAction", 3},
                                                        {"previousPageAction", 2},
                                                        {"previousPageAction", 1}};
        const QList<int> ahead{2, 3, 2, 1, 2};
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QCOMPARE(window->pageBuiltAhead(), ahead.at(i));
            action(steps.at(i).first)->trigger();
            const int page = steps.at(i).second;
            QCOMPARE(window->currentPageNumber(), page);
            QCOMPARE(window->sheetItemTable().uniqueKeys(), QStringList(QString::number(page)));
            QCOMPARE(itemSignature(items(QString::number(page))), builtDirectly(path, page));
            // The design holds the sheet as read and given its signals.
            QCOMPARE(sheetSignals(design()->sheets.value(page)),
                     sheetSignals(readAfresh(path, page)->sheets.value(page)));
        }
        QCOMPARE(window->pageBuiltAhead(), ahead.last());
    }

    // The next two sheets in the direction of the last step are built ahead, and each is shown as built
    // directly; at the end the sheet before is built.
    void pagesBuiltAheadFollowTheSteps_data() { pageBuiltAheadIsThePageBuiltDirectly_data(); }

    void pagesBuiltAheadFollowTheSteps()
    {
        QFETCH(bool, inlineSheets);
        const QString path = renumberedSample(inlineSheets ? "twoaheadin" : "twoaheadfiles",
                                              {{1, 1}, {2, 2}, {3, 3}}, inlineSheets);
        open(path);
        QCOMPARE(window->pagesBuiltAhead(), QList<int>({2, 3}));
        const QList<std::tuple<const char *, int, QList<int>>> steps{
            {"nextPageAction", 2, {3}}, {"previousPageAction", 1, {2}}, {"nextPageAction", 2, {3}},
            {"nextPageAction", 3, {2}}, {"previousPageAction", 2, {1}},
        };
        for (const auto &[step, page, ahead] : steps) {
            action(step)->trigger();
            QCOMPARE(window->currentPageNumber(), page);
            QCOMPARE(itemSignature(items(QString::number(page))), builtDirectly(path, page));
            QCOMPARE(window->pagesBuiltAhead(), ahead);
        }
    }

    // A sheet built ahead from what has changed since is not shown: its sheet file rewritten, its design
    // closed (while the build may still run) and another one opened.
    void pageBuiltAheadOfAChangeIsDropped_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("sheet file rewritten") << false;
        QTest::newRow("design closed, another opened") << true;
    }

    void pageBuiltAheadOfAChangeIsDropped()
    {
        QFETCH(bool, reopen);
        const QString name = reopen ? "aheadclosed" : "aheadrewritten";
        // A design kept in one file for the second row: only the design tells the build from the page now.
        const QString path = renumberedSample(name, {{1, 1}, {2, 2}}, reopen);
        open(path);
        QCOMPARE(window->pageBuiltAhead(), 2);
        if (reopen)
            QVERIFY(window->clearScematic(false));
        // The same design with its two sheets swapped.
        QCOMPARE(renumberedSample(name, {{1, 2}, {2, 1}}, reopen), path);
        if (reopen)
            open(path);
        QCOMPARE(window->currentPageNumber(), 1);
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        const QStringList shown = itemSignature(items("2"));
        QCOMPARE(shown, builtDirectly(path, 2));
        QVERIFY(shown != builtDirectly(path, 1));
    }

    void sheetFileOpenedDirectly()
    {
        const QString master = renumberedSample("direct", {{1, 1}, {2, 2}}, false);
        const QString sheetFile = SDSchematic::sheetFileName(master, 2);
        QVERIFY(QFile::exists(sheetFile));
        open(sheetFile);
        QVERIFY(design());
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(window->windowTitle(), "Quorbeline - " + master);
        QCOMPARE(window->currentDesignName(), QString("direct"));
        action("previousPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 1);
        QVERIFY(itemsById(items("1"), ScmItem::Kind::HierBlock).contains(6));
    }

    void sheetFileCutShort()
    {
        const QString master = renumberedSample("cutfile", {{1, 1}, {2, 2}}, false);
        QFile sheetFile(SDSchematic::sheetFileName(master, 2));
        QVERIFY(sheetFile.open(QIODevice::ReadWrite));
        QVERIFY(sheetFile.resize(sheetFile.size() / 2));
        sheetFile.close();
        open(master);
        BoxAnswers boxes({QMessageBox::Ok});
        action("nextPageAction")->trigger();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen.first().startsWith("WARNING: The file\n" +
                                              QDir::toNativeSeparators(sheetFile.fileName())));
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A sheet whose file is missing is named to the user and shown as not loaded rather than as an empty
    // sheet; the other sheets are still reached, by the page actions and by the combo.
    void sheetFileMissing()
    {
        const QString master = renumberedSample("missing", {{1, 1}, {2, 2}, {3, 3}}, false);
        const QString file = QDir::toNativeSeparators(SDSchematic::sheetFileName(master, 2));
        QVERIFY(QFile::remove(SDSchematic::sheetFileName(master, 2)));
        open(master);
        BoxAnswers boxes({QMessageBox::Ok, QMessageBox::Ok});
        action("nextPageAction")->trigger();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().startsWith("WARNING: Sheet 2 is not loaded: its file\n" + file + "\n"),
                 qPrintable(boxes.seen.first()));
        QVERIFY(window->findChild<QLineEdit *>("statusLine")->text().contains(file));
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(combo()->currentText(), combo()->itemText(1));
        QVERIFY(items("2").isEmpty());
        auto notedNotLoaded = [this, &file] {
            const QList<QGraphicsItem *> shown =
                view()->scene() ? view()->scene()->items() : QList<QGraphicsItem *>();
            return shown.size() == 1 && shown.first()->type() == QGraphicsSimpleTextItem::Type &&
                   static_cast<QGraphicsSimpleTextItem *>(shown.first())->text() ==
                       "Sheet 2 is not loaded: " + file + " cannot be read.";
        };
        QVERIFY(notedNotLoaded());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 3);
        QVERIFY(view()->scene());
        QVERIFY(!items("3").isEmpty());
        for (ScmItem *item : items("3"))
            QCOMPARE(item->scene(), view()->scene());

        emit combo()->activated(1);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(window->currentPageNumber(), 2);
        QVERIFY(notedNotLoaded());
        emit combo()->activated(0);
        QCOMPARE(window->currentPageNumber(), 1);
        QVERIFY(itemsById(items("1"), ScmItem::Kind::HierBlock).contains(6));
        QCOMPARE(items("1").first()->scene(), view()->scene());
    }

    void unfinishedSaveShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::newRow("master") << "unfinished"
                                << "unfinished.xml";
        QTest::newRow("sheet file switched") << "unfinishedsht1"
                                             << "sht001.xml";
        QTest::newRow("sheet file not switched") << "unfinishedsht2"
                                                 << "sht002.xml";
    }

    // A design whose last save switched its sheet files over only in part, and which cannot be finished now
    // (every rename fails): the window shows the design that save wrote, each sheet from where the save left
    // it, and says that the save was not finished; opened through a sheet file too, whose later reads (a
    // sheet shown after paging, a report of every sheet) take the master's switch as the open did.
    void unfinishedSaveShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, opened);
        const QString master = renumberedSample(name, {{1, 1}, {2, 2}}, false);
        QVERIFY(!master.isEmpty());
        {
            // The switch renames sht001.xml (6th rename), then fails at sht002.xml and cannot put it back.
            // The new sheet 2 names its reset net otherwise.
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(renumberedSample(name, {{1, 1}, {2, 2}, {3, 3}}, false, [](QHash<int, SDSheet> &sheets) {
                        setPropertyText(sheets[2].nets[206], "netLabel", "NEW_RESET");
                    }).isEmpty());
        }
        QVERIFY(!QFileInfo::exists(SDSchematic::sheetFileName(master, 3)));
        FailingFinish failing(FailingFinish::Rename, EIO);
        BoxAnswers boxes({QMessageBox::Ok});
        open(QFileInfo(master).dir().filePath(opened));
        QCOMPARE(boxes.seen, QStringList("WARNING: " + QDir::toNativeSeparators(master) +
                                         ": the last save was not finished: sht002.xml: " +
                                         qt_error_string(EIO) + "; the design is shown as it was saved"));
        QCOMPARE(combo()->count(), 3);
        emit combo()->activated(0);
        QVERIFY(!items("1").isEmpty());
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        QVERIFY(!items("2").isEmpty());
        QCOMPARE(getPropertyText(design()->sheets.value(2).nets.value(206), "netLabel"),
                 QString("NEW_RESET"));
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 3);
        QVERIFY(!items("3").isEmpty());
        // The report reads every sheet again, sheet 2 from where the save left it.
        action("onePinNetsAction")->trigger();
        QVERIFY(window->reportWindowObject());
        const QString rule(80, '-');
        QCOMPARE(window->reportWindowObject()->browser()->toPlainText(),
                 "Nets with only one pin\n" + rule + "\nNEW_RESET\tR5\t2\nVCC\tC2\t1\n" + rule + "\n");
        QCOMPARE(boxes.seen.size(), 1);
    }

    void sheetWithoutOutline()
    {
        const QString path = renumberedSample("flat", {{1, 1}, {2, 2}}, true,
                                              [](QHash<int, SDSheet> &sheets) { sheets[2].sht.width = 0; });
        open(path);
        QGraphicsScene *first = view()->scene();
        // Shown alone, the sheet is built but the view keeps the emptied scene of the sheet before.
        window->showPage(2);
        QVERIFY(!items("2").isEmpty());
        QCOMPARE(view()->scene(), first);
        QVERIFY(first->items().isEmpty());
        QCOMPARE(items("2").first()->scene() == first, false);
        // Reached by the page actions it is put on screen, unfitted.
        action("previousPageAction")->trigger();
        const double scale = view()->scale();
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        for (ScmItem *item : items("2"))
            QCOMPARE(item->scene(), view()->scene());
        QCOMPARE(view()->scale(), scale);
    }

    void notASchematic()
    {
        const QString path = temp.path() + "/plain.xml";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><other/>\n");
        file.close();
        {
            BoxAnswers boxes({QMessageBox::Ok});
            open(path);
            QCOMPARE(boxes.seen, QStringList("ERROR: Selected file\n" + path + "\n not a SD-Xml-File!"));
        }
        QVERIFY(!design());
        // Nothing is on screen: the title names no file, and what needs a design is off.
        QCOMPARE(window->windowTitle(), QString("Quorbeline"));
        QCOMPARE(enabledDesignActions(), QStringList());
        QCOMPARE(window->findChild<QLineEdit *>("statusLine")->text(), QString());
        QCOMPARE(window->currentPageNumber(), 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void failedOpenKeepsTheDesign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no schematic") << "plain";
        QTest::newRow("missing") << "missing";
        QTest::newRow("changed while read") << "changed";
    }

    // Opening a file that cannot be read over a design on screen leaves that design, its sheet, its docks
    // and its file as they were, with the error shown.
    void failedOpenKeepsTheDesign()
    {
        QFETCH(QString, kind);
        const QString shownPath = renumberedSample("kept", {{1, 1}, {2, 2}}, false);
        QVERIFY(!shownPath.isEmpty());
        open(shownPath);
        QVERIFY(design());
        SDSchematic *before = design();
        const QString title = window->windowTitle();
        const QStringList combo = comboTexts();
        const int components = window->componentTreeWidget()->topLevelItemCount();
        const int nets = window->netTreeWidget()->topLevelItemCount();
        QGraphicsScene *scene = view()->scene();
        const QList<ScmItem *> sheetItems = items("1");
        QVERIFY(!sheetItems.isEmpty());

        const QString path = temp.path() + "/" + kind + ".xml";
        if (kind == "plain") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?xml version=\"1.0\"?><other/>\n");
        } else if (kind == "changed") {
            // Large enough to be read from the mapped file, and cut short once its bytes are taken.
            QFile sample(sampleDir + "/sample.xml");
            QVERIFY(sample.open(QIODevice::ReadOnly));
            QByteArray content = sample.readAll();
            content.insert(content.lastIndexOf("</"), QByteArray(2 << 20, '\n'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)),
                                     QFileDevice::FileModificationTime));
            sdxml::setReadStepHook([](const QString &read, sdxml::ReadStep step) {
                if (step == sdxml::ReadStep::BytesTaken && read.endsWith("/changed.xml"))
                    QFile::resize(read, QFileInfo(read).size() / 2);
            });
        }
        {
            BoxAnswers boxes({QMessageBox::Yes, QMessageBox::Ok});
            open(path);
            sdxml::setReadStepHook(nullptr);
            QCOMPARE(boxes.seen.size(), 2);
            QCOMPARE(boxes.seen.first(), QString("WARNING: You want clear current scematic?"));
            QVERIFY2(boxes.seen.last().startsWith("ERROR: "), qPrintable(boxes.seen.last()));
            if (kind == "changed")
                QVERIFY2(boxes.seen.last().contains("changed or shrank"), qPrintable(boxes.seen.last()));
        }
        QCOMPARE(design(), before);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(enabledDesignActions(), designActions);
        QCOMPARE(comboTexts(), combo);
        QCOMPARE(window->currentPageNumber(), 1);
        QCOMPARE(view()->scene(), scene);
        QCOMPARE(items("1"), sheetItems);
        QCOMPARE(window->componentTreeWidget()->topLevelItemCount(), components);
        QCOMPARE(window->netTreeWidget()->topLevelItemCount(), nets);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Paging still reads the sheets from the files of the design on screen.
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 2);
        QVERIFY(itemsById(items("2"), ScmItem::Kind::Component).contains(1));
    }

    // A file that cannot be read, or does not exist, is reported as such, not as a file of another kind.
    void unreadableFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "missing.xml"
                                 << "ERROR: The file\n%1\ndoes not exist.";
        QTest::newRow("directory") << "dir.xml"
                                   << "ERROR: The file\n%1\ncannot be read: it is a directory.";
        QTest::newRow("no permission") << "locked.xml"
                                       << "ERROR: The file\n%1\ncannot be read: ";
    }
    void unreadableFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString path = temp.path() + "/" + name;
        if (name.startsWith("dir"))
            QVERIFY(QDir().mkpath(path));
        if (name.startsWith("locked")) {
            QVERIFY(QFile::copy(sampleDir + "/sample.xml", path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("Files without read permission can be read here (running as root)");
        }
        BoxAnswers boxes({QMessageBox::Ok});
        open(path);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().startsWith(expected.arg(QDir::toNativeSeparators(path))),
                 qPrintable(boxes.seen.first()));
        QVERIFY(!design());
    }

    // Elements at positions that are no numbers, or absurdly far out, are left out of the scene with a
    // warning; the rest of the sheet shows and the scene stays usable. Also on a sheet built ahead, from the
    // design file or from its sheet file.
    void unusablePositionsLeftOut_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("inlineSheets");
        QTest::newRow("first sheet") << 1 << true;
        QTest::newRow("next sheet, inline") << 2 << true;
        QTest::newRow("next sheet, sheet file") << 2 << false;
    }

    void unusablePositionsLeftOut()
    {
        QFETCH(int, page);
        QFETCH(bool, inlineSheets);
        int compId = 0;
        const QString path =
            renumberedSample(QStringLiteral("far%1%2").arg(page).arg(inlineSheets), {{1, 1}, {2, 2}},
                             inlineSheets, [&](QHash<int, SDSheet> &sheets) {
                                 SDSheet &sheet = sheets[page];
                                 QList<int> ids = sheet.components.keys();
                                 std::sort(ids.begin(), ids.end());
                                 compId = ids.value(0);
                                 sheet.components[compId].x = std::numeric_limits<double>::quiet_NaN();
                                 if (!sheet.texts.isEmpty())
                                     sheet.texts[0].x = 1e300;
                             });
        QVERIFY(!path.isEmpty());
        BoxAnswers boxes({QMessageBox::Ok});
        open(path);
        if (page != 1) {
            QVERIFY(boxes.seen.isEmpty());
            QCOMPARE(window->pageBuiltAhead(), page);
            action("nextPageAction")->trigger();
            QCOMPARE(window->currentPageNumber(), page);
        }
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().contains("left out"), qPrintable(boxes.seen.first()));
        const QList<ScmItem *> shown = items(QString::number(page));
        QVERIFY(shown.size() > 5);
        for (ScmItem *item : shown) {
            const QRectF r = item->sceneBoundingRect();
            QVERIFY(std::isfinite(r.left()) && std::isfinite(r.width()) && std::fabs(r.left()) < 1e6);
            QVERIFY(!(item->isComponent() && item->id == compId));
        }
        const QRectF scene = view()->scene()->itemsBoundingRect();
        QVERIFY(std::isfinite(scene.width()) && scene.width() < 1e6);
        QCOMPARE(view()->frame(), QRectF(0, 0, 297, 210));
        QCOMPARE(mousePosText(QPointF(std::numeric_limits<double>::quiet_NaN(), -1.25)), "X - Y -1.250");
        QCOMPARE(mousePosText(QPointF(-2.9e18, 3)), "X - Y 3.000");
    }

    void partlyReadableFile()
    {
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray content = sample.readAll();
        // Cut inside the third sheet: the first two are complete.
        content.truncate(content.indexOf("<CIR", content.indexOf("sheetnr=\"3\"") - 200) + 200);
        const QString path = temp.path() + "/cut.xml";
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(content);
        cut.close();

        BoxAnswers boxes({QMessageBox::Ok});
        // Reading has ended when the warning comes up: the progress bar no longer shows a part done.
        auto *bar = window->findChild<QProgressBar *>("progressBar");
        int barWhileWarning = 0;
        boxes.onBox = [&] { barWhileWarning = bar->value(); };
        open(path);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().startsWith("WARNING: The file\n"), qPrintable(boxes.seen.first()));
        QVERIFY(boxes.seen.first().contains("could be read only up to line "));
        QCOMPARE(barWhileWarning, bar->minimum() - 1);
        QCOMPARE(bar->value(), bar->minimum() - 1);
        QVERIFY(design());
        QVERIFY(!items("1").isEmpty());
    }

    // A file read only in part: a sheet it stopped before shows a note in place of the sheet and in the
    // status line, the sheet it stopped inside shows what was read with a note in the status line, and a dock
    // left empty says why; paging on puts the note of the sheet shown in the status line, clearing none.
    void partlyReadFileNotes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("sheets"); // per sheet 1, 2, 3: 0 read, 1 read in part, 2 not read
        // What the docks' hints say of their lists: "" nothing, else "was not reached" or "is incomplete".
        QTest::addColumn<QString>("componentsHinted");
        QTest::addColumn<QString>("netsHinted");
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray whole = sample.readAll();
        const QString notReached = QStringLiteral("was not reached");
        const QString incomplete = QStringLiteral("is incomplete");
        QTest::newRow("in sheet 2") << whole.left(whole.size() * 6 / 10) << QList<int>({0, 1, 2})
                                    << notReached << notReached;
        QTest::newRow("before the sheets") << whole.left(whole.indexOf("<LIB name=\"OPAMP\"") + 50)
                                           << QList<int>({2, 2, 2}) << notReached << notReached;
        QTest::newRow("in the component list") << whole.left(whole.indexOf("<comppages>") + 300)
                                               << QList<int>({0, 0, 0}) << incomplete << notReached;
        QTest::newRow("in the net list") << whole.left(whole.indexOf("<netpages>") + 300)
                                         << QList<int>({0, 0, 0}) << QString() << incomplete;
    }
    void partlyReadFileNotes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, sheets);
        QFETCH(QString, componentsHinted);
        QFETCH(QString, netsHinted);
        const QString path = temp.filePath(QStringLiteral("notes %1.xml").arg(QTest::currentDataTag()));
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(content);
        cut.close();
        const qsizetype line = content.count('\n') + 1;
        const QString stopped = QStringLiteral("the file could be read only up to line %1.").arg(line);
        auto *statusLine = window->findChild<QLineEdit *>("statusLine");
        auto *componentsHint =
            window->findChild<QDockWidget *>("componentsDock")->findChild<QLabel *>("dockHint");
        auto *netsHint = window->findChild<QDockWidget *>("netsDock")->findChild<QLabel *>("dockHint");

        BoxAnswers boxes({QMessageBox::Ok, QMessageBox::Yes});
        open(path);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().contains(QStringLiteral("could be read only up to line %1:").arg(line)),
                 qPrintable(boxes.seen.first()));
        QCOMPARE(comboTexts().size(), 3);
        // A list not reached is empty; one cut short holds what was read of it, and says so too.
        QCOMPARE(componentsHint->isHidden(), componentsHinted.isEmpty());
        QCOMPARE(window->componentTreeWidget()->topLevelItemCount() == 0,
                 componentsHinted == "was not reached");
        QCOMPARE(netsHint->isHidden(), netsHinted.isEmpty());
        QCOMPARE(window->netTreeWidget()->topLevelItemCount() == 0, netsHinted == "was not reached");
        if (!componentsHinted.isEmpty())
            QCOMPARE(componentsHint->text(), "The component list " + componentsHinted + ": " + stopped);
        if (!netsHinted.isEmpty())
            QCOMPARE(netsHint->text(), "The net list " + netsHinted + ": " + stopped);

        const auto expectSheet = [&](int page) {
            QCOMPARE(window->currentPageNumber(), page);
            QCOMPARE(combo()->currentData().toString(), QString::number(page));
            const QList<QGraphicsItem *> shown =
                view()->scene() ? view()->scene()->items() : QList<QGraphicsItem *>();
            switch (sheets.at(page - 1)) {
            case 0:
            case 1: {
                const QString note =
                    sheets.at(page - 1) == 0
                        ? QString()
                        : QStringLiteral("Sheet %1 is incomplete: %2").arg(page).arg(stopped);
                QCOMPARE(statusLine->text(), note);
                QVERIFY(!items(QString::number(page)).isEmpty());
                for (ScmItem *item : items(QString::number(page)))
                    QCOMPARE(item->scene(), view()->scene());
                // The mouse position is shown, and a note stays in sight beside it at every move.
                for (const QString &position :
                     {QStringLiteral("X 1.000 Y 2.000"), QStringLiteral("X 3.000 Y 4.000")}) {
                    emit view()->mousePos(position);
                    QCOMPARE(statusLine->text(), note.isEmpty() ? position : position + " | " + note);
                    QCOMPARE(statusLine->cursorPosition(), 0);
                    // The line may grow to hold both; without a note it keeps its everyday width.
                    if (note.isEmpty())
                        QCOMPARE(statusLine->maximumWidth(), 500);
                    else
                        QVERIFY(statusLine->fontMetrics().horizontalAdvance(statusLine->text()) <
                                statusLine->maximumWidth());
                }
                break;
            }
            default: {
                const QString note = QStringLiteral("Sheet %1 is not loaded: %2").arg(page).arg(stopped);
                QCOMPARE(statusLine->text(), note);
                QVERIFY(items(QString::number(page)).isEmpty());
                QCOMPARE(shown.size(), 1);
                QCOMPARE(shown.first()->type(), int(QGraphicsSimpleTextItem::Type));
                QCOMPARE(static_cast<QGraphicsSimpleTextItem *>(shown.first())->text(), note);
                // The whole note is in sight, whatever the scale of the sheet before.
                QVERIFY(view()->viewport()->rect().contains(shown.first()
                                                                ->deviceTransform(view()->viewportTransform())
                                                                .mapRect(shown.first()->boundingRect())
                                                                .toAlignedRect()));
                // A mouse position over the note does not take its place.
                emit view()->mousePos(QStringLiteral("X 1.000 Y 2.000"));
                QCOMPARE(statusLine->text(), note);
            }
            }
        };
        expectSheet(1);
        for (int page : {2, 3}) {
            action("nextPageAction")->trigger();
            expectSheet(page);
        }
        emit combo()->activated(0);
        expectSheet(1);
        // The notes come with no box of their own: the opening told.
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        action("newAction")->trigger();
        QCOMPARE(boxes.seen.size(), 2);
        QVERIFY(!design());
        QCOMPARE(statusLine->text(), QString());
        QVERIFY(componentsHint->isHidden());
        QVERIFY(netsHint->isHidden());
    }

    // Inside a block the docks list what the instance data of the design above give: where the read of that
    // design stopped before or inside them, the docks say so. A design without instance data has none to
    // miss once the read went past where they would stand.
    void blockListsOfPartlyReadDesign_data()
    {
        QTest::addColumn<bool>("instanceData"); // the sample as it is, else without its instance data
        QTest::addColumn<qsizetype>("cut");     // bytes of the sample kept
        QTest::addColumn<QString>("hinted");    // "" nothing, else "was not reached" or "is incomplete"
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray whole = sample.readAll();
        QTest::newRow("in sheet 2") << true << whole.size() * 6 / 10 << "was not reached";
        QTest::newRow("in the instance data")
            << true << whole.indexOf("</SDInstance>") - 100 << "is incomplete";
        QTest::newRow("in the component list") << true << whole.indexOf("<comppages>") + 300 << QString();
        const QByteArray without = withoutInstanceData(whole);
        QTest::newRow("none, where they would stand")
            << false << without.indexOf("<signallist>") << "was not reached";
        QTest::newRow("none, in the component list")
            << false << without.indexOf("<comppages>") + 300 << QString();
    }
    void blockListsOfPartlyReadDesign()
    {
        QFETCH(bool, instanceData);
        QFETCH(qsizetype, cut);
        QFETCH(QString, hinted);
        const QString dir = temp.filePath(QStringLiteral("block %1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::copy(sampleDir + "/AMP.xml", dir + "/AMP.xml"));
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray whole = sample.readAll();
        const QByteArray content = (instanceData ? whole : withoutInstanceData(whole)).left(cut);
        QFile file(dir + "/sample.xml");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        const QString stopped =
            QStringLiteral("the file of the design above could be read only up to line %1.")
                .arg(content.count('\n') + 1);
        auto *componentsHint =
            window->findChild<QDockWidget *>("componentsDock")->findChild<QLabel *>("dockHint");
        auto *netsHint = window->findChild<QDockWidget *>("netsDock")->findChild<QLabel *>("dockHint");

        BoxAnswers boxes({QMessageBox::Ok});
        open(dir + "/sample.xml");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(window->currentPageNumber(), 1);
        emit view()->addHierBlock(QStringLiteral("AMP"), 6);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("AMP"));
        QCOMPARE(componentsHint->isHidden(), hinted.isEmpty());
        QCOMPARE(netsHint->isHidden(), hinted.isEmpty());
        if (hinted.isEmpty()) {
            // Without instance data the block's lists are empty, and nothing of them is missing.
            QCOMPARE(window->componentTreeWidget()->topLevelItemCount() > 0, instanceData);
            QCOMPARE(window->netTreeWidget()->topLevelItemCount() > 0, instanceData);
        } else {
            QCOMPARE(componentsHint->text(), "The component list of this block " + hinted + ": " + stopped);
            QCOMPARE(netsHint->text(), "The net list of this block " + hinted + ": " + stopped);
        }
        if (hinted == "was not reached") {
            QCOMPARE(window->componentTreeWidget()->topLevelItemCount(), 0);
            QCOMPARE(window->netTreeWidget()->topLevelItemCount(), 0);
        }
        // Back up, the design's own lists say what they said before.
        action("hierarchyUpAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("sample"));
        QVERIFY(!componentsHint->text().contains("of this block"));
        QVERIFY(!netsHint->text().contains("of this block"));
    }

    // The status line shows what belongs to the sheet on screen: a note of a sheet not loaded goes with the
    // sheet, a mouse position with the sheet it was taken on, and both with the design.
    void statusTextFollowsTheSheetOnScreen()
    {
        const QString master = renumberedSample("stale", {{1, 1}, {2, 2}, {3, 3}}, false);
        const QString file2 = QDir::toNativeSeparators(SDSchematic::sheetFileName(master, 2));
        QVERIFY(QFile::remove(SDSchematic::sheetFileName(master, 2)));
        auto *statusLine = window->findChild<QLineEdit *>("statusLine");
        const QString position = QStringLiteral("X 1.000 Y 2.000");
        const QString note2 = "Sheet 2 is not loaded: " + file2 + " cannot be read.";
        BoxAnswers boxes({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok});
        open(master);
        QCOMPARE(statusLine->text(), QString());
        emit view()->mousePos(position);
        QCOMPARE(statusLine->text(), position);
        action("nextPageAction")->trigger();
        QCOMPARE(statusLine->text(), note2);
        emit view()->mousePos(position);
        QCOMPARE(statusLine->text(), note2);
        action("nextPageAction")->trigger();
        QCOMPARE(window->currentPageNumber(), 3);
        QCOMPARE(statusLine->text(), QString());
        emit view()->mousePos(position);
        QCOMPARE(statusLine->text(), position);
        action("previousPageAction")->trigger();
        QCOMPARE(statusLine->text(), note2);
        emit combo()->activated(0);
        QCOMPARE(window->currentPageNumber(), 1);
        QCOMPARE(statusLine->text(), QString());
        QCOMPARE(boxes.seen.size(), 2);

        emit view()->mousePos(position);
        action("newAction")->trigger();
        QCOMPARE(boxes.seen.size(), 3);
        QVERIFY(!design());
        QCOMPARE(statusLine->text(), QString());

        // A sheet not loaded that the opening shows keeps its note once the opening is done.
        QVERIFY(QFile::remove(SDSchematic::sheetFileName(master, 1)));
        open(master);
        QCOMPARE(boxes.seen.size(), 4);
        QCOMPARE(window->currentPageNumber(), 1);
        QCOMPARE(statusLine->text(),
                 "Sheet 1 is not loaded: " + QDir::toNativeSeparators(SDSchematic::sheetFileName(master, 1)) +
                     " cannot be read.");
    }

    void clearQuestion()
    {
        open(sampleDir + "/sample.xml");
        SDSchematic *first = design();
        {
            BoxAnswers boxes({QMessageBox::No});
            open(sampleDir + "/AMP.xml");
            QCOMPARE(boxes.seen, QStringList("WARNING: You want clear current scematic?"));
        }
        QCOMPARE(design(), first);
        QCOMPARE(window->currentDesignName(), QString("sample"));
        {
            BoxAnswers boxes({QMessageBox::Yes});
            open(sampleDir + "/AMP.xml");
            QCOMPARE(boxes.seen.size(), 1);
        }
        QCOMPARE(window->currentDesignName(), QString("AMP"));
        QCOMPARE(window->sheetNumberList(), QStringList({"1"}));
        QCOMPARE(comboTexts(), QStringList({"Sheet-1 (Block)"}));
        {
            BoxAnswers boxes({QMessageBox::Yes});
            QVERIFY(window->clearScematic());
            QVERIFY(window->clearScematic());
            QCOMPARE(boxes.seen.size(), 1);
        }
        QVERIFY(!design());
        QVERIFY(!window->hasTextRenderer());
        QCOMPARE(view()->scene(), nullptr);
        QCOMPARE(window->windowTitle(), QString("Quorbeline"));
        QCOMPARE(enabledDesignActions(), QStringList());
        QCOMPARE(combo()->count(), 0);
        // The next load builds the font set again.
        open(sampleDir + "/AMP.xml");
        QVERIFY(window->hasTextRenderer());
    }

    void settingsColoursOverrideDesignGroups()
    {
        appConfig.netGroupColors = {{"POWER", QColor(Qt::green)}, {"SPARE", QColor(Qt::yellow)}};
        open(sampleDir + "/sample.xml");
        QVERIFY(design()->netGroupColors);
        QCOMPARE(design()->netGroupColors->value("POWER"), QColor(Qt::green));
        QCOMPARE(design()->netGroupColors->value("ANALOG"), QColor(Qt::blue));
        QVERIFY(!design()->netGroupColors->contains("SPARE"));

        // Closing keeps the design's colours in the settings, beside the groups only the settings hold.
        (*design()->netGroupColors)["ANALOG"] = QColor(Qt::magenta);
        window->close();
        QCOMPARE(appConfig.netGroupColors.value("ANALOG"), QColor(Qt::magenta));
        QCOMPARE(appConfig.netGroupColors.value("SPARE"), QColor(Qt::yellow));
    }

    void openActionDateQuestion_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("recreate") << QMessageBox::Yes << false;
        QTest::newRow("open as it is") << QMessageBox::No << true;
    }

    void openActionDateQuestion()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, opened);
        // A project directory beside the file with a sheet newer than the file.
        const QString dir = temp.path() + "/dated" + QString::number(int(answer));
        QDir().mkpath(dir + "/sample.cir");
        const QString path = dir + "/sample.xml";
        QFile::remove(path);
        QVERIFY(QFile::copy(sampleDir + "/sample.xml", path));
        QFile sheet(dir + "/sample.cir/1.sht");
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.close();
        QFile xml(path);
        QVERIFY(xml.open(QIODevice::ReadWrite));
        QVERIFY(
            xml.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        xml.close();

        QSignalSpy sent(pcbSwitch.get(), &ScmPcbSwitch::sendStringToKorbalinth);
        QTimer::singleShot(0, this, [path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A focused name field keeps its text through selectFile.
            if (QWidget *focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        BoxAnswers boxes({answer, QMessageBox::Ok});
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        action("openAction")->trigger();
        QVERIFY(!boxes.seen.isEmpty());
        QCOMPARE(boxes.seen.first(),
                 QString("WARNING: DG-Schematic have been changed!\nDo you want to recreate the XML data?"));
        QCOMPARE(design() != nullptr, opened);
        QCOMPARE(sent.count(), 1);
        if (opened)
            QCOMPARE(sent.first().at(0).toString(), QString("!-GETDESIGNNAME-! sample"));
    }
};

QTEST_MAIN(TestSheetRoad)
#include "tst_sheetroad.moc"
