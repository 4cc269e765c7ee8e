/*
 * Runs the configuration dialog: a Schematic tab of colour buttons and line-width fields, and a
 * Comp-Report tab where the component report's attribute columns are picked and put in order. The
 * constructor copies colours, widths and attribute lists from appConfig into the dialog's own
 * members and widgets. The colour slots and the list buttons change only those copies, and the
 * getters (the width methods, compAttribs) and the col* members give them back; the dialog itself
 * never writes to appConfig. The four check boxes mirror whether their attribute is in the report
 * list: clicking a box adds or removes that attribute, and deleting the attribute from the list
 * clears its box.
 */
#include "viewer/dialogs/dlgconfig.h"
#include "viewer/dialogs/colourswatch.h"

#include "viewer/configuration.h"
#include "viewer/dialogs/codeunitlistitem.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Widths are typed and read in the C form, as the settings file keeps them. A comma typed for the decimal
// point (as on a German desktop) becomes the point, so "0,5" means 0.5 and not a number the field ignores.
class WidthValidator : public QDoubleValidator
{
public:
    // Bottom 0, top 2, one decimal. The C locale makes the point the only decimal separator,
    // matching what widthOf and widthText use.
    explicit WidthValidator(QObject *parent) : QDoubleValidator(0.0, 2.0, 1, parent)
    {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        setLocale(c);
        setNotation(QDoubleValidator::StandardNotation);
    }

    // The comma is replaced in the input itself, so the field shows the point too. Example: "0,5"
    // becomes "0.5" and is accepted; "2.5" comes back from Qt as Intermediate but is above top, so
    // it is refused and the keystroke does not land.
    State validate(QString &input, int &pos) const override
    {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        const State state = QDoubleValidator::validate(input, pos);
        // Qt lets a number above the top stand as unfinished input, and OK would then take it as it is;
        // widths run from 0 to 2 only, so such a number is refused as it is typed.
        bool ok = false;
        // locale() is the C locale set in the constructor, so this reads the text the same way as
        // the base validator.
        const double value = locale().toDouble(input, &ok);
        // Intermediate input that does not parse, such as an empty field, stays Intermediate so
        // the user can keep typing.
        if (state == Intermediate && ok && value > top())
            return Invalid;
        return state;
    }
};

// A comma counts as the decimal point here too, for text that was put in without the validator.
float widthOf(const QLineEdit *edit)
{
    QString text = edit->text();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const float width = QLocale::c().toFloat(text, &ok);
    // Empty or unreadable text, and a non-finite result, give 0 rather than an error.
    return ok && std::isfinite(width) ? width : 0.0f;
}

QString widthText(float width)
{
    // Always one decimal in the C form: 1.0f gives "1.0", 0.5f gives "0.5".
    return QStringLiteral("%1").arg(double(width), 0, 'f', 1);
}

// Exact, case-sensitive text comparison over every row.
bool hasRow(const QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return true;
    }
    return false;
}

// Only the first row with that text is removed; takeItem returns ownership to the caller, so the
// item is deleted here.
void removeFirstRow(QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text) {
            delete list->takeItem(row);
            return;
        }
    }
}

// Adds a named button to a column layout of a colour group box.
QPushButton *stackedButton(QGroupBox *box, QVBoxLayout *layout, const char *name)
{
    auto *button = new QPushButton(box);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// The new box gets its column layout, handed back through layout for stackedButton to fill.
QGroupBox *colourBox(QWidget *parent, const char *name, const QRect &geometry, QVBoxLayout *&layout)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    layout = new QVBoxLayout(box);
    return box;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

} // namespace

