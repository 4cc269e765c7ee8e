#pragma once

#include "rep_scmpcbswitch_source.h"

#include <QMap>
#include <QPointF>
#include <QString>
#include <utility>

class QTimer;

using NetLengths = QMap<QString, double>;
using CompPositions = QMap<QString, std::pair<bool, QPointF>>;

// The remote object the layout viewer acquires. Every call the peer makes is re-emitted unchanged as a
// signal; a repeating timer announces the program until the peer identifies itself.
class ScmPcbSwitch : public ScmPcbSwitchSimpleSource
{
    Q_OBJECT

public:
    static constexpr int ReconnectInterval = 5000;

    // reconnectInterval is the timer's period in ms; only tests pass anything but the default.
    explicit ScmPcbSwitch(QObject *parent = nullptr, int reconnectInterval = ReconnectInterval);
    ~ScmPcbSwitch() override;

    bool clientState() const { return peerConnected; }
    void startReconnectTimer();
    void stopReconnectTimer();
    bool reconnectTimerActive() const;

signals:
    void hasConnection(bool);

public slots:
    void timeout_slot();
    void server_slot(bool clientState) override;
    void sendSkewReportPathToMordrax(QString path) override;
    void sendKennungToMordrax(QString id) override;
    void sendNetGeometriesToMordrax(QByteArray block, int size) override;
    void sendNetLengthToMordrax(QMap<QString, double> lengths) override;
    void sendCompPositionsToMordrax(QMap<QString, std::pair<bool, QPointF>> positions) override;
    void sendStringToMordrax(QString text) override;

private:
    QTimer *reconnectTimer;
    int interval;
    bool peerConnected = false;
};
