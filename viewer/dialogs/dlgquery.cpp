/*
 * Builds the read-only query dialog for a clicked schematic item. setupUi lays out a two-column
 * property list and a Close button that rejects the dialog. The constructor then adds the item's
 * name to the title and copies each property into a row before sorting the rows.
 */
#include "viewer/dialogs/dlgquery.h"

#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"

#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void Ui_DlgQuery::setupUi(QDialog *dialog)
{
    dialog->setObjectName("DlgQuery");
    dialog->resize(395, 575);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName("verticalLayout");
    trwProperties = new QTreeWidget(dialog);
    trwProperties->setObjectName("trwProperties");
    trwProperties->setAlternatingRowColors(true);
    trwProperties->setColumnCount(2);
    trwProperties->setRootIsDecorated(false);
    verticalLayout->addWidget(trwProperties);
    pbClose = new QPushButton(dialog);
    pbClose->setObjectName("pbClose");
    verticalLayout->addWidget(pbClose);
    retranslateUi(dialog);
    // Close rejects, so exec returns Rejected; the dialog has no accept path.
    QObject::connect(pbClose, &QPushButton::clicked, dialog, &QDialog::reject);
}

void Ui_DlgQuery::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QDialog::tr("Query"));
    pbClose->setText(QDialog::tr("Close"));
}

DlgQuery::DlgQuery(ScmItem *item, QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    // With no item or an empty name the translated title stays as it is; an item named U1 gives
    // "Query - U1".
    if (item && !item->name.isEmpty())
        setWindowTitle(QStringLiteral("%1 - %2").arg(windowTitle()).arg(item->name));
    ui.trwProperties->setHeaderLabels({tr("Name"), tr("Value")});
    // A null item leaves the headers but no rows.
    if (!item)
        return;
    for (auto it = item->properties.cbegin(); it != item->properties.cend(); ++it) {
        auto *row = new QTreeWidgetItem(ui.trwProperties);
        row->setText(0, it.key());
        row->setText(1, it.value());
    }
    // By code units, not by the desktop's collation: "Value" before "part".
    sortTopLevelRows(ui.trwProperties);
}

void DlgQuery::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The base class handles the event first; a language change reapplies the title and button
    // text.
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
}
