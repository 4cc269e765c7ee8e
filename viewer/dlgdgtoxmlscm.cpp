// The import dialog.
#include "viewer/dlgdgtoxmlscm.h"

#include "dgimport/dgimport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// The dialog has a fixed size of 400 by 350, since its minimum and maximum are equal. Every widget
// has an absolute geometry, and no layout is used.
void Ui_DlgDgToXmlScm::setupUi(QDialog *dialog)
{
    // An object name set by the caller before setupUi is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("DlgDgToXmlScm");
    dialog->resize(400, 350);
    dialog->setMinimumSize(400, 350);
    dialog->setMaximumSize(400, 350);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(30, 310, 351, 32);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName("groupBox");
    groupBox->setGeometry(20, 20, 361, 71);
    groupBox->setEnabled(true);
    chkBackupData = new QCheckBox(groupBox);
    chkBackupData->setObjectName("chkBackupData");
    chkBackupData->setGeometry(10, 30, 201, 17);

    groupBox_2 = new QGroupBox(dialog);
    groupBox_2->setObjectName("groupBox_2");
    groupBox_2->setGeometry(20, 100, 361, 61);
    pbSelectSymbolLibPath = new QPushButton(groupBox_2);
    pbSelectSymbolLibPath->setObjectName("pbSelectSymbolLibPath");
    pbSelectSymbolLibPath->setGeometry(10, 30, 75, 23);
    lePathToSymbolLib = new QLineEdit(groupBox_2);
    lePathToSymbolLib->setObjectName("lePathToSymbolLib");
    lePathToSymbolLib->setGeometry(90, 30, 261, 20);
    // Both path fields are read-only: they change only through the Select buttons, the settings or
    // the environment variable.
    lePathToSymbolLib->setReadOnly(true);

    grPathToDirectory = new QGroupBox(dialog);
    grPathToDirectory->setObjectName("grPathToDirectory");
    grPathToDirectory->setGeometry(20, 170, 361, 61);
    pbPathToScmDir = new QPushButton(grPathToDirectory);
    pbPathToScmDir->setObjectName("pbPathToScmDir");
    pbPathToScmDir->setGeometry(10, 30, 75, 23);
    lePathToDgScmDirectory = new QLineEdit(grPathToDirectory);
    lePathToDgScmDirectory->setObjectName("lePathToDgScmDirectory");
    lePathToDgScmDirectory->setGeometry(90, 30, 261, 20);
    lePathToDgScmDirectory->setReadOnly(true);

    groupBox_4 = new QGroupBox(dialog);
    groupBox_4->setObjectName("groupBox_4");
    groupBox_4->setGeometry(20, 240, 361, 61);
    leXmlFileName = new QLineEdit(groupBox_4);
    leXmlFileName->setObjectName("leXmlFileName");
    // The XML name is the one field the user types; onAccepted checks it.
    leXmlFileName->setGeometry(10, 30, 341, 20);

    retranslateUi(dialog);
}

void Ui_DlgDgToXmlScm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("DlgDgToXmlScm", "DesignGateway Import"));
    groupBox->setTitle(QCoreApplication::translate("DlgDgToXmlScm", "DG-Schematic"));
    chkBackupData->setText(QCoreApplication::translate("DlgDgToXmlScm", "Is DG-Backup-Data-Set"));
    groupBox_2->setTitle(QCoreApplication::translate("DlgDgToXmlScm", "Path to Symbol Library"));
    pbSelectSymbolLibPath->setText(QCoreApplication::translate("DlgDgToXmlScm", "Select"));
    grPathToDirectory->setTitle(
        QCoreApplication::translate("DlgDgToXmlScm", "Path To Schematic .cir Directory"));
    pbPathToScmDir->setText(QCoreApplication::translate("DlgDgToXmlScm", "Select"));
    groupBox_4->setTitle(QCoreApplication::translate("DlgDgToXmlScm", "Xml FileName"));
}

DlgDgToXmlScm::DlgDgToXmlScm(const DgToXmlScm &settings, QWidget *parent)
    : QDialog(parent), ui(new Ui_DlgDgToXmlScm), dgToXmlScm(settings)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &DlgDgToXmlScm::onAccepted);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->chkBackupData, &QCheckBox::toggled, this, &DlgDgToXmlScm::onDgBackupData);
    connect(ui->pbSelectSymbolLibPath, &QPushButton::clicked, this,
            &DlgDgToXmlScm::onSelectSymbolLibraryPath);
    connect(ui->pbPathToScmDir, &QPushButton::clicked, this, &DlgDgToXmlScm::onSelectScmDirectory);

    {
        // Setting the check box from the settings must not run onDgBackupData. That handler would
        // clear the library path and open a directory dialog while the dialog is still being
        // built.
        const QSignalBlocker blocker(ui->chkBackupData);
        ui->chkBackupData->setChecked(settings.isBackup);
    }
    ui->lePathToSymbolLib->setText(settings.symbollib);
    // baseName drops the folders and every suffix: "out/design.v1.xml" becomes "design".
    ui->leXmlFileName->setText(QFileInfo(settings.xmlname).baseName());
    ui->lePathToDgScmDirectory->setText(settings.dgscmdir);

    // A missing converter only warns; the dialog still opens and zndgaoutExe stays empty.
    if (!findZndgaout())
        QMessageBox::warning(this, tr("WARNING"),
                             tr("The Zuken tool zndgaout.exe not found!\nCheck Path Environment."),
                             QMessageBox::Ok);
    // The environment variable is used only when the settings bring no library path.
    if (settings.symbollib.isEmpty()) {
        const QString library = qEnvironmentVariable("LIBRARY_SYMBLIB");
        if (!library.isEmpty())
            ui->lePathToSymbolLib->setText(library);
    }
}

