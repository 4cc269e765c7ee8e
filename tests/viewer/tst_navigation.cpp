// Finding things in a design: the docks' rows linked to the sheet on screen and their double clicks, the
// search field and find fields, net-group colours, and going down into block instances and back up.
#include "model/netgroupcolors.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "tests/viewer/windowfixture.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/view.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsItem>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Folder containing sample.xml and AMP.xml, taken from a compile-time define.
const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Closes the message boxes that come up while it lives and keeps their texts.
class BoxCloser : public QObject
{
public:
    // The timer polls every 10 ms rather than firing once, so the closer handles every box that
    // opens while it lives, including several in a row; its ticks run only while some event loop
    // spins, such as a box's own exec.
    BoxCloser()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start();
    }
    // Texts of the closed boxes, in the order they appeared.
    QStringList seen;

private:
    QTimer timer;
};

// Column-0 texts of the top-level rows, in the tree's current order.
QStringList topTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// Only direct children of NetPathItem type are collected; each contributes its pen colour.
QList<QColor> wireColours(const ScmItem *item)
{
    QList<QColor> colours;
    for (QGraphicsItem *child : item->childItems()) {
        if (child->type() == NetPathItem::Type)
            colours << static_cast<NetPathItem *>(child)->pen().color();
    }
    return colours;
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;
    // One temporary folder shared by all tests; copySample puts each copy in its own subfolder.
    QTemporaryDir temp;

    View *view() { return window->sheetView(); }
    QTreeWidget *components() { return window->componentTreeWidget(); }
    QTreeWidget *nets() { return window->netTreeWidget(); }
    QComboBox *combo() { return window->findChild<QComboBox *>("pageCombo"); }
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    QLineEdit *statusLine() { return window->findChild<QLineEdit *>("statusLine"); }
    // Passes a local copy, so the caller's string stays unchanged whatever readXml does with its
    // argument.
    void open(const QString &path)
    {
        QString chosen = path;
        window->readXml(chosen);
    }
    // The item of the sheet on screen with this name (and kind), lowest element id first.
    ScmItem *item(const QString &name, bool (ScmItem::*flag)() const)
    {
        ScmItem *found = nullptr;
        for (ScmItem *candidate : window->sheetItemTable()) {
            // Ties go to the lowest id, so the result does not depend on the table's iteration
            // order.
            if (candidate->name == name && (candidate->*flag)() && (!found || candidate->id < found->id))
                found = candidate;
        }
        return found;
    }
    // Sorted so the comparison does not depend on table order; unnamed items are included as empty
    // strings.
    QStringList shownNames(bool (ScmItem::*flag)() const)
    {
        QStringList names;
        for (ScmItem *candidate : window->sheetItemTable()) {
            if ((candidate->*flag)())
                names << candidate->name;
        }
        names.sort();
        return names;
    }
    // What every item of the sheet on screen looks like, one line per drawn child, sorted: the item's name
    // (or kind), the child's kind, and its pen and brush where it draws them.
    QStringList sheetLook()
    {
        QStringList look;
        for (ScmItem *scmItem : window->sheetItemTable()) {
            // An item without a name is identified by the number of its kind; " highlighted" is
            // appended so highlight state is part of the look.
            const QString owner =
                (scmItem->name.isEmpty() ? QString::number(int(scmItem->kind())) : scmItem->name) +
                (scmItem->isHighlighted() ? QStringLiteral(" highlighted") : QString());
            for (QGraphicsItem *child : scmItem->childItems()) {
                // Only shape items have a pen and a brush; text and other children are skipped.
                const auto *shape = dynamic_cast<const QAbstractGraphicsShapeItem *>(child);
                if (!shape)
                    continue;
                QString line = owner;
                // Pen width and style are written as numbers, e.g. a solid pen of width 0.5 gives
                // "line <colour> 0.5 1", since Qt::SolidLine is 1.
                if (shape->pen().style() != Qt::NoPen)
                    line += QStringLiteral(" line %1 %2 %3")
                                .arg(shape->pen().color().name(QColor::HexArgb))
                                .arg(shape->pen().widthF())
                                .arg(int(shape->pen().style()));
                if (shape->brush().style() != Qt::NoBrush)
                    line += QStringLiteral(" fill %1").arg(shape->brush().color().name(QColor::HexArgb));
                // Junction dots are recorded only for wires that actually have some.
                if (child->type() == NetPathItem::Type) {
                    const auto *wire = static_cast<const NetPathItem *>(child);
                    if (!wire->dots().isEmpty())
                        line +=
                            QStringLiteral(" dots %1").arg(wire->dotBrush().color().name(QColor::HexArgb));
                }
                look << line;
            }
        }
        // Sorting makes two looks comparable regardless of the order items were built in.
        look.sort();
        return look;
    }
    // Scene point under the viewport's centre.
    QPointF viewCentre() { return view()->mapToScene(view()->viewport()->rect().center()); }
    // The view is centred on the point as far as its scroll range allows.
    bool centredOn(const QPointF &point)
    {
        // Pixel offset of the point from the viewport centre.
        const QPoint offset = view()->mapFromScene(point) - view()->viewport()->rect().center();
        // An axis counts as centred when it is within 2 pixels, or when the bar is already at its
        // end in the needed direction; e.g. a point 40 px left of centre counts if the horizontal
        // bar is at its minimum.
        auto axisDone = [](int pixels, const QScrollBar *bar) {
            return std::abs(pixels) <= 2 || (pixels < 0 && bar->value() == bar->minimum()) ||
                   (pixels > 0 && bar->value() == bar->maximum());
        };
        // The point must also be visible inside the viewport.
        return view()->viewport()->rect().contains(view()->mapFromScene(point)) &&
               axisDone(offset.x(), view()->horizontalScrollBar()) &&
               axisDone(offset.y(), view()->verticalScrollBar());
    }
    // A double click on a row's column, as the tree reports it.
    void doubleClick(QTreeWidget *tree, QTreeWidgetItem *row, int column)
    {
        // Makes the row and column current first, because the emitted index is taken from
        // currentIndex; the signal is emitted directly rather than simulating the mouse.
        tree->setCurrentItem(row, column);
        emit tree->doubleClicked(tree->currentIndex());
    }
    // Emits the view's signal as if a block instance named "AMP" with this element id had been
    // selected on the sheet.
    void selectBlock(int id) { emit view()->addHierBlock(QStringLiteral("AMP"), id); }
    // A copy of the sample; the block design under another file name, optionally in sheet files.
    QString copySample(const QString &name, const QString &blockFile, bool blockInSheetFiles)
    {
        const QString dir = temp.path() + "/" + name;
        QDir().mkpath(dir);
        // QFile::copy does not overwrite an existing file, so each subfolder name can be used only
        // once per test run.
        if (!QFile::copy(sampleDir + "/sample.xml", dir + "/sample.xml"))
            return QString();
        SDSchematic block;
        QString path = sampleDir + "/AMP.xml";
        // A readXml result of 0 counts as failure; writeXml receives the negation of
        // blockInSheetFiles as its last argument.
        if (block.readXml(path) == 0 || !block.writeXml(dir + "/" + blockFile, "AMP", !blockInSheetFiles))
            return QString();
        return dir + "/sample.xml";
    }

private slots:
    void initTestCase()
    {
        // Test mode sends settings and caches to QStandardPaths' test locations instead of the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(temp.isValid());
    }

    void init() { QVERIFY(showFreshWindow(pcbSwitch, window)); }

    void cleanup() { dropWindow(pcbSwitch, window); }

    // Rows sort by UTF-16 code units whatever the desktop's collation is.
    void rowsSortByCodeUnits()
    {
        QTreeWidget tree;
        for (const char *text : {"gnd", "abc", "GND", "Abc", "_x", "+5V", "\xc3\x84nd"})
            tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(text)}));
        sortTopLevelRows(&tree);
        // Code-unit order puts '+' before the letters and '_' between upper and lower case, so
        // "GND" precedes "_x", which precedes "abc"; there is no case folding.
        QCOMPARE(topTexts(&tree),
                 QStringList({"+5V", "Abc", "GND", "_x", "abc", "gnd", QString::fromUtf8("\xc3\x84nd")}));
    }

    void netRowsSortByCodeUnits()
    {
        open(sampleDir + "/sample.xml");
        QStringList names = topTexts(nets());
        QVERIFY(names.contains("RESET"));
        QStringList sorted = names;
        // QString's operator< compares UTF-16 code units, so equality with the sorted copy proves
        // the dock uses code-unit order.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
    }

    // Every placement row of every component, double-clicked from another sheet, shows its sheet with the
    // zoom kept, centres the component and selects it.
    void everyComponentFromTheDock()
    {
        open(sampleDir + "/sample.xml");
        int checked = 0;
        for (int i = 0; i < components()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = components()->topLevelItem(i);
            for (int j = 0; j < top->childCount(); ++j) {
                QTreeWidgetItem *row = top->child(j);
                // The placement's sheet number is read from the text of column 1.
                const int page = row->text(1).toInt();
                // The starting sheet is always a different one (3, or 1 when the target is 3), so
                // every double click has to switch sheets.
                const int other = page == 3 ? 1 : 3;
                window->showPage(other);
                // Zooms in before the click; the zoom must survive the sheet change.
                view()->setScale(8.0);
                doubleClick(components(), row, 1);
                const QString what = top->text(0) + " on sheet " + row->text(1);
                QVERIFY2(window->currentPageNumber() == page, qPrintable(what));
                QCOMPARE(combo()->currentData().toString(), row->text(1));
                QCOMPARE(view()->scale(), 8.0);
                ScmItem *shown =
                    qgraphicsitem_cast<ScmItem *>(row->data(1, Qt::UserRole).value<QGraphicsItem *>());
                QVERIFY2(shown && shown->isHighlighted(), qPrintable(what));
                QCOMPARE(shown->name, top->text(0));
                QVERIFY2(centredOn(shown->anchor), qPrintable(what));
                QVERIFY(window->selectedCompTable().contains(top->text(0)));
                QCOMPARE(window->selectedCompTable().size(), 1);
                ++checked;
            }
        }
        // Requires at least 12 placement rows, so the loop cannot pass trivially on an empty dock.
        QVERIFY(checked >= 12);
    }

    // Every sheet row of every net shows its sheet and the net highlighted and in view; GND stands on three
    // sheets.
    void everyNetFromTheDock()
    {
        open(sampleDir + "/sample.xml");
        // GND must be exactly one top-level row with three sheet rows below it.
        const QList<QTreeWidgetItem *> gnd = nets()->findItems("GND", Qt::MatchExactly, 0);
        QCOMPARE(gnd.size(), 1);
        QCOMPARE(gnd.first()->childCount(), 3);
        for (int i = 0; i < nets()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = nets()->topLevelItem(i);
            for (int j = 0; j < top->childCount(); ++j) {
                QTreeWidgetItem *row = top->child(j);
                const int page = row->text(1).toInt();
                window->showPage(page == 3 ? 1 : 3);
                doubleClick(nets(), row, 1);
                const QString what = top->text(0) + " on sheet " + row->text(1);
                QVERIFY2(window->currentPageNumber() == page, qPrintable(what));
                ScmItem *shown =
                    qgraphicsitem_cast<ScmItem *>(row->data(1, Qt::UserRole + 1).value<QGraphicsItem *>());
                QVERIFY2(shown && shown->isHighlighted(), qPrintable(what));
                QCOMPARE(shown->id, row->data(1, Qt::UserRole + 2).toInt());
                QVERIFY(window->selectedNetTable().contains(shown->name));
                // For nets, the item only has to intersect the visible area, not be centred in it.
                const QRectF visible = view()->mapToScene(view()->viewport()->rect()).boundingRect();
                QVERIFY2(visible.intersects(shown->sceneBoundingRect()), qPrintable(what));
            }
        }
    }

    // A net of the sheet on screen, scrolled out of view, comes back into view: the page combo's entries
    // carry the sheet comments in their texts and are compared by their data.
    void netOnTheSheetOnScreenScrollsIntoView()
    {
        open(sampleDir + "/sample.xml");
        QCOMPARE(combo()->currentText(), QString("Sheet-1 (Input)"));
        // Zooms far in on another area, so D0 starts out of view.
        view()->setScale(20.0);
        view()->centerOn(280, 200);
        QTreeWidgetItem *row = nets()->findItems("D0", Qt::MatchExactly, 0).first()->child(0);
        doubleClick(nets(), row, 1);
        ScmItem *shown = item("D0", &ScmItem::isNet);
        QVERIFY(shown->isHighlighted());
        const QRectF visible = view()->mapToScene(view()->viewport()->rect()).boundingRect();
        QVERIFY(visible.intersects(shown->sceneBoundingRect()));
        // The sheet stays the same: the combo remains on its first entry.
        QCOMPARE(combo()->currentIndex(), 0);
    }

    // A double click on any column of any row goes to a placement: a name row to its first one (lowest sheet,
    // then lowest element id), a pin row to its own.
    void everyRowGoesToAPlacement_data()
    {
        // depth 0 is a name row, depth 1 a placement or sheet row, and depth 2 a pin row; at each
        // level the last child is followed.
        QTest::addColumn<bool>("netTree");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("column");
        QTest::newRow("component name row") << false << "U1" << 0 << 0;
        QTest::newRow("component name row, page column") << false << "U1" << 0 << 1;
        QTest::newRow("pin row") << false << "U1" << 2 << 2;
        QTest::newRow("placement row, name column") << false << "U1" << 1 << 0;
        QTest::newRow("net name row") << true << "GND" << 0 << 0;
        QTest::newRow("net sheet row, name column") << true << "VOUT" << 1 << 0;
    }

    void everyRowGoesToAPlacement()
    {
        QFETCH(bool, netTree);
        QFETCH(QString, name);
        QFETCH(int, depth);
        QFETCH(int, column);
        open(sampleDir + "/sample.xml");
        QTreeWidget *tree = netTree ? nets() : components();
        QTreeWidgetItem *top = tree->findItems(name, Qt::MatchExactly, 0).first();
        QTreeWidgetItem *row = top;
        for (int i = 0; i < depth; ++i)
            row = row->child(row->childCount() - 1);
        // For depth 1 the placement is the row itself and for depth 2 its parent; for depth 0 it
        // is computed by the loop below.
        QTreeWidgetItem *placement = depth == 0 ? nullptr : depth == 1 ? row : row->parent();
        auto place = [](QTreeWidgetItem *r) {
            // The pair (sheet, element id) compares lexicographically, e.g. (1, 7) sorts before
            // (2, 3).
            return std::pair(r->text(1).toInt(), r->data(1, Qt::UserRole + 2).toInt());
        };
        // Runs only for name rows, picking the child with the smallest pair.
        for (int i = 0; depth == 0 && i < top->childCount(); ++i) {
            if (!placement || place(top->child(i)) < place(placement))
                placement = top->child(i);
        }
        // The net name row must have several sheets, so choosing the lowest one is actually
        // exercised.
        if (depth == 0 && netTree)
            QVERIFY(top->childCount() > 1);
        QVERIFY(placement);
        const int page = placement->text(1).toInt();
        window->showPage(page == 3 ? 1 : 3);
        doubleClick(tree, row, column);
        QCOMPARE(window->currentPageNumber(), page);
        // The linked item sits in UserRole for components and UserRole+1 for nets.
        const QVariant link = placement->data(1, netTree ? Qt::UserRole + 1 : Qt::UserRole);
        ScmItem *shown = qgraphicsitem_cast<ScmItem *>(link.value<QGraphicsItem *>());
        QVERIFY(shown && shown->isHighlighted());
        // A net is compared by the top row's UserRole data, a component by its displayed text.
        QCOMPARE(shown->name, top->data(0, netTree ? Qt::UserRole : Qt::DisplayRole).toString());
        QCOMPARE((netTree ? window->selectedNetTable() : window->selectedCompTable()).size(), 1);
    }

    // Paging leaves links only on the rows of the sheet on screen, pointing at its items, also when the rows
    // were taken out and put back in between (as a re-sort does).
    void pagingLinksOnlyTheSheetOnScreen_data()
    {
        QTest::addColumn<bool>("resort");
        QTest::newRow("rows in place") << false;
        QTest::newRow("rows re-sorted") << true;
    }

    void pagingLinksOnlyTheSheetOnScreen()
    {
        QFETCH(bool, resort);
        open(sampleDir + "/sample.xml");
        // The sequence revisits sheets in both directions, so stale links from every earlier sheet
        // would be caught.
        const QList<int> pages{1, 3, 2, 3, 1};
        for (const int page : pages) {
            if (resort) {
                // The natural sort takes the rows out and inserts them again before each page
                // change.
                sortTopLevelRowsNaturally(components());
                sortTopLevelRowsNaturally(nets());
            }
            window->showPage(page);
            const QList<ScmItem *> shown = window->sheetItemTable().values();
            int linked = 0;
            for (QTreeWidget *tree : {components(), nets()}) {
                const int role = tree == nets() ? Qt::UserRole + 1 : int(Qt::UserRole);
                for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                    for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
                        const QTreeWidgetItem *row = tree->topLevelItem(i)->child(j);
                        const QString what = row->parent()->text(0) + " on sheet " + row->text(1);
                        const QVariant link = row->data(1, role);
                        if (tree == nets())
                            QCOMPARE(row->data(1, Qt::UserRole).isValid(), link.isValid());
                        if (!link.isValid())
                            continue;
                        QVERIFY2(row->text(1).toInt() == page, qPrintable(what));
                        auto *item = qgraphicsitem_cast<ScmItem *>(link.value<QGraphicsItem *>());
                        // The link must point at an item of the sheet now shown, not at one left
                        // over from an earlier sheet.
                        QVERIFY2(shown.contains(item), qPrintable(what));
                        ++linked;
                    }
                }
            }
            // Every page must have at least one linked row, so the checks above cannot pass on an
            // empty dock.
            QVERIFY(linked > 0);
        }
    }

    void pageTheDesignLacksDoesNothing()
    {
        open(sampleDir + "/sample.xml");
        QTreeWidgetItem *row = components()->findItems("U1", Qt::MatchExactly, 0).first()->child(0);
        // Sheet 7 does not exist in the design, so the click leaves page 1 in place and selects
        // nothing.
        row->setText(1, "7");
        doubleClick(components(), row, 1);
        QCOMPARE(window->currentPageNumber(), 1);
        QVERIFY(window->selectedCompTable().isEmpty());
    }

    // A placement position that differs from the component's in the fourth decimal still links the row.
    void positionsLinkWithinTolerance()
    {
        open(sampleDir + "/sample.xml");
        QTreeWidgetItem *row = components()->findItems("R1", Qt::MatchExactly, 0).first()->child(0);
        const QPointF anchor = item("R1", &ScmItem::isComponent)->anchor;
        // UserRole+1 of a component row holds the placement position used for linking; here it is
        // moved 0.0004 along each axis.
        row->setData(1, Qt::UserRole + 1, anchor + QPointF(0.0004, -0.0004));
        window->showPage(2);
        // On sheet 2 the R1 row carries no link.
        QVERIFY(!row->data(1, Qt::UserRole).isValid());
        doubleClick(components(), row, 1);
        QCOMPARE(window->currentPageNumber(), 1);
        QVERIFY(item("R1", &ScmItem::isComponent)->isHighlighted());
        // Another placement nearby is not this one.
        row->setData(1, Qt::UserRole + 1, anchor + QPointF(0.01, 0));
        // Moved 0.01 away, the row stays unlinked even on R1's own sheet, so the tolerance lies
        // between 0.0004 and 0.01.
        window->showPage(1);
        QVERIFY(!row->data(1, Qt::UserRole).isValid());
    }

    void referenceFromTheComponentBrowser()
    {
        open(sampleDir + "/sample.xml");
        // The reference arrives as a name plus the sheet number as text; the window changes page,
        // highlights the part, selects it, and makes its dock row current and expanded.
        window->onSendReferenceToScm("U1", "2");
        QCOMPARE(window->currentPageNumber(), 2);
        QVERIFY(item("U1", &ScmItem::isComponent)->isHighlighted());
        QVERIFY(window->selectedCompTable().contains("U1"));
        QCOMPARE(components()->currentItem()->text(0), QString("U1"));
        QVERIFY(components()->currentItem()->isExpanded());
    }

    void searchField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("net");
        // "%PT" followed by x,y moves the view; a missing y, or one that is not a number, counts
        // as 0, and anything after a third comma is ignored.
        QTest::newRow("point") << "%PT100.5,20" << true << QPointF(100.5, 20) << ""
                               << "";
        QTest::newRow("point without y") << "%PT100.5" << true << QPointF(100.5, 0) << ""
                                         << "";
        QTest::newRow("point, third part ignored") << "%PT60,30,9" << true << QPointF(60, 30) << ""
                                                   << "";
        QTest::newRow("point that is no number") << "%PTx,40" << true << QPointF(0, 40) << ""
                                                 << "";
        // The marker is case sensitive, so "%pt" is treated as a plain name and matches nothing.
        QTest::newRow("lower-case marker is a name") << "%pt1,2" << false << QPointF() << ""
                                                     << "";
        // References must match exactly, case included; net names match from their start with case
        // ignored, and a name found in both docks selects a row in each.
        QTest::newRow("reference exactly") << "R1" << false << QPointF() << "R1"
                                           << "";
        QTest::newRow("reference case matters") << "r1" << false << QPointF() << ""
                                                << "";
        QTest::newRow("net start, case ignored") << "amp" << false << QPointF() << ""
                                                 << "AMP_OUT";
        QTest::newRow("net by its shown name") << "RES" << false << QPointF() << ""
                                               << "RESET";
        QTest::newRow("both docks") << "GND" << false << QPointF() << "GND"
                                    << "GND";
        // Empty text selects only the first net row and leaves the view where it was.
        QTest::newRow("empty: first net only") << "" << false << QPointF() << ""
                                               << "+5V";
    }

    void searchField()
    {
        QFETCH(QString, text);
        QFETCH(bool, moves);
        QFETCH(QPointF, centre);
        QFETCH(QString, component);
        QFETCH(QString, net);
        open(sampleDir + "/sample.xml");
        view()->setScale(20.0);
        // Room on every side, so that the view can centre on points at the sheet's edge.
        view()->setSceneRect(-1000, -1000, 3000, 3000);
        // Scale 20 and a far-off starting centre make any move easy to detect.
        view()->centerOn(150, 100);
        const QPointF before = viewCentre();
        auto *edit = window->findChild<QLineEdit *>("searchEdit");
        edit->setText(text);
        QTest::mouseClick(window->findChild<QPushButton *>("searchButton"), Qt::LeftButton);
        if (moves)
            QVERIFY2(QLineF(viewCentre(), centre).length() < 0.2,
                     qPrintable(QString("%1,%2").arg(viewCentre().x()).arg(viewCentre().y())));
        else
            QVERIFY(QLineF(viewCentre(), before).length() < 0.01);
        QCOMPARE(components()->currentItem() ? components()->currentItem()->text(0) : QString(), component);
        QCOMPARE(nets()->currentItem() ? nets()->currentItem()->text(0) : QString(), net);
    }

    void findFields_data()
    {
        QTest::addColumn<bool>("netTree");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        // Typing makes the first matching row current and selected, with case ignored; when
        // nothing matches, no row becomes current.
        QTest::newRow("net g") << true << "g"
                               << "GND";
        QTest::newRow("net V") << true << "v"
                               << "VOUT";
        QTest::newRow("net d, first in order") << true << "d"
                                               << "D0";
        QTest::newRow("net without hit") << true << "zz"
                                         << "";
        QTest::newRow("component c") << false << "c"
                                     << "C1";
        QTest::newRow("component u") << false << "u"
                                     << "U1";
        QTest::newRow("component without hit") << false << "Q"
                                               << "";
    }

    void findFields()
    {
        QFETCH(bool, netTree);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        open(sampleDir + "/sample.xml");
        QDockWidget *dock = window->findChild<QDockWidget *>(netTree ? "netsDock" : "componentsDock");
        QTreeWidget *tree = netTree ? nets() : components();
        auto *find = dock->findChild<QLineEdit *>("findEdit");
        // keyClicks types one character at a time, so the search runs again after each key.
        QTest::keyClicks(find, text);
        QTreeWidgetItem *current = tree->currentItem();
        QCOMPARE(current ? current->text(0) : QString(), selected);
        if (current)
            QVERIFY(current->isSelected());
    }

    // Net-group colouring on and off through the action, with groups missing from the table or without a
    // valid colour falling back to the wire colour.
    void netGroupColours()
    {
        open(sampleDir + "/sample.xml");
        SDSchematic *design = window->currentDesignObject();
        QVERIFY(design->netGroupColors);
        // With DIGITAL removed and POWER set to an invalid colour, both groups must fall back to
        // the wire colour.
        design->netGroupColors->remove("DIGITAL");
        (*design->netGroupColors)["POWER"] = QColor();
        ScmItem *sigIn = item("SIG_IN", &ScmItem::isNet);
        ScmItem *gnd = item("GND", &ScmItem::isNet);
        ScmItem *d0 = item("D0", &ScmItem::isNet);
        // A highlighted net loses its highlight; the selection set keeps it.
        sigIn->setHighlighted(true);
        window->addSelNet("SIG_IN", sigIn);

        action("useNetGroupColorsAction")->trigger();
        QVERIFY(window->netGroupColorsOn());
        QVERIFY(!sigIn->isHighlighted());
        QVERIFY(window->selectedNetTable().contains("SIG_IN"));
        // ANALOG's colour must differ from the wire colour, or the checks below would prove
        // nothing.
        const QColor blue = design->netGroupColors->value("ANALOG");
        QVERIFY(blue.isValid() && blue != appConfig.colNetWire);
        for (const QColor &colour : wireColours(sigIn))
            QCOMPARE(colour, blue);
        qsizetype dots = 0;
        for (QGraphicsItem *child : sigIn->childItems()) {
            if (child->type() != NetPathItem::Type)
                continue;
            const auto *wire = static_cast<NetPathItem *>(child);
            // Only the colour changes; the wire width stays at the configured value.
            QCOMPARE(wire->pen().widthF(), double(appConfig.wireWidth));
            // The junction dots take the group colour too, and at least one dot must exist.
            QCOMPARE(wire->dotBrush().color(), blue);
            dots += wire->dots().size();
        }
        QVERIFY(dots > 0);
        for (const QColor &colour : wireColours(gnd) + wireColours(d0))
            QCOMPARE(colour, appConfig.colNetWire);

        // Triggering a second time switches colouring off and restores the wire colour.
        action("useNetGroupColorsAction")->trigger();
        QVERIFY(!window->netGroupColorsOn());
        for (const QColor &colour : wireColours(sigIn))
            QCOMPARE(colour, appConfig.colNetWire);
    }

    // Clearing switches net-group colouring off and the check of "Use NetGroupColors" with it, so that one
    // click switches it on again, for the design opened next too.
    void netGroupColouringCheckFollowsClearing()
    {
        open(sampleDir + "/sample.xml");
        QAction *use = action("useNetGroupColorsAction");
        use->trigger();
        QVERIFY(window->netGroupColorsOn() && use->isChecked());
        // clearScematic returns true here, and clearing resets both the colouring state and the
        // check mark.
        QVERIFY(window->clearScematic(false));
        QVERIFY(!window->netGroupColorsOn());
        QVERIFY(!use->isChecked());
        // On the next design, one trigger is again enough to switch colouring on.
        open(sampleDir + "/sample.xml");
        use->trigger();
        QVERIFY(window->netGroupColorsOn() && use->isChecked());
        const QColor blue = window->currentDesignObject()->netGroupColors->value("ANALOG");
        for (const QColor &colour : wireColours(item("SIG_IN", &ScmItem::isNet)))
            QCOMPARE(colour, blue);
        // With nothing loaded the entry is off and cannot be switched on.
        QVERIFY(window->clearScematic(false));
        QVERIFY(!use->isEnabled() && !use->isChecked());
    }

    void reappliedFigureColours()
    {
        open(sampleDir + "/sample.xml");
        appConfig.colCompFigure = Qt::green;
        appConfig.colFigure = Qt::magenta;
        window->applyColors();
        // Collects the stroked path colours as rgb(), which ignores alpha.
        auto pathColours = [](const ScmItem *scmItem) {
            QSet<QRgb> colours;
            for (QGraphicsItem *child : scmItem->childItems()) {
                if (child->type() == QGraphicsPathItem::Type) {
                    auto *path = static_cast<QGraphicsPathItem *>(child);
                    if (path->pen().style() != Qt::NoPen)
                        colours.insert(path->pen().color().rgb());
                }
            }
            return colours;
        };
        QCOMPARE(pathColours(item("R1", &ScmItem::isComponent)), QSet<QRgb>{QColor(Qt::green).rgb()});
        // Components use the component figure colour, while the AMP block uses the plain figure
        // colour.
        QCOMPARE(pathColours(item("AMP", &ScmItem::isHierBlock)), QSet<QRgb>{QColor(Qt::magenta).rgb()});
    }

    // Re-applying colours gives the sheet on screen the look that showing it again gives it: net-group
    // colouring switched on, on and off again, or other settings; also for highlights made afterwards.
    void reappliedLookEqualsRebuiltLook_data()
    {
        // road 0 switches colouring on, road 1 switches it on and off, and road 2 changes the
        // settings; only road 1 must end up with the look the design had when opened.
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("lookAsOpened");
        QTest::newRow("net-group colours on") << 0 << false;
        QTest::newRow("net-group colours on and off") << 1 << true;
        QTest::newRow("settings changed") << 2 << false;
    }

    void reappliedLookEqualsRebuiltLook()
    {
        QFETCH(int, road);
        QFETCH(bool, lookAsOpened);
        open(sampleDir + "/sample.xml");
        // Snapshot of the look right after opening.
        const QStringList opened = sheetLook();
        switch (road) {
        case 0:
            action("useNetGroupColorsAction")->trigger();
            break;
        case 1:
            action("useNetGroupColorsAction")->trigger();
            action("useNetGroupColorsAction")->trigger();
            break;
        default:
            appConfig.colNetWire = Qt::darkCyan;
            appConfig.colNetBus = Qt::darkYellow;
            appConfig.colCompAttribute = Qt::darkRed;
            appConfig.colText = Qt::blue;
            appConfig.colCompFigure = Qt::darkGray;
            appConfig.colFigure = Qt::darkMagenta;
            appConfig.figureWidth = 0.3f;
            appConfig.wireWidth = 0.2f;
            appConfig.busWidth = 0.7f;
            window->applyColors();
            break;
        }
        // Highlights made now return to the look of the settings in force.
        for (ScmItem *scmItem : window->sheetItemTable()) {
            scmItem->setHighlighted(true);
            scmItem->setHighlighted(false);
        }
        const QStringList reapplied = sheetLook();
        // The look matches the opened one only when the final settings match those in force at
        // opening.
        QCOMPARE(reapplied == opened, lookAsOpened);
        // A net label keeps the wire colour, C1 the line widths of the sheet's settings.
        QVERIFY(reapplied.contains("VIEW fill " + appConfig.colNetWire.name(QColor::HexArgb)));
        QVERIFY(item("C1", &ScmItem::isComponent));
        QVERIFY(reapplied.contains("C1 line " + appConfig.colCompFigure.name(QColor::HexArgb) + " 0.5 1"));
        // The AMP block's figures in the block figure colour.
        const QStringList blockLines = reapplied.filter(QRegularExpression("^AMP line "));
        QVERIFY(!blockLines.isEmpty());
        // Every AMP line starts with the figure colour followed by a space, so no block line keeps
        // another colour.
        QCOMPARE(blockLines.filter("AMP line " + appConfig.colFigure.name(QColor::HexArgb) + " "),
                 blockLines);

        // Going down and back up rebuilds the sheet, and the rebuilt look must equal the reapplied
        // one.
        selectBlock(6);
        action("hierarchyDownAction")->trigger();
        action("hierarchyUpAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("sample"));
        QCOMPARE(sheetLook(), reapplied);
    }

    void twoNetGroups()
    {
        open(sampleDir + "/sample.xml");
        ScmItem *gnd = item("GND", &ScmItem::isNet);
        ScmItem *sigIn = item("SIG_IN", &ScmItem::isNet);
        ScmItem *d0 = item("D0", &ScmItem::isNet);
        QVERIFY(gnd->properties.contains("netGroup"));
        // The first colour goes to the first group and the second to the second; nets in neither
        // group keep the wire colour.
        window->showNetClass("POWER", "ANALOG", Qt::yellow, Qt::cyan);
        for (const QColor &colour : wireColours(gnd))
            QCOMPARE(colour, QColor(Qt::yellow));
        for (const QColor &colour : wireColours(sigIn))
            QCOMPARE(colour, QColor(Qt::cyan));
        for (const QColor &colour : wireColours(d0))
            QCOMPARE(colour, appConfig.colNetWire);
    }

    // Down into the first instance, up, down into the second, up, down into the first again: each descent
    // shows that instance's references and net labels in the sheet and in the docks.
    void downAndUpThroughBothInstances()
    {
        open(sampleDir + "/sample.xml");
        // Down is disabled until a block instance is selected.
        QVERIFY(!action("hierarchyDownAction")->isEnabled());
        struct Visit
        {
            int sheet;
            int block;
            QStringList references;
            QStringList nets;
        };
        // The third visit repeats the first, so nothing left over from the second instance may
        // show.
        const QList<Visit> visits{{1, 6, {"R10", "U10"}, {"AMP_OUT", "SIG_IN"}},
                                  {2, 8, {"R20", "U20"}, {"FB", "VOUT"}},
                                  {1, 6, {"R10", "U10"}, {"AMP_OUT", "SIG_IN"}}};
        for (const Visit &visit : visits) {
            window->showPage(visit.sheet);
            view()->setScale(3.0);
            view()->centerOn(120, 120);
            int h = 0, v = 0;
            // Scroll positions are recorded so they can be compared after going back up.
            view()->scrollPositions(&h, &v);
            selectBlock(visit.block);
            QVERIFY(action("hierarchyDownAction")->isEnabled());
            action("hierarchyDownAction")->trigger();
            QCOMPARE(window->currentDesignName(), QString("AMP"));
            // The title names the block's file; the reading's status text is gone.
            QCOMPARE(window->windowTitle(), "Quorbeline - " + sampleDir + "/AMP.xml");
            QCOMPARE(statusLine()->text(), QString());
            QVERIFY(!action("hierarchyDownAction")->isEnabled());
            QVERIFY(action("hierarchyUpAction")->isEnabled());
            QCOMPARE(shownNames(&ScmItem::isComponent), visit.references);
            QStringList labelled = shownNames(&ScmItem::isNet);
            labelled.removeAll(QString());
            QCOMPARE(labelled, visit.nets);
            QCOMPARE(topTexts(components()), visit.references);
            QCOMPARE(topTexts(nets()), visit.nets);
            // The rows lead to the items of the block sheet.
            QTreeWidgetItem *row = components()->topLevelItem(1)->child(0);
            // The second component's first placement row has three pin rows, and the first of them
            // shows pin "1".
            QCOMPARE(row->childCount(), 3);
            QCOMPARE(row->child(0)->text(2), QString("1"));
            doubleClick(components(), row, 1);
            QVERIFY(item(visit.references.at(1), &ScmItem::isComponent)->isHighlighted());

            action("hierarchyUpAction")->trigger();
            QCOMPARE(window->currentDesignName(), QString("sample"));
            QCOMPARE(window->windowTitle(), "Quorbeline - " + sampleDir + "/sample.xml");
            QCOMPARE(statusLine()->text(), QString());
            // Going up restores the sheet, scale and scroll positions, and empties the hierarchy
            // data.
            QCOMPARE(window->currentPageNumber(), visit.sheet);
            QCOMPARE(view()->scale(), 3.0);
            int h2 = 0, v2 = 0;
            view()->scrollPositions(&h2, &v2);
            QCOMPARE(h2, h);
            QCOMPARE(v2, v);
            QVERIFY(!action("hierarchyUpAction")->isEnabled());
            QVERIFY(window->hierarchyList().isEmpty());
            QVERIFY(!window->parentInstanceData());
            QVERIFY(topTexts(components()).contains("U1"));
        }
    }

    // The Name column of the Nets dock is as wide as its longest row needs on every road that fills the
    // docks: a design opened, a block entered and left, the designs cleared and a design opened again.
    void netNameColumnFitsOnEveryRoad()
    {
        // Empty when the column shows every row whole, else what is cut.
        auto cut = [this] {
            QTreeWidget *tree = nets();
            if (tree->topLevelItemCount() == 0)
                return QStringLiteral("no rows");
            // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so it
            // is called through the base pointer; the call is virtual and still reaches the tree's
            // own implementation.
            const int needed = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(0);
            if (tree->columnWidth(0) < needed)
                return QStringLiteral("column %1 wide, rows need %2").arg(tree->columnWidth(0)).arg(needed);
            return QString();
        };
        open(sampleDir + "/sample.xml");
        QCOMPARE(cut(), QString());
        selectBlock(6);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(topTexts(nets()), QStringList({"AMP_OUT", "SIG_IN"}));
        QCOMPARE(cut(), QString());
        action("hierarchyUpAction")->trigger();
        QVERIFY(topTexts(nets()).contains("SIG_IN"));
        QCOMPARE(cut(), QString());
        QVERIFY(window->clearScematic(false));
        QCOMPARE(nets()->topLevelItemCount(), 0);
        open(sampleDir + "/sample.xml");
        QCOMPARE(cut(), QString());
        selectBlock(6);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(cut(), QString());
    }

    // A block design kept in sheet files shows the instance's texts on the sheet read on demand; its file
    // name differs in case from the block's name.
    void blockInSheetFilesAndOtherCase()
    {
        // The block file is written as "amp.xml", in a different case from the block name "AMP".
        const QString sample = copySample("sheetfiles", "amp.xml", true);
        QVERIFY(!sample.isEmpty());
        open(sample);
        window->showPage(2);
        selectBlock(8);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(window->hierarchyList().size(), 1);
        QCOMPARE(shownNames(&ScmItem::isComponent), QStringList({"R20", "U20"}));
        action("hierarchyUpAction")->trigger();
        // Coming back up lands on sheet 2 again.
        QCOMPARE(window->currentPageNumber(), 2);
    }

    // Two levels down (sample, AMP, INNER) and back: each level comes back with its page, scale and scroll
    // positions; the second step up disables Hierarchie Up.
    void twoLevelsDownAndUp()
    {
        const QString sample = copySample("twolevels", "AMP.xml", false);
        QVERIFY(!sample.isEmpty());
        const QString dir = QFileInfo(sample).absolutePath();
        SDSchematic innerDesign;
        // INNER is AMP's design saved again under another name.
        QString innerPath = sampleDir + "/AMP.xml";
        QVERIFY(innerDesign.readXml(innerPath) != 0);
        innerDesign.name = "INNER";
        QVERIFY(innerDesign.writeXml(dir + "/INNER.xml", "INNER", true));
        SDSchematic top;
        QString path = sample;
        QVERIFY(top.readXml(path) != 0);
        SDSchematic amp;
        path = dir + "/AMP.xml";
        QVERIFY(amp.readXml(path) != 0);
        // Component 6 of the top design's sheet 1 becomes element 9 pointing at INNER, and is
        // placed on AMP's sheet 1 together with a copy of the AMP cell renamed INNER.
        SDComponent inner = top.sheets.value(1).components.value(6);
        inner.id = 9;
        inner.filename = "INNER";
        amp.sheets[1].components.insert(9, inner);
        amp.cells.insert("INNER", top.cells.value("AMP"));
        amp.cells["INNER"].name = "INNER";
        QVERIFY(amp.writeXml(dir + "/AMP.xml", "AMP", true));

        open(sample);
        window->showPage(2);
        view()->setScale(4.0);
        view()->centerOn(200, 150);
        int h1 = 0, v1 = 0;
        // The view state of the top level, to compare on the final step up.
        view()->scrollPositions(&h1, &v1);
        selectBlock(8);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("AMP"));
        view()->setScale(2.0);
        view()->centerOn(100, 100);
        int h2 = 0, v2 = 0;
        // The view state of the AMP level, to compare on the first step up.
        view()->scrollPositions(&h2, &v2);
        // Selects the nested instance by its name and new element id.
        emit view()->addHierBlock(QStringLiteral("INNER"), 9);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("INNER"));
        QCOMPARE(window->hierarchyList().size(), 2);

        action("hierarchyUpAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("AMP"));
        QCOMPARE(view()->scale(), 2.0);
        int h = 0, v = 0;
        view()->scrollPositions(&h, &v);
        QCOMPARE(QPoint(h, v), QPoint(h2, v2));
        QVERIFY(action("hierarchyUpAction")->isEnabled());

        action("hierarchyUpAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("sample"));
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(view()->scale(), 4.0);
        view()->scrollPositions(&h, &v);
        QCOMPARE(QPoint(h, v), QPoint(h1, v1));
        QVERIFY(!action("hierarchyUpAction")->isEnabled());
    }

    void blockNameLeavingTheFolderIsRefused()
    {
        open(sampleDir + "/sample.xml");
        emit view()->addHierBlock(QStringLiteral("../AMP"), 6);
        // The closer is created before the trigger, because the refusal box blocks inside the
        // trigger.
        BoxCloser boxes;
        action("hierarchyDownAction")->trigger();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen.first().contains("../AMP"));
        QVERIFY(window->hierarchyList().isEmpty());
        QCOMPARE(window->currentDesignName(), QString("sample"));
    }

    void missingBlockFileDoesNothing()
    {
        const QString sample = copySample("noblock", "OTHER.xml", false);
        open(sample);
        selectBlock(6);
        // There is no AMP.xml in the copy's folder, so going down changes nothing.
        action("hierarchyDownAction")->trigger();
        QVERIFY(window->hierarchyList().isEmpty());
        QCOMPARE(window->currentDesignName(), QString("sample"));
        QVERIFY(topTexts(components()).contains("U1"));
    }

    void parentFileGoneOnTheWayUp()
    {
        const QString sample = copySample("gone", "AMP.xml", false);
        open(sample);
        selectBlock(6);
        action("hierarchyDownAction")->trigger();
        // The parent file is deleted after descending; going up then empties the hierarchy but
        // stays on AMP.
        QVERIFY(QFile::remove(sample));
        action("hierarchyUpAction")->trigger();
        QVERIFY(window->hierarchyList().isEmpty());
        QCOMPARE(window->currentDesignName(), QString("AMP"));
    }

    // Deselecting keeps the id; a design without instance data leaves the docks of the block empty.
    void withoutInstanceDataTheDocksStayEmpty()
    {
        // AMP.xml is opened directly, so there is no parent instance to draw data from.
        open(sampleDir + "/AMP.xml");
        selectBlock(6);
        // Deselecting disables Down, and triggering it then does nothing.
        emit view()->delHierBlock();
        QVERIFY(!action("hierarchyDownAction")->isEnabled());
        action("hierarchyDownAction")->trigger();
        QVERIFY(window->hierarchyList().isEmpty());
        selectBlock(6);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(window->hierarchyList().size(), 1);
        QCOMPARE(components()->topLevelItemCount(), 0);
        QCOMPARE(nets()->topLevelItemCount(), 0);
        // Without instance data, the references keep their "?" placeholders.
        QCOMPARE(shownNames(&ScmItem::isComponent), QStringList({"R?", "U?"}));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
