/*
 * Builds, copies and destroys a design and imports its ".laf" record files. signalsById owns the
 * signal objects and signalsByName only points at them, so a copy makes signal objects of its own
 * and rebuilds both maps around them, and deleteSignals frees them before an assignment and in the
 * destructor. parseLafDirectory gives each file to the reader set by setLafReader. It reads the
 * files one after another into this design, or, for a concurrent reader, each into a separate
 * design on a thread pool, whose sheets and cells are then moved here in file order.
 */
#include "model/sdschematic.h"

#include "rules/rufdesignrules.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// Shared by every design in the process; parseLafDirectory copies the reader once at its start.
SDSchematic::LafReader lafReader = nullptr;
bool lafReaderConcurrent = false;

} // namespace

SDSchematic::SDSchematic() = default;

SDSchematic::SDSchematic(const QString &directory, bool designGateway)
    : lafDirectory(directory), schematicType(designGateway ? DesignGateway : VuvareDerizuva)
{
    parseLafDirectory();
}

SDSchematic::SDSchematic(const SDSchematic &other) : QObject()
{
    *this = other;
}

SDSchematic &SDSchematic::operator=(const SDSchematic &other)
{
    if (this == &other)
        return *this;
    // Frees the signals this object owned before the maps are refilled; otherwise they would leak
    // when the map entries are overwritten.
    deleteSignals();

    sheetCount = other.sheetCount;
    sheets = other.sheets;
    cells = other.cells;
    lafDirectory = other.lafDirectory;
    // The copy gets signal objects of its own; both of its maps point to them.
    QHash<const SDSignal *, SDSignal *> copies;
    for (auto it = other.signalsById.cbegin(); it != other.signalsById.cend(); ++it) {
        SDSignal *copy = new SDSignal(*it.value());
        copies.insert(it.value(), copy);
        signalsById.insert(it.key(), copy);
    }
    // A name whose signal is not held in other.signalsById finds no copy (null) and is left out of
    // the copy's name map.
    for (auto it = other.signalsByName.cbegin(); it != other.signalsByName.cend(); ++it) {
        if (SDSignal *copy = copies.value(it.value()))
            signalsByName.insert(it.key(), copy);
    }
    compPages = other.compPages;
    netPages = other.netPages;
    sheetNumbers = other.sheetNumbers;
    loaded = other.loaded;
    schematicType = other.schematicType;

    designRules = other.designRules;
    clearanceMatrix = other.clearanceMatrix;
    netGroupColors = other.netGroupColors;
    // name, instance and lafFiles stay the target's own.
    return *this;
}

SDSchematic::~SDSchematic()
{
    deleteSignals();
}

void SDSchematic::deleteSignals()
{
    qDeleteAll(signalsById);
    signalsById.clear();
    signalsByName.clear();
}

void SDSchematic::setLafReader(LafReader reader, bool concurrent)
{
    lafReader = reader;
    lafReaderConcurrent = concurrent;
}

