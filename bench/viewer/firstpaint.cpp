// From the program's start to its first painted sheet, on a large design made by sdxml_generate (sheet files
// and inline sheets): the program itself is started (offscreen) with the design on its command line and
// QB_STAGE_TIMES set, so that it prints its stage times and ends after the first paint. Its main window
// starts at 1280 x 800 where the screen holds that: the offscreen screen is made 1920 x 1080 for it (its own
// is 800 x 800), and the size the window had at the first paint is reported. Then, in this process, paging:
// Next / Previous page of the window until the page is painted.
//
//   qb_bench_firstpaint [runs]   (default 5; medians, with the lowest and highest)
#include "model/sdsavefile.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>

namespace {

QTextStream out(stdout);

struct Spread
{
    double median = 0, low = 0, high = 0;
};

Spread spread(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.first(), values.last()};
}

QString shown(const Spread &s)
{
    return QStringLiteral("%1 ms (%2 .. %3)")
        .arg(s.median, 0, 'f', 1)
        .arg(s.low, 0, 'f', 1)
        .arg(s.high, 0, 'f', 1);
}

// CPU time of this thread, in ms: on a busy machine steadier than the time on the clock.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

qint64 designBytes(const QString &dir)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(dir).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// The window size the program starts at on a screen that holds it, which the figures are measured at.
const QString measuredWindow = QStringLiteral("1280 x 800");

// A configuration of the offscreen platform with one screen of 1920 x 1080 (the platform's own screen of
// 800 x 800 would not hold the program's window with its frame); true when it was written.
bool writeScreenConfiguration(const QString &path)
{
    sdsave::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(R"({ "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080 } ] })"
               "\n");
    return file.commit();
}

// Starts the program on the design runs times on the offscreen screen that screenConfiguration describes;
// prints the time from the start of the process to the first painted sheet, each stage's time and share, the
// memory at that point and the window size it was painted at.
bool firstPaint(const QString &what, const QString &design, int runs, const QString &home,
                const QString &screenConfiguration)
{
    QList<double> totals;
    QMap<QString, QList<double>> stages;
    QStringList order;
    QList<double> rss;
    QStringList windows; // the sizes seen, each once
    for (int run = 0; run < runs; ++run) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QB_STAGE_TIMES", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screenConfiguration);
        // Settings, cache and help of a home of its own: the user's are not touched.
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_CACHE_HOME", home + "/cache");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(QB_PROGRAM), {design});
        if (!program.waitForFinished(120000) || program.exitCode() != 0) {
            out << what << ": the program did not end after its first paint" << Qt::endl;
            program.kill();
            return false;
        }
        totals.append(clock.nsecsElapsed() / 1e6);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        if (!printed.contains("first painted sheet")) {
            out << what << ": the program printed no stage times" << Qt::endl;
            return false;
        }
        static const QRegularExpression stage(QStringLiteral("^stage (.+) ([0-9.]+) ms$"),
                                              QRegularExpression::MultilineOption);
        for (auto it = stage.globalMatch(printed); it.hasNext();) {
            const auto match = it.next();
            if (!order.contains(match.captured(1)))
                order << match.captured(1);
            stages[match.captured(1)].append(match.captured(2).toDouble());
        }
        static const QRegularExpression memory(QStringLiteral("VmRSS: ([0-9]+) kB"));
        const auto match = memory.match(printed);
        if (match.hasMatch())
            rss.append(match.captured(1).toDouble() * 1024);
        static const QRegularExpression window(QStringLiteral("^window ([0-9]+ x [0-9]+)$"),
                                               QRegularExpression::MultilineOption);
        const QString size = window.match(printed).captured(1);
        if (!windows.contains(size))
            windows << size;
    }
    const Spread total = spread(totals);
    out << QStringLiteral("first painted sheet (%1): %2").arg(what, shown(total)) << Qt::endl;
    double inside = 0;
    for (const QString &name : std::as_const(order))
        inside += spread(stages.value(name)).median;
    out << QStringLiteral("  %1 %2 ms  %3 %")
               .arg("process start, libraries, Qt", -36)
               .arg(total.median - inside, 8, 'f', 1)
               .arg(100 * (total.median - inside) / total.median, 5, 'f', 1)
        << Qt::endl;
    for (const QString &name : std::as_const(order)) {
        const double median = spread(stages.value(name)).median;
        out << QStringLiteral("  %1 %2 ms  %3 %")
                   .arg(name, -36)
                   .arg(median, 8, 'f', 1)
                   .arg(100 * median / total.median, 5, 'f', 1)
            << Qt::endl;
    }
    const double bytes = designBytes(QFileInfo(design).absolutePath());
    const Spread memory = spread(rss);
    out << QStringLiteral("memory at the first painted sheet (%1): %2 MB, %3 x the design")
               .arg(what)
               .arg(memory.median / 1e6, 0, 'f', 1)
               .arg(memory.median / bytes, 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("window at the first painted sheet (%1): %2").arg(what, windows.join(", "))
        << Qt::endl;
    if (windows != QStringList{measuredWindow}) {
        out << what << ": the program was not measured at " << measuredWindow << Qt::endl;
        return false;
    }
    return true;
}

