#pragma once

#include "model/clearancematrix.h"

#include <QColor>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QVBoxLayout;

// The form of the clearance-class window, built in code.
class Ui_ScmNetClass
{
public:
    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);

    QWidget *layoutWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QTabWidget *tabWidget = nullptr;
    QTableView *tvNetGroupsExternal = nullptr;
    QTableView *tvNetGroupsInternal = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QCheckBox *chkSendToDesign = nullptr;
    QPushButton *pbColRow = nullptr;
    QPushButton *pbColColumn = nullptr;
};

// The clearance of a cell as a number, read in the C locale; an empty cell or a text that is no finite number
// gives 0.
double clearanceValue(const QString &text);

// The row groups of a clearance table, each once, in code-unit order ("GND" before "gnd").
QStringList clearanceGroupNames(const ClearanceTable &table);

// The window "Clearance Class Table": the clearances between net groups on external and internal layers, each
// as a square table with the same groups along rows and columns. A double click on a cell shows the row
// group's nets in the row colour and the column group's nets in the column colour, and sends the pair with
// its clearance while "Send to Design" is checked. The tables are copied when the window is built.
class ScmNetClass : public QWidget
{
    Q_OBJECT

public:
    // The matrix may be null; the window starts with the two colours given.
    ScmNetClass(ClearanceMatrix *matrix, const QColor &startRow, const QColor &startColumn, QWidget *parent);
    ~ScmNetClass() override;

    QColor rowColor() const { return colRow; }
    QColor columnColor() const { return colColumn; }
    QStandardItemModel *externalModel() const { return modelExternal; }
    QStandardItemModel *internalModel() const { return modelInternal; }
    const Ui_ScmNetClass &form() const { return *ui; }

signals:
    void showNet(QString netGroup1, QString netGroup2, QColor col1, QColor col2);
    void sendNetClassesToDesign(QString netGroupRow, QString netGroupColumn, double space, QColor colRow,
                                QColor colColumn);
    void hasClosed(QColor colRow, QColor colColumn);

public slots:
    void onColRow();
    void onColColumn();
    void onDoubleClicked(const QModelIndex &idx);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStandardItemModel *buildModel(const ClearanceTable &table);

    Ui_ScmNetClass *ui;
    QStandardItemModel *modelExternal = nullptr;
    QStandardItemModel *modelInternal = nullptr;
    QColor colRow;
    QColor colColumn;
};
