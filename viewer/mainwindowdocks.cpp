// The Components and Nets docks: their rows linked to the items of the sheet on screen, double clicks that
// show a row's sheet and its item, and the wiring of the navigation widgets.
#include "model/sdschematic.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/view.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// Positions written with different precision still name the same placement.
constexpr double positionTolerance = 0.001;

bool samePosition(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= positionTolerance && std::abs(a.y() - b.y()) <= positionTolerance;
}

// A child row of a top-level row: one placement of a component, or one sheet of a net.
bool isPlacementRow(const QTreeWidgetItem *row)
{
    return row && row->parent() && !row->parent()->parent();
}

// The placement row a double click on a row stands for: a placement row itself, the placement of a pin row,
// or the first placement of a name row (lowest sheet number, then lowest element id). Null without one.
QTreeWidgetItem *placementRowOf(QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    if (!row->parent()) {
        QTreeWidgetItem *first = nullptr;
        auto place = [](const QTreeWidgetItem *placement) {
            return std::pair(placement->text(1).toInt(), placement->data(1, Qt::UserRole + 2).toInt());
        };
        for (int i = 0; i < row->childCount(); ++i) {
            if (!first || place(row->child(i)) < place(first))
                first = row->child(i);
        }
        return first;
    }
    return isPlacementRow(row) ? row : placementRowOf(row->parent());
}

ScmItem *linkedItem(const QVariant &link)
{
    if (!link.canConvert<QGraphicsItem *>())
        return nullptr;
    return qgraphicsitem_cast<ScmItem *>(link.value<QGraphicsItem *>());
}

// Sorts the top-level rows by their column-0 texts; rows with equal texts keep their order.
template <class Less> void sortRowsBy(QTreeWidget *tree, Less less)
{
    QList<QTreeWidgetItem *> rows;
    rows.reserve(tree->topLevelItemCount());
    while (tree->topLevelItemCount() > 0)
        rows.append(tree->takeTopLevelItem(tree->topLevelItemCount() - 1));
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), [&less](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return less(a->text(0), b->text(0));
    });
    tree->addTopLevelItems(rows);
}

} // namespace

void sortTopLevelRows(QTreeWidget *tree)
{
    // QString's operator< compares UTF-16 code units; the tree's own sort would follow the locale.
    sortRowsBy(tree, [](const QString &a, const QString &b) { return a < b; });
}

void sortTopLevelRowsNaturally(QTreeWidget *tree)
{
    sortRowsBy(tree, naturalLess);
}

void MainWindow::connectNavigation()
{
    connect(componentTree, &QTreeWidget::doubleClicked, this, &MainWindow::componentSelected);
    connect(netTree, &QTreeWidget::doubleClicked, this, &MainWindow::netSelected);
    // A dock's find field selects as one types. Its text belongs to the list it was typed into: when the
    // list is emptied (another design, a block entered or left, the designs cleared) or an empty list is
    // filled (the first design opened), the text goes too, without selecting anything in the list that
    // follows.
    const auto followFind = [this](QDockWidget *dock, QTreeWidget *tree,
                                   void (MainWindow::*onFind)(QString)) {
        auto *edit = dock->findChild<QLineEdit *>(QStringLiteral("findEdit"));
        if (!edit)
            return;
        connect(edit, &QLineEdit::textChanged, this, onFind);
        const auto forget = [edit] {
            const QSignalBlocker quiet(edit);
            edit->clear();
        };
        const QAbstractItemModel *model = tree->model();
        connect(model, &QAbstractItemModel::modelReset, edit, forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, edit,
                [model, forget](const QModelIndex &parent) {
                    if (!parent.isValid() && model->rowCount() == 0)
                        forget();
                });
    };
    followFind(componentsDock, componentTree, &MainWindow::onFindComponent);
    followFind(netsDock, netTree, &MainWindow::onFindNet);
    connect(searchButton, &QPushButton::clicked, this, &MainWindow::searchText);
    connect(searchEdit, &QLineEdit::returnPressed, this, &MainWindow::searchText);
    connect(hierarchyDownAction, &QAction::triggered, this, &MainWindow::onHierarchyDown);
    connect(hierarchyUpAction, &QAction::triggered, this, &MainWindow::onHierarchyUp);
    connect(useNetGroupColorsAction, &QAction::triggered, this, &MainWindow::useNetGroupColors);
    followDockChanges(componentTree, componentDockRows);
    followDockChanges(netTree, netDockRows);
}

