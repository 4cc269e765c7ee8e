/*
 * Helps the program start: a splash screen that shows the version and closes itself after three
 * seconds, checks of the single command-line argument, and the storing of a project directory into
 * the import settings. designFileArgument works on the raw argv before the application object
 * exists, and accepts an argument only when it is an existing file and commandLineProblem finds
 * nothing wrong with it.
 */
#include "viewer/startup.h"

#include "dgimport/dgimport.h"

#include "viewer/configuration.h"
#include "viewer/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

#include <csignal>

QSplashScreen *showSplash()
{
    const QPixmap pixmap(resourcePath + "/splash.png");
    auto *splash = new QSplashScreen(pixmap, Qt::SplashScreen);
    // The close queued below then also deletes the splash.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    const QString version = QCoreApplication::translate("Startup", "Version %1.%2.%3")
                                .arg(versionMajor)
                                .arg(versionMinor)
                                .arg(versionPatch);
    const QString message =
        QString("%1 %2").arg("Quorbeline", version) + "\n" +
        QCoreApplication::translate("Startup", "Copyright Wolverstam. All rights reserved.");
    splash->showMessage(message, Qt::AlignHCenter, Qt::black);
    splash->show();
    // Lets the splash paint now, before the rest of startup keeps the event loop busy.
    QCoreApplication::processEvents();
    QTimer::singleShot(3000, splash, &QWidget::close);
    return splash;
}

void storeProjectArgument(Configuration &config, const QString &projectDir)
{
    DgToXmlScm settings = config.dgToXmlScm;
    // An absolute, clean path: a trailing "/" or a relative name would otherwise lead the import astray.
    const QString dir = DgImport::cleanAbsolutePath(projectDir);
    settings.dgscmdir = dir;
    // baseName stops at the first dot, so a directory "amp.rev2" gives the name "amp".
    settings.xmlname = QFileInfo(dir).baseName();
    config.setDgToXmlScm(settings);
}

QString commandLineProblem(const QString &argument)
{
    const QFileInfo info(argument);
    const QString shown = QDir::toNativeSeparators(argument);
    if (!info.exists())
        return QCoreApplication::translate("Startup",
                                           "The path\n%1\ngiven on the command line does not exist.")
            .arg(shown);
    if (info.isDir()) {
        // Only plain files directly in the directory count; a subdirectory named like a sheet file
        // does not.
        const QStringList sheets = QDir(argument).entryList({QStringLiteral("*.sht")}, QDir::Files);
        if (sheets.isEmpty())
            return QCoreApplication::translate("Startup",
                                               "The directory\n%1\ngiven on the command line is no Design "
                                               "Gateway project: it holds no sheet files \"*.sht\".")
                .arg(shown);
        return QString();
    }
    // suffix() is what follows the last dot, so "board.XML" and "a.b.xml" both pass.
    if (info.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
        return QCoreApplication::translate("Startup",
                                           "The file\n%1\ngiven on the command line is no XML schematic file "
                                           "(\".xml\") and no Design Gateway project directory.")
            .arg(shown);
    return QString();
}

QString designFileArgument(int argc, const char *const *argv)
{
    // Anything beginning with '-' is left to the command-line parser (the version option, an option it
    // does not know); so are more arguments than one.
    if (argc != 2 || !argv[1] || argv[1][0] == '-' || argv[1][0] == '\0')
        return QString();
    const QString argument = QFile::decodeName(argv[1]);
    const QFileInfo info(argument);
    // A directory is refused here, so a project argument is left to the handling after the
    // application exists.
    if (!info.isFile() || !commandLineProblem(argument).isEmpty())
        return QString();
    return info.absoluteFilePath();
}

void keepRunningPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
