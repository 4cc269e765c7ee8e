// Component List, Net List and One Pin Nets on a large generated design: the time from the menu entry to the
// painted window, beside a plain pass over the same model records (every component's reference and report
// properties, every net's label and wire vertices), measured in the same run.
//
//   qb_bench_reports [components nets texts [sheets]]   (per sheet; default 280 800 300, 50 sheets)
#include "bench/viewer/benchfigure.h"
#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgcomponents.h"
#include "viewer/dialogs/dlgnets.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

// The median of five runs of work, by wall time.
BenchFigure median(const std::function<void()> &work)
{
    QList<BenchFigure> runs;
    for (int run = 0; run < 5; ++run)
        runs.append(measure(work));
    return medianFigure(runs);
}

// What every report at least does: each component's reference and report properties, each net's label and
// the connection kinds of its wire vertices, into plain lists.
void plainPass(const SDSchematic &design, const QStringList &attributes, QStringList &cells, int &tees)
{
    const QString labelName = QStringLiteral("netLabel");
    for (const int number : sortedKeys(design.sheets)) {
        const SDSheet &sheet = *design.sheets.constFind(number);
        for (const SDComponent &component : sheet.components) {
            cells.append(getReference(component.properties));
            for (const QString &attribute : attributes)
                cells.append(getProperty(component.properties, attribute));
        }
        for (const SDNet &net : sheet.nets) {
            cells.append(getPropertyText(net, labelName));
            for (const SDWire &wire : net.wires) {
                for (const SDNetPath &path : wire.paths) {
                    for (const SDSignalPoint &vertex : path.signalPoints)
                        tees += vertex.connectinfo == 3;
                }
            }
        }
    }
}

void line(const QString &what, const BenchFigure &figure, const BenchFigure &reference)
{
    out << QStringLiteral("%1 %2 ms (CPU %3 ms), %4 x the plain pass")
               .arg(what, -40)
               .arg(figure.wall, 8, 'f', 1)
               .arg(figure.cpu, 0, 'f', 1)
               .arg(figure.wall / reference.wall, 0, 'f', 2)
        << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const SDSynthSize size = benchDesignSize(args);
    QTemporaryDir dir;
    const QString file = dir.path() + "/synth.xml";
    if (!writeBenchDesign(file, size, out))
        return 1;

    QStandardPaths::setTestModeEnabled(true);
    appConfig = Configuration();
    appConfig.compAttribs = {"reference",     "partName",      "value",  "ScmPage",
                             "ScmSymbolName", "PcbCoordinate", "PcbSide"};
    ScmPcbSwitch pcbSwitch(nullptr, 50);
    MainWindow window(&pcbSwitch);
    const SDSchematic *design = openBenchDesign(window, file);
    if (!design) {
        out << "the design did not load" << Qt::endl;
        return 1;
    }

    QStringList cells;
    int tees = 0;
    const BenchFigure reference = median([&] {
        cells.clear();
        plainPass(*design, appConfig.compAttribs, cells, tees);
    });
    out << QStringLiteral("%1 %2 ms (CPU %3 ms), %4 cells")
               .arg("plain pass over the records", -40)
               .arg(reference.wall, 8, 'f', 1)
               .arg(reference.cpu, 0, 'f', 1)
               .arg(cells.size())
        << Qt::endl;

    // Each report from its menu entry until its window is shown and painted once.
    const auto report = [&](const char *action, const std::function<QWidget *()> &shown) {
        return median([&] {
            window.findChild<QAction *>(action)->trigger();
            QCoreApplication::processEvents();
            if (QWidget *widget = shown())
                widget->grab();
        });
    };
    line("Component List", report("componentListAction", [&] { return window.componentBrowserWindow(); }),
         reference);
    line("Net List", report("netListAction", [&] { return window.netBrowserWindow(); }), reference);
    line("One Pin Nets", report("onePinNetsAction", [&] { return window.reportWindowObject(); }), reference);

    // The shares: the tables alone, and the browsers made from them and painted once.
    ComponentTable components;
    line("  component table", median([&] {
             components.clear();
             window.buildComponentTable(components);
         }),
         reference);
    line("  component browser", median([&] {
             DlgComponents browser(components, "synth");
             browser.show();
             browser.grab();
         }),
         reference);
    NetTable nets;
    line("  net table", median([&] {
             nets.clear();
             window.buildNetTable(nets);
         }),
         reference);
    line("  net browser", median([&] {
             DlgNets browser(nets, "synth");
             browser.show();
             browser.grab();
         }),
         reference);
    return 0;
}
