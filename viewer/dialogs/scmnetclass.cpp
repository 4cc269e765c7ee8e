/*
 * Shows the external and internal clearance tables of a ClearanceMatrix as two square, read-only
 * QStandardItemModels on two tabs, built once in the constructor. Each table maps a row group to
 * pairs of a column group and a clearance text. Group names become both header rows and header
 * columns. A double click on a cell of the shown tab emits showNet with the two header names and
 * the current row and column colours. When the check box is set, it also emits
 * sendNetClassesToDesign with the cell's text read by clearanceValue. The two colour buttons keep
 * colRow, colColumn and their swatch icons in step, and closing hands both colours out through
 * hasClosed.
 */
#include "viewer/dialogs/scmnetclass.h"
#include "viewer/dialogs/colourswatch.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The form has no layout on the window itself: the layout widget has a fixed geometry, so the
// tables keep 621 by 251 pixels when the window grows. Texts are set by retranslateUi, which is
// called last.
void Ui_ScmNetClass::setupUi(QWidget *window)
{
    window->setObjectName("ScmNetClass");
    window->resize(641, 278);
    window->setMinimumSize(641, 278);
    layoutWidget = new QWidget(window);
    layoutWidget->setObjectName("layoutWidget");
    layoutWidget->setGeometry(12, 12, 621, 251);
    verticalLayout = new QVBoxLayout(layoutWidget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(layoutWidget);
    tabWidget->setObjectName("tabWidget");
    tvNetGroupsExternal = new QTableView;
    tvNetGroupsExternal->setObjectName("tvNetGroupsExternal");
    tvNetGroupsExternal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvNetGroupsExternal->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tab starts with no text; retranslateUi finds it by indexOf and names it.
    tabWidget->addTab(tvNetGroupsExternal, QString());
    tvNetGroupsInternal = new QTableView;
    tvNetGroupsInternal->setObjectName("tvNetGroupsInternal");
    tvNetGroupsInternal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabWidget->addTab(tvNetGroupsInternal, QString());
    verticalLayout->addWidget(tabWidget);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName("horizontalLayout");
    chkSendToDesign = new QCheckBox(layoutWidget);
    chkSendToDesign->setObjectName("chkSendToDesign");
    horizontalLayout->addWidget(chkSendToDesign);
    pbColRow = new QPushButton(layoutWidget);
    pbColRow->setObjectName("pbColRow");
    horizontalLayout->addWidget(pbColRow);
    pbColColumn = new QPushButton(layoutWidget);
    pbColColumn->setObjectName("pbColColumn");
    horizontalLayout->addWidget(pbColColumn);
    verticalLayout->addLayout(horizontalLayout);
    tabWidget->setCurrentIndex(0);
    retranslateUi(window);
}

void Ui_ScmNetClass::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QWidget::tr("Clearance Class Table"));
    tabWidget->setTabText(tabWidget->indexOf(tvNetGroupsExternal), QWidget::tr("External"));
    tabWidget->setTabText(tabWidget->indexOf(tvNetGroupsInternal), QWidget::tr("Internal"));
    chkSendToDesign->setText(QWidget::tr("Send to Design"));
    pbColRow->setText(QWidget::tr("Color Row"));
    pbColColumn->setText(QWidget::tr("Color Column"));
}

QStringList clearanceGroupNames(const ClearanceTable &table)
{
    // uniqueKeys gives each row group once, however many pairs it holds; the sort then fixes the
    // order of both rows and columns.
    QStringList names = table.uniqueKeys();
    // QString's operator< compares UTF-16 code units: upper-case names before lower-case ones on every
    // desktop.
    std::sort(names.begin(), names.end());
    return names;
}

double clearanceValue(const QString &text)
{
    bool ok = false;
    // Always the C locale: the clearance texts come from the design's files, not from the desktop.
    const double value = text.toDouble(&ok);
    // A failed parse and a result that is not finite both give 0, so the space sent to the design
    // is always a finite number. Only a non-empty text is logged: an empty cell is the usual case
    // for a pair without a clearance. For example, "0.2" gives 0.2, "" gives 0 silently, and "abc"
    // gives 0 with a debug line.
    if (!ok || !std::isfinite(value)) {
        if (!text.isEmpty())
            qDebug() << "The clearance" << text << "is no number and is sent as 0";
        return 0.0;
    }
    return value;
}

