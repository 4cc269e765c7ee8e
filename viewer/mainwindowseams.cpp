// The selection messages to the layout viewer and their send modes; the least behaviour of the slots that
// later parts of the program complete: the hierarchy, the docks' links to the sheet on screen.
#include "model/sdinstance.h"
#include "peer/busname.h"
#include "peer/scmpcbswitch.h"
#include "peer/scmribbon.h"
#include "peer/wdgcommunication.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"

#include <QAction>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QToolButton>

// Emitted straight to the switch rather than through sendCommand, so neither the peer-selection
// guard nor the client-state check holds it back.
void MainWindow::requestDesignName(const QString &name)
{
    emit pcbSwitch->sendStringToKorbalinth(QStringLiteral("!-GETDESIGNNAME-! %1").arg(name));
}

// A null item counts as no bus.
SelectedItem::SelectedItem(const ScmItem *item) : isBus(item && item->isBus()) {}

void MainWindow::sendCommand(const QString &message)
{
    // A selection shown on the layout viewer's behalf is not sent back to it as a new one, and nothing is
    // emitted for a layout viewer that is not there (it would not be kept for the next one either).
    if (showingPeerSelection || !pcbSwitch->clientState())
        return;
    emit pcbSwitch->sendStringToKorbalinth(message);
}

void MainWindow::expandBusName(QString &out, const QString &bus) const
{
    ::expandBusName(out, bus);
}

// Builds one space-separated string in the map's key order; a bus entry is handed to
// expandBusName, which appends its members to the same string. An empty selection gives an empty
// string.
QString MainWindow::selectedNetList() const
{
    QString list;
    for (auto it = selectedNets.cbegin(); it != selectedNets.cend(); ++it) {
        if (it->isBus) {
            expandBusName(list, it.key());
        } else {
            list += it.key();
            list += QLatin1Char(' ');
        }
    }
    return list;
}

// With immediate sending on (102), the keyword follows sendMode: for example, sendMode 103 and net
// "CLK" send "!-GETNETLENGTH-! CLK". With any other sendMode a plain net sends "!-NetOn-!" and a
// bus "!-NETS-!" with its expanded members.
void MainWindow::addSelNet(QString name, ScmItem *item)
{
    if (sendImmediatelyMode == 102) {
        QString message;
        if (item && item->isBus()) {
            message = sendMode == 103   ? QStringLiteral("!-GETNETLENGTH-! ")
                      : sendMode == 104 ? QStringLiteral("!-GETNETGEOMETRY-! ")
                                        : QStringLiteral("!-NETS-! ");
            expandBusName(message, name);
        } else {
            message = sendMode == 103   ? QStringLiteral("!-GETNETLENGTH-! %1").arg(name)
                      : sendMode == 104 ? QStringLiteral("!-GETNETGEOMETRY-! %1").arg(name)
                                        : QStringLiteral("!-NetOn-! %1").arg(name);
        }
        sendCommand(message);
    }
    // With a null item the message still goes out, but nothing is recorded for the final send.
    if (item)
        selectedNets.insert(name, item);
}

// The entry is removed whatever the send mode, so the selection stays in step with the highlights.
void MainWindow::delSelNet(QString name, ScmItem *item)
{
    if (sendImmediatelyMode == 102) {
        // Without the item the entry tells whether the name is a bus.
        const bool bus = item ? item->isBus() : selectedNets.value(name).isBus;
        QString message;
        if (bus) {
            message = QStringLiteral("!-NetsOff-! ");
            expandBusName(message, name);
        } else {
            message = QStringLiteral("!-NetOff-! %1").arg(name);
        }
        sendCommand(message);
    }
    selectedNets.remove(name);
}

// Same scheme as addSelNet, but components have no length or geometry variant.
void MainWindow::addSelComp(QString name, ScmItem *item)
{
    if (sendImmediatelyMode == 102)
        sendCommand(QStringLiteral("!-CompOn-! %1").arg(name));
    if (item)
        selectedComps.insert(name, item);
}

void MainWindow::delSelComp(QString name, ScmItem *item)
{
    Q_UNUSED(item)
    if (sendImmediatelyMode == 102)
        sendCommand(QStringLiteral("!-CompOff-! %1").arg(name));
    selectedComps.remove(name);
}

