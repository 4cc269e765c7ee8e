// To Pdf-Format of a large generated design: the window's export of every sheet into one PDF file, beside
// a reference doing the same work one page after the other through a scene per sheet (the sheet printer's
// single-page road), in the same run.
//
//   qb_bench_pdf [components nets texts [sheets [runs [folder]]]]
//       (per sheet; default 280 800 300, 50 sheets, 3 runs; with a folder both PDF files are kept there)
#include "bench/model/sdxmlsynth.h"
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

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Figure
{
    double wall = 0;
    double cpu = 0;
};

Figure measure(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = cpuMs();
    work();
    return {clock.nsecsElapsed() / 1e6, cpuMs() - cpu};
}

Figure median(QList<Figure> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Figure &a, const Figure &b) { return a.wall < b.wall; });
    return runs.at(runs.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    SDSynthSize size;
    size.components = args.value(1, "280").toInt();
    size.nets = args.value(2, "800").toInt();
    size.texts = args.value(3, "300").toInt();
    size.sheets = std::max(1, args.value(4, "50").toInt());
    const int runs = std::max(1, args.value(5, "3").toInt());

    QTemporaryDir dir;
    const QString keep = args.value(6);
    const QString outDir = keep.isEmpty() ? dir.path() : keep;
    const QString file = dir.path() + "/synth.xml";
    if (!writeSyntheticDesign(file, size)) {
        out << "cannot write " << file << Qt::endl;
        return 1;
    }
    out << QStringLiteral("design: %1 sheets of %2 components, %3 nets, %4 texts (inline), %5 MB")
               .arg(size.sheets)
               .arg(size.components)
               .arg(size.nets)
               .arg(size.texts)
               .arg(double(QFileInfo(file).size()) / 1e6, 0, 'f', 1)
        << Qt::endl;

    QStandardPaths::setTestModeEnabled(true);
    appConfig = Configuration();
    ScmPcbSwitch pcbSwitch(nullptr, 50);
    MainWindow window(&pcbSwitch);
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    QString path = file;
    window.readXml(path);
    SDSchematic *design = window.currentDesignObject();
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
        ScmSheetPrinter printer(*design, path, &fonts, symbols, ScmSheetStyle::fromConfiguration(appConfig));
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

    QList<Figure> referenceRuns;
    QList<Figure> programRuns;
    for (int run = 0; run < runs; ++run) {
        referenceRuns.append(measure(reference));
        programRuns.append(measure(program));
    }
    const Figure ref = median(referenceRuns);
    const Figure prog = median(programRuns);
    out << QStringLiteral("%1 %2 ms (CPU %3 ms)").arg("reference, one scene per page in turn", -44)
               .arg(ref.wall, 9, 'f', 1).arg(ref.cpu, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms (CPU %3 ms), %4 x the reference")
               .arg(QStringLiteral("To Pdf-Format, %1 pages").arg(numbers.size()), -44)
               .arg(prog.wall, 9, 'f', 1)
               .arg(prog.cpu, 0, 'f', 1)
               .arg(prog.wall / ref.wall, 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("%1 %2 bytes, reference %3 bytes")
               .arg("PDF file", -44)
               .arg(QFileInfo(outDir + "/program.pdf").size())
               .arg(QFileInfo(outDir + "/reference.pdf").size())
        << Qt::endl;
    return 0;
}
