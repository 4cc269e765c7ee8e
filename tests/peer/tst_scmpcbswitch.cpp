/*
 * Tests a remoting source hosted on a local QRemoteObjectHost, with a TestPeer replica on the
 * other side. The tests cover the interface as the peer sees it, the ticks that announce the link
 * state before and after the peer attaches, the server_slot exchange that drives the link and the
 * reconnect timer, a property pushed from the peer, and the forwarding of calls and signals in
 * both directions. init() builds a fresh source and host for every test and cleanup() destroys
 * them, so no spy or peer state carries over from one test to the next.
 */
#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"

#include <QApplication>
#include <QRemoteObjectHost>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestScmPcbSwitch : public QObject
{
    Q_OBJECT

private:
    // Interval handed to the source's constructor; several tests wait for repeated ticks, so this
    // sets how quickly they finish.
    static constexpr int tick = 60;
    std::unique_ptr<ScmPcbSwitch> source;
    std::unique_ptr<QRemoteObjectHost> host;

private slots:
    void init()
    {
        // No parent, so the unique_ptr alone owns the source and cleanup() controls when it dies.
        source = std::make_unique<ScmPcbSwitch>(nullptr, tick);
        // The source is published at the local address "local:replica" with no registry URL, using
        // only the built-in schemas.
        host = std::make_unique<QRemoteObjectHost>(QUrl("local:replica"), QUrl(),
                                                   QRemoteObjectHost::BuiltInSchemasOnly);
        // If remoting cannot be enabled, init() fails and the test body never runs against an
        // unpublished source.
        QVERIFY(host->enableRemoting(source.get()));
    }

    void cleanup()
    {
        // The host goes first, so it never holds an object that has already been destroyed.
        host.reset();
        source.reset();
    }

    void interfaceAsThePeerSeesIt()
    {
        // The type name and the 40-character signature come from the generated metaobjects; source
        // and replica must carry the same signature for the replica to attach.
        const QMetaObject *meta = &ScmPcbSwitchSource::staticMetaObject;
        QCOMPARE(meta->classInfo(meta->indexOfClassInfo("RemoteObject Type")).value(), "ScmPcbSwitch");
        const QByteArray digest = meta->classInfo(meta->indexOfClassInfo("RemoteObject Signature")).value();
        QCOMPARE(digest.size(), 40);
        QCOMPARE(digest, QByteArray(ScmPcbSwitchReplica::staticMetaObject
                                        .classInfo(ScmPcbSwitchReplica::staticMetaObject.indexOfClassInfo(
                                            "RemoteObject Signature"))
                                        .value()));
        // Counting from methodOffset() leaves out the inherited methods, so 20 is the class's own
        // count. The fixed indices 10, 12 and 19 pin the order of the interface, so reordering or
        // inserting methods fails here.
        QCOMPARE(meta->methodCount() - meta->methodOffset(), 20);
        QCOMPARE(meta->method(meta->methodOffset() + 10).methodSignature(),
                 QByteArray("getCompPositionsFromKorbalinth(QMap<QString,std::pair<bool,QPointF>>)"));
        QCOMPARE(meta->method(meta->methodOffset() + 12).methodSignature(),
                 QByteArray("pushCurrState(bool)"));
        QCOMPARE(meta->method(meta->methodOffset() + 19).methodSignature(),
                 QByteArray("sendStringToMordrax(QString)"));
    }

    void ticksAnnounceUntilThePeerAnswers()
    {
        // With no peer attached yet, the ticks turn currState true once and emit connected only
        // with false.
        QSignalSpy stateSpy(source.get(), &ScmPcbSwitch::currStateChanged);
        QSignalSpy connectedSpy(source.get(), &ScmPcbSwitch::connected);
        QVERIFY(!source->currState());
        // At least three ticks must pass before the counts are checked.
        QTRY_VERIFY(connectedSpy.count() >= 3);
        QCOMPARE(stateSpy.count(), 1);
        QCOMPARE(stateSpy.first().first().toBool(), true);
        for (const auto &args : connectedSpy)
            QCOMPARE(args.first().toBool(), false);

        // A peer that attaches late still sees currState true and receives at least two more
        // connected announcements.
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        QTRY_VERIFY(peer->currState());
        QTRY_VERIFY(peer.connectedValues.size() >= 2);
    }

    void serverSlotDrivesTheLink()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        QSignalSpy hasConnection(source.get(), &ScmPcbSwitch::hasConnection);

        // The peer's server_slot(true) must raise hasConnection(true), set the client state, keep
        // the reconnect timer running and finally reach the peer as connected(true).
        peer->server_slot(true);
        QTRY_COMPARE(hasConnection.count(), 1);
        QCOMPARE(hasConnection.first().first().toBool(), true);
        QVERIFY(source->clientState());
        QVERIFY(source->reconnectTimerActive());
        QTRY_VERIFY(peer.connectedValues.contains(true));

        // The identification stops the ticks; a lost link starts them again and they announce "not
        // connected".
        source->stopReconnectTimer();
        peer->server_slot(false);
        QTRY_COMPARE(hasConnection.count(), 2);
        QCOMPARE(hasConnection.last().first().toBool(), false);
        QVERIFY(!source->clientState());
        QVERIFY(source->reconnectTimerActive());
        // Cleared so that only announcements made after the lost link count; none of them may be
        // true.
        peer.connectedValues.clear();
        QTRY_VERIFY(peer.connectedValues.size() >= 2);
        QVERIFY(!peer.connectedValues.contains(true));
    }

    void pushedPropertyReachesTheSource()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        QTRY_VERIFY(source->currState());
        // The timer is stopped first because a tick sets currState back to true and would hide the
        // pushed false.
        source->stopReconnectTimer();
        peer->pushCurrState(false);
        QTRY_VERIFY(!source->currState());
        QTRY_VERIFY(!peer->currState());
        // Restarting the timer is what turns currState true again.
        source->startReconnectTimer();
        QTRY_VERIFY(source->currState());
    }

    void everyPeerCallIsReemittedUnchanged()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        // Each call on the replica must come out as the matching source signal with identical
        // arguments.
        QSignalSpy skew(source.get(), &ScmPcbSwitch::getSkewReportPathFromKorbalinth);
        QSignalSpy kennung(source.get(), &ScmPcbSwitch::getKennungFromKorbalinth);
        QSignalSpy geometry(source.get(), &ScmPcbSwitch::getNetGeometriesFromKorbalinth);
        QSignalSpy lengths(source.get(), &ScmPcbSwitch::getNetLengthLengthFromKorbalinth);
        QSignalSpy positions(source.get(), &ScmPcbSwitch::getCompPositionsFromKorbalinth);
        QSignalSpy strings(source.get(), &ScmPcbSwitch::getStringFromKorbalinth);

        const NetLengths netLengths{{"GND", 12.5}, {"VCC", 0.25}};
        const CompPositions compPositions{{"R1", {true, QPointF(1.5, -2)}},
                                          {"U7", {false, QPointF(100, 3.25)}}};
        // The length is given explicitly so that the embedded NUL and the 0xff byte stay in the
        // array.
        const QByteArray block("\x00\x01geometry\xff", 12);
        peer->sendSkewReportPathToMordrax("C:/reports/skew ä.txt");
        peer->sendKennungToMordrax("Gelumar");
        peer->sendNetGeometriesToMordrax(block, 3);
        peer->sendNetLengthToMordrax(netLengths);
        // An empty map is sent as a second call and must arrive as a second, empty emission.
        peer->sendNetLengthToMordrax(NetLengths());
        peer->sendCompPositionsToMordrax(compPositions);
        peer->sendStringToMordrax("!-DESIGNNAME-! top");

        // Only the last call is waited for; the other spies are then read at once, relying on the
        // calls arriving in the order they were sent.
        QTRY_COMPARE(strings.count(), 1);
        QCOMPARE(skew.count(), 1);
        QCOMPARE(skew.first().first().toString(), QString("C:/reports/skew ä.txt"));
        QCOMPARE(kennung.first().first().toString(), QString("Gelumar"));
        QCOMPARE(geometry.first().at(0).toByteArray(), block);
        QCOMPARE(geometry.first().at(1).toInt(), 3);
        QCOMPARE(lengths.count(), 2);
        QCOMPARE(lengths.at(0).first().value<NetLengths>(), netLengths);
        QVERIFY(lengths.at(1).first().value<NetLengths>().isEmpty());
        QCOMPARE(positions.first().first().value<CompPositions>(), compPositions);
        QCOMPARE(strings.first().first().toString(), QString("!-DESIGNNAME-! top"));
    }

    void programSignalsReachThePeer()
    {
        TestPeer peer;
        QVERIFY(peer.waitForSource());
        // operator->() yields the replica itself, which is the object the spy must watch.
        QSignalSpy netClasses(peer.operator->(), &ScmPcbSwitchReplica::sendNetClassesToGelumar);
        emit source->sendStringToKorbalinth("!-NetOn-! CLK");
        emit source->sendNetClassesToGelumar("HS", {"CLK", "D0"}, "PWR", {"VCC"}, 0.15, Qt::cyan, Qt::yellow);
        emit source->terminated();
        // terminated is emitted last, so once it arrives the earlier string and net-class signals
        // are checked without waiting.
        QTRY_COMPARE(peer.terminatedCount, 1);
        QCOMPARE(peer.strings, QStringList{"!-NetOn-! CLK"});
        QCOMPARE(netClasses.count(), 1);
        QCOMPARE(netClasses.first().at(1).toStringList(), QStringList({"CLK", "D0"}));
        QCOMPARE(netClasses.first().at(5).value<QColor>(), QColor(Qt::cyan));
    }
};

QB_ISOLATED_TEST_MAIN(TestScmPcbSwitch)
#include "tst_scmpcbswitch.moc"
