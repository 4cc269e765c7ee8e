#pragma once

#include "viewer/reporttables.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class ReportNote;
class QLineEdit;
class QModelIndex;
class QSizeGrip;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// The form of the component browser, built in code.
class Ui_DlgComponents
{
public:
    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);

    QGridLayout *gridLayout = nullptr;
    ReportNote *readNote = nullptr; // what the table lacks, above it
    QTableView *tableView = nullptr;
    QLineEdit *lineEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// The component browser: one row per component of the design, one column per configured report attribute,
// sortable, searchable by the first column, saved as a text table; a right click sends a component to the
// layout viewer or shows it on its sheet.
class DlgComponents : public QWidget
{
    Q_OBJECT

public:
    // The item-data role of the tags that mark the reference and page cells.
    static constexpr int TagRole = Qt::UserRole + 1;

    DlgComponents(const ComponentTable &table, const QString &designName, QWidget *parent = nullptr);
    ~DlgComponents() override;

    // Shows what the table lacks when the design was read only in part above it (nothing when empty); the
    // saved table keeps its form.
    void setReadNote(const QString &note);
    QLabel *readNoteLabel() const;
    QTableView *tableView() const { return ui.tableView; }
    QLineEdit *searchEdit() const { return ui.lineEdit; }
    QDialogButtonBox *buttonBox() const { return ui.buttonBox; }
    QStandardItemModel *sourceModel() const { return model; }
    QSortFilterProxyModel *proxyModel() const { return proxy; }
    const QString &designName() const { return design; }

    // The saved form of the table: the header line, then the rows in the order shown; every cell in double
    // quotes and followed by ';'.
    QStringList tableLines() const;
    // Writes the table into the file, replacing it only when every byte was written; false with the reason
    // in error when it could not be written.
    bool saveTable(const QString &path, QString *error = nullptr) const;
    // The reference and page of the row of a source-model index, and the references of the selected cells'
    // rows other than that one (one entry per selected cell).
    void rowTargets(const QModelIndex &sourceIndex, QString &reference, QString &page,
                    QStringList &others) const;

signals:
    void isClosed();
    void onSendToLayout(QStringList otherReferences, QString reference);
    void onSendToSchematic(QString reference, QString page);

public slots:
    void save(QAbstractButton *button);
    void onSelectCell(const QModelIndex &index);
    void findComponent(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui_DlgComponents ui;
    QStandardItemModel *model = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    QSizeGrip *sizeGrip = nullptr;
    QString design;
};
