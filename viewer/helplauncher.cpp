/*
 * Finds Qt Assistant and the program's help collection, starts Assistant as a child process with
 * remote control on, and steers it by writing commands to its standard input. The QProcess is made
 * on the first start and kept. Later starts reuse it while it runs and start it again once it has
 * ended; the destructor ends it.
 */
#include "viewer/helplauncher.h"
#include "base/childprocess.h"
#include "viewer/viewerlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>

namespace {

#ifdef Q_OS_WIN
const char viewerName[] = "assistant.exe";
#else
const char viewerName[] = "assistant";
#endif

const char helpUrl[] = "qthelp://wolverstam.quorbeline/doc/";

} // namespace

HelpLauncher::HelpLauncher(const QString &appDir) : baseDir(appDir) {}

HelpLauncher::~HelpLauncher()
{
    // A running viewer is asked to terminate and given up to 3 seconds; the QProcess is deleted
    // either way.
    if (process && process->state() == QProcess::Running) {
        process->terminate();
        process->waitForFinished(3000);
    }
    delete process;
}

QString HelpLauncher::viewerPath()
{
    // The copy in Qt's binaries directory wins; the program's own directory is the fallback,
    // returned without checking that the file exists there.
    const QString qtViewer = QLibraryInfo::path(QLibraryInfo::BinariesPath) + "/" + viewerName;
    if (QFileInfo::exists(qtViewer))
        return qtViewer;
    return QCoreApplication::applicationDirPath() + "/" + viewerName;
}

QString HelpLauncher::collectionFile() const
{
    const QString dir = baseDir.isEmpty() ? QCoreApplication::applicationDirPath() : baseDir;
    // cleanPath folds doubled separators: a base of "/opt/q/" gives "/opt/q/docs/quorbeline.qhc".
    return QDir::cleanPath(dir + "/docs/quorbeline.qhc");
}

bool HelpLauncher::startHelpViewer()
{
    if (!process) {
        process = new QProcess;
        childProcess::restoreFileSizeSignal(*process);
    }
    // A viewer still running is reused, so a second help request opens no second window.
    if (process->state() == QProcess::Running)
        return true;

    const QString app = viewerPath();
    const QString collection = collectionFile();
    if (!QFileInfo::exists(collection)) {
        QMessageBox::critical(
            nullptr, QCoreApplication::translate("HelpLauncher", "Quorbeline"),
            QCoreApplication::translate("HelpLauncher", "Qt help collection file not found:\n%1")
                .arg(collection));
        return false;
    }
    qCDebug(qbViewerLog) << "Starting Qt Assistant:" << app;
    qCDebug(qbViewerLog) << "Using help collection:" << collection;
    // -enableRemoteControl makes the viewer read the commands that showHelpPage writes to its
    // standard input.
    process->start(app, {"-collectionFile", collection, "-enableRemoteControl"}, QIODevice::ReadWrite);
    if (!process->waitForStarted(30000)) {
        QMessageBox::critical(
            nullptr, QCoreApplication::translate("HelpLauncher", "Quorbeline"),
            QCoreApplication::translate("HelpLauncher", "Unable to launch Qt Assistant (%1)").arg(app));
        return false;
    }
    return true;
}

void HelpLauncher::showHelpPage(const QString *page)
{
    if (!startHelpViewer()) {
        QMessageBox::warning(nullptr, QCoreApplication::translate("HelpLauncher", "ERROR"),
                             QCoreApplication::translate("HelpLauncher", "Unable to launch assitant!"));
        return;
    }
    QByteArray command = QByteArray("setSource ") + helpUrl;
    // For page "intro.html" the command is "setSource " + helpUrl + "intro.html", ended by one NUL
    // byte; a null page asks for "index.html".
    command += page ? page->toUtf8() : QByteArray("index.html");
    command += '\0';
    process->write(command);
}