// The rollback keeps sendCommand silent while the peer's selection is taken over, and restores the
// flag on every return path.
void MainWindow::selectFromLayoutViewer(const QStringList &nets, const QStringList &comps)
{
    const QScopedValueRollback<bool> guard(showingPeerSelection, true);
    // Sheet-item order is no order; the sets order their entries by name.
    for (ScmItem *item : std::as_const(sheetItems)) {
        // Skipping items already highlighted keeps them from being added twice.
        if (item->isHighlighted())
            continue;
        // Net and bus names are matched first, so an item that is both a net and a component is
        // taken as a net.
        if ((item->isNet() || item->isBus()) && nets.contains(item->name)) {
            item->setHighlighted(true);
            addSelNet(item->name, item);
        } else if (item->isComponent() && comps.contains(item->name)) {
            item->setHighlighted(true);
            addSelComp(item->name, item);
        }
    }
}

// A length or geometry mode takes precedence over sending the selection. Otherwise nets and then
// components go out in a single message, e.g. nets A and B with component U1 give "!-NETS-! A B
// !-COMPS-! U1 ".
void MainWindow::sendToKorbalinth()
{
    if (sendMode == 103) {
        requestNetLength();
        return;
    }
    if (sendMode == 104) {
        requestNetGeometry();
        return;
    }
    if (selectedNets.isEmpty() && selectedComps.isEmpty())
        return;
    QString message;
    if (!selectedNets.isEmpty())
        message = QStringLiteral("!-NETS-! ") + selectedNetList();
    if (!selectedComps.isEmpty()) {
        message += QStringLiteral("!-COMPS-! ");
        for (auto it = selectedComps.cbegin(); it != selectedComps.cend(); ++it) {
            message += it.key();
            message += QLatin1Char(' ');
        }
    }
    sendCommand(message);
}

void MainWindow::requestNetLength()
{
    // Nothing is sent unless the communication action is checked, and the warning is shown only
    // when it is.
    if (!communicationAction->isChecked())
        return;
    if (selectedNets.isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"), tr("No net selected!"), QMessageBox::Ok);
        return;
    }
    sendCommand(QStringLiteral("!-GETNETLENGTH-! ") + selectedNetList());
}

void MainWindow::requestNetGeometry()
{
    if (!communicationAction->isChecked())
        return;
    if (selectedNets.isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"), tr("No net selected!"), QMessageBox::Ok);
        return;
    }
    sendCommand(QStringLiteral("!-GETNETGEOMETRY-! ") + selectedNetList());
}

// The sheet selection is cleared first; the remaining references are then sent without duplicates,
// and ref is sent on its own even when refs is empty.
void MainWindow::onSendReferenceToPcb(QStringList refs, QString ref)
{
    unselect();
    if (!refs.isEmpty()) {
        refs.removeDuplicates();
        QString message = QStringLiteral("!-COMPS-! ");
        for (const QString &other : std::as_const(refs)) {
            message += other;
            message += QLatin1Char(' ');
        }
        sendCommand(message);
    }
    sendCommand(QStringLiteral("!-CompOn-! %1").arg(ref));
}

void MainWindow::getNetLength(bool on)
{
    // Switching either length or geometry off returns to 101, so turning geometry on after length
    // leaves only 104 in force.
    sendMode = on ? 103 : 101;
}

void MainWindow::getNetGeometry(bool on)
{
    sendMode = on ? 104 : 101;
}

void MainWindow::sendImmediately(bool on)
{
    // Only the value 102 makes the add and delete slots send at once.
    sendImmediatelyMode = on ? 102 : 101;
}

void MainWindow::connectRibbon()
{
    WdgCommunication *panel = ribbonDock->communicationWidget();
    connect(panel, &WdgCommunication::getNetLength, this, &MainWindow::getNetLength);
    connect(panel, &WdgCommunication::getNetGeometry, this, &MainWindow::getNetGeometry);
    // The ribbon's three toggles change only the modes; nothing is sent until the button or a
    // selection change sends it.
    connect(panel, &WdgCommunication::sendImmmedialety, this, &MainWindow::sendImmediately);
    // On press: holding the button down is enough to send.
    connect(panel->sendButton(), &QToolButton::pressed, this, &MainWindow::sendToKorbalinth);
}

void MainWindow::addHierBlock(QString name, int id)
{
    selectedBlockName = name;
    selectedBlockId = id;
}

// Only the name is cleared; selectedBlockId keeps its last value.
void MainWindow::delHierBlock()
{
    selectedBlockName.clear();
}

void MainWindow::clearHierarchy() {}

// The page argument is ignored and no tree changes.
void MainWindow::updateComponentTree(int page) {}

void MainWindow::updateNetTree(int page) {}
