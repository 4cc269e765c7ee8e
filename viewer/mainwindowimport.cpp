// The Design Gateway importer as the window drives it: the dialog, the messages, the progress state, the
// report window and the opening of the result. The conversion itself is DgImport's.
#include "dgimport/dgimport.h"
#include "viewer/configuration.h"
#include "viewer/dlgdgtoxmlscm.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"
#include "viewer/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>

void MainWindow::onExtractFromDg()
{
    DgToXmlScm record;
    {
        DlgDgToXmlScm dialog(appConfig.dgToXmlScm);
        if (dialog.exec() != QDialog::Accepted)
            return;
        record = dialog.getDgToXmlScm(false);
    }

    WaitCursor cursor;
    if (record.zndgaout.isEmpty()) {
        cursor.release();
        QMessageBox::warning(
            this, tr("WARNING"),
            tr("Path to Zuken tool zndgaout.exe not found!\nXML-Scm File can not be created."),
            QMessageBox::Ok);
        return;
    }
    // A stored record may name the converter relatively: only a program found on the PATH runs then.
    if (!QDir::isAbsolutePath(record.zndgaout))
        record.zndgaout = DgImport::findConverter();
    DgImport importer;
    importer.warn = [this](const QString &title, const QString &text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
    };
    importer.status = [this](const QString &text) { statusLine->setText(text); };
    importer.busy = [this](bool running) {
        if (running) {
            progressBar->setRange(0, 0);
        } else {
            progressBar->setRange(0, 100);
            progressBar->reset();
        }
    };
    QString refusal;
    const DgImportSettings settings{record.zndgaout, record.dgscmdir, record.symbollib, record.xmlname,
                                    cacheDir};
    if (!importer.prepare(settings, &refusal)) {
        cursor.release();
        QMessageBox::warning(this, tr("WARNING"), refusal, QMessageBox::Ok);
        return;
    }
    // The answer does not stop the import: No keeps the designs until the result is opened.
    if (session.hasDesigns())
        clearScematic(true);
    // The cleaned paths are what is stored.
    record.dgscmdir = importer.dgDir;
    record.symbollib = importer.symbolLibDir;
    record.xmlpath = importer.xmlFile;
    appConfig.setDgToXmlScm(record);

    importer.run();
    cursor.release();
    if (importer.stopped)
        return;

    if (importer.importError) {
        QMessageBox::warning(this, tr("WARNING"), tr("An error has occurred."), QMessageBox::Ok);
        auto *report = new TextView(this);
        report->setText(importer.report.join(QLatin1String("\n\n")));
        return;
    }
    QMessageBox::information(this, tr("INFO"), tr("Conversion successful!"), QMessageBox::Ok);
    if (QFileInfo::exists(importer.resultXmlFile)) {
        QString path = importer.resultXmlFile;
        readXml(path);
        appConfig.dataPath = importer.resultXmlFile;
        appConfig.setDgToXmlScm(record);
        // The open dialog starts at the result, also when the designs on screen were kept.
        session.setCurrentFile(importer.resultXmlFile);
    }
    const QString log = QStringLiteral("%1/scmtoxml.log")
                            .arg(QFileInfo(QFileInfo(importer.dgDir).absolutePath()).absoluteFilePath());
    if (QFileInfo::exists(log)) {
        auto *logView = new TextView(this);
        logView->load(log);
    }
    // What was passed over (a sibling that would have replaced the result) is shown too.
    if (!importer.report.isEmpty()) {
        auto *notes = new TextView(this);
        notes->setText(importer.report.join(QLatin1String("\n\n")));
    }
}
