#pragma once

#include "viewer/reporttables.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class ReportNote;
class QLineEdit;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;

// The form of the net browser, built in code.
class Ui_DlgNets
{
public:
    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);

    QVBoxLayout *verticalLayout = nullptr;
    ReportNote *readNote = nullptr; // what the net list lacks, above it
    QTreeView *treeView = nullptr;
    QLineEdit *leSearch = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// The net browser: the net table as a tree of nets, their components and the components' pin numbers;
// nets are selected by the start of their names, and the net list is saved as a text file.
class DlgNets : public QWidget
{
    Q_OBJECT

public:
    DlgNets(const NetTable &table, const QString &designName, QWidget *parent = nullptr);
    ~DlgNets() override;

    // Shows what the net list lacks when the design was read only in part above it (nothing when empty);
    // the saved list keeps its form.
    void setReadNote(const QString &note);
    QLabel *readNoteLabel() const;
    QTreeView *treeView() const { return ui.treeView; }
    QLineEdit *searchEdit() const { return ui.leSearch; }
    QDialogButtonBox *buttonBox() const { return ui.buttonBox; }
    QStandardItemModel *treeModel() const { return model; }
    const QString &designName() const { return design; }

    // The saved net list: "Netlist <design>", then per net its name and one line per component (a TAB, the
    // reference and each pin number after a blank).
    QStringList netListLines() const;
    // Writes the net list into the file, replacing it only when every byte was written; false with the
    // reason in error when it could not be written.
    bool saveNetList(const QString &path, QString *error = nullptr) const;

signals:
    void isClosed();

public slots:
    void onButtonBox(QAbstractButton *button);
    void onSearchTextChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void save();

    Ui_DlgNets ui;
    QStandardItemModel *model = nullptr;
    QString design;
    NetTable nets;
};
