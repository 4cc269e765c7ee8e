#include "dgimport/sdlafreader.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/designread.h"
#include "viewer/mainwindow.h"
#include "viewer/stagetimes.h"
#include "viewer/startup.h"
#include "viewer/version.h"
#include "viewer/view.h"
#include "viewer/viewerlog.h"
#include "viewer/windowplacement.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QRemoteObjectHost>

#include <memory>

int main(int argc, char **argv)
{
    keepRunningPastFileSizeLimit();
    stagetimes::start();
    // Designs built over a work directory read its ".laf" record files.
    installLafReader();
    // A design file named on the command line is read from the start, on a thread of its own, while Qt, the
    // window and the rest of the start are set up.
    std::unique_ptr<DesignRead> designRead;
    if (const QString early = designFileArgument(argc, argv); !early.isEmpty())
        designRead = std::make_unique<DesignRead>(early);
    QApplication app(argc, argv);
    QGuiApplication::setWindowIcon(QIcon(resourcePath + "/quorbeline.png"));
    setVersionNumbers(QStringLiteral("6.0.0"));

    // The command line is handled before the remote object is put on the local node: a copy started only to
    // print its version must not take the node over from a copy that is running.
    QCommandLineParser parser;
    QCoreApplication::setApplicationName("Quorbeline");
    QCoreApplication::setApplicationVersion(QString("%1.%2").arg(versionMajor).arg(versionMinor));
    parser.addVersionOption();
    parser.setApplicationDescription("Quorbeline");
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    // A project directory is a directory; an existing XML file given instead (the bundled sample, a design
    // opened from a file manager) is opened as a schematic.
    const QFileInfo argument(arguments.value(0));
    const QString problem = arguments.size() == 1 ? commandLineProblem(arguments.first()) : QString();

    ScmPcbSwitch pcbSwitch;
    QRemoteObjectHost host(QUrl(QStringLiteral("local:replica")), QUrl(),
                           QRemoteObjectHost::BuiltInSchemasOnly);
    if (host.lastError() != QRemoteObjectNode::NoError)
        qCDebug(qbViewerLog) << "The layout-viewer link cannot listen on local:replica, error"
                             << host.lastError();
    if (!host.enableRemoting(&pcbSwitch))
        qCDebug(qbViewerLog) << "The layout-viewer link is not available, error" << host.lastError();

    showSplash();
    MainWindow window(&pcbSwitch);
    // 1280 x 800 where the screen holds it with its frame, smaller where it does not.
    startInsideScreen(&window, QSize(1280, 800));
    window.show();
    stagetimes::lap("start");
    stagetimes::watch(window.sheetView());

    if (!problem.isEmpty()) {
        QMessageBox::warning(&window, QObject::tr("ERROR"), problem);
    } else if (arguments.size() == 1 && argument.isFile()) {
        QString path = argument.absoluteFilePath();
        window.readXml(path, designRead.get());
        designRead.reset();
    } else if (arguments.size() == 1) {
        storeProjectArgument(appConfig, arguments.first());
        window.onExtractFromDg();
    }

    return app.exec();
}
