/*
 * Builds the component browser window: a read-only table, a search line and Close and Save
 * buttons. The constructor copies the component table into a QStandardItemModel in natural
 * reference order, one column per configured attribute, and marks reference and page cells with
 * TagRole. A NaturalSortProxy sits between that model and the view, so view indexes are mapped
 * back to the source before any item is read. A right press reads the row's tags through
 * rowTargets and emits one of the send signals; Save writes tableLines, which follows the shown
 * order, through writeReportLines.
 */
#include "viewer/dialogs/dlgcomponents.h"

#include "viewer/configuration.h"
#include "viewer/dialogs/reportnote.h"
#include "viewer/naturalorder.h"
#include "viewer/plainwarning.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSizeGrip>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Sorts the columns in the order the Components dock lists references in, so that U10_2 comes before U10_10
// and sheet 2 before sheet 10. The source rows do not change while the window is open, so each cell's place
// in its column's order is found once, when the column is first sorted, and sorting compares places.
class NaturalSortProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Two cells of one column, both inside the cached place list, compare by their precomputed
    // places; any other pair falls back to comparing the displayed texts with naturalLess.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const QList<int> &column = columnPlaces(left.column());
        const int a = left.row();
        const int b = right.row();
        // A row beyond the cached list, such as one added to the source after the column was first
        // sorted, takes the text comparison instead.
        if (left.column() == right.column() && a >= 0 && a < column.size() && b >= 0 && b < column.size())
            return column.at(a) < column.at(b);
        return naturalLess(left.data().toString(), right.data().toString());
    }

private:
    // Builds a column's place list on first request from every source row's text and caches it;
    // with no source model or a negative column it returns the empty list, which sends lessThan to
    // its text fallback.
    const QList<int> &columnPlaces(int column) const
    {
        // Static so that the returned reference stays valid when there is nothing to rank.
        static const QList<int> none;
        const QAbstractItemModel *source = sourceModel();
        if (!source || column < 0)
            return none;
        auto found = places.find(column);
        if (found == places.end()) {
            const int rows = source->rowCount();
            QStringList texts;
            texts.reserve(rows);
            for (int row = 0; row < rows; ++row)
                texts.append(source->index(row, column).data().toString());
            found = places.insert(column, naturalRanks(texts));
        }
        return *found;
    }

    // Mutable because the const lessThan fills it lazily; each list holds one place per source row
    // that existed when it was built.
    mutable QHash<int, QList<int>> places; // per source column, per source row
};

} // namespace

// Grid of two columns: the note on row 0 and the table on row 1 span both, the search line and the
// buttons share row 2.
void Ui_DlgComponents::setupUi(QWidget *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName("DlgComponents");
    window->resize(716, 503);
    gridLayout = new QGridLayout(window);
    gridLayout->setObjectName("gridLayout");
    tableView = new QTableView(window);
    tableView->setObjectName("tableView");
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setSortingEnabled(true);
    readNote = new ReportNote(window);
    gridLayout->addWidget(readNote, 0, 0, 1, 2);
    gridLayout->addWidget(tableView, 1, 0, 1, 2);
    lineEdit = new QLineEdit(window);
    lineEdit->setObjectName("lineEdit");
    gridLayout->addWidget(lineEdit, 2, 0, 1, 1);
    buttonBox = new QDialogButtonBox(window);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Save);
    gridLayout->addWidget(buttonBox, 2, 1, 1, 1);
    retranslateUi(window);
    // Close runs close(), and so closeEvent and isClosed; Save has no connection here, as the
    // constructor routes every click to save.
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, window, &QWidget::close);
}

void Ui_DlgComponents::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QCoreApplication::translate("DlgComponents", "Component Browser"));
}

