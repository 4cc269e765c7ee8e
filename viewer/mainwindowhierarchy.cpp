// Hierarchy navigation: going down into a hierarchical block and back up, and the docks of a block instance.
#include "model/sdinstance.h"
#include "model/sdschematic.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"
#include "viewer/view.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTreeWidget>

#include <algorithm>

// Remembers the block that going down would enter. onHierarchyDown tests only the name, and
// fillDocksFromInstance reads the id again after the block is entered.
void MainWindow::addHierBlock(QString name, int id)
{
    selectedBlockName = name;
    selectedBlockId = id;
    hierarchyDownAction->setEnabled(true);
}

void MainWindow::delHierBlock()
{
    // Unhighlights every highlighted hierarchical block of the sheet items, then forgets the name.
    // The id is kept, but onHierarchyDown returns at once while the name is empty.
    for (ScmItem *item : std::as_const(sheetItems)) {
        if (item->isHierBlock() && item->isHighlighted())
            item->setHighlighted(false);
    }
    selectedBlockName.clear();
    hierarchyDownAction->setEnabled(false);
}

void MainWindow::clearHierarchy()
{
    session.clearHierarchy();
    hierarchyUpAction->setEnabled(false);
}

void MainWindow::forgetSheetOnScreen()
{
    // The view is detached from its scene before the scenes are released, so it never points at a
    // destroyed scene. Clearing the dock trees resets their models, which marks their row indexes
    // stale and empties their find fields through the connections made in connectNavigation.
    deleteSheetItems();
    view->setScene(nullptr);
    heldScene.reset();
    sheetScene.reset();
    peerSelection.clear();
    componentTree->clear();
    netTree->clear();
}

void MainWindow::onHierarchyDown()
{
    if (selectedBlockName.isEmpty())
        return;
    bool refused = false;
    // A refused name leads out of the design's folder. An empty result without a refusal returns
    // silently.
    const QString file = findBlockDesignFile(session.designFile(), selectedBlockName, &refused);
    if (refused) {
        QMessageBox::warning(this, tr("WARNING"),
                             tr("The block name\n%1\nleads out of the folder of the design; the block is not "
                                "opened.")
                                 .arg(selectedBlockName),
                             QMessageBox::Ok);
        return;
    }
    if (file.isEmpty())
        return;

    // The session keeps the level left with the instance data above the block and forgets its sheets.
    HierarchyEntry entry;
    // Scroll and scale are captured before the scene is dropped and handed to the session, so that
    // onHierarchyUp can restore this view.
    view->scrollPositions(&entry.horizontalScroll, &entry.verticalScroll);
    entry.scale = view->scale();
    session.enterBlock(file, selectedBlockId, entry);

    forgetSheetOnScreen();
    hierarchyDownAction->setEnabled(false);
    hierarchyUpAction->setEnabled(true);
    statusLine->setText(tr("Read XML Schematic File %1").arg(QFileInfo(file).baseName()));

    QString path = file;
    // The order matters. The block's design is loaded at page 0 first. Then fillDocksFromInstance
    // rebuilds the docks, reading the loaded sheets to drop buses and to find placement positions.
    // Only then are the rows linked to the sheet on screen.
    loadDesign(path, 0);
    progressBar->reset();
    fillDocksFromInstance();
    updateComponentTree(currentPage());
    updateNetTree(currentPage());
}

void MainWindow::onHierarchyUp()
{
    // The session drops the instance data of the block left and forgets its sheets.
    HierarchyEntry entry;
    // leaveBlock returns false when there is nothing to leave; otherwise entry holds the file,
    // page, scale and scroll positions stored on the way down.
    if (!session.leaveBlock(entry))
        return;
    // After the reload no block is selected, so going down stays off until one is chosen again.
    hierarchyDownAction->setEnabled(false);
    if (hierarchy().isEmpty())
        hierarchyUpAction->setEnabled(false);

    forgetSheetOnScreen();
    QString path = entry.file;
    loadDesign(path, entry.page);
    // The scale goes first, so the scroll positions apply to the restored zoom.
    view->setScale(entry.scale);
    view->setScrollPositions(entry.horizontalScroll, entry.verticalScroll);
}

