#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// The form of the net-length dialog, built in code.
class Ui_DlgNetLength
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QTreeWidget *trwNets = nullptr;
    QPushButton *pbClose = nullptr;
};

// Shows the net lengths of a layout-viewer reply, one row per net in ascending name order, read-only.
class DlgNetLength : public QDialog
{
    Q_OBJECT

public:
    DlgNetLength(const QMap<QString, double> &lengths, QWidget *parent);

    QTreeWidget *netList() const { return ui.trwNets; }

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_DlgNetLength ui;
};