// Next page through the design and back, each page until it is painted.
void paging(const QString &what, const QString &design)
{
    QStandardPaths::setTestModeEnabled(true);
    appConfig = Configuration();
    ScmPcbSwitch pcbSwitch(nullptr, 50);
    MainWindow window(&pcbSwitch);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    QString path = design;
    window.readXml(path);
    window.sheetView()->viewport()->grab();
    const int pages = int(window.sheetNumberList().size());
    // Through every sheet one way, each page until it is painted.
    const auto walk = [&](const char *direction, void (MainWindow::*step)()) {
        QList<double> wall, cpu;
        QElapsedTimer clock;
        for (int i = 1; i < pages; ++i) {
            clock.start();
            const double before = threadCpuMs();
            (window.*step)();
            // Painted as the event loop paints the window after the step (a grab would leave the update
            // pending, and the next step would paint the page again first).
            window.sheetView()->viewport()->repaint();
            wall.append(clock.nsecsElapsed() / 1e6);
            cpu.append(threadCpuMs() - before);
            // What is left for after the paint (the sheet before), as between two clicks of the user.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        out << QStringLiteral("%1 page to the painted page (%2): %3, CPU %4")
                   .arg(direction, what, shown(spread(wall)), shown(spread(cpu)))
            << Qt::endl;
    };
    walk("next", &MainWindow::nextPage);
    walk("previous", &MainWindow::previousPage);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, "5").toInt());
    QTemporaryDir dir;
    const QString files = dir.path() + "/files/synth.xml";
    const QString inlined = dir.path() + "/inline/synth.xml";
    for (const QString &design : {files, inlined}) {
        QDir().mkpath(QFileInfo(design).absolutePath());
        QStringList args;
        if (design == files)
            args << "--sheet-files";
        args << design;
        if (QProcess::execute(QStringLiteral(QB_GENERATOR), args) != 0) {
            out << "cannot write " << design << Qt::endl;
            return 1;
        }
    }
    out << QStringLiteral("design: 50 sheets, %1 MB (sheet files), %2 MB (inline)")
               .arg(designBytes(QFileInfo(files).absolutePath()) / 1e6, 0, 'f', 1)
               .arg(designBytes(QFileInfo(inlined).absolutePath()) / 1e6, 0, 'f', 1)
        << Qt::endl;
    const QString home = dir.path() + "/home";
    QDir().mkpath(home);
    const QString screen = dir.path() + "/screen.json";
    if (!writeScreenConfiguration(screen)) {
        out << "cannot write " << screen << Qt::endl;
        return 1;
    }
    if (!firstPaint("sheet files", files, runs, home, screen) ||
        !firstPaint("inline sheets", inlined, runs, home, screen))
        return 1;
    paging("sheet files", files);
    paging("inline sheets", inlined);
    return 0;
}