DlgDgToXmlScm::~DlgDgToXmlScm()
{
    delete ui;
}

bool DlgDgToXmlScm::findZndgaout()
{
    // Only absolute PATH entries are searched: a program in the working directory never runs.
    zndgaoutExe = DgImport::findConverter();
    // The path found is kept in zndgaoutExe, and getDgToXmlScm copies it into every record it
    // builds from the widgets.
    return !zndgaoutExe.isEmpty();
}

DgToXmlScm DlgDgToXmlScm::getDgToXmlScm(bool fromWidgetsOnly) const
{
    // While the backup box is checked and the stored record has a backup path, that record is
    // returned unchanged unless fromWidgetsOnly asks for the widgets. Otherwise a new record is
    // filled from the fields, and its other members keep DgToXmlScm's defaults.
    if (!fromWidgetsOnly && !dgToXmlScm.backuppath.isEmpty() && ui->chkBackupData->isChecked())
        return dgToXmlScm;
    DgToXmlScm record;
    record.isBackup = ui->chkBackupData->isChecked();
    record.zndgaout = zndgaoutExe;
    record.dgscmdir = ui->lePathToDgScmDirectory->text();
    record.symbollib = ui->lePathToSymbolLib->text();
    record.xmlname = ui->leXmlFileName->text();
    return record;
}

void DlgDgToXmlScm::onAccepted()
{
    // The checks run in order and stop at the first failure with a warning, leaving the dialog
    // open. accept() is reached only when every check passes.
    QString name = ui->leXmlFileName->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"), tr("Field XML-Filename is empty!"), QMessageBox::Ok);
        return;
    }
    // Everything from the first dot on is cut and written back into the field: "net.v2.xml"
    // becomes "net". A name such as ".xml" becomes empty and is then refused by isValidXmlName.
    if (name.contains(QLatin1Char('.'))) {
        name.truncate(name.indexOf(QLatin1Char('.')));
        ui->leXmlFileName->setText(name);
    }
    if (!DgImport::isValidXmlName(name)) {
        QMessageBox::warning(this, tr("WARNING"),
                             tr("The XML name must not be empty or contain \"/\", \"\\\" or \"..\"."),
                             QMessageBox::Ok);
        return;
    }
    if (ui->lePathToSymbolLib->text().isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"), tr("Path To Symbol Library is empty!"), QMessageBox::Ok);
        return;
    }
    if (ui->lePathToDgScmDirectory->text().isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"), tr("Path To Schematic .scm Directory is empty!"),
                             QMessageBox::Ok);
        return;
    }
    accept();
}

void DlgDgToXmlScm::onSelectScmDirectory()
{
    const QString dir =
        QFileDialog::getExistingDirectory(this, tr("Open Path to SCM-Directory .cir"),
                                          ui->lePathToDgScmDirectory->text(), QFileDialog::ShowDirsOnly);
    // An empty result means the user cancelled; the fields stay as they were.
    if (dir.isEmpty())
        return;
    const QString clean = DgImport::cleanAbsolutePath(dir);
    ui->lePathToDgScmDirectory->setText(clean);
    // The directory is also stored in dgToXmlScm, because onDgBackupData reads the directory from
    // there.
    dgToXmlScm.dgscmdir = clean;
    // The XML name is proposed from the directory's last part: "C:/work/board1" gives "board1".
    ui->leXmlFileName->setText(QFileInfo(clean).baseName());
}

void DlgDgToXmlScm::onSelectSymbolLibraryPath()
{
    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("Open Symbol Directory"), ui->lePathToSymbolLib->text(), QFileDialog::ShowDirsOnly);
    if (!dir.isEmpty())
        ui->lePathToSymbolLib->setText(DgImport::cleanAbsolutePath(dir));
}

void DlgDgToXmlScm::onDgBackupData(bool checked)
{
    // The library path is cleared first, so each branch below sets it afresh.
    ui->lePathToSymbolLib->clear();
    if (checked) {
        onSelectScmDirectory();
        // For a backup set, the library is the parent of the schematic directory:
        // "/data/backup/scm" gives "/data/backup". If the directory dialog was cancelled, the
        // earlier stored directory is used.
        ui->lePathToSymbolLib->setText(
            QFileInfo(DgImport::cleanAbsolutePath(dgToXmlScm.dgscmdir)).absolutePath());
        ui->grPathToDirectory->setTitle(tr("Path to Backup .cir Directory"));
    } else {
        const QString library = qEnvironmentVariable("LIBRARY_SYMBLIB");
        if (!library.isEmpty())
            ui->lePathToSymbolLib->setText(library);
    }
    // The stored record is rebuilt from the widgets alone, bypassing the early return that would
    // otherwise hand back the stored record while the box is checked.
    dgToXmlScm = getDgToXmlScm(true);
}
