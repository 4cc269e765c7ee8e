// The configuration dialog and the net-group colour dialog, run from the main window's menus.
#include "model/netgroupcolors.h"
#include "model/sdschematic.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgconfig.h"
#include "viewer/dialogs/dlgnetgrouptable.h"
#include "viewer/mainwindow.h"
#include "viewer/view.h"

#include <QAction>
#include <QBrush>
#include <QDir>
#include <QMessageBox>
#include <QPointer>

void MainWindow::connectDialogs()
{
    connect(configurationAction, &QAction::triggered, this, &MainWindow::configuration);
    connect(netGroupColorsAction, &QAction::triggered, this, &MainWindow::netGroupTable);
}

void MainWindow::configuration()
{
    DlgConfig dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    appConfig.busWidth = dialog.busWidth();
    appConfig.wireWidth = dialog.wireWidth();
    appConfig.figureWidth = dialog.figureWidth();
    appConfig.selectWireWidth = dialog.selectWidth();
    appConfig.colNetWire = dialog.colNetWire;
    appConfig.colNetBus = dialog.colNetBus;
    appConfig.colNetAttribute = dialog.colNetAttribute;
    appConfig.colCompReference = dialog.colCompReference;
    appConfig.colCompAttribute = dialog.colCompAttribute;
    appConfig.colCompFigure = dialog.colCompFigure;
    appConfig.colFigure = dialog.colFigure;
    appConfig.colText = dialog.colText;
    appConfig.colBackground = dialog.colBackground;
    appConfig.colSelect = dialog.colSelect;
    appConfig.compAttribs = dialog.compAttribs();

    QString reason;
    const bool saved = appConfig.writeFile(appDataDir, &reason);

    applyColors();
    view->setBackgroundBrush(QBrush(appConfig.colBackground, Qt::SolidPattern));
    view->viewport()->repaint();

    // The new values are in effect for this run either way; the user learns that they will not be kept.
    if (!saved)
        warnSettingsNotSaved(reason);
}

void MainWindow::warnSettingsNotSaved(const QString &reason)
{
    QMessageBox::warning(
        this, tr("Configuration"),
        tr("The settings could not be saved to %1:\n%2")
            .arg(QDir::toNativeSeparators(appDataDir + "/" + Configuration::fileName()), reason));
}

void MainWindow::netGroupTable()
{
    SDSchematic *design = currentDesignObject();
    if (!design || !design->netGroupColors)
        return;
    DlgNetGroupTable dialog(design->netGroupColors.get(), this);
    // The dialog's event loop runs on: the design may be cleared or replaced meanwhile, and the colours
    // belong to the design they were chosen for.
    const QPointer<SDSchematic> edited(design);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!edited || edited != currentDesignObject() || !edited->netGroupColors)
        return;
    *edited->netGroupColors = dialog.netGroupTable();
    // The chosen colours go into the settings at once: loading a design (also going up or down the
    // hierarchy) gives its groups the settings' colours, and the settings are written at exit whichever
    // design is on screen then.
    appConfig.mergeNetGroupColors(*edited->netGroupColors);
    applyColors();
}
