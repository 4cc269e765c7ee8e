#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"

#include <QApplication>
#include <QProcess>
#include <QRemoteObjectHost>
#include <QtTest>

namespace {

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void commandLineOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("Quorbeline 6.0\n")
                                   << QByteArray();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << QByteArray("Quorbeline 6.0\n") << QByteArray();
        QTest::newRow("no help option")
            << QStringList{"--help"} << 1 << QByteArray() << QByteArray("Unknown option 'help'.");
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "dir"} << 1 << QByteArray()
                                        << QByteArray("Unknown option 'frobnicate'.");
    }

    // The options end the program before anything is shown or put on the local node; a running copy's link
    // (here the test's own host) stays reachable.
    void commandLineOptions()
    {
        QFETCH(QStringList, arguments);
        ScmPcbSwitch runningCopy;
        QRemoteObjectHost host(QUrl("local:replica"), QUrl(), QRemoteObjectHost::BuiltInSchemasOnly);
        QVERIFY(host.enableRemoting(&runningCopy));

        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.start(QB_PROGRAM, arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        if (!out.isEmpty())
            QCOMPARE(program.readAllStandardOutput(), out);
        QVERIFY(program.readAllStandardError().contains(err));

        TestPeer peer;
        QVERIFY(peer.waitForSource());
    }

    // The program puts its remote object on the local node and announces itself with its first tick.
    void programOffersTheLink()
    {
        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.start(QB_PROGRAM, QStringList());
        QVERIFY(program.waitForStarted());
        const QString socket = QDir::tempPath() + "/replica";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);

        TestPeer peer;
        QVERIFY(peer.waitForSource(10000));
        QVERIFY(!peer->currState());
        QTRY_VERIFY_WITH_TIMEOUT(peer->currState(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!peer.connectedValues.isEmpty(), 10000);
        QCOMPARE(peer.connectedValues.first(), false);

        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }
};

QB_ISOLATED_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
