// Printing all sheets of the design on screen and writing them into a PDF file.
#include "model/sdschematic.h"
#include "viewer/mainwindow.h"
#include "viewer/pagedfile.h"
#include "viewer/savedialog.h"
#include "viewer/scmprint.h"
#include "viewer/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>

#include <algorithm>

namespace {

// Whether the page ranges of a print (empty: all pages) reach any of the sheets of the run, counted from 1;
// where they lie beyond the last one the user (parent) is told that nothing was printed.
bool rangesReachSheets(QWidget *parent, const QPageRanges &ranges, qsizetype sheets)
{
    if (ranges.isEmpty() || ranges.firstPage() <= sheets)
        return true;
    const QString text =
        ranges.firstPage() == ranges.lastPage()
            ? MainWindow::tr("The page %1 lies beyond the last sheet (%2); nothing was printed.")
                  .arg(ranges.firstPage())
                  .arg(sheets)
            : MainWindow::tr("The pages %1 to %2 lie beyond the last sheet (%3); nothing was printed.")
                  .arg(ranges.firstPage())
                  .arg(ranges.lastPage())
                  .arg(sheets);
    QMessageBox::warning(parent, MainWindow::tr("WARNING"), text, QMessageBox::Ok);
    return false;
}

} // namespace

void MainWindow::connectPrinting()
{
    const auto unique = Qt::UniqueConnection;
    connect(printAllAction, &QAction::triggered, this, &MainWindow::printAll, unique);
    connect(pdfAction, &QAction::triggered, this, &MainWindow::printToPdf, unique);
}

QString MainWindow::proposedPdfName() const
{
    // The design name comes from the file: a separator in it must not lead the proposal into another folder.
    QString name = designName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QDir(QFileInfo(currentFile()).absolutePath()).filePath(name + QLatin1String(".pdf"));
}

bool MainWindow::printSheets(QPagedPaintDevice &device, const QString &statusText)
{
    SDSchematic *design = currentDesignObject();
    if (!design)
        return false;
    WaitCursor cursor;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A copy: events handled while printing may change the list of the design on screen.
    QStringList numbers = sheetNumbers();
    std::stable_sort(numbers.begin(), numbers.end(), sheetNumberLess);
    const QPointer<SDSchematic> printed(design);
    ScmSheetPrinter printer(*design, session.designFile(), textRenderer(), symbolCache(), sheetStyle());
    printer.setBlockDesign(session.showsBlockDesign());
    // A page range the printer leaves to the program (a print into a file always) counts the sheets of the
    // run from 1.
    const QPageRanges ranges = device.pageRanges();
    QList<int> sheets;
    for (qsizetype place = 0; place < numbers.size(); ++place) {
        if (ranges.isEmpty() || ranges.contains(int(place + 1)))
            sheets.append(numbers.at(place).toInt());
    }
    progressBar->setRange(0, int(sheets.size()));
    // The sheets are drawn ahead in worker threads; the pages are put out here in order.
    printer.drawSheets(
        painter, device, sheets,
        [&](int, int number) {
            statusLine->setText(statusText.arg(number));
            // Paints and timers only: a click now must not change the design being printed.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Should the design have been closed or replaced meanwhile, the pages drawn so far are what is
            // put out.
            if (!printed || currentDesignObject() != printed)
                return false;
            printer.setInstanceData(session.blockInstance(), enteredBlockId());
            return true;
        },
        [this](int index) { progressBar->setValue(index + 1); });
    progressBar->reset();
    // The sheet on screen is the one from before: so is its note.
    statusLine->setText(pageNote);
    painter.end();
    return true;
}

bool MainWindow::printAllTo(QPagedPaintDevice &device)
{
    if (!currentDesignObject() || !rangesReachSheets(this, device.pageRanges(), sheetNumbers().size()))
        return false;
    if (printSheets(device, tr("Print sheet %1")))
        return true;
    QMessageBox::warning(this, tr("WARNING"), tr("The printer could not be started; nothing was printed."),
                         QMessageBox::Ok);
    return false;
}

void MainWindow::printAll()
{
    if (designName().isEmpty() || !currentDesignObject())
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printsToFile(printer)) {
        if (!rangesReachSheets(this, printer.pageRanges(), sheetNumbers().size()))
            return;
        printIntoFile(this, printer, [this](QPagedPaintDevice &device) {
            return printSheets(device, tr("Print sheet %1"));
        });
        return;
    }
    printAllTo(printer);
}

bool MainWindow::writePdf(const QString &chosen)
{
    if (chosen.isEmpty() || !currentDesignObject())
        return false;
    // The page layout and resolution of a PDF printer: the default paper size, landscape.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString status = tr("Sheet %1 to PDF");
    return exportPdfFile(this, pdfFileName(chosen), printer.pageLayout(), printer.resolution(), designName(),
                         [this, &status](QPdfWriter &writer) { return printSheets(writer, status); });
}

void MainWindow::printToPdf()
{
    if (designName().isEmpty() || !currentDesignObject())
        return;
    const QString chosen =
        askSaveName(this, tr("To Pdf-Format"), proposedPdfName(), tr("Pdf-Format (*.pdf)"), pdfFileName);
    if (chosen.isEmpty())
        return;
    writePdf(chosen);
}