// Widgets are placed at fixed geometries, except the width grid and the button rows, which use
// layouts inside fixed containers. All connections to the dialog's slots are made here, after
// retranslateUi has given every widget its text.
void Ui_DlgConfig::setupUi(DlgConfig *dialog)
{
    dialog->setObjectName("DlgConfig");
    dialog->resize(492, 464);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(20, 420, 461, 32);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    tabWidget = new QTabWidget(dialog);
    tabWidget->setObjectName("tabWidget");
    tabWidget->setGeometry(10, 10, 471, 401);

    // "Schematic": colours and line widths.
    tab = new QWidget();
    tab->setObjectName("tab");
    groupBox = new QGroupBox(tab);
    groupBox->setObjectName("groupBox");
    groupBox->setGeometry(10, 10, 441, 211);
    groupBox_4 = colourBox(groupBox, "groupBox_4", QRect(21, 30, 120, 121), verticalLayout_4);
    pbBackground = stackedButton(groupBox_4, verticalLayout_4, "pbBackground");
    pbFigure = stackedButton(groupBox_4, verticalLayout_4, "pbFigure");
    pbText = stackedButton(groupBox_4, verticalLayout_4, "pbText");
    groupBox_2 = colourBox(groupBox, "groupBox_2", QRect(151, 30, 121, 121), verticalLayout_2);
    pbCompReference = stackedButton(groupBox_2, verticalLayout_2, "pbCompReference");
    pbCompAttribute = stackedButton(groupBox_2, verticalLayout_2, "pbCompAttribute");
    pbCompFigure = stackedButton(groupBox_2, verticalLayout_2, "pbCompFigure");
    groupBox_3 = colourBox(groupBox, "groupBox_3", QRect(281, 30, 141, 121), verticalLayout_3);
    pbNetWire = stackedButton(groupBox_3, verticalLayout_3, "pbNetWire");
    pbNetAttribute = stackedButton(groupBox_3, verticalLayout_3, "pbNetAttribute");
    pbNetBus = stackedButton(groupBox_3, verticalLayout_3, "pbNetBus");
    pbSelectColor = new QPushButton(groupBox);
    pbSelectColor->setObjectName("pbSelectColor");
    pbSelectColor->setGeometry(172, 170, 101, 28);

    groupBox_5 = new QGroupBox(tab);
    groupBox_5->setObjectName("groupBox_5");
    groupBox_5->setGeometry(10, 220, 191, 141);
    layoutWidget = new QWidget(groupBox_5);
    layoutWidget->setObjectName("layoutWidget");
    layoutWidget->setGeometry(10, 21, 161, 113);
    gridLayout = new QGridLayout(layoutWidget);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Parallel arrays: entry i pairs label i with edit i on grid row i (wire, bus, figure, select
    // wire); the buddy lets the label's mnemonic focus its field.
    QLabel **labels[] = {&label, &label_2, &label_3, &label_4};
    QLineEdit **edits[] = {&leWireWidth, &leBusWidth, &leFigureWidth, &leSelectWidth};
    const char *labelNames[] = {"label", "label_2", "label_3", "label_4"};
    const char *editNames[] = {"leWireWidth", "leBusWidth", "leFigureWidth", "leSelectWidth"};
    for (int row = 0; row < 4; ++row) {
        *labels[row] = new QLabel(layoutWidget);
        (*labels[row])->setObjectName(labelNames[row]);
        gridLayout->addWidget(*labels[row], row, 0);
        *edits[row] = new QLineEdit(layoutWidget);
        (*edits[row])->setObjectName(editNames[row]);
        gridLayout->addWidget(*edits[row], row, 1);
        (*labels[row])->setBuddy(*edits[row]);
    }
    tabWidget->addTab(tab, QString());

    // "Comp-Report": the attribute columns of the component report.
    tab_3 = new QWidget();
    tab_3->setObjectName("tab_3");
    groupBox_7 = new QGroupBox(tab_3);
    groupBox_7->setObjectName("groupBox_7");
    groupBox_7->setGeometry(10, 10, 281, 301);
    lwgCompAttribs = new QListWidget(groupBox_7);
    lwgCompAttribs->setObjectName("lwgCompAttribs");
    lwgCompAttribs->setGeometry(10, 20, 261, 241);
    // Sorting stays off here because the row order of this list is the column order of the report.
    lwgCompAttribs->setSortingEnabled(false);
    lwgCompAttribs->setDragEnabled(false);
    layoutWidget_2 = new QWidget(groupBox_7);
    layoutWidget_2->setObjectName("layoutWidget_2");
    layoutWidget_2->setGeometry(10, 270, 263, 30);
    horizontalLayout = new QHBoxLayout(layoutWidget_2);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    pbAddCompAttrib = new QPushButton(layoutWidget_2);
    pbAddCompAttrib->setObjectName("pbAddCompAttrib");
    horizontalLayout->addWidget(pbAddCompAttrib);
    tbUpCompAttribb = new QToolButton(layoutWidget_2);
    tbUpCompAttribb->setObjectName("tbUpCompAttribb");
    tbUpCompAttribb->setIcon(QIcon(QStringLiteral(":/Resources/hierup.png")));
    horizontalLayout->addWidget(tbUpCompAttribb);
    tbDownCompAttrib = new QToolButton(layoutWidget_2);
    tbDownCompAttrib->setObjectName("tbDownCompAttrib");
    tbDownCompAttrib->setIcon(QIcon(QStringLiteral(":/Resources/hierdown.png")));
    horizontalLayout->addWidget(tbDownCompAttrib);
    pbDelCompAttrib = new QPushButton(layoutWidget_2);
    pbDelCompAttrib->setObjectName("pbDelCompAttrib");
    horizontalLayout->addWidget(pbDelCompAttrib);

    groupBox_8 = new QGroupBox(tab_3);
    groupBox_8->setObjectName("groupBox_8");
    groupBox_8->setGeometry(290, 10, 161, 301);
    lwgAllCompAttribs = new QListWidget(groupBox_8);
    lwgAllCompAttribs->setObjectName("lwgAllCompAttribs");
    lwgAllCompAttribs->setGeometry(10, 20, 141, 191);
    // The known-attribute list sorts itself; its rows are CodeUnitListItem, so the order is by
    // code unit, not by locale.
    lwgAllCompAttribs->setSortingEnabled(true);
    lwgAllCompAttribs->setDragEnabled(false);
    chbPcbCoordinate = checkBox(groupBox_8, "chbPcbCoordinate", QRect(10, 220, 141, 17));
    chbPcbSide = checkBox(groupBox_8, "chbPcbSide", QRect(10, 240, 141, 17));
    chbScmPage = checkBox(groupBox_8, "chbScmPage", QRect(10, 260, 131, 17));
    chbScmSymbolName = checkBox(groupBox_8, "chbScmSymbolName", QRect(10, 280, 141, 17));
    tabWidget->addTab(tab_3, QString());

    retranslateUi(dialog);
    tabWidget->setCurrentIndex(0);

    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(pbBackground, &QPushButton::clicked, dialog, &DlgConfig::backgroundColor);
    QObject::connect(pbFigure, &QPushButton::clicked, dialog, &DlgConfig::figureColor);
    QObject::connect(pbText, &QPushButton::clicked, dialog, &DlgConfig::textColor);
    QObject::connect(pbCompReference, &QPushButton::clicked, dialog, &DlgConfig::compRefColor);
    QObject::connect(pbCompAttribute, &QPushButton::clicked, dialog, &DlgConfig::compAttrColor);
    QObject::connect(pbCompFigure, &QPushButton::clicked, dialog, &DlgConfig::compFigureColor);
    QObject::connect(pbNetWire, &QPushButton::clicked, dialog, &DlgConfig::netWireColor);
    QObject::connect(pbNetAttribute, &QPushButton::clicked, dialog, &DlgConfig::netAttrColor);
    QObject::connect(pbNetBus, &QPushButton::clicked, dialog, &DlgConfig::netBusColor);
    QObject::connect(pbSelectColor, &QPushButton::clicked, dialog, &DlgConfig::selectColor);
    QObject::connect(pbAddCompAttrib, &QPushButton::clicked, dialog, &DlgConfig::addCompAttrib);
    QObject::connect(pbDelCompAttrib, &QPushButton::clicked, dialog, &DlgConfig::delCompAttrib);
    QObject::connect(tbUpCompAttribb, &QToolButton::clicked, dialog, &DlgConfig::upCompAttrib);
    QObject::connect(tbDownCompAttrib, &QToolButton::clicked, dialog, &DlgConfig::downCompAttrib);
    // clicked, not toggled: a check state set from code runs no slot.
    QObject::connect(chbPcbCoordinate, &QCheckBox::clicked, dialog, &DlgConfig::onSetPcbCoordinate);
    QObject::connect(chbPcbSide, &QCheckBox::clicked, dialog, &DlgConfig::onSetPcbSide);
    QObject::connect(chbScmPage, &QCheckBox::clicked, dialog, &DlgConfig::onSetScmPage);
    QObject::connect(chbScmSymbolName, &QCheckBox::clicked, dialog, &DlgConfig::onSetScmSymbolName);

    QWidget::setTabOrder(pbBackground, pbFigure);
    QWidget::setTabOrder(pbFigure, pbText);
    QWidget::setTabOrder(pbText, pbCompReference);
    QWidget::setTabOrder(pbCompReference, pbCompAttribute);
    QWidget::setTabOrder(pbCompAttribute, pbCompFigure);
    QWidget::setTabOrder(pbCompFigure, pbNetWire);
    QWidget::setTabOrder(pbNetWire, pbNetAttribute);
    QWidget::setTabOrder(pbNetAttribute, pbNetBus);
    QWidget::setTabOrder(pbNetBus, leWireWidth);
    QWidget::setTabOrder(leWireWidth, leBusWidth);
    QWidget::setTabOrder(leBusWidth, leFigureWidth);
    // The box itself takes no focus, so the order goes on to its buttons.
    QWidget::setTabOrder(leFigureWidth, buttonBox->button(QDialogButtonBox::Ok));
    QWidget::setTabOrder(buttonBox->button(QDialogButtonBox::Ok),
                         buttonBox->button(QDialogButtonBox::Cancel));
}

// Every user-visible text is set here, so a language change only has to call this again.
void Ui_DlgConfig::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QDialog::tr("Configuration"));
    groupBox->setTitle(QDialog::tr("Colors"));
    groupBox_4->setTitle(QDialog::tr("Global"));
    pbBackground->setText(QDialog::tr("Background"));
    pbFigure->setText(QDialog::tr("Figures"));
    pbText->setText(QDialog::tr("Texts"));
    groupBox_2->setTitle(QDialog::tr("Components"));
    pbCompReference->setText(QDialog::tr("Reference"));
    pbCompAttribute->setText(QDialog::tr("Attributes"));
    pbCompFigure->setText(QDialog::tr("Figures"));
    groupBox_3->setTitle(QDialog::tr("Nets"));
    pbNetWire->setText(QDialog::tr("Wire"));
    pbNetAttribute->setText(QDialog::tr("Attributes"));
    pbNetBus->setText(QDialog::tr("Busses"));
    pbSelectColor->setText(QDialog::tr("Select Color"));
    groupBox_5->setTitle(QDialog::tr("Linewidth"));
    label->setText(QDialog::tr("Wire"));
    label_2->setText(QDialog::tr("Busses"));
    label_3->setText(QDialog::tr("Figures"));
    label_4->setText(QDialog::tr("Select wire"));
    tabWidget->setTabText(tabWidget->indexOf(tab), QDialog::tr("Schematic"));
    groupBox_7->setTitle(QDialog::tr("Report Attributes"));
    pbAddCompAttrib->setText(QDialog::tr("Add-Attrib"));
    tbUpCompAttribb->setText(QDialog::tr("..."));
    tbDownCompAttrib->setText(QDialog::tr("..."));
    pbDelCompAttrib->setText(QDialog::tr("Del-Attrib"));
    groupBox_8->setTitle(QDialog::tr("Component-Attributes"));
    chbPcbCoordinate->setText(QDialog::tr("Pcb-Coordinate"));
    chbPcbSide->setText(QDialog::tr("Pcb-Side"));
    chbScmPage->setText(QDialog::tr("Scm-Page"));
    chbScmSymbolName->setText(QDialog::tr("Scm-Symbolname"));
    tabWidget->setTabText(tabWidget->indexOf(tab_3), QDialog::tr("Comp-Report"));
}

