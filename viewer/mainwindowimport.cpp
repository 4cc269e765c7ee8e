// The Design Gateway import as the window drives it: the dialog, the messages, the progress state, the
// report window and the opening of the result. The conversion itself is DgImport's.
#include "dgimport/dgimport.h"
#include "viewer/configuration.h"
#include "viewer/dlgdgtoxmlscm.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QStandardPaths>

void MainWindow::onExtractFromDg()
{
    DgToXmlScm record;
    {
        DlgDgToXmlScm dialog(appConfig.dgToXmlScm);
        if (dialog.exec() != QDialog::Accepted)
            return;
        record = dialog.getDgToXmlScm(false);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (record.zndgaout.isEmpty()) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(
            this, tr("WARNING"),
            tr("Path to Zuken tool zndgaout.exe not found!\nXML-Scm File can not be created."),
            QMessageBox::Ok);
        return;
    }
    // A stored record may name the converter relatively: only a program found on the PATH runs then.
    if (!QDir::isAbsolutePath(record.zndgaout))
        record.zndgaout = QStandardPaths::findExecutable(QFileInfo(record.zndgaout).fileName());
    if (!designs.isEmpty())
        clearScematic(true);

    DgImport import;
    import.warn = [this](const QString &title, const QString &text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
};
import.status = [this](const QString &text) { statusLine->setText(text);
}
;
import.busy = [this](bool running) { if (running) { progressBar->setRange(0, 0);
}
else
{
    progressBar->setRange(0, 100);
    progressBar->reset();
}
}
;
QString refusal;
const DgImportSettings settings{record.zndgaout, record.dgscmdir, record.symbollib, record.xmlname, cacheDir};
if (!import.prepare(settings, &refusal)) {
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(this, tr("WARNING"), refusal, QMessageBox::Ok);
    return;
}
// The cleaned paths are what is stored.
record.dgscmdir = import.dgDir;
record.symbollib = import.symbolLibDir;
record.xmlpath = import.xmlFile;
appConfig.setDgToXmlScm(record);

import.run();
QApplication::restoreOverrideCursor();

if (import.importError) {
    QMessageBox::warning(this, tr("WARNING"), tr("An error has occurred."), QMessageBox::Ok);
    auto *report = new TextView(this);
    report->setText(import.report.join(QLatin1String("\n\n")));
    return;
}
QMessageBox::information(this, tr("INFO"), tr("Conversion successful!"), QMessageBox::Ok);
if (QFileInfo::exists(import.resultXmlFile)) {
    QString path = import.resultXmlFile;
    readXml(path);
    appConfig.dataPath = import.resultXmlFile;
    appConfig.setDgToXmlScm(record);
    currentFile = import.resultXmlFile;
}
const QString log = QStringLiteral("%1/scmtoxml.log")
                        .arg(QFileInfo(QFileInfo(import.dgDir).absolutePath()).absoluteFilePath());
if (QFileInfo::exists(log)) {
    auto *view = new TextView(this);
    view->load(log);
}
// What was passed over (a sibling that would have replaced the result) is shown too.
if (!import.report.isEmpty()) {
    auto *notes = new TextView(this);
    notes->setText(import.report.join(QLatin1String("\n\n")));
}
}
