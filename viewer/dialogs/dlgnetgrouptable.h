#pragma once

#include "model/netgroupcolors.h"

#include <QDialog>

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class QWidget;

class DlgNetGroupTable;

// The form of the net-group colour dialog, built in code.
class Ui_DlgNetGroupTable
{
public:
    void setupUi(DlgNetGroupTable *dialog);
    void retranslateUi(QDialog *dialog);

    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QListWidget *lwgColors = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// Edits a copy of a design's net-group colours: one row per group, sorted by name; a click on a row picks the
// group's colour. The caller takes the table after OK.
class DlgNetGroupTable : public QDialog
{
    Q_OBJECT

public:
    // The colour of a group is kept in its row under this role.
    static constexpr int ColorRole = Qt::UserRole + 1;

    // table may be null: the dialog then shows no groups.
    DlgNetGroupTable(NetGroupColors *table, QWidget *parent);
    ~DlgNetGroupTable() override;

    NetGroupColors netGroupTable() const { return groups; }

public slots:
    void onSetColor(QListWidgetItem *item);

private:
    Ui_DlgNetGroupTable *ui;
    NetGroupColors groups;
};