void MainWindow::fillDocksFromInstance()
{
    SDSchematic *design = currentDesignObject();
    if (!design)
        return;
    componentTree->clear();
    netTree->clear();

    // The block is looked up in the instance data under two keys: the page of the level above (the
    // last hierarchy entry) and the id of the entered block. Without it the docks stay empty, but
    // they are still sorted, fitted and given their hints.
    const SDInstBlock *block = nullptr;
    const SDInstance *instance = session.blockInstance();
    if (instance) {
        const auto info = instance->sheetlist.constFind(hierarchy().last().page);
        if (info != instance->sheetlist.cend()) {
            const auto found = info->blocklist.constFind(selectedBlockId);
            if (found != info->blocklist.cend())
                block = &found.value();
        }
    }

    if (block) {
        QHash<QString, QTreeWidgetItem *> components;
        QHash<QString, QTreeWidgetItem *> nets;
        // The block's sheets in ascending number, so the rows do not follow the hash.
        QList<int> numbers = block->sheetlist.keys();
        std::sort(numbers.begin(), numbers.end());
        // Each sheet adds placement rows under one top row per component name and one per net
        // label. A name met on several sheets, or several times on one sheet, collects several
        // child rows.
        for (int number : std::as_const(numbers)) {
            const SDInstSheetInfo &info = block->sheetlist[number];
            const int n = info.sheetnr;
            const auto instSheet = instance->instanceSheets.constFind(info.info);
            if (instSheet == instance->instanceSheets.cend())
                continue;
            const QString page = QString::number(n);

            for (const SDInstComponent &component : instSheet->componentlist) {
                // A component without compname takes the first value of its reference property; a
                // component with neither gets no row.
                QString name = component.compname;
                if (name.isEmpty()) {
                    const auto reference = component.propertylist.constFind(QStringLiteral("reference"));
                    if (reference != component.propertylist.cend())
                        name = reference->values.value(0);
                }
                if (name.isEmpty())
                    continue;
                QTreeWidgetItem *top = components.value(name);
                if (!top) {
                    top = new QTreeWidgetItem(componentTree);
                    top->setText(0, name);
                    components.insert(name, top);
                }
                auto *child = new QTreeWidgetItem(top);
                child->setText(1, page);
                // placementRowOf uses the element id in UserRole+2 to pick a name row's first
                // placement. The position in UserRole+1 is set only when the design confirms the
                // component; updateComponentTree compares it with an item's anchor to link the
                // row.
                child->setData(1, Qt::UserRole + 2, component.id);
                QStringList pinNumbers;
                QPointF position;
                if (findBlockComponent(name, component, n, pinNumbers, position))
                    child->setData(1, Qt::UserRole + 1, position);
                // The design's pin numbers come first. Otherwise each instance pin shows its
                // label, or its id when the label is empty.
                if (!pinNumbers.isEmpty()) {
                    for (const QString &pinNumber : std::as_const(pinNumbers))
                        (new QTreeWidgetItem(child))->setText(2, pinNumber);
                } else {
                    for (const SDInstPin &pin : component.pinlist) {
                        (new QTreeWidgetItem(child))
                            ->setText(2, pin.pinlabel.isEmpty() ? QString::number(pin.id) : pin.pinlabel);
                    }
                }
            }

            const auto sheet = design->sheets.constFind(n);
            for (const SDInstNet &net : instSheet->netlist) {
                // Nets that the loaded sheet holds as buses get no row.
                if (sheet != design->sheets.cend() && sheet->buses.contains(net.id))
                    continue;
                QTreeWidgetItem *top = nets.value(net.netlabel);
                if (!top) {
                    top = new QTreeWidgetItem(netTree);
                    QString shown = net.netlabel;
                    // A label with exactly two percent signs, such as "%CLK%", is shown as "CLK"
                    // underlined. The raw label stays in UserRole, the role that updateNetTree
                    // indexes net rows by.
                    if (shown.count(QLatin1Char('%')) == 2) {
                        shown.remove(QLatin1Char('%'));
                        QFont font = top->font(0);
                        font.setUnderline(true);
                        top->setFont(0, font);
                    }
                    top->setText(0, shown);
                    top->setData(0, Qt::UserRole, net.netlabel);
                    nets.insert(net.netlabel, top);
                }
                auto *child = new QTreeWidgetItem(top);
                child->setText(1, page);
                // updateNetTree links this row only to a sheet item on the same page whose id
                // equals this net id.
                child->setData(1, Qt::UserRole + 2, net.id);
            }
        }
    }

    // Components sort naturally and nets by UTF-16 code units; both sorts keep equal names in the
    // order they were added.
    sortTopLevelRowsNaturally(componentTree);
    sortTopLevelRows(netTree);
    fitDockColumns();
    updateDockHints(session.levelAbove());
}

bool MainWindow::findBlockComponent(const QString &reference, const SDInstComponent &component, int sheet,
                                    QStringList &pinNumbers, QPointF &position)
{
    // Returns true only when the sheet has a component with this id, its reference equals the
    // given one, and every instance pin exists on it. Pins without a pinNumber property add
    // nothing, so the list can be shorter than the pin list.
    pinNumbers.clear();
    const SDSchematic *design = currentDesignObject();
    if (!design)
        return false;
    const auto found = design->sheets.constFind(sheet);
    if (found == design->sheets.cend())
        return false;
    const auto comp = found->components.constFind(component.id);
    if (comp == found->components.cend() || getReference(comp->properties) != reference)
        return false;
    for (const SDInstPin &instPin : component.pinlist) {
        const auto pin = comp->pins.constFind(instPin.id);
        if (pin == comp->pins.cend())
            return false;
        const QString number = getProperty(pin->properties, QStringLiteral("pinNumber"));
        if (!number.isEmpty())
            pinNumbers.append(number);
    }
    // The position is written only on success; on any false return the caller's point is left as
    // it was.
    position = QPointF(comp->x, comp->y);
    return true;
}