DlgConfig::DlgConfig(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);

    // Each entry ties a dialog colour member to its appConfig field and to the button that shows
    // it; a new colour needs one entry here, a member and a slot calling pickColor.
    const std::pair<QColor DlgConfig::*, std::pair<QColor Configuration::*, QPushButton *>> colours[] = {
        {&DlgConfig::colBackground, {&Configuration::colBackground, ui.pbBackground}},
        {&DlgConfig::colCompAttribute, {&Configuration::colCompAttribute, ui.pbCompAttribute}},
        {&DlgConfig::colCompFigure, {&Configuration::colCompFigure, ui.pbCompFigure}},
        {&DlgConfig::colCompReference, {&Configuration::colCompReference, ui.pbCompReference}},
        {&DlgConfig::colFigure, {&Configuration::colFigure, ui.pbFigure}},
        {&DlgConfig::colNetAttribute, {&Configuration::colNetAttribute, ui.pbNetAttribute}},
        {&DlgConfig::colNetBus, {&Configuration::colNetBus, ui.pbNetBus}},
        {&DlgConfig::colNetWire, {&Configuration::colNetWire, ui.pbNetWire}},
        {&DlgConfig::colText, {&Configuration::colText, ui.pbText}},
        {&DlgConfig::colSelect, {&Configuration::colSelect, ui.pbSelectColor}},
    };
    for (const auto &colour : colours) {
        // The dialog works on its own copy; appConfig is only read.
        this->*colour.first = appConfig.*colour.second.first;
        colour.second.second->setIcon(colourSwatch(this->*colour.first));
    }

    // One validator serves all four fields; it is parented to the dialog, which releases it.
    auto *validator = new WidthValidator(this);
    const std::pair<QLineEdit *, float> widths[] = {{ui.leWireWidth, appConfig.wireWidth},
                                                    {ui.leBusWidth, appConfig.busWidth},
                                                    {ui.leFigureWidth, appConfig.figureWidth},
                                                    {ui.leSelectWidth, appConfig.selectWireWidth}};
    for (const auto &width : widths) {
        width.first->setValidator(validator);
        // setText does not pass through the validator, so a stored width is shown as widthText
        // formats it even if typing it would be refused.
        width.first->setText(widthText(width.second));
    }

    // Wrapped as CodeUnitListItem so the sorted list orders the names by code unit.
    for (const QString &name : std::as_const(appConfig.knownCompAttribs))
        ui.lwgAllCompAttribs->addItem(new CodeUnitListItem(name));
    // Added in the configured order, which is the report's column order.
    ui.lwgCompAttribs->addItems(appConfig.compAttribs);

    // Checked from code, so the clicked-connected slots do not run and the list is not touched.
    ui.chbPcbCoordinate->setChecked(appConfig.compAttribs.contains(appConfig.pcbCoordinateAttr));
    ui.chbPcbSide->setChecked(appConfig.compAttribs.contains(appConfig.pcbSideAttr));
    ui.chbScmPage->setChecked(appConfig.compAttribs.contains(appConfig.scmPageAttr));
    ui.chbScmSymbolName->setChecked(appConfig.compAttribs.contains(appConfig.scmSymbolNameAttr));
}

