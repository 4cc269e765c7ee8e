// The least behaviour of the slots that later parts of the program complete: the selection messages to the
// layout viewer, the hierarchy, the docks' links to the sheet on screen and the conversion.
#include "model/sdinstance.h"
#include "peer/scmpcbswitch.h"
#include "viewer/mainwindow.h"

#include <QMessageBox>

void MainWindow::requestDesignName(const QString &name)
{
    emit pcbSwitch->sendStringToKorbalinth(QStringLiteral("!-GETDESIGNNAME-! %1").arg(name));
}

void MainWindow::addSelNet(QString name, ScmItem *item)
{
    selectedNets.insert(name, item);
}

void MainWindow::delSelNet(QString name, ScmItem *item)
{
    selectedNets.remove(name);
}

void MainWindow::addSelComp(QString name, ScmItem *item)
{
    selectedComps.insert(name, item);
}

void MainWindow::delSelComp(QString name, ScmItem *item)
{
    selectedComps.remove(name);
}

void MainWindow::addHierBlock(QString name, int id)
{
    selectedBlockName = name;
    selectedBlockId = id;
}

void MainWindow::delHierBlock()
{
    selectedBlockName.clear();
}

void MainWindow::clearHierarchy() {}

void MainWindow::updateComponentTree(int page) {}

void MainWindow::updateNetTree(int page) {}

void MainWindow::onExtractFromDg()
{
    QMessageBox::information(this, tr("INFO"),
                             tr("The conversion of Design Gateway projects is not available."));
}
