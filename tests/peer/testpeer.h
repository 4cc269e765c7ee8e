/*
 * Stands in for the layout viewer on the remote-object link, and provides a main macro that runs
 * each test in its own directories. TestPeer connects a QRemoteObjectNode to the program's node
 * and acquires the ScmPcbSwitch replica. It records what the program emits in public fields: a
 * terminated count, the connected flags, the strings received and the net-class rows. Depending on
 * the answers setting, it also parses each received string and replies through the replica's send
 * slots, with plausible data or with broken values. Tests call waitForSource before relying on the
 * replica, then drive it through operator->.
 */
#pragma once

#include "peer/netgeometry.h"
#include "peer/peerprotocol.h"
#include "rep_scmpcbswitch_replica.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRemoteObjectNode>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

// A stand-in for the layout viewer: acquires the ScmPcbSwitch replica from the local node and records what
// the program sends it.
class TestPeer : public QObject
{
public:
    // The default address is the socket name that the macro below places under its own TMPDIR.
    // Acquire returns before the source is found, so signals arrive only once the replica is
    // valid. The unique_ptr owns the replica and deletes it with the peer.
    explicit TestPeer(const QString &address = QStringLiteral("local:replica"))
    {
        node.connectToNode(QUrl(address));
        replica.reset(node.acquire<ScmPcbSwitchReplica>());
        connect(replica.get(), &ScmPcbSwitchReplica::terminated, this, [this] { ++terminatedCount; });
        connect(replica.get(), &ScmPcbSwitchReplica::connected, this,
                [this](bool on) { connectedValues << on; });
        connect(replica.get(), &ScmPcbSwitchReplica::sendStringToKorbalinth, this,
                [this](const QString &text) {
                    // The text is recorded before any answer, so a test sees every request,
                    // including ones that answer() ignores.
                    strings << text;
                    if (answers != Silent)
                        answer(text);
                });
        connect(replica.get(), &ScmPcbSwitchReplica::sendNetClassesToDesign, this,
                [this](const QString &row, const QString &column, double space) {
                    // Each call becomes one line. For example, row "A", column "B" and space 0.2
                    // give "A B 0.2".
                    netClasses << QStringLiteral("%1 %2 %3").arg(row, column).arg(space);
                });
        connect(replica.get(), &ScmPcbSwitchReplica::sendNetClassesToGelumar, this,
                [this](const QString &row, const QStringList &rowNets, const QString &column,
                       const QStringList &columnNets, double space) {
                    // For example, row "A" with nets N1 and N2, column "B" with net N3, and space
                    // 0.2 give "A (N1 N2) B (N3) 0.2".
                    netClasses << QStringLiteral("%1 (%2) %3 (%4) %5")
                                      .arg(row, rowNets.join(' '), column, columnNets.join(' '))
                                      .arg(space);
                });
    }

    // How the peer answers the program's requests.
    enum Answers
    {
        Silent,    // records only
        Proper,    // as a layout viewer does
        Malformed, // with replies a faulty or hostile layout viewer might send
    };
    // Silent is the default, so a peer only records unless a test opts into answering.
    Answers answers = Silent;
    // The directory the skew reports are written to.
    QString reportDir = QDir::tempPath();

    // The net-geometry reply for some nets: a board frame on layer 0, the nets' traces on "Wiring1" and a
    // component area on "CompArea_Top".
    static QByteArray geometryBlock(const QStringList &nets)
    {
        // The block holds nets.size() + 2 records: the frame first, one trace per net, then the
        // component area.
        QList<NetGeometryRecord> records;
        QPainterPath frame;
        frame.addRect(0, 0, 100, 60);
        records.append({"BOARD", "white", 0, "Boardfigure", frame});
        int i = 0;
        for (const QString &net : nets) {
            QPainterPath trace;
            // Each net's trace sits 8 units below the previous one. For nets {"A","B"}, the
            // rectangles start at y 10 and 18, and the circles are centred at (80,11) and (80,19).
            trace.addRect(10, 10 + 8 * i, 70, 2);
            trace.addEllipse(QPointF(80, 11 + 8 * i), 3, 3);
            // A winding fill lets the overlapping rectangle and circle fill as one shape; under
            // the default odd-even fill, their overlap would be left empty.
            trace.setFillRule(Qt::WindingFill);
            records.append({net, "#ff4040", 1, "Wiring1", trace});
            ++i;
        }
        QPainterPath area;
        area.addRect(40, 30, 20, 20);
        records.append({"U1", "#40a0ff", 5, "CompArea_Top", area});
        return writeNetGeometries(records);
    }

