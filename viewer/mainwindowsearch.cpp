// The status bar's search and the docks' find fields.
#include "viewer/mainwindow.h"
#include "viewer/view.h"

#include <QLineEdit>
#include <QTreeWidget>

// A text starting with "%PT" only moves the view. Any other text searches both trees, each on its
// own: components need an exact match in column 0, nets only a matching start. Each tree with a
// hit makes its first hit current, so one text can move both trees.
void MainWindow::searchText()
{
    const QString text = searchEdit->text();
    if (text.startsWith(QLatin1String("%PT"))) {
        // "%PTx,y": a point of the sheet; a part that is no number counts as 0.
        const QString coordinates = text.mid(3);
        // "%PT12.5,40" centres the view on (12.5, 40).
        const float x = coordinates.section(QLatin1Char(','), 0, 0).toFloat();
        const float y = coordinates.section(QLatin1Char(','), 1, 1).toFloat();
        view->centerOn(QPointF(x, y));
        return;
    }
    const QList<QTreeWidgetItem *> components = componentTree->findItems(text, Qt::MatchExactly, 0);
    if (!components.isEmpty())
        componentTree->setCurrentItem(components.first());
    const QList<QTreeWidgetItem *> nets = netTree->findItems(text, Qt::MatchStartsWith, 0);
    if (!nets.isEmpty())
        netTree->setCurrentItem(nets.first());
}

// Without a matching row the current row stays as it was. SelectCurrent selects the row as well as
// making it current.
void MainWindow::selectFirstRowStartingWith(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> rows = tree->findItems(text, Qt::MatchStartsWith, 0);
    if (rows.isEmpty())
        return;
    tree->setCurrentItem(rows.first(), 0, QItemSelectionModel::SelectCurrent);
}

void MainWindow::onFindComponent(QString text)
{
    selectFirstRowStartingWith(componentTree, text);
}

void MainWindow::onFindNet(QString text)
{
    selectFirstRowStartingWith(netTree, text);
}