float DlgConfig::wireWidth() const
{
    // Each getter parses the field's current text, so a cleared field reads as 0.
    return widthOf(ui.leWireWidth);
}

float DlgConfig::busWidth() const
{
    return widthOf(ui.leBusWidth);
}

float DlgConfig::figureWidth() const
{
    return widthOf(ui.leFigureWidth);
}

float DlgConfig::selectWidth() const
{
    return widthOf(ui.leSelectWidth);
}

// Rows from top to bottom give the report's columns from left to right.
QStringList DlgConfig::compAttribs() const
{
    QStringList names;
    names.reserve(ui.lwgCompAttribs->count());
    for (int row = 0; row < ui.lwgCompAttribs->count(); ++row)
        names << ui.lwgCompAttribs->item(row)->text();
    return names;
}

// A cancelled colour dialog returns an invalid colour, which leaves both the member and the
// button's swatch as they were.
void DlgConfig::pickColor(QColor &color, QPushButton *button, const QString &title)
{
    const QColor chosen = QColorDialog::getColor(color, this, title);
    if (!chosen.isValid())
        return;
    color = chosen;
    button->setIcon(colourSwatch(color));
}

void DlgConfig::backgroundColor()
{
    // Each colour slot only names its member, its button and its title; pickColor does the rest.
    pickColor(colBackground, ui.pbBackground, tr("Select Background Color."));
}