bool SDSchematic::parseLafDirectory()
{
    if (lafDirectory.isEmpty())
        return true;
    // The listing is taken only when lafFiles is empty; a preset list is used as given, and only
    // its names ending in ".laf" are read.
    if (lafFiles.isEmpty())
        lafFiles = QDir(lafDirectory).entryList({QStringLiteral("*.laf")}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString &fileName : std::as_const(lafFiles)) {
        if (fileName.endsWith(QLatin1String(".laf")))
            paths.append(QStringLiteral("%1/%2").arg(lafDirectory, fileName));
    }
    const LafReader reader = lafReader;
    // For example, readThreads() of 8 and 3 files gives 3 threads; with 0 or 1 files the count is
    // below 2 and the files are read one after another.
    const int threads = int(std::min<qsizetype>(readThreads(), paths.size()));

    // One file read into the given design; false when it could not be opened or read whole.
    const auto readOne = [reader](SDSchematic &into, const QString &path, SDDiagnostics &diagnostics,
                                  bool &opened) {
        FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
        opened = file != nullptr;
        if (!file) {
            diagnostics.append({path, 0, SDDiagnostic::Error, QStringLiteral("cannot be opened")});
            return false;
        }
        // Without a reader a file only has to open, and it then counts as read whole.
        const bool whole = !reader || reader(into, file, path, diagnostics);
        std::fclose(file);
        return whole;
    };
    // Only files that would not open are listed as failed; a file the reader could not read whole
    // only makes the result false.
    const auto noteFailed = [this](const QString &path, bool opened) {
        if (!opened)
            failedLafFiles.append(path);
    };

    bool whole = true;
    if (!reader || !lafReaderConcurrent || threads < 2) {
        for (const QString &path : std::as_const(paths)) {
            emit message(path);
            bool opened = false;
            if (!readOne(*this, path, lafDiagnostics, opened))
                whole = false;
            noteFailed(path, opened);
        }
    } else {
        // Files are taken up by the workers in file order and joined here in that order, as they are done.
        struct Part
        {
            // Each file gets a separate design, so concurrent reads never touch this design or
            // each other's.
            std::unique_ptr<SDSchematic> design = std::make_unique<SDSchematic>();
            SDDiagnostics diagnostics;
            bool opened = false;
            bool whole = false;
            bool ready = false;
        };
        std::vector<Part> parts(size_t(paths.size()));
        QMutex mutex;
        QWaitCondition readyOne;
        std::atomic<qsizetype> next{0};
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (int t = 0; t < threads; ++t) {
            pool.start([&] {
                // next++ gives each index to exactly one worker. parts is sized before the workers
                // start and is never resized, so references into it stay valid; a worker stores
                // its results under the mutex and wakes the joining loop.
                for (qsizetype i = next++; i < paths.size(); i = next++) {
                    Part &part = parts[size_t(i)];
                    SDDiagnostics diagnostics;
                    bool opened = false;
                    const bool read = readOne(*part.design, paths.at(i), diagnostics, opened);
                    QMutexLocker lock(&mutex);
                    part.diagnostics = std::move(diagnostics);
                    part.opened = opened;
                    part.whole = read;
                    part.ready = true;
                    readyOne.wakeAll();
                }
            });
        }
        // Waits for part i alone, so file i joins before file i+1 even when later files finish
        // first; a later file's sheet number or cell name replaces an earlier one through insert.
        for (qsizetype i = 0; i < paths.size(); ++i) {
            emit message(paths.at(i));
            Part &part = parts[size_t(i)];
            {
                QMutexLocker lock(&mutex);
                while (!part.ready)
                    readyOne.wait(&mutex);
            }
            lafDiagnostics.append(part.diagnostics);
            noteFailed(paths.at(i), part.opened);
            if (!part.whole)
                whole = false;
            SDSchematic &read = *part.design;
            for (auto sheet = read.sheets.begin(); sheet != read.sheets.end(); ++sheet)
                sheets.insert(sheet.key(), std::move(sheet.value()));
            for (auto cell = read.cells.begin(); cell != read.cells.end(); ++cell)
                cells.insert(cell.key(), std::move(cell.value()));
            // Frees each file's design once its content has moved out, so they are not all held at
            // once.
            part.design.reset();
        }
        // Workers may still be in their loop after the last part is ready; the pool must finish
        // before parts, paths and the mutex go out of scope.
        pool.waitForDone();
    }
    deriveNetLabels();
    // A read that yields no sheets leaves loaded as it was.
    if (!sheets.isEmpty())
        loaded = true;
    return whole;
}

void SDSchematic::setDesignRules(const rufDesignRules &rules)
{
    designRules.reset(new rufDesignRules(rules));
}

void SDSchematic::setDesignRules(const rufDesignRules *rules)
{
    // A null pointer drops the rules.
    if (rules) {
        setDesignRules(*rules);
    } else {
        designRules.reset();
    }
}
