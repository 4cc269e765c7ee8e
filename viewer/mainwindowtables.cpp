// The component and net tables of the design on screen, the one-pin-nets report and the two browsers that
// show the tables; the tables themselves are made in reporttables.cpp.
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgcomponents.h"
#include "viewer/dialogs/dlgnets.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"
#include "viewer/waitcursor.h"
#include "viewer/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void MainWindow::connectReports()
{
    connect(componentListAction, &QAction::triggered, this, &MainWindow::componentBrowser,
            Qt::UniqueConnection);
    connect(netListAction, &QAction::triggered, this, &MainWindow::netBrowser, Qt::UniqueConnection);
    connect(onePinNetsAction, &QAction::triggered, this, &MainWindow::onePinNetsReport, Qt::UniqueConnection);
    // The browsers and the report window close with the main window.
    connect(this, &MainWindow::closeAll, this, [this] {
        if (compListWindow)
            compListWindow->close();
        if (netListWindow)
            netListWindow->close();
        if (reportWindow)
            reportWindow->close();
    });
}

ReportSheets MainWindow::reportSheets() const
{
    // The list is a copy, so nothing done while the sheets are read can change it under the loop.
    ReportSheets sheets{currentDesignObject(), session.designFile(), sheetNumbers()};
    // Inside a block entered by going down the names come from the instance data of the level above, and
    // the docks say what they lack.
    if (const HierarchyEntry *above = session.levelAbove()) {
        sheets.namesCutAtLine = above->instanceCutAtLine;
        sheets.namesCutInside = above->instanceCutInside;
    }
    sheets.ofBlock = session.showsBlockDesign();
    return sheets;
}

void MainWindow::buildComponentTable(ComponentTable &table, QString *note)
{
    WaitCursor cursor;
    // Positions already held are used as they are; otherwise the layout viewer is asked, and the wait for
    // its answer is bounded.
    if (pcbSwitch->clientState() && compPositions.isEmpty()) {
        QPointer<MainWindow> self(this);
        fetchCompPositions();
        if (!self)
            return;
    }
    const ReportColumns columns{appConfig.compAttribs, appConfig.scmPageAttr, appConfig.scmSymbolNameAttr,
                                appConfig.pcbCoordinateAttr, appConfig.pcbSideAttr};
    ::buildComponentTable(table, reportSheets(), columns, compPositions, note);
}

QString MainWindow::collectNetPins(QMap<QString, QStringList> &pins, const SDNet &net,
                                   const SDSheet &sheet) const
{
    return ::collectNetPins(pins, net, sheet);
}

void MainWindow::buildNetTable(NetTable &table, QString *note)
{
    WaitCursor cursor;
    ::buildNetTable(table, reportSheets(), note);
}

void MainWindow::onePinNetsReport()
{
    // After the designs were cleared the name stays, but there is nothing to report on.
    if (designName().isEmpty() || !currentDesignObject())
        return;
    NetTable table;
    QString note;
    buildNetTable(table, &note);
    // A design read in part: the report says so first, also in what is saved, printed or exported of it.
    const QString text = onePinNetsText(table, note);
    if (!reportWindow) {
        reportWindow = new TextView;
        reportWindow->setObjectName("reportWindow");
        connect(reportWindow, &TextView::isClosed, this, &MainWindow::textViewWindowClosed);
        // It has no parent: it goes with this window at the latest.
        connect(this, &QObject::destroyed, reportWindow, &QObject::deleteLater);
    }
    reportWindow->setText(text);
    showInsideScreen(reportWindow, this);
}

void MainWindow::textViewWindowClosed()
{
    reportWindow = nullptr;
}

void MainWindow::componentBrowser()
{
    if (designName().isEmpty() || !currentDesignObject())
        return;
    delete compListWindow;
    compListWindow = nullptr;
    if (appConfig.compAttribs.isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"),
                             tr("Component report attributes in configuration is not set!"), QMessageBox::Ok);
        return;
    }
    ComponentTable table;
    QString note;
    QPointer<MainWindow> self(this);
    buildComponentTable(table, &note);
    // The window may have been closed while the table waited for the positions.
    if (!self || peerRepliesClosed)
        return;
    // A window opened while the table was waiting for positions gives way to this one.
    delete compListWindow;
    auto *window = new DlgComponents(table, designName(), nullptr);
    window->setReadNote(note);
    window->setAttribute(Qt::WA_DeleteOnClose);
    compListWindow = window;
    connect(window, &DlgComponents::isClosed, this, &MainWindow::compListWindowClosed);
    connect(window, &DlgComponents::onSendToLayout, this, &MainWindow::onSendReferenceToPcb);
    connect(window, &DlgComponents::onSendToSchematic, this, &MainWindow::onSendReferenceToScm);
    connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    showInsideScreen(window, this);
}

void MainWindow::compListWindowClosed()
{
    compListWindow = nullptr;
}

void MainWindow::netBrowser()
{
    if (designName().isEmpty() || !currentDesignObject())
        return;
    delete netListWindow;
    netListWindow = nullptr;
    NetTable table;
    QString note;
    buildNetTable(table, &note);
    auto *window = new DlgNets(table, designName(), nullptr);
    window->setReadNote(note);
    window->setAttribute(Qt::WA_DeleteOnClose);
    netListWindow = window;
    connect(window, &DlgNets::isClosed, this, &MainWindow::netListWindowClosed);
    connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    showInsideScreen(window, this);
}

void MainWindow::netListWindowClosed()
{
    netListWindow = nullptr;
}