void DlgConfig::figureColor()
{
    pickColor(colFigure, ui.pbFigure, tr("Select Figure Color."));
}

void DlgConfig::textColor()
{
    pickColor(colText, ui.pbText, tr("Select Text Color."));
}

void DlgConfig::compRefColor()
{
    pickColor(colCompReference, ui.pbCompReference, tr("Select Reference Color."));
}

void DlgConfig::compAttrColor()
{
    pickColor(colCompAttribute, ui.pbCompAttribute, tr("Select Attribute Color."));
}

void DlgConfig::compFigureColor()
{
    pickColor(colCompFigure, ui.pbCompFigure, tr("Select Component Figure Color."));
}

void DlgConfig::netWireColor()
{
    pickColor(colNetWire, ui.pbNetWire, tr("Select Wire Color."));
}

void DlgConfig::netAttrColor()
{
    pickColor(colNetAttribute, ui.pbNetAttribute, tr("Select Net Attribute Color."));
}

void DlgConfig::netBusColor()
{
    pickColor(colNetBus, ui.pbNetBus, tr("Select Bus Color."));
}

void DlgConfig::selectColor()
{
    pickColor(colSelect, ui.pbSelectColor, tr("Select Select Color."));
}

// Appends at the end; a name already in the list is ignored, so clicking Add twice gives one row.
void DlgConfig::appendCompAttrib(const QString &name)
{
    if (!hasRow(ui.lwgCompAttribs, name))
        ui.lwgCompAttribs->addItem(name);
}

