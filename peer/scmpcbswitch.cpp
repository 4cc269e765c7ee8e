/*
 * Remote-object source that passes the layout viewer's calls on as local signals and tracks
 * whether the peer is connected. A repeating timer, started in the constructor, sets currState and
 * re-emits connected with the last known client state on every tick. server_slot records the
 * client state, emits it, and restarts the timer when the client drops. Nothing here stops the
 * timer on connect; callers use stopReconnectTimer.
 */
#include "peer/scmpcbswitch.h"

#include <QMetaType>
#include <QTimer>

ScmPcbSwitch::ScmPcbSwitch(QObject *parent, int reconnectInterval)
    : ScmPcbSwitchSimpleSource(parent), reconnectTimer(new QTimer(this)), interval(reconnectInterval)
{
    // The maps are registered under their spelled-out type names, so signals declared with those
    // spellings resolve to these aliases.
    qRegisterMetaType<NetLengths>("QMap<QString,double>");
    qRegisterMetaType<CompPositions>("QMap<QString,std::pair<bool,QPointF>>");
    connect(reconnectTimer, &QTimer::timeout, this, &ScmPcbSwitch::timeout_slot);
    // The first tick comes one full interval after construction.
    reconnectTimer->start(interval);
}

ScmPcbSwitch::~ScmPcbSwitch()
{
    reconnectTimer->stop();
}

void ScmPcbSwitch::startReconnectTimer()
{
    // A running timer is left alone, so its current period is not restarted.
    if (!reconnectTimer->isActive())
        reconnectTimer->start(interval);
}

void ScmPcbSwitch::stopReconnectTimer()
{
    reconnectTimer->stop();
}

bool ScmPcbSwitch::reconnectTimerActive() const
{
    return reconnectTimer->isActive();
}

void ScmPcbSwitch::timeout_slot()
{
    // Runs on every tick until the timer is stopped; connected repeats the state last set by
    // server_slot.
    setCurrState(true);
    emit connected(peerConnected);
}

void ScmPcbSwitch::server_slot(bool clientState)
{
    peerConnected = clientState;
    emit hasConnection(clientState);
    emit connected(clientState);
    // On a drop the timer is restarted with a full period, even if it was already running.
    if (!clientState)
        reconnectTimer->start(interval);
}

void ScmPcbSwitch::sendSkewReportPathToMordrax(QString path)
{
    emit getSkewReportPathFromKorbalinth(path);
}

void ScmPcbSwitch::sendKennungToMordrax(QString id)
{
    emit getKennungFromKorbalinth(id);
}

void ScmPcbSwitch::sendNetGeometriesToMordrax(QByteArray block, int size)
{
    emit getNetGeometriesFromKorbalinth(block, size);
}

void ScmPcbSwitch::sendNetLengthToMordrax(QMap<QString, double> lengths)
{
    emit getNetLengthLengthFromKorbalinth(lengths);
}

void ScmPcbSwitch::sendCompPositionsToMordrax(QMap<QString, std::pair<bool, QPointF>> positions)
{
    emit getCompPositionsFromKorbalinth(positions);
}

void ScmPcbSwitch::sendStringToMordrax(QString text)
{
    emit getStringFromKorbalinth(text);
}