ScmNetClass::ScmNetClass(ClearanceMatrix *matrix, const QColor &startRow, const QColor &startColumn,
                         QWidget *parent)
    : QWidget(parent), ui(new Ui_ScmNetClass), colRow(startRow), colColumn(startColumn)
{
    ui->setupUi(this);
    ui->pbColRow->setIcon(colourSwatch(colRow, 16));
    ui->pbColColumn->setIcon(colourSwatch(colColumn, 16));
    connect(ui->tvNetGroupsExternal, &QAbstractItemView::doubleClicked, this, &ScmNetClass::onDoubleClicked);
    connect(ui->tvNetGroupsInternal, &QAbstractItemView::doubleClicked, this, &ScmNetClass::onDoubleClicked);
    connect(ui->pbColRow, &QPushButton::clicked, this, &ScmNetClass::onColRow);
    connect(ui->pbColColumn, &QPushButton::clicked, this, &ScmNetClass::onColColumn);

    // clear only takes the two views off the tab widget without deleting them; they are put back
    // below under translated texts. With a null matrix no model is set, both model pointers stay
    // null, and onDoubleClicked ignores every cell.
    ui->tabWidget->clear();
    if (matrix) {
        // The models are parented to this window and copied from the tables now, so later changes
        // to the matrix never reach them.
        modelExternal = buildModel(matrix->external);
        modelInternal = buildModel(matrix->internal);
        ui->tvNetGroupsExternal->setModel(modelExternal);
        ui->tvNetGroupsInternal->setModel(modelInternal);
    }
    ui->tabWidget->insertTab(0, ui->tvNetGroupsExternal, tr("External"));
    ui->tabWidget->insertTab(1, ui->tvNetGroupsInternal, tr("Internal"));
    ui->tabWidget->setCurrentIndex(0);
}

ScmNetClass::~ScmNetClass()
{
    // Only the form object is freed here; the widgets it points to are children of this window and
    // are deleted with it.
    delete ui;
}

QStandardItemModel *ScmNetClass::buildModel(const ClearanceTable &table)
{
    const QStringList names = clearanceGroupNames(table);
    QHash<QString, int> position;
    for (int i = 0; i < names.size(); ++i)
        position.insert(names.at(i), i);
    // Cells that no pair fills get no item, so their data reads as an empty text. Example:
    // A→(B,"0.2"), B→(A,"0.3"), B→(C,"0.1") gives names [A,B], "0.2" at (0,1) and "0.3" at (1,0).
    // The C pair is dropped, because C is not a row group, and the diagonal stays empty.
    auto *model = new QStandardItemModel(int(names.size()), int(names.size()), this);
    model->setHorizontalHeaderLabels(names);
    model->setVerticalHeaderLabels(names);
    // Row groups in ascending order; a pair given twice keeps the clearance met last in the table.
    for (const QString &rowGroup : names) {
        const int row = position.value(rowGroup);
        for (auto it = table.constFind(rowGroup); it != table.cend() && it.key() == rowGroup; ++it) {
            const QString &columnGroup = it.value().first;
            // An entry with no column group names no cell and is passed over.
            if (columnGroup.isEmpty())
                continue;
            const auto column = position.constFind(columnGroup);
            if (column == position.cend())
                continue;
            model->setItem(row, column.value(), new QStandardItem(it.value().second));
        }
    }
    return model;
}

void ScmNetClass::onDoubleClicked(const QModelIndex &idx)
{
    // The index must come from the model of the tab now shown; a stale index or one from the other
    // table is ignored.
    if (!idx.isValid() || idx.row() < 0 || idx.column() < 0 || !idx.model())
        return;
    QStandardItemModel *model = nullptr;
    QWidget *shown = ui->tabWidget->currentWidget();
    if (shown == ui->tvNetGroupsExternal)
        model = modelExternal;
    else if (shown == ui->tvNetGroupsInternal)
        model = modelInternal;
    // Only a cell of the table on the tab shown names its groups.
    if (!model || idx.model() != model || idx.row() >= model->rowCount() ||
        idx.column() >= model->columnCount())
        return;
    const QString rowGroup = model->headerData(idx.row(), Qt::Vertical).toString();
    const QString columnGroup = model->headerData(idx.column(), Qt::Horizontal).toString();
    // showNet is always emitted; the design is sent the pair only while the check box is set.
    emit showNet(rowGroup, columnGroup, colRow, colColumn);
    if (ui->chkSendToDesign->isChecked()) {
        // An empty cell has no item, so its text is empty and the space sent is 0.
        const double space = clearanceValue(model->data(model->index(idx.row(), idx.column())).toString());
        emit sendNetClassesToDesign(rowGroup, columnGroup, space, colRow, colColumn);
    }
}

void ScmNetClass::onColRow()
{
    const QColor color = QColorDialog::getColor(colRow, this, tr("Select Row Color"));
    // Cancelling the dialog returns an invalid colour, and the old colour and its icon stay.
    if (!color.isValid())
        return;
    colRow = color;
    ui->pbColRow->setIcon(colourSwatch(colRow, 16));
}

void ScmNetClass::onColColumn()
{
    const QColor color = QColorDialog::getColor(colColumn, this, tr("Select Column Color"));
    if (!color.isValid())
        return;
    colColumn = color;
    ui->pbColColumn->setIcon(colourSwatch(colColumn, 16));
}

void ScmNetClass::closeEvent(QCloseEvent *event)
{
    // The colours go out before the close is accepted, so the owner can start the next window with
    // them.
    emit hasClosed(colRow, colColumn);
    event->accept();
}