// The model's column order is the configured attribute order, and its row order is the natural
// order of the references.
DlgComponents::DlgComponents(const ComponentTable &table, const QString &designName, QWidget *parent)
    : QWidget(parent), design(designName)
{
    ui.setupUi(this);
    sizeGrip = new QSizeGrip(this);
    sizeGrip->setVisible(true);
    connect(ui.buttonBox, &QDialogButtonBox::clicked, this, &DlgComponents::save);
    connect(ui.lineEdit, &QLineEdit::textChanged, this, &DlgComponents::findComponent);
    // pressed fires for any mouse button; onSelectCell keeps only a right press.
    connect(ui.tableView, &QTableView::pressed, this, &DlgComponents::onSelectCell);

    // Released with the window.
    model = new QStandardItemModel(this);
    const QStringList &attributes = appConfig.compAttribs;
    model->setHorizontalHeaderLabels(attributes);
    const QString referenceTag = QStringLiteral("reference");
    const QString &pageTag = appConfig.scmPageAttr;
    QStringList references = table.keys();
    // The source rows start in dock order, which the unsorted view shows until a header is
    // clicked.
    sortNaturally(references);
    for (const QString &reference : std::as_const(references)) {
        const ComponentRow &row = *table.constFind(reference);
        QList<QStandardItem *> cells;
        cells.reserve(attributes.size());
        for (const QString &attribute : attributes) {
            auto *cell = new QStandardItem;
            const auto value = row.values.constFind(attribute);
            // A missing attribute shows "-" and gets no tag, so a row without a reference value
            // opens no menu and one without a page value sends an empty page.
            if (value == row.values.cend()) {
                cell->setText(QStringLiteral("-"));
            } else {
                cell->setText(*value);
                // The tag is the attribute name itself, which rowTargets compares against the same
                // names.
                if (attribute == referenceTag)
                    cell->setData(referenceTag, TagRole);
                else if (attribute == pageTag)
                    cell->setData(pageTag, TagRole);
            }
            cells.append(cell);
        }
        model->appendRow(cells);
    }
    // The proxy is attached only after every row is in, so the place lists it builds on the first
    // sort cover all rows.
    proxy = new NaturalSortProxy(this);
    proxy->setSourceModel(model);
    ui.tableView->setModel(proxy);
}

void DlgComponents::setReadNote(const QString &note)
{
    ui.readNote->setNote(note);
}

QLabel *DlgComponents::readNoteLabel() const
{
    return ui.readNote->label();
}

DlgComponents::~DlgComponents() = default;

// findItems searches source column 0 (the first configured attribute) and, without
// Qt::MatchCaseSensitive, ignores case: typing "u1" finds "U1". The first hit is the lowest source
// row, so natural reference order decides between matches and not the order shown; empty text
// matches every row and picks the first.
void DlgComponents::findComponent(const QString &text)
{
    const QList<QStandardItem *> found = model->findItems(text, Qt::MatchStartsWith, 0);
    if (found.isEmpty())
        return;
    // The view shows proxy rows, so the source index is mapped before it is selected.
    const QModelIndex index = proxy->mapFromSource(found.first()->index());
    // Selected on its own and then made current: Select together with Current would drop the cells that
    // were selected before.
    QItemSelectionModel *selection = ui.tableView->selectionModel();
    selection->select(index, QItemSelectionModel::Select);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    ui.tableView->scrollTo(index);
}

// All three outputs are cleared first, and an invalid index (row -1) makes item() return null in
// every column, leaving them empty. Example: selected cells U1/col0, U1/col1 and U2/col0 with the
// pressed row U1 give others = [U2]; with the pressed row U3 they give [U1, U1, U2].
void DlgComponents::rowTargets(const QModelIndex &sourceIndex, QString &reference, QString &page,
                               QStringList &others) const
{
    reference.clear();
    page.clear();
    others.clear();
    const QString referenceTag = QStringLiteral("reference");
    const QString &pageTag = appConfig.scmPageAttr;
    const int row = sourceIndex.row();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QStandardItem *cell = model->item(row, column);
        if (!cell)
            continue;
        const QString tag = cell->data(TagRole).toString();
        if (tag == referenceTag)
            reference = cell->text();
        else if (!tag.isEmpty() && tag == pageTag)
            page = cell->text();
    }
    // One entry per selected cell, as the layout viewer has always been sent them.
    const QModelIndexList selected = ui.tableView->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        const int selectedRow = proxy->mapToSource(index).row();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QStandardItem *cell = model->item(selectedRow, column);
            // Each selected cell contributes at most one reference, from the first
            // reference-tagged cell of its source row.
            if (cell && cell->data(TagRole).toString() == referenceTag) {
                if (cell->text() != reference)
                    others.append(cell->text());
                break;
            }
        }
    }
}