    // A block that claims 2^31 outline elements in 29 bytes.
    static QByteArray hugeCountBlock()
    {
        // The byte count follows from QDataStream's length-prefixed arrays: "N" takes 5 bytes,
        // "red" 7, the layer 2, "Wiring1" 11 and the count 4, which totals 29. No outline elements
        // follow the count.
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out << QByteArray("N") << QByteArray("red") << quint16(1) << QByteArray("Wiring1")
            << qint32(0x7fffffff);
        return block;
    }

    // Answers one request of the program; a text it cannot read gets no answer.
    void answer(const QString &text)
    {
        // A refused text is still recorded in strings but gets no reply.
        const std::optional<QList<PeerMessage>> messages = readPeerMessages(text);
        if (!messages)
            return;
        // Only the first parsed message decides the reply; any messages after it are ignored.
        const PeerKeyword keyword = messages->first().keyword;
        const QStringList &names = messages->first().names;
        const bool bad = answers == Malformed;
        if (keyword == PeerKeyword::GetCompPositions) {
            QMap<QString, std::pair<bool, QPointF>> positions;
            if (!bad) {
                // Proper replies carry two fixed components with opposite flags and finite
                // positions.
                positions.insert("R1", {true, QPointF(12.5, 30)});
                positions.insert("U1", {false, QPointF(-4, 7.25)});
            } else {
                // The malformed reply has an empty name and non-finite coordinates.
                positions.insert("", {true, QPointF(qQNaN(), qInf())});
            }
            replica->sendCompPositionsToMordrax(positions);
        } else if (keyword == PeerKeyword::GetNetLength) {
            QMap<QString, double> lengths;
            for (const QString &net : names)
                lengths.insert(net, bad ? qQNaN() : 10.0 + net.size());
            replica->sendNetLengthToMordrax(lengths);
        } else if (keyword == PeerKeyword::GetNetGeometry) {
            // The second argument is 29 (the huge block's byte size) in the malformed case and 1
            // otherwise.
            if (bad)
                replica->sendNetGeometriesToMordrax(hugeCountBlock(), 29);
            else
                replica->sendNetGeometriesToMordrax(geometryBlock(names), 1);
        } else if (keyword == PeerKeyword::GetSkewReport) {
            if (bad) {
                // The malformed reply points at an endless device file instead of a written
                // report, then returns before any file is written.
                replica->sendSkewReportPathToMordrax(peerMessage(PeerKeyword::SkewReport, "/dev/zero"));
                return;
            }
            // The report goes under reportDir and names the first requested name; names.value(0)
            // yields an empty string when there is none. The path is sent even if the file could
            // not be opened.
            const QString path = reportDir + "/skew.txt";
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Text))
                file.write("Skew report of " + names.value(0).toUtf8() + "\nCLK 0.12\n");
            replica->sendSkewReportPathToMordrax(peerMessage(PeerKeyword::SkewReport, path));
        }
    }

    // Blocks until the replica is initialised from the source or ms milliseconds pass (five
    // seconds by default), and returns whether it was found.
    bool waitForSource(int ms = 5000) { return replica->waitForSource(ms); }
    // Lets tests call replica slots and properties as peer->slot().
    ScmPcbSwitchReplica *operator->() const { return replica.get(); }

    // Counts every terminated signal, so a test can check that exactly one arrived.
    int terminatedCount = 0;
    QList<bool> connectedValues;
    QStringList strings;
    QStringList netClasses;

private:
    // The node is declared before the replica, so the replica is destroyed first while its node
    // still exists.
    QRemoteObjectNode node;
    std::unique_ptr<ScmPcbSwitchReplica> replica;
};

// Runs a test with its own TMPDIR (which holds the "local:replica" socket) and its own HOME, so parallel test
// runs and the user's settings are never touched.
#define QB_ISOLATED_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir sandbox(QDir::tempPath() + "/qbtest-XXXXXX");                                          \
        if (!sandbox.isValid())                                                                              \
            return 2;                                                                                        \
        QDir(sandbox.path()).mkpath("tmp");                                                                  \
        QDir(sandbox.path()).mkpath("home");                                                                 \
        qputenv("TMPDIR", QFile::encodeName(sandbox.path() + "/tmp"));                                       \
        qputenv("HOME", QFile::encodeName(sandbox.path() + "/home"));                                        \
        QDir(sandbox.path()).mkpath("run");                                                                  \
        QFile::setPermissions(sandbox.path() + "/run",                                                       \
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);                       \
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sandbox.path() + "/run"));                              \
        for (const char *var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})                       \
            qunsetenv(var);                                                                                  \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