void DlgConfig::addCompAttrib()
{
    // With known attributes listed, only the current one is added, and with none current nothing
    // happens; the input dialog is offered only when the known list is empty.
    if (ui.lwgAllCompAttribs->count() > 0) {
        if (const QListWidgetItem *current = ui.lwgAllCompAttribs->currentItem())
            appendCompAttrib(current->text());
        return;
    }
    // Without a loaded design nothing is known to offer: the name is typed in.
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Type In"), tr("Component-Attribute"),
                                               QLineEdit::Normal, QString(), &ok);
    // A cancelled dialog or an empty name adds nothing.
    if (ok && !name.isEmpty())
        appendCompAttrib(name);
}

void DlgConfig::delCompAttrib()
{
    // currentRow is -1 when the list has no current row.
    const int row = ui.lwgCompAttribs->currentRow();
    if (row < 0)
        return;
    QListWidgetItem *item = ui.lwgCompAttribs->takeItem(row);
    const QString name = item->text();
    delete item;
    // From code: the boxes' slots do not run.
    if (name == appConfig.pcbCoordinateAttr)
        ui.chbPcbCoordinate->setChecked(false);
    else if (name == appConfig.pcbSideAttr)
        ui.chbPcbSide->setChecked(false);
    else if (name == appConfig.scmPageAttr)
        ui.chbScmPage->setChecked(false);
    else if (name == appConfig.scmSymbolNameAttr)
        ui.chbScmSymbolName->setChecked(false);
}

void DlgConfig::upCompAttrib()
{
    const int row = ui.lwgCompAttribs->currentRow();
    // Row 0 cannot move up, and -1 means no current row.
    if (row < 1)
        return;
    QListWidgetItem *item = ui.lwgCompAttribs->takeItem(row);
    ui.lwgCompAttribs->insertItem(row - 1, item);
    // Making the moved row current again lets repeated clicks keep moving the same item: row 3
    // goes to 2, then 1.
    ui.lwgCompAttribs->setCurrentRow(row - 1);
}

void DlgConfig::downCompAttrib()
{
    const int row = ui.lwgCompAttribs->currentRow();
    // The last row cannot move down: with 5 rows, row 4 returns here.
    if (row < 0 || row >= ui.lwgCompAttribs->count() - 1)
        return;
    QListWidgetItem *item = ui.lwgCompAttribs->takeItem(row);
    ui.lwgCompAttribs->insertItem(row + 1, item);
    ui.lwgCompAttribs->setCurrentRow(row + 1);
}

void DlgConfig::onSetPcbCoordinate(bool checked)
{
    // Checking adds the attribute at the end of the report list if it is missing; unchecking
    // removes its first row. The other three box slots follow the same rule for their attribute.
    if (checked)
        appendCompAttrib(appConfig.pcbCoordinateAttr);
    else
        removeFirstRow(ui.lwgCompAttribs, appConfig.pcbCoordinateAttr);
}

void DlgConfig::onSetPcbSide(bool checked)
{
    if (checked)
        appendCompAttrib(appConfig.pcbSideAttr);
    else
        removeFirstRow(ui.lwgCompAttribs, appConfig.pcbSideAttr);
}

void DlgConfig::onSetScmPage(bool checked)
{
    if (checked)
        appendCompAttrib(appConfig.scmPageAttr);
    else
        removeFirstRow(ui.lwgCompAttribs, appConfig.scmPageAttr);
}

void DlgConfig::onSetScmSymbolName(bool checked)
{
    if (checked)
        appendCompAttrib(appConfig.scmSymbolNameAttr);
    else
        removeFirstRow(ui.lwgCompAttribs, appConfig.scmSymbolNameAttr);
}

void DlgConfig::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The base handler runs first; on a language change every text set by retranslateUi is set
    // again.
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
}
