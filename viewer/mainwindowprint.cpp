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
#include <QPrinter>
#include <QProgressBar>

#include <algorithm>

namespace {

// What the user is told of the sheets of a design where a print's page range lies beyond them.
QString designHas(qsizetype sheets)
{
    return sheets == 1 ? MainWindow::tr("The design has 1 sheet")
                       : MainWindow::tr("The design has %1 sheets").arg(sheets);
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

bool MainWindow::printSheets(QPagedPaintDevice &device, const QString &statusText, const QList<int> &places)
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
    // The pages count the sheets of the run from 1.
    QList<int> sheets;
    for (int place : places) {
        if (place >= 1 && place <= numbers.size())
            sheets.append(numbers.at(place - 1).toInt());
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
    if (!currentDesignObject())
        return false;
    // A page range the printer leaves to the program counts the sheets of the run from 1.
    const int sheets = int(sheetNumbers().size());
    if (rangesBeyond(device.pageRanges(), sheets)) {
        warnRangesBeyond(this, designHas(sheets), sheets == 1, device.pageRanges());
        return false;
    }
    if (printSheets(device, tr("Print sheet %1"), pagesInRanges(device.pageRanges(), sheets)))
        return true;
    QMessageBox::warning(this, tr("WARNING"), tr("The printer could not be started; nothing was printed."),
                         QMessageBox::Ok);
    return false;
}

void MainWindow::printAll()
{
    if (designName().isEmpty() || !currentDesignObject())
        return;
    const int sheets = int(sheetNumbers().size());
    printLandscape(
        this, {sheets, designHas(sheets), designName()},
        [this](QPagedPaintDevice &device, const QList<int> &pages) {
            return printSheets(device, tr("Print sheet %1"), pages);
        },
        [this](QPrinter &printer) { printAllTo(printer); });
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
    const QList<int> every = pagesInRanges({}, int(sheetNumbers().size()));
    return exportPdfFile(
        this, pdfFileName(chosen), printer.pageLayout(), printer.resolution(), designName(),
        [this, &status, &every](QPdfWriter &writer) { return printSheets(writer, status, every); });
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
