/*
 * Sets up the dock that holds the communication panel as its one tab: an empty widget hides the
 * title bar, closing is the only feature, and the height stays between 100 and 200 pixels.
 */
#include "viewer/scmribbon.h"

#include "viewer/wdgcommunication.h"

#include <QTabWidget>

ScmRibbon::ScmRibbon(const QString &title, QWidget *parent)
    : QDockWidget(title, parent), tabs(new QTabWidget(this)), panel(new WdgCommunication(tabs))
{
    setObjectName("ribbonDock");
    setTitleBarWidget(new QWidget(this));
    setFeatures(QDockWidget::DockWidgetClosable);
    setWidget(tabs);
    panel->setMaximumWidth(300);
    tabs->addTab(panel, tr("Communication"));
    setMinimumHeight(100);
    setMaximumHeight(200);
}
