#pragma once

#include "dgimport/dgtoxmlscm.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The form of the import dialog, built in code.
class Ui_DlgDgToXmlScm
{
public:
    QDialogButtonBox *buttonBox = nullptr;
    QGroupBox *groupBox = nullptr;
    QCheckBox *chkBackupData = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QPushButton *pbSelectSymbolLibPath = nullptr;
    QLineEdit *lePathToSymbolLib = nullptr;
    QGroupBox *grPathToDirectory = nullptr;
    QPushButton *pbPathToScmDir = nullptr;
    QLineEdit *lePathToDgScmDirectory = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QLineEdit *leXmlFileName = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The settings of a Design Gateway import, confirmed or changed by the user: project directory, symbol
// library, XML name and the backup flag. It also looks for zndgaout.exe on the PATH.
class DlgDgToXmlScm : public QDialog
{
    Q_OBJECT

public:
    explicit DlgDgToXmlScm(const DgToXmlScm &settings, QWidget *parent = nullptr);
    ~DlgDgToXmlScm() override;

    // The record to use: the stored one (backup data set kept as stored) or one made from the form.
    DgToXmlScm getDgToXmlScm(bool fromWidgetsOnly) const;
    // Looks for zndgaout.exe in the directories of the PATH (empty and relative entries are passed over).
    bool findZndgaout();

    Ui_DlgDgToXmlScm *form() const { return ui; }
    const QString &zndgaoutPath() const { return zndgaoutExe; }

private slots:
    void onSelectSymbolLibraryPath();
    void onSelectScmDirectory();
    void onDgBackupData(bool checked);
    void onAccepted();

private:
    Ui_DlgDgToXmlScm *ui;
    QString zndgaoutExe;
    DgToXmlScm dgToXmlScm;
};