void MainWindow::followDockChanges(QTreeWidget *tree, DockRows &rows)
{
    // Any change of the rows but the links (which are set with the model's signals blocked) makes the
    // index stale; it is made again when next needed.
    const QAbstractItemModel *model = tree->model();
    const auto stale = [&rows] { rows.stale = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
}

const QHash<QString, QList<int>> &MainWindow::dockRows(QTreeWidget *tree, DockRows &rows, int role) const
{
    if (rows.stale) {
        rows.byName.clear();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows.byName[tree->topLevelItem(i)->data(0, role).toString()].append(i);
        rows.stale = false;
    }
    return rows.byName;
}

// Clears the given links of the placement rows. The rows that hold links are remembered as they are set; when
// one of them has gone from the tree meanwhile (rows taken out and put back, as a sort does), every row is
// cleared.
static void clearLinks(QTreeWidget *tree, QList<QPersistentModelIndex> &linked,
                       std::initializer_list<int> roles)
{
    QAbstractItemModel *model = tree->model();
    const bool tracked =
        std::all_of(linked.cbegin(), linked.cend(), [model](const QPersistentModelIndex &row) {
            return row.isValid() && row.model() == model;
        });
    const auto clear = [&roles](QTreeWidgetItem *row) {
        for (const int role : roles) {
            if (row->data(1, role).isValid())
                row->setData(1, role, QVariant());
        }
    };
    if (tracked) {
        for (const QPersistentModelIndex &row : std::as_const(linked))
            clear(tree->topLevelItem(row.parent().row())->child(row.row()));
    } else {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = tree->topLevelItem(i);
            for (int j = 0; j < top->childCount(); ++j)
                clear(top->child(j));
        }
    }
    linked.clear();
}

// Calls link(row number, row, item) for each top-level row of tree named as an item of byName, the names in
// ascending order.
template <class Link>
static void forEachNamedRow(QTreeWidget *tree, const QHash<QString, QList<int>> &tops,
                            const QMultiHash<QString, ScmItem *> &byName, Link link)
{
    const QStringList names = byName.uniqueKeys();
    for (const QString &name : names) {
        for (const int i : tops.value(name)) {
            QTreeWidgetItem *top = tree->topLevelItem(i);
            const auto range = byName.equal_range(name);
            for (auto it = range.first; it != range.second; ++it)
                link(i, top, it.value());
        }
    }
}

void MainWindow::updateComponentTree(int page)
{
    const QString key = QString::number(page);
    // The component items of the sheet on screen by name, in ascending element id.
    QMultiHash<QString, ScmItem *> byName;
    QList<ScmItem *> components;
    for (ScmItem *item : sheetItems.values(key)) {
        if (item->isComponent())
            components.append(item);
    }
    std::sort(components.begin(), components.end(),
              [](const ScmItem *a, const ScmItem *b) { return a->id > b->id; });
    for (ScmItem *item : std::as_const(components))
        byName.insert(item->name, item);

    // The links are no shown data: the view is not told of each change, which on a large tree costs more
    // than the sheet itself.
    QAbstractItemModel *model = componentTree->model();
    const QSignalBlocker quiet(model);
    clearLinks(componentTree, linkedComponentRows, {Qt::UserRole});
    const auto &tops = dockRows(componentTree, componentDockRows, Qt::DisplayRole);
    forEachNamedRow(componentTree, tops, byName, [&](int i, QTreeWidgetItem *top, ScmItem *item) {
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem *child = top->child(j);
            if (child->text(1).toInt() != page || child->text(1) != key)
                continue;
            if (child->data(1, Qt::UserRole).isValid())
                continue; // taken by an item of lower element id at the same place
            if (samePosition(child->data(1, Qt::UserRole + 1).toPointF(), item->anchor)) {
                child->setData(1, Qt::UserRole, QVariant::fromValue<QGraphicsItem *>(item));
                linkedComponentRows.append(model->index(j, 1, model->index(i, 0)));
            }
        }
    });
}

void MainWindow::updateNetTree(int page)
{
    if (netTree->topLevelItemCount() == 0)
        return;
    const QString key = QString::number(page);
    // The first drawn wire of an item (nets and buses only have them); the items without one have no row.
    const auto wireOf = [](const ScmItem *item) -> const NetPathItem * {
        if (!item->isNet() && !item->isBus())
            return nullptr;
        for (const QGraphicsItem *child : item->childItems()) {
            if (child->type() == NetPathItem::Type) {
                const auto *wire = static_cast<const NetPathItem *>(child);
                return wire->path().elementCount() == 0 ? nullptr : wire;
            }
        }
        return nullptr;
    };
    QMultiHash<QString, ScmItem *> byName;
    for (auto it = sheetItems.constFind(key); it != sheetItems.cend() && it.key() == key; ++it) {
        if (wireOf(it.value()))
            byName.insert(it.value()->name, it.value());
    }

    // As for the components: links only, the view is not told.
    QAbstractItemModel *model = netTree->model();
    const QSignalBlocker quiet(model);
    clearLinks(netTree, linkedNetRows, {int(Qt::UserRole), Qt::UserRole + 1});
    const auto &tops = dockRows(netTree, netDockRows, Qt::UserRole);
    forEachNamedRow(netTree, tops, byName, [&](int i, QTreeWidgetItem *top, ScmItem *item) {
        const NetPathItem *wire = wireOf(item);
        const QPointF first = wire->mapToScene(QPointF(wire->path().elementAt(0)));
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem *child = top->child(j);
            if (child->text(1).toInt() != page || child->data(1, Qt::UserRole + 2).toInt() != item->id)
                continue;
            child->setData(1, Qt::UserRole, first);
            child->setData(1, Qt::UserRole + 1, QVariant::fromValue<QGraphicsItem *>(item));
            linkedNetRows.append(model->index(j, 1, model->index(i, 0)));
        }
    });
}

