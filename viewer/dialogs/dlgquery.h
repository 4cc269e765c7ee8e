#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class ScmItem;

// The form of the query dialog, built in code.
class Ui_DlgQuery
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout = nullptr;
    QTreeWidget *trwProperties = nullptr;
    QPushButton *pbClose = nullptr;
};

// Shows the properties of a clicked component or hierarchical block, one row per property in ascending name
// order, read-only. The item is read once while the dialog is built and not kept.
class DlgQuery : public QDialog
{
    Q_OBJECT

public:
    DlgQuery(ScmItem *item, QWidget *parent);

    QTreeWidget *propertyList() const { return ui.trwProperties; }

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_DlgQuery ui;
};
