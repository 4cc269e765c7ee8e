#include "viewer/startup.h"

#include "dgimport/dgimport.h"

#include "viewer/configuration.h"
#include "viewer/version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

QSplashScreen *showSplash()
{
    const QPixmap pixmap(resourcePath + "/splash.png");
    auto *splash = new QSplashScreen(pixmap, Qt::SplashScreen);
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
    settings.xmlname = QFileInfo(dir).baseName();
    config.setDgToXmlScm(settings);
}
