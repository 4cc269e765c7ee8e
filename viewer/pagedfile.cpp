#include "viewer/pagedfile.h"

#include "model/sdsavefile.h"
#include "viewer/plainwarning.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>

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
    qint64 writeData(const char *data, qint64 size) override
    {
        given += size;
        if (!failed) {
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
        file.cancelWriting();
        return fail(tr("The pages could not be drawn."));
    }
    if (sink.cutShort()) {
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
    const bool existed = QFileInfo(path).isFile();
    QString error;
    const bool written = writePdfFile(path, layout, resolution, title, draw, &error);
    if (!written)
        warnFailedWrite(parent, pdfWriteFailure(path, error), existed);
    return written;
}

QString pdfFileName(const QString &chosen)
{
    if (QFileInfo(chosen).suffix().isEmpty())
        return chosen + QLatin1String(".pdf");
    return chosen;
}

bool printsToFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool printIntoFile(QWidget *parent, const QPrinter &printer,
                   const std::function<bool(QPagedPaintDevice &device)> &draw)
{
    return exportPdfFile(parent, printer.outputFileName(), printer.pageLayout(), printer.resolution(),
                         printer.docName(), [&](QPdfWriter &writer) {
                             writer.setPageRanges(printer.pageRanges());
                             return draw(writer);
                         });
}
