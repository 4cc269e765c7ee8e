/*
 * Shows a design's net table as a browsable tree and saves it as a text net list. The constructor
 * copies the table and builds a model with nets at the top, their components below them and the
 * components' pins below those, then hands it to the tree view. Typing in the search box selects
 * the matching net rows. The button box either saves the list through save and saveNetList or
 * closes the window, and each close emits isClosed.
 */
#include "viewer/dialogs/dlgnets.h"

#include "viewer/dialogs/reportnote.h"
#include "viewer/plainwarning.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

void Ui_DlgNets::setupUi(QWidget *window)
{
    // An object name the caller set before setupUi is kept.
    if (window->objectName().isEmpty())
        window->setObjectName("DlgNets");
    window->resize(319, 641);
    verticalLayout = new QVBoxLayout(window);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    readNote = new ReportNote(window);
    // The layout has no margins: the note keeps its text off the window's edges.
    readNote->setTextMargin(6);
    verticalLayout->addWidget(readNote);
    treeView = new QTreeView(window);
    treeView->setObjectName("treeView");
    // Standard items are editable by default; this keeps the tree read-only.
    treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalLayout->addWidget(treeView);
    leSearch = new QLineEdit(window);
    leSearch->setObjectName("leSearch");
    verticalLayout->addWidget(leSearch);
    buttonBox = new QDialogButtonBox(window);
    buttonBox->setObjectName("buttonBox");
    // Both buttons arrive through the box's clicked signal and are told apart in onButtonBox by
    // their standard button.
    buttonBox->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Save);
    verticalLayout->addWidget(buttonBox);
    retranslateUi(window);
}

void Ui_DlgNets::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QCoreApplication::translate("DlgNets", "Nets"));
}

DlgNets::DlgNets(const NetTable &table, const QString &designName, QWidget *parent)
    : QWidget(parent), design(designName), nets(table)
{
    ui.setupUi(this);
    connect(ui.buttonBox, &QDialogButtonBox::clicked, this, &DlgNets::onButtonBox);
    connect(ui.leSearch, &QLineEdit::textChanged, this, &DlgNets::onSearchTextChanged);

    // Released with the window.
    model = new QStandardItemModel(this);
    model->setHorizontalHeaderItem(
        0, new QStandardItem(QCoreApplication::translate("DlgNets", "Net/Component/Pin")));
    for (auto net = nets.cbegin(); net != nets.cend(); ++net) {
        const QString &name = net.key();
        auto *netItem = new QStandardItem;
        // "%NAME%" is an active-low net: shown without the marks, underlined.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('%')) && name.endsWith(QLatin1Char('%'))) {
            QFont font = netItem->font();
            font.setUnderline(true);
            netItem->setFont(font);
            netItem->setText(name.mid(1, name.size() - 2));
        } else {
            netItem->setText(name);
        }
        // One row per component reference goes under the net and one row per pin number under the
        // component, in the table's iteration order.
        for (auto comp = net->pins.cbegin(); comp != net->pins.cend(); ++comp) {
            auto *compItem = new QStandardItem(comp.key());
            for (const QString &pin : comp.value())
                compItem->appendRow(new QStandardItem(pin));
            netItem->appendRow(compItem);
        }
        model->appendRow(netItem);
    }
    ui.treeView->setModel(model);
}

DlgNets::~DlgNets() = default;

void DlgNets::setReadNote(const QString &note)
{
    ui.readNote->setNote(note);
}

QLabel *DlgNets::readNoteLabel() const
{
    return ui.readNote->label();
}

void DlgNets::onSearchTextChanged(const QString &text)
{
    // Only top-level rows, the nets, are searched, by their displayed text, so an active-low net
    // is found by its name without the % marks. An empty text matches every net. Earlier
    // selections are not cleared, so each keystroke adds to what is selected.
    const QList<QStandardItem *> found = model->findItems(text, Qt::MatchStartsWith, 0);
    // Each match is added to the selection and then made current: Select together with Current would keep
    // only the last one selected.
    QItemSelectionModel *selection = ui.treeView->selectionModel();
    for (const QStandardItem *item : found) {
        const QModelIndex index = item->index();
        selection->select(index, QItemSelectionModel::Select);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    // The view scrolls to the last match, which is also the current index.
    if (!found.isEmpty())
        ui.treeView->scrollTo(found.last()->index());
}

QStringList DlgNets::netListLines() const
{
    QStringList lines;
    // The lines use the table's raw names, so an active-low net keeps its % marks here, unlike in
    // the tree.
    lines.append(QStringLiteral("Netlist ") + design);
    for (auto net = nets.cbegin(); net != nets.cend(); ++net) {
        lines.append(net.key());
        for (auto comp = net->pins.cbegin(); comp != net->pins.cend(); ++comp) {
            // For example, component R1 with pins 1 and 2 gives a tab followed by "R1 1 2".
            QString line = QLatin1Char('\t') + comp.key();
            for (const QString &pin : comp.value())
                line += QLatin1Char(' ') + pin;
            lines.append(line);
        }
    }
    return lines;
}

bool DlgNets::saveNetList(const QString &path, QString *error) const
{
    return writeReportLines(path, netListLines(), error);
}

void DlgNets::save()
{
    // The file dialog starts at a path proposed from the design name and the .lst suffix.
    const QString proposed = proposedReportPath(design, QStringLiteral(".lst"));
    // The modal file dialog runs its own event loop, during which this window can be deleted; the
    // guard turns null then and the method returns without touching members.
    QPointer<DlgNets> self(this);
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Netlist to File"), proposed, tr("Netlists (*.lst)"));
    // An empty path means the user cancelled.
    if (!self || path.isEmpty())
        return;
    QString error;
    // A failed write only shows a warning with the path in native form and the reason.
    if (!saveNetList(path, &error)) {
        showPlainWarning(
            this, tr("WARNING"),
            tr("The net list could not be saved as\n%1:\n%2").arg(QDir::toNativeSeparators(path), error));
    }
}

void DlgNets::onButtonBox(QAbstractButton *button)
{
    // A button that is not in the box gives NoButton, which neither branch takes.
    const QDialogButtonBox::StandardButton which = ui.buttonBox->standardButton(button);
    if (which == QDialogButtonBox::Save)
        save();
    else if (which == QDialogButtonBox::Close)
        close();
}

void DlgNets::closeEvent(QCloseEvent *event)
{
    // The close is always accepted, and isClosed is emitted for every close, including the Close
    // button's, which goes through close().
    event->accept();
    emit isClosed();
}

void DlgNets::changeEvent(QEvent *event)
{
    // The base class handles the event first; only a language change resets the window title.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
}
