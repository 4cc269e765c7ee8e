#pragma once

#include "peer/scmpcbswitch.h"
#include "viewer/mainwindow.h"

#include <QRemoteObjectHost>
#include <QSize>
#include <QTest>
#include <QUrl>

#include <memory>

// The main window of the tests that talk to a layout viewer: its link is remoted on "local:replica" for the
// test's replica, and the window is shown (at size, when one is given) and exposed. False on any failure.
inline bool showPeerWindow(std::unique_ptr<ScmPcbSwitch> &pcbSwitch, std::unique_ptr<QRemoteObjectHost> &host,
                           std::unique_ptr<MainWindow> &window, const QSize &size = QSize())
{
    pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
    host = std::make_unique<QRemoteObjectHost>(QUrl("local:replica"), QUrl(),
                                               QRemoteObjectHost::BuiltInSchemasOnly);
    if (!host->enableRemoting(pcbSwitch.get()))
        return false;
    window = std::make_unique<MainWindow>(pcbSwitch.get());
    if (size.isValid())
        window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}