// A sheet the design has, in memory or in its sheet files.
static bool designHoldsSheet(const SDSchematic *design, int page)
{
    return page != 0 && (design->sheetNumbers.contains(page) || design->sheets.contains(page));
}

void MainWindow::componentSelected(const QModelIndex &)
{
    // Any column of any row goes to the placement the row stands for; its page column holds the links.
    QTreeWidgetItem *row = placementRowOf(componentTree->currentItem());
    if (!row)
        return;
    const int column = 1;
    QVariant link = row->data(column, Qt::UserRole);
    SDSchematic *design = currentDesignObject();
    ScmItem *item = nullptr;
    if (design && !link.isValid()) {
        const int page = row->text(1).toInt();
        if (design->sheets.isEmpty() || !designHoldsSheet(design, page) || page == currentPage())
            return;
        const double scale = view->scale();
        const int entry = pageCombo->findData(QString::number(page), Qt::UserRole,
                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0)
            showComboEntry(entry);
        else
            showPage(page);
        link = row->data(column, Qt::UserRole);
        if (!link.isValid())
            return;
        unselect();
        item = linkedItem(link);
        if (!item)
            return;
        view->setScale(scale);
    } else if (link.isValid()) {
        unselect();
        item = linkedItem(link);
        if (!item)
            return;
        const QString page = row->text(column);
        if (pageCombo->currentData(Qt::UserRole).toString() != page) {
            const int entry =
                pageCombo->findData(page, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (entry >= 0)
                pageCombo->setCurrentIndex(entry);
        }
    } else {
        return;
    }
    view->centerOn(item->anchor);
    item->setHighlighted(true);
    peerSelection.keepComp(item->name);
}

void MainWindow::netSelected(const QModelIndex &)
{
    QTreeWidgetItem *row = placementRowOf(netTree->currentItem());
    if (!row)
        return;
    const int column = 1;
    QVariant point = row->data(column, Qt::UserRole);
    QVariant link = row->data(column, Qt::UserRole + 1);
    SDSchematic *design = currentDesignObject();
    ScmItem *item = nullptr;
    if (design && !point.isValid()) {
        const int page = row->text(1).toInt();
        if (design->sheets.isEmpty() || !designHoldsSheet(design, page))
            return;
        if (page != currentPage()) {
            const int entry = pageCombo->findData(QString::number(page), Qt::UserRole,
                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (entry >= 0)
                showComboEntry(entry);
            else
                showPage(page);
        }
        point = row->data(column, Qt::UserRole);
        link = row->data(column, Qt::UserRole + 1);
        if (!point.isValid() || !link.isValid())
            return;
        unselect();
        item = linkedItem(link);
        if (!item)
            return;
        view->ensureVisible(item, 50, 50);
    } else if (point.isValid() && link.isValid()) {
        unselect();
        item = linkedItem(link);
        if (!item)
            return;
        const QString page = row->text(column);
        if (pageCombo->currentData(Qt::UserRole).toString() == page) {
            view->ensureVisible(item, 50, 50);
        } else {
            const int entry =
                pageCombo->findData(page, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (entry >= 0) {
                pageCombo->setCurrentIndex(entry);
                view->centerOn(point.toPointF());
            }
        }
    } else {
        return;
    }
    item->setHighlighted(true);
    peerSelection.keepNet(item->name, item->isBus());
}

void MainWindow::onSendReferenceToScm(QString reference, QString page)
{
    const int number = page.toInt();
    unselect();
    SDSchematic *design = currentDesignObject();
    if (!design || design->sheets.isEmpty())
        return;
    const double scale = view->scale();
    if (number != currentPage() && designHoldsSheet(design, number)) {
        const int entry = pageCombo->findData(QString::number(number), Qt::UserRole,
                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0)
            showComboEntry(entry);
        else
            showPage(number);
        view->setScale(scale);
    }
    // Highlighted in ascending element id; the view centres on the first.
    QList<ScmItem *> found;
    for (ScmItem *item : std::as_const(sheetItems)) {
        if (item->name == reference)
            found.append(item);
    }
    std::sort(found.begin(), found.end(), [](const ScmItem *a, const ScmItem *b) { return a->id < b->id; });
    for (ScmItem *item : std::as_const(found)) {
        item->setHighlighted(true);
        peerSelection.keepComp(item->name);
    }
    if (!found.isEmpty())
        view->centerOn(found.first()->anchor);

    const QList<QTreeWidgetItem *> rows = componentTree->findItems(reference, Qt::MatchExactly, 0);
    if (!rows.isEmpty()) {
        componentTree->setCurrentItem(rows.first(), 0,
                                      QItemSelectionModel::Select | QItemSelectionModel::Current);
        componentTree->expandItem(rows.first());
    }
}
