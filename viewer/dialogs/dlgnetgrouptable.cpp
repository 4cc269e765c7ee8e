/*
 * Builds the net-group colour dialog and keeps its copy of the table in step with the rows. The
 * constructor copies the given table, adds one row per group with a swatch icon and the colour
 * under ColorRole, then sorts the rows. A click on a row runs onSetColor, which writes the picked
 * colour into both the row and the copy, so netGroupTable returns the edited table after OK.
 */
#include "viewer/dialogs/dlgnetgrouptable.h"
#include "viewer/dialogs/colourswatch.h"

#include "viewer/dialogs/codeunitlistitem.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

void Ui_DlgNetGroupTable::setupUi(DlgNetGroupTable *dialog)
{
    dialog->setObjectName("DlgNetGroupTable");
    dialog->resize(277, 300);
    widget = new QWidget(dialog);
    widget->setObjectName("widget");
    widget->setGeometry(5, 5, 258, 291);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    lwgColors = new QListWidget(widget);
    lwgColors->setObjectName("lwgColors");
    verticalLayout->addWidget(lwgColors);
    buttonBox = new QDialogButtonBox(widget);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);

    retranslateUi(dialog);
    // A single click on a row opens the colour chooser for it.
    QObject::connect(lwgColors, &QListWidget::itemClicked, dialog, &DlgNetGroupTable::onSetColor);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

void Ui_DlgNetGroupTable::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QDialog::tr("NetGroupTable"));
}

DlgNetGroupTable::DlgNetGroupTable(NetGroupColors *table, QWidget *parent)
    : QDialog(parent), ui(new Ui_DlgNetGroupTable)
{
    ui->setupUi(this);
    if (table)
        groups = *table;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        auto *item = new CodeUnitListItem(colourSwatch(it.value()), it.key());
        item->setData(ColorRole, it.value());
        ui->lwgColors->addItem(item);
    }
    // By code units, so "GND" comes before "gnd" on every desktop.
    ui->lwgColors->sortItems(Qt::AscendingOrder);
}

DlgNetGroupTable::~DlgNetGroupTable()
{
    delete ui;
}

void DlgNetGroupTable::onSetColor(QListWidgetItem *item)
{
    if (!item)
        return;
    // The chooser starts at the row's current colour; Cancel gives an invalid colour and leaves
    // both row and table unchanged.
    const QColor chosen = QColorDialog::getColor(item->data(ColorRole).value<QColor>(), this, QString());
    if (!chosen.isValid())
        return;
    item->setIcon(colourSwatch(chosen));
    item->setData(ColorRole, chosen);
    // The row's text is looked up as the group's name and only a match is written back, so the
    // table never gains a group here.
    const auto group = groups.find(item->text());
    if (group != groups.end())
        group.value() = chosen;
}
