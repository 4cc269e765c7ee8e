// Cross-probing with the layout viewer: the window's selection changes, the send button and the browser's
// "Send to Layout" become the messages of the peer selection; the ribbon's boxes set its send modes.
#include "peer/busname.h"
#include "peer/peerprotocol.h"
#include "peer/scmpcbswitch.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"
#include "viewer/scmribbon.h"
#include "viewer/wdgcommunication.h"

#include <QAction>
#include <QMessageBox>
#include <QToolButton>

void MainWindow::requestDesignName(const QString &name)
{
    emit pcbSwitch->sendStringToKorbalinth(peerMessage(PeerKeyword::GetDesignName, name));
}

void MainWindow::sendCommand(const QString &message)
{
    // A null text is a change that sends nothing. A selection shown on the layout viewer's behalf is not sent
    // back to it as a new one, and nothing is emitted for a layout viewer that is not there (it would not be
    // kept for the next one either).
    if (message.isNull() || peerSelection.showingPeerSelection() || !pcbSwitch->clientState())
        return;
    emit pcbSwitch->sendStringToKorbalinth(message);
}

void MainWindow::expandBusName(QString &out, const QString &bus) const
{
    ::expandBusName(out, bus);
}

void MainWindow::addSelNet(QString name, ScmItem *item)
{
    sendCommand(peerSelection.addNet(name, item && item->isBus(), item != nullptr));
}

void MainWindow::delSelNet(QString name, ScmItem *item)
{
    sendCommand(peerSelection.removeNet(name, item ? std::optional<bool>(item->isBus()) : std::nullopt));
}

void MainWindow::addSelComp(QString name, ScmItem *item)
{
    sendCommand(peerSelection.addComp(name, item != nullptr));
}

void MainWindow::delSelComp(QString name, ScmItem *item)
{
    Q_UNUSED(item)
    sendCommand(peerSelection.removeComp(name));
}

void MainWindow::selectFromLayoutViewer(const QStringList &nets, const QStringList &comps)
{
    const PeerSelection::PeerSelectionShown shown(peerSelection);
    // Sheet-item order is no order; the sets order their entries by name.
    for (ScmItem *item : std::as_const(sheetItems)) {
        if (item->isHighlighted())
            continue;
        if ((item->isNet() || item->isBus()) && nets.contains(item->name)) {
            item->setHighlighted(true);
            addSelNet(item->name, item);
        } else if (item->isComponent() && comps.contains(item->name)) {
            item->setHighlighted(true);
            addSelComp(item->name, item);
        }
    }
}

void MainWindow::sendToKorbalinth()
{
    if (peerSelection.sendMode() == SendMode::NetLength) {
        requestNetLength();
        return;
    }
    if (peerSelection.sendMode() == SendMode::NetGeometry) {
        requestNetGeometry();
        return;
    }
    sendCommand(peerSelection.selectionMessage());
}

void MainWindow::requestNetLength()
{
    sendNetRequest(PeerKeyword::GetNetLength);
}

void MainWindow::requestNetGeometry()
{
    sendNetRequest(PeerKeyword::GetNetGeometry);
}

void MainWindow::sendNetRequest(PeerKeyword request)
{
    if (!communicationAction->isChecked())
        return;
    if (peerSelection.nets().isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"), tr("No net selected!"), QMessageBox::Ok);
        return;
    }
    sendCommand(peerSelection.netRequest(request));
}

void MainWindow::onSendReferenceToPcb(QStringList refs, QString ref)
{
    unselect();
    if (!refs.isEmpty()) {
        refs.removeDuplicates();
        QString message = peerListStart(PeerKeyword::Comps);
        for (const QString &other : std::as_const(refs))
            appendPeerName(message, other);
        sendCommand(message);
    }
    sendCommand(peerMessage(PeerKeyword::CompOn, ref));
}

void MainWindow::getNetLength(bool on)
{
    peerSelection.setSendMode(on ? SendMode::NetLength : SendMode::Selection);
}

void MainWindow::getNetGeometry(bool on)
{
    peerSelection.setSendMode(on ? SendMode::NetGeometry : SendMode::Selection);
}

void MainWindow::sendImmediately(bool on)
{
    peerSelection.setSendTiming(on ? SendTiming::Immediate : SendTiming::Deferred);
}

void MainWindow::connectRibbon()
{
    WdgCommunication *panel = ribbonDock->communicationWidget();
    connect(panel, &WdgCommunication::getNetLength, this, &MainWindow::getNetLength);
    connect(panel, &WdgCommunication::getNetGeometry, this, &MainWindow::getNetGeometry);
    connect(panel, &WdgCommunication::sendImmmedialety, this, &MainWindow::sendImmediately);
    // On press: holding the button down is enough to send.
    connect(panel->sendButton(), &QToolButton::pressed, this, &MainWindow::sendToKorbalinth);
}
