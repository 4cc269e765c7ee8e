#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

class DlgConfig;

// The form of the configuration dialog, built in code.
class Ui_DlgConfig
{
public:
    void setupUi(DlgConfig *dialog);
    void retranslateUi(QDialog *dialog);

    QDialogButtonBox *buttonBox = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *tab = nullptr;
    QGroupBox *groupBox = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QPushButton *pbBackground = nullptr;
    QPushButton *pbFigure = nullptr;
    QPushButton *pbText = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QPushButton *pbCompReference = nullptr;
    QPushButton *pbCompAttribute = nullptr;
    QPushButton *pbCompFigure = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QPushButton *pbNetWire = nullptr;
    QPushButton *pbNetAttribute = nullptr;
    QPushButton *pbNetBus = nullptr;
    QPushButton *pbSelectColor = nullptr;
    QGroupBox *groupBox_5 = nullptr;
    QWidget *layoutWidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *leWireWidth = nullptr;
    QLineEdit *leBusWidth = nullptr;
    QLineEdit *leFigureWidth = nullptr;
    QLineEdit *leSelectWidth = nullptr;
    QWidget *tab_3 = nullptr;
    QGroupBox *groupBox_7 = nullptr;
    QListWidget *lwgCompAttribs = nullptr;
    QWidget *layoutWidget_2 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *pbAddCompAttrib = nullptr;
    QToolButton *tbUpCompAttribb = nullptr;
    QToolButton *tbDownCompAttrib = nullptr;
    QPushButton *pbDelCompAttrib = nullptr;
    QGroupBox *groupBox_8 = nullptr;
    QListWidget *lwgAllCompAttribs = nullptr;
    QCheckBox *chbPcbCoordinate = nullptr;
    QCheckBox *chbPcbSide = nullptr;
    QCheckBox *chbScmPage = nullptr;
    QCheckBox *chbScmSymbolName = nullptr;
};

// Edits copies of the drawing colours, the line widths and the component report's attribute columns of the
// settings; the caller takes the results after OK.
class DlgConfig : public QDialog
{
    Q_OBJECT

public:
    explicit DlgConfig(QWidget *parent);

    // The widths as typed; text that is no number gives 0. Numbers are read in the C form ("0.5"), whatever
    // the desktop's locale, the same form the settings file keeps.
    float wireWidth() const;
    float busWidth() const;
    float figureWidth() const;
    float selectWidth() const;
    // The report's attribute columns, first row first.
    QStringList compAttribs() const;

    QColor colNetWire;
    QColor colNetBus;
    QColor colNetAttribute;
    QColor colCompReference;
    QColor colCompAttribute;
    QColor colCompFigure;
    QColor colFigure;
    QColor colText;
    QColor colBackground;
    QColor colSelect;

public slots:
    void backgroundColor();
    void figureColor();
    void textColor();
    void compRefColor();
    void compAttrColor();
    void compFigureColor();
    void netWireColor();
    void netAttrColor();
    void netBusColor();
    void selectColor();
    void addCompAttrib();
    void delCompAttrib();
    void upCompAttrib();
    void downCompAttrib();
    void onSetPcbCoordinate(bool checked);
    void onSetPcbSide(bool checked);
    void onSetScmPage(bool checked);
    void onSetScmSymbolName(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    // Lets the user pick a colour starting at color; a chosen one replaces it and the button's swatch.
    void pickColor(QColor &color, QPushButton *button, const QString &title);
    // Appends a row with this text unless one with exactly this text is there.
    void appendCompAttrib(const QString &name);

    Ui_DlgConfig ui;
};
