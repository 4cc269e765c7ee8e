// The clearance-class windows: opened from the action, their net-group pairs shown on the sheet and sent to
// the layout viewer, their colours kept in the settings.
#include "model/sdschematic.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/scmnetclass.h"
#include "viewer/mainwindow.h"
#include "viewer/windowplacement.h"

#include <QAction>

void MainWindow::connectQueryDialogs()
{
    connect(netClassAction, &QAction::triggered, this, &MainWindow::netClassBrowser, Qt::UniqueConnection);
}

void MainWindow::netClassBrowser()
{
    SDSchematic *design = currentDesignObject();
    if (designName().isEmpty() || !design)
        return;
    // A window of its own without parent; it copies the tables, so it outlives a design cleared meanwhile.
    auto *window = new ScmNetClass(design->clearanceMatrix.get(), appConfig.netClassColRow,
                                   appConfig.netClassColColumn, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &ScmNetClass::showNet, this, &MainWindow::showNetClass);
    connect(this, &MainWindow::closeAll, window, &QWidget::close);
    connect(window, &ScmNetClass::hasClosed, this, &MainWindow::onNetClassClosed);
    connect(window, &ScmNetClass::sendNetClassesToDesign, this, &MainWindow::sendNetClassesToDesign);
    // A main window destroyed without closing takes its open windows along.
    connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    showInsideScreen(window, this);
}

void MainWindow::onNetClassClosed(QColor colRow, QColor colColumn)
{
    appConfig.netClassColRow = colRow;
    appConfig.netClassColColumn = colColumn;
}