// The button state must be exactly the right button; a right press with another button held is
// ignored.
void DlgComponents::onSelectCell(const QModelIndex &index)
{
    if (QGuiApplication::mouseButtons() != Qt::RightButton)
        return;
    const QModelIndex sourceIndex = proxy->mapToSource(index);
    QString reference;
    QString page;
    QStringList others;
    rowTargets(sourceIndex, reference, page, others);
    if (!sourceIndex.isValid() || !model->itemFromIndex(sourceIndex) || reference.isEmpty())
        return;
    // menu.exec runs a nested event loop in which the window may be deleted; the guard stops the
    // signals from being emitted on a dead object.
    QPointer<DlgComponents> self(this);
    QMenu menu;
    QAction *toLayout = menu.addAction(QCoreApplication::translate("DlgComponents", "Send to Layout"));
    QAction *toSchematic = menu.addAction(QCoreApplication::translate("DlgComponents", "Send to Schematic"));
    // A dismissed menu returns null, which matches neither action, so nothing is sent.
    const QAction *chosen = menu.exec(QCursor::pos());
    if (!self)
        return;
    if (chosen == toLayout)
        emit onSendToLayout(others, reference);
    else if (chosen == toSchematic)
        emit onSendToSchematic(reference, page);
}

// The header comes from the source model, the rows from the proxy, so the file keeps whatever sort
// the user chose. Example: cells U1 and 10k give the line "U1";"10k";
QStringList DlgComponents::tableLines() const
{
    QStringList lines;
    const auto cellText = [](const QString &text) { return QStringLiteral("\"%1\";").arg(text); };
    QString header;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QStandardItem *item = model->horizontalHeaderItem(column);
        header += cellText(item ? item->text() : QString());
    }
    lines.append(header);
    for (int row = 0; row < proxy->rowCount(); ++row) {
        QString line;
        for (int column = 0; column < proxy->columnCount(); ++column) {
            const QStandardItem *item = model->itemFromIndex(proxy->mapToSource(proxy->index(row, column)));
            line += cellText(item ? item->text() : QString());
        }
        lines.append(line);
    }
    return lines;
}

bool DlgComponents::saveTable(const QString &path, QString *error) const
{
    return writeReportLines(path, tableLines(), error);
}

// Every button click reaches here; only Save acts, and only when the table has at least one row.
void DlgComponents::save(QAbstractButton *button)
{
    if (ui.buttonBox->standardButton(button) != QDialogButtonBox::Save || model->rowCount() == 0)
        return;
    const QString proposed = proposedReportPath(design, QStringLiteral(".txt"));
    QPointer<DlgComponents> self(this);
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Table"), proposed, tr("Text (*.txt)"));
    // The file dialog also runs a nested loop, hence the guard; an empty path means the dialog was
    // cancelled.
    if (!self || path.isEmpty())
        return;
    QString error;
    if (!saveTable(path, &error)) {
        showPlainWarning(
            this, tr("WARNING"),
            tr("The table could not be saved as\n%1:\n%2").arg(QDir::toNativeSeparators(path), error));
    }
}

// The grip belongs to no layout, so it is placed and raised by hand at each resize.
void DlgComponents::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grip sits in the window's lower right corner, above the other widgets.
    sizeGrip->resize(sizeGrip->sizeHint());
    sizeGrip->move(width() - sizeGrip->width(), height() - sizeGrip->height());
    sizeGrip->raise();
}

void DlgComponents::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit isClosed();
}

void DlgComponents::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
}
