/*
 * Builds the read-only net-length dialog. setupUi lays out a two-column tree and a Close button
 * that rejects the dialog. The constructor then fills one row per map entry in the map's key
 * order, because sorting is off.
 */
#include "viewer/dialogs/dlgnetlength.h"

#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void Ui_DlgNetLength::setupUi(QDialog *dialog)
{
    dialog->setObjectName("DlgNetLength");
    dialog->resize(291, 419);
    widget = new QWidget(dialog);
    widget->setObjectName("widget");
    widget->setGeometry(9, 12, 271, 391);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    trwNets = new QTreeWidget(widget);
    trwNets->setObjectName("trwNets");
    trwNets->setColumnCount(2);
    trwNets->setRootIsDecorated(false);
    trwNets->setSortingEnabled(false);
    verticalLayout->addWidget(trwNets);
    pbClose = new QPushButton(widget);
    pbClose->setObjectName("pbClose");
    verticalLayout->addWidget(pbClose);
    retranslateUi(dialog);
    QObject::connect(pbClose, &QPushButton::clicked, dialog, &QDialog::reject);
}

void Ui_DlgNetLength::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QDialog::tr("Netlength"));
    pbClose->setText(QDialog::tr("Close"));
}

DlgNetLength::DlgNetLength(const QMap<QString, double> &lengths, QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.trwNets->setHeaderLabels({tr("Name"), tr("Length")});
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it) {
        auto *row = new QTreeWidgetItem(ui.trwNets);
        row->setText(0, it.key());
        // Lengths always show two decimals in the C form, with no padding for field width 0: 3
        // becomes "3.00" and 0.5 becomes "0.50".
        row->setText(1, QStringLiteral("%1").arg(it.value(), 0, 'f', 2));
    }
}

void DlgNetLength::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The base class handles the event first; only a language change reapplies the texts set in
    // retranslateUi.
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
}
