#include "peer/scmpcbswitch.h"
#include "tests/peer/testpeer.h"

#include <QApplication>
#include <QProcess>
#include <QRemoteObjectHost>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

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

    // Starts the program on the sample with QB_STAGE_TIMES set, in a home of its own, and gives what it
    // printed once it ended by itself; platform, when given, is the QT_QPA_PLATFORM it runs on.
    static void runWithStageTimes(const QString &home, const QString &platform, QByteArray &printed)
    {
        QProcessEnvironment env = programEnvironment();
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        env.insert("QB_STAGE_TIMES", "1");
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home);
        env.insert("XDG_DATA_HOME", home);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QB_PROGRAM, {QStringLiteral(QB_SAMPLE_DIR "/sample.xml")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        printed = program.readAllStandardOutput();
    }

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

    // A file-size limit does not end the program: a write beyond it fails and goes on like any failed
    // write. Here the version goes into a file under a limit of no bytes at all.
    void fileSizeLimitDoesNotEndTheProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.setStandardOutputFile(dir.filePath("version.txt"));
        program.setChildProcessModifier([] {
            rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        });
        program.start(QB_PROGRAM, {"--version"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QFileInfo(dir.filePath("version.txt")).size(), 0);
    }

    // With QB_STAGE_TIMES set, the program started on a design prints its stage times once the first sheet
    // is painted, and ends.
    void stageTimesEndTheProgramAfterTheFirstPaint()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QByteArray printed;
        runWithStageTimes(home.path(), QString(), printed);
        if (QTest::currentTestFailed())
            return;
        QStringList stages; // in the order printed
        for (const QByteArray &line : printed.split('\n')) {
            if (line.startsWith("stage "))
                stages << QString::fromUtf8(
                    line.mid(6, line.lastIndexOf(' ', line.lastIndexOf(' ') - 1) - 6));
        }
        QVERIFY2(stages.indexOf("start") == 0, printed.constData());
        QVERIFY2(stages.indexOf("read") < stages.indexOf("scene build"), printed.constData());
        QCOMPARE(stages.indexOf("paint"), stages.size() - 1);
        QVERIFY2(printed.contains("\nfirst painted sheet ") && printed.contains("\nmemory VmRSS:"),
                 printed.constData());
    }

    // The stage times name the size of the window the first sheet was painted in: the first-paint benchmark
    // gives the offscreen platform a screen that holds the window's 1280 x 800 with its frame, as a desktop
    // would, and checks that the figures were measured at that size. On the platform's own screen of 800 x
    // 800 the window is made smaller.
    void stageTimesNameTheWindowSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("whole");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
        QTest::newRow("800 x 800") << QSize(800, 800) << false;
    }

    void stageTimesNameTheWindowSize()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, whole);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString configuration = home.filePath("screen.json");
        {
            QSaveFile file(configuration);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral(R"({ "screens": [ { "name": "test", "width": %1, "height": %2 } ] })")
                           .arg(screen.width())
                           .arg(screen.height())
                           .toUtf8());
            QVERIFY(file.flush() && file.commit());
        }
        QByteArray output;
        runWithStageTimes(home.path(), "offscreen:configfile=" + configuration, output);
        if (QTest::currentTestFailed())
            return;
        const QString printed = QString::fromUtf8(output);
        static const QRegularExpression line(QStringLiteral("^window (\\d+) x (\\d+)$"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch size = line.match(printed);
        QVERIFY2(size.hasMatch(), qPrintable(printed));
        const QSize window(size.captured(1).toInt(), size.captured(2).toInt());
        if (whole) {
            QCOMPARE(window, QSize(1280, 800));
        } else {
            QVERIFY2(window.width() < screen.width() && window.height() < screen.height(),
                     qPrintable(printed));
            QVERIFY2(window.width() > 0 && window.height() > 0, qPrintable(printed));
        }
    }
};

QB_ISOLATED_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
