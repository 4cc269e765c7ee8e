/*
 * Tests how help is shown. A missing collection file gives two message boxes and leaves no viewer
 * running. The help source pages must contain given sentences and lack old ones. The viewer is
 * started with the collection file and remote control, reused for a second page, started anew
 * after it is killed from outside, and gone once the launcher is destroyed. A Linux /proc status
 * read checks that the viewer does not inherit the test's ignored file-size signal.
 */
#include "tests/peer/testpeer.h"
#include "viewer/helplauncher.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

// Whether the running process ignores the file-size signal, from its "SigIgn" mask in /proc: "ignored",
// "not ignored", or empty when the status cannot be read.
QString fileSizeSignal(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:")) {
            // mid(7) skips "SigIgn:". The rest is a hex mask in which signal n is bit n-1, hence
            // the shift by SIGXFSZ-1.
            const bool ignored = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1;
            return ignored ? QStringLiteral("ignored") : QStringLiteral("not ignored");
        }
    }
    return QString();
}

} // namespace

class TestHelpLauncher : public QObject
{
    Q_OBJECT

private slots:
    void missingCollectionIsReported()
    {
        QTemporaryDir emptyDir;
        HelpLauncher launcher(emptyDir.path());
        QStringList boxes;
        QTimer answer;
        // showHelpPage blocks while a box is open, so a 20 ms timer records each box as title|text
        // and closes it with done(); a closed box is no longer active, so it is counted once.
        connect(&answer, &QTimer::timeout, [&boxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + "|" + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        answer.start(20);
        launcher.showHelpPage();
        // The collection warning must come first and the launch error second.
        QCOMPARE(boxes, QStringList({"Quorbeline|Qt help collection file not found:\n" + emptyDir.path() +
                                         "/docs/quorbeline.qhc",
                                     "ERROR|Unable to launch assitant!"}));
        QVERIFY(!launcher.viewerProcess() || launcher.viewerProcess()->state() == QProcess::NotRunning);
    }

    // The help describes what the program does: pages that once told of missing features or of the old
    // behaviour say what happens now.
    void helpPagesDescribeTheProgram_data()
    {
        // An empty "gone" checks only the present text. Texts are matched as they stand, line
        // breaks included.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("present");
        QTest::newRow("selections reach the layout viewer") << "pages.html"
                                                            << "not sent to the layout viewer yet"
                                                            << "selections go to it";
        QTest::newRow("sheets read in part") << "pages.html"
                                             << "read only in part\nreached only in part"
                                             << "its file could be read only up to line";
        QTest::newRow("query tool tip") << "pages.html"
                                        << ""
                                        << "the tool tip stays until the mouse moves away";
        QTest::newRow("escape") << "window.html"
                                << ""
                                << "leave Zoom Frame or Select Frame";
        QTest::newRow("name rows") << "browsers.html"
                                   << ""
                                   << "a name row the first placement";
        QTest::newRow("browser order") << "browsers.html"
                                       << ""
                                       << "natural order of the references";
        QTest::newRow("report window saves")
            << "browsers.html"
            << ""
            << "replace a file of the same name only when every byte was written";
        QTest::newRow("progress") << "opening.html"
                                  << "it is cleared when reading ends"
                                  << "runs over the\nwhole way to the first sheet";
    }

    void helpPagesDescribeTheProgram()
    {
        QFETCH(QString, page);
        QFETCH(QString, gone);
        QFETCH(QString, present);
        // The page sources under docs/src are read, not the built collection.
        QFile file(QStringLiteral(QB_HELP_BASE_DIR) + "/docs/src/" + page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (!gone.isEmpty())
            QVERIFY2(!text.contains(gone), qPrintable(gone));
        QVERIFY2(text.contains(present), qPrintable(present));
    }

    void viewerIsStartedReusedAndStopped()
    {
        if (!QFileInfo::exists(HelpLauncher::viewerPath()))
            QSKIP("no help viewer installed");
        // The program ignores the file-size signal; the viewer it starts must not.
        std::signal(SIGXFSZ, SIG_IGN);
        const auto restore = qScopeGuard([] { std::signal(SIGXFSZ, SIG_DFL); });
        QCOMPARE(fileSizeSignal(QCoreApplication::applicationPid()), QStringLiteral("ignored"));
        auto launcher = std::make_unique<HelpLauncher>(QB_HELP_BASE_DIR);
        QVERIFY(QFileInfo::exists(launcher->collectionFile()));

        launcher->showHelpPage();
        const QProcess *process = launcher->viewerProcess();
        QVERIFY(process);
        QCOMPARE(process->state(), QProcess::Running);
        QCOMPARE(process->arguments(),
                 QStringList({"-collectionFile", launcher->collectionFile(), "-enableRemoteControl"}));
        const qint64 first = process->processId();
        QCOMPARE(fileSizeSignal(first), QStringLiteral("not ignored"));

        const QString page("pages.html");
        launcher->showHelpPage(&page);
        // Asking for a page while the viewer runs keeps the same process id.
        QCOMPARE(launcher->viewerProcess()->processId(), first);

        // The user closes the viewer; the next request starts a new one.
        ::kill(pid_t(first), SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(process->state(), QProcess::NotRunning, 10000);
        launcher->showHelpPage();
        // The QProcess object taken before is started again, so the old pointer shows the new run.
        QCOMPARE(process->state(), QProcess::Running);
        const qint64 second = process->processId();
        QVERIFY(second != first);
        QCOMPARE(fileSizeSignal(second), QStringLiteral("not ignored"));

        launcher.reset();
        // Signal 0 only tests whether the id can be signalled. -1 shows the viewer is gone after
        // the launcher is destroyed.
        QCOMPARE(::kill(pid_t(second), 0), -1);
    }
};

QB_ISOLATED_TEST_MAIN(TestHelpLauncher)
#include "tst_helplauncher.moc"
