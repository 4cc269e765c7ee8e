#pragma once

#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"

#include <QApplication>
#include <QTest>

#include <memory>

// The main window the window tests drive, made anew for every test function: default settings, a link to the
// layout viewer that is not connected, a fixed size, shown and exposed. False when it could not be shown.
inline bool showFreshWindow(std::unique_ptr<ScmPcbSwitch> &pcbSwitch, std::unique_ptr<MainWindow> &window)
{
    appConfig = Configuration();
    pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
    window = std::make_unique<MainWindow>(pcbSwitch.get());
    window->resize(1000, 700);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

// Deletes the window and its link, and drops any wait cursor a failed test left behind.
inline void dropWindow(std::unique_ptr<ScmPcbSwitch> &pcbSwitch, std::unique_ptr<MainWindow> &window)
{
    window.reset();
    pcbSwitch.reset();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
