// To Pdf-Format of a large generated design: the window's export of every sheet into one PDF file, beside
// a reference doing the same work one page after the other through a scene per sheet (the sheet printer's
// single-page road), in the same run.
//
//   qb_bench_pdf [components nets texts [sheets [runs [folder]]]]
//       (per sheet; default 280 800 300, 50 sheets, 3 runs; with a folder both PDF files are kept there)
#include "bench/viewer/benchfigure.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/scmprint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const SDSynthSize size = benchDesignSize(args);
    const int runs = std::max(1, args.value(5, "3").toInt());
    QTemporaryDir dir;
    const QString keep = args.value(6);
    const QString outDir = keep.isEmpty() ? dir.path() : keep;
    const QString file = dir.path() + "/synth.xml";
    if (!writeBenchDesign(file, size, out))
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
    out << QStringLiteral("%1 %2 bytes, reference %3 bytes")
               .arg("PDF file", -44)
               .arg(QFileInfo(outDir + "/program.pdf").size())
               .arg(QFileInfo(outDir + "/reference.pdf").size())
        << Qt::endl;
    return 0;
}
