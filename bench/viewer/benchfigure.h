#pragma once

// What the report and PDF benchmarks share: CPU and wall times of a piece of work, their median, and the
// generated design they run on, opened in the program's window.
#include "bench/model/sdxmlsynth.h"
#include "viewer/mainwindow.h"

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>

// The time a piece of work took, in milliseconds: on the wall clock and of the process's CPU.
struct BenchFigure
{
    double wall = 0;
    double cpu = 0;
};

inline double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline BenchFigure measure(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = processCpuMs();
    work();
    return {clock.nsecsElapsed() / 1e6, processCpuMs() - cpu};
}

// The run of median wall time.
inline BenchFigure medianFigure(QList<BenchFigure> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const BenchFigure &a, const BenchFigure &b) { return a.wall < b.wall; });
    return runs.at(runs.size() / 2);
}

// The design size from the arguments "components nets texts sheets" (per sheet), 280 800 300 50 by default.
inline SDSynthSize benchDesignSize(const QStringList &args)
{
    SDSynthSize size;
    size.components = args.value(1, "280").toInt();
    size.nets = args.value(2, "800").toInt();
    size.texts = args.value(3, "300").toInt();
    size.sheets = std::max(1, args.value(4, "50").toInt());
    return size;
}

// Writes the generated design with inline sheets and tells its size; false when it could not be written.
inline bool writeBenchDesign(const QString &file, const SDSynthSize &size, QTextStream &out)
{
    if (!writeSyntheticDesign(file, size)) {
        out << "cannot write " << file << Qt::endl;
        return false;
    }
    out << QStringLiteral("design: %1 sheets of %2 components, %3 nets, %4 texts (inline), %5 MB")
               .arg(size.sheets)
               .arg(size.components)
               .arg(size.nets)
               .arg(size.texts)
               .arg(double(QFileInfo(file).size()) / 1e6, 0, 'f', 1)
        << Qt::endl;
    return true;
}

// Shows the window and opens the design in it as the user does; the design read, or null.
inline SDSchematic *openBenchDesign(MainWindow &window, const QString &file)
{
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    QString path = file;
    window.readXml(path);
    return window.currentDesignObject();
}
