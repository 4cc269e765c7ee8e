/*
 * Writes PDF files and prints into them. writePdfFile sends a QPdfWriter's output through PdfSink
 * into an sdsave::SaveFile. The file is committed only when drawing succeeded and every write went
 * through; otherwise writing is cancelled. The page helpers turn a printer's ranges, page order,
 * copy count and collation into a list of page numbers. printLandscape joins them: after the
 * dialog and the range check, it either hands the printer to the caller or draws that list into a
 * file.
 */
#include "viewer/pagedfile.h"

#include "model/sdsavefile.h"
#include "viewer/plainwarning.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PagedFile", text);
}

// The PDF writer's way into its file: every byte goes on to the file until a write does not go through
// whole; that is noted, and nothing more is written after it.
class PdfSink : public QIODevice
{
public:
    explicit PdfSink(sdsave::SaveFile &target) : file(target) { open(QIODevice::WriteOnly); }

    bool cutShort() const { return failed; }
    // What the writer gave in all.
    qint64 bytesGiven() const { return given; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // It always reports the whole size as written, so the writer goes on. given counts every byte
    // offered, for the failure message.
    qint64 writeData(const char *data, qint64 size) override
    {
        given += size;
        if (!failed) {
            // After the first short write nothing more is written, so later bytes never land after
            // a gap.
            failed = file.write(data, size) != size;
        }
        return size;
    }

private:
    sdsave::SaveFile &file;
    qint64 given = 0;
    bool failed = false;
};

} // namespace

bool writePdfFile(const QString &path, const QPageLayout &layout, int resolution, const QString &title,
                  const std::function<bool(QPdfWriter &writer)> &draw, QString *error)
{
    // Stores the reason where the caller asked for it, then returns false.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    sdsave::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The document goes into the file as it is made, through a device that notes a write cut short (a
    // file-size limit, a full disk): the PDF writer does not look at what its writes return.
    PdfSink sink(file);
    bool drawn = false;
    {
        QPdfWriter writer(&sink);
        writer.setPageLayout(layout);
        writer.setResolution(resolution);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        drawn = draw(writer);
    }
    if (!drawn) {
        // Nothing half drawn is committed.
        file.cancelWriting();
        return fail(tr("The pages could not be drawn."));
    }
    if (sink.cutShort()) {
        // The reason is worked out from the file and the count of bytes the writer gave.
        const QString reason = sdsave::writeFailure(file, sink.bytesGiven());
        file.cancelWriting();
        return fail(reason);
    }
    QString reason;
    if (!file.commit(&reason))
        return fail(reason);
    return true;
}

QString pdfWriteFailure(const QString &path, const QString &reason)
{
    return tr("The PDF file\n%1\ncould not be written: %2").arg(QDir::toNativeSeparators(path), reason);
}

bool exportPdfFile(QWidget *parent, const QString &path, const QPageLayout &layout, int resolution,
                   const QString &title, const std::function<bool(QPdfWriter &writer)> &draw)
{
    // This is checked before writing, which may create the file, so the warning knows whether a
    // file was there before.
    const bool existed = QFileInfo(path).isFile();
    QString error;
    const bool written = writePdfFile(path, layout, resolution, title, draw, &error);
    if (!written)
        warnFailedWrite(parent, pdfWriteFailure(path, error), existed);
    return written;
}

QString pdfFileName(const QString &chosen)
{
    // "plan" becomes "plan.pdf"; "plan.v2" has the suffix "v2" and stays as it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        return chosen + QLatin1String(".pdf");
    return chosen;
}

bool printsToFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool printIntoFile(QWidget *parent, const QPrinter &printer, const QString &title,
                   const std::function<bool(QPagedPaintDevice &device)> &draw)
{
    return exportPdfFile(parent, printer.outputFileName(), printer.pageLayout(), printer.resolution(), title,
                         [&](QPdfWriter &writer) { return draw(writer); });
}

bool rangesBeyond(const QPageRanges &ranges, int count)
{
    // Only the first page is checked. Ranges 3-5 with 4 pages pass, and pages 3 and 4 print.
    return !ranges.isEmpty() && ranges.firstPage() > count;
}

QList<int> pagesInRanges(const QPageRanges &ranges, int count)
{
    QList<int> pages;
    // Empty ranges select every page.
    for (int page = 1; page <= count; ++page) {
        if (ranges.isEmpty() || ranges.contains(page))
            pages.append(page);
    }
    return pages;
}

QList<int> pagesIntoFile(const QPrinter &printer, int count)
{
    QList<int> run = pagesInRanges(printer.pageRanges(), count);
    // The order is reversed before copies are made, so each copy runs last page first.
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(run.begin(), run.end());
    // A copy count below 1 counts as 1.
    const int copies = std::max(1, printer.copyCount());
    QList<int> pages;
    pages.reserve(run.size() * copies);
    // With run [1, 2] and 2 copies: collated gives 1, 2, 1, 2; otherwise 1, 1, 2, 2.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            pages += run;
    } else {
        for (int page : std::as_const(run))
            pages.insert(pages.size(), copies, page);
    }
    return pages;
}

void warnRangesBeyond(QWidget *parent, const QString &what, bool single, const QPageRanges &ranges)
{
    const QString first = QString::number(ranges.firstPage());
    QString text;
    // single chooses "it" over "them" for a one-page source.
    if (ranges.firstPage() == ranges.lastPage()) {
        text = single ? tr("%1: page %2 lies beyond it; nothing was printed.")
                      : tr("%1: page %2 lies beyond them; nothing was printed.");
        text = text.arg(what, first);
    } else {
        text = single ? tr("%1: pages %2 to %3 lie beyond it; nothing was printed.")
                      : tr("%1: pages %2 to %3 lie beyond them; nothing was printed.");
        text = text.arg(what, first, QString::number(ranges.lastPage()));
    }
    QMessageBox::warning(parent, tr("WARNING"), text, QMessageBox::Ok);
}

void printLandscape(QWidget *parent, const LandscapePages &pages,
                    const std::function<bool(QPagedPaintDevice &device, const QList<int> &pages)> &intoFile,
                    const std::function<void(QPrinter &printer)> &onPrinter)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // This is checked before anything is drawn, so out-of-range ranges print nothing.
    if (rangesBeyond(printer.pageRanges(), pages.count)) {
        warnRangesBeyond(parent, pages.what, pages.count == 1, printer.pageRanges());
        return;
    }
    // A real printer gets the printer itself; the caller handles ranges and copies there.
    if (!printsToFile(printer)) {
        onPrinter(printer);
        return;
    }
    // Copies and order are spelled out here because the file is written page by page from this
    // list.
    const QList<int> order = pagesIntoFile(printer, pages.count);
    printIntoFile(parent, printer, pages.title,
                  [&](QPagedPaintDevice &device) { return intoFile(device, order); });
}
