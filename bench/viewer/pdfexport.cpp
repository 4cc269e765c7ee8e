// To Pdf-Format of a large generated design: the window's export of every sheet into one PDF file, beside
// a reference doing the same work one page after the other through a scene per sheet (the sheet printer's
// single-page road), in the same run. The memory of each is measured once more in a process of its own that
// opens the design and makes the one document: the memory it adds at its peak to what the opened design
// took, and what it holds after.
//
//   qb_bench_pdf [components nets texts [sheets [runs [folder]]]]
//       (per sheet; default 280 800 300, 50 sheets, 3 runs; with a folder both PDF files are kept there)
#include "bench/viewer/benchfigure.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/pagedfile.h"
#include "viewer/scmprint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

QTextStream out(stdout);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A line of the kernel's account of this process ("VmRSS:", "VmHWM:") in MiB; -1 when there is none.
double statusMiB(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).simplified().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The memory of a piece of work in MiB: what the process held before it, at its peak and after it.
struct MemoryFigure
{
    double before = -1;
    double peak = -1;
    double after = -1;
};

// Runs the work with the kernel's peak of this process set back to what it holds now, so that the peak is
// the work's own.
MemoryFigure measureMemory(const std::function<void()> &work)
{
    MemoryFigure figure;
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    figure.before = statusMiB("VmRSS:");
    work();
    if (peakReset)
        figure.peak = statusMiB("VmHWM:");
    figure.after = statusMiB("VmRSS:");
    return figure;
}

// The memory of one road, measured by this program started again on the design with "--memory road".
MemoryFigure memoryOf(const QString &road, const QString &file, const QString &outDir)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--memory", road, file, outDir});
    MemoryFigure figure;
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return figure;
    const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
    if (words.size() == 4 && words.at(0) == "memory") {
        figure.before = words.at(1).toDouble();
        figure.peak = words.at(2).toDouble();
        figure.after = words.at(3).toDouble();
    }
    return figure;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "--memory road file folder": the memory of one road on the design written before.
    const bool memoryRun = args.value(1) == QLatin1String("--memory");
    const SDSynthSize size = benchDesignSize(args);
    const int runs = std::max(1, args.value(5, "3").toInt());
    QTemporaryDir dir;
    const QString keep = memoryRun ? args.value(4) : args.value(6);
    const QString outDir = keep.isEmpty() ? dir.path() : keep;
    const QString file = memoryRun ? args.value(3) : dir.path() + "/synth.xml";
    if (!memoryRun && !writeBenchDesign(file, size, out))
        return 1;

    QStandardPaths::setTestModeEnabled(true);
    appConfig = Configuration();
    ScmPcbSwitch pcbSwitch(nullptr, 50);
    MainWindow window(&pcbSwitch);
    SDSchematic *design = openBenchDesign(window, file);
    if (!design) {
        out << "the design did not load" << Qt::endl;
        return 1;
    }
    QList<int> numbers;
    for (const QString &number : window.sheetNumberList())
        numbers.append(number.toInt());

    // The reference: the same pages, each built into a scene and rendered into the one writer in turn.
    QPrinter layout(QPrinter::HighResolution);
    layout.setOutputFormat(QPrinter::PdfFormat);
    layout.setPageOrientation(QPageLayout::Landscape);
    bdTextRenderer fonts;
    fonts.buildFonts();
    ScmSymbolCache symbols;
    ScmSheetBuilder::cacheSymbols(*design, symbols);
    const auto reference = [&] {
        ScmSheetPrinter printer(*design, file, &fonts, symbols, ScmSheetStyle::fromConfiguration(appConfig));
        writePdfFile(outDir + "/reference.pdf", layout.pageLayout(), layout.resolution(), design->name,
                     [&](QPdfWriter &writer) {
                         QPainter painter(&writer);
                         const QRectF page(0, 0, writer.width(), writer.height());
                         for (qsizetype i = 0; i < numbers.size(); ++i) {
                             if (i > 0)
                                 writer.newPage();
                             printer.drawSheet(painter, page, numbers.at(i));
                         }
                         return true;
                     });
    };
    const auto program = [&] { window.writePdf(outDir + "/program.pdf"); };
    if (memoryRun) {
        QCoreApplication::processEvents();
        const bool referenceRoad = args.value(2) == QLatin1String("reference");
        const MemoryFigure figure = measureMemory([&] { referenceRoad ? reference() : program(); });
        out << "memory " << figure.before << ' ' << figure.peak << ' ' << figure.after << Qt::endl;
        return 0;
    }

    QList<BenchFigure> referenceRuns;
    QList<BenchFigure> programRuns;
    QList<double> guiThreadRuns; // what the pages cost this thread: the least the export can take
    for (int run = 0; run < runs; ++run) {
        referenceRuns.append(measure(reference));
        const double before = threadCpuMs();
        programRuns.append(measure(program));
        guiThreadRuns.append(threadCpuMs() - before);
    }
    std::sort(guiThreadRuns.begin(), guiThreadRuns.end());
    const BenchFigure ref = medianFigure(referenceRuns);
    const BenchFigure prog = medianFigure(programRuns);
    out << QStringLiteral("%1 %2 ms (CPU %3 ms)")
               .arg("reference, one scene per page in turn", -44)
               .arg(ref.wall, 9, 'f', 1)
               .arg(ref.cpu, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms (CPU %3 ms), %4 x the reference")
               .arg(QStringLiteral("To Pdf-Format, %1 pages").arg(numbers.size()), -44)
               .arg(prog.wall, 9, 'f', 1)
               .arg(prog.cpu, 0, 'f', 1)
               .arg(prog.wall / ref.wall, 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms")
               .arg("  of which CPU of the window's thread", -44)
               .arg(guiThreadRuns.at(guiThreadRuns.size() / 2), 9, 'f', 1)
        << Qt::endl;
    for (const auto &[road, name] : {std::pair{"reference", "reference"}, {"program", "To Pdf-Format"}}) {
        const MemoryFigure figure = memoryOf(QLatin1String(road), file, outDir);
        out << QStringLiteral("%1 %2 MiB (peak %3 MiB, %4 MiB with the design open, %5 MiB after)")
                   .arg(QStringLiteral("memory added at the peak, %1").arg(QLatin1String(name)), -44)
                   .arg(figure.peak - figure.before, 9, 'f', 1)
                   .arg(figure.peak, 0, 'f', 1)
                   .arg(figure.before, 0, 'f', 1)
                   .arg(figure.after, 0, 'f', 1)
            << Qt::endl;
    }
    out << QStringLiteral("%1 %2 bytes, reference %3 bytes")
               .arg("PDF file", -44)
               .arg(QFileInfo(outDir + "/program.pdf").size())
               .arg(QFileInfo(outDir + "/reference.pdf").size())
        << Qt::endl;
    return 0;
}
