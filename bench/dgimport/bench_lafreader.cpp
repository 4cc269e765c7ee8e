// Generates a large work directory of ".laf" record files (sheets and symbols), then reads it the way the
// import does and prints the reader's speed beside that of a plain character pass over the same bytes with
// the same character function; the ratio of the two is the figure that counts. The peak memory of the
// process is given against the size of the input.
//
// Where the memory goes is shown record kind by record kind: the heap a sheet of one kind keeps once it is
// read, per record and against the record's text.
//
// Usage: bench_lafreader [megabytes] [sheets]   (defaults 256 and 16)

#include "bench/dgimport/lafsynth.h"
#include "dgimport/sdlafreader.h"
#include "dgimport/sdparse.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

#include <malloc.h>
#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// CPU time of the process: on a shared machine the wall-clock figures swing with the load, this much less.
qint64 cpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double megabytesPerSecond(qint64 bytes, qint64 nanoseconds)
{
    return nanoseconds > 0 ? (double(bytes) / 1e6) / (double(nanoseconds) / 1e9) : 0.0;
}

// Writes the directory; returns the number of bytes written.
qint64 generate(const QString &dir, qint64 targetBytes, int sheets)
{
    qint64 total = 0;
    const qint64 perSheet = targetBytes / sheets;
    int record = 0;
    for (int s = 1; s <= sheets; ++s) {
        const qint64 size = lafsynth::writeSheet(
            QStringLiteral("%1/bench_%2.laf").arg(dir).arg(s, 3, 10, QLatin1Char('0')), s, perSheet, record);
        if (size < 0)
            return -1;
        total += size;
    }
    for (int c = 0; c < 50; ++c) {
        const QByteArray name = "sym" + QByteArray::number(c);
        const qint64 size = lafsynth::writeSymbol(QStringLiteral("%1/%2.laf").arg(dir, name), name);
        if (size < 0)
            return -1;
        total += size;
    }
    return total;
}

// The heap a design read from a sheet of records of one kind keeps, per record. The file is read in this
// thread, whose allocations come from the arena mallinfo2 counts. The figure is of allocated bytes: the
// spare room of a sheet's growing lists counts in full, although the pages of it that are never written take
// no memory of the process.
void printHeldByKind(const QString &dir)
{
    constexpr int Records = 20000;
    for (int kind = 0; kind < lafsynth::RecordKinds; ++kind) {
        const QString path = QStringLiteral("%1/kind.laf").arg(dir);
        const qint64 bytes = lafsynth::writeRecordSheet(path, lafsynth::RecordKind(kind), Records);
        FILE *file = bytes > 0 ? std::fopen(QFile::encodeName(path).constData(), "r") : nullptr;
        if (!file)
            return;
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        SDSchematic design;
        SDDiagnostics diagnostics;
        readLafFile(design, file, path, diagnostics);
        std::fclose(file);
        const double held = double(mallinfo2().uordblks - before) / Records;
        const double text = double(bytes) / Records;
        std::printf("  %-10s %7.1f bytes held per record, %6.1f of text: %.2f x\n",
                    lafsynth::recordKindName(lafsynth::RecordKind(kind)), held, text, held / text);
    }
    QFile::remove(QStringLiteral("%1/kind.laf").arg(dir));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
    const int sheets = argc > 2 ? QByteArray(argv[2]).toInt() : 16;
    if (megabytes <= 0 || sheets <= 0) {
        std::fprintf(stderr, "usage: bench_lafreader [megabytes] [sheets]\n");
        return 2;
    }

    QTemporaryDir dir;
    const qint64 bytes = generate(dir.path(), megabytes * 1000 * 1000, sheets);
    if (bytes < 0) {
        std::fprintf(stderr, "cannot write the work directory %s\n", qPrintable(dir.path()));
        return 1;
    }
    const QStringList names = QDir(dir.path()).entryList({QStringLiteral("*.laf")}, QDir::Files, QDir::Name);

    // Plain pass: every byte through the character function the tokeniser uses, nothing else.
    QElapsedTimer timer;
    timer.start();
    qint64 cpu = cpuNanoseconds();
    qint64 lineFeeds = 0;
    for (const QString &name : names) {
        FILE *file = std::fopen(QFile::encodeName(dir.filePath(name)).constData(), "r");
        if (!file)
            return 1;
        for (int c = QB_GETC_UNLOCKED(file); c != EOF; c = QB_GETC_UNLOCKED(file))
            lineFeeds += c == '\n';
        std::fclose(file);
    }
    const qint64 plainNs = timer.nsecsElapsed();
    const qint64 plainCpuNs = cpuNanoseconds() - cpu;

    // The same pass through the locked fgetc, for reference.
    timer.restart();
    qint64 lockedLineFeeds = 0;
    for (const QString &name : names) {
        FILE *file = std::fopen(QFile::encodeName(dir.filePath(name)).constData(), "r");
        if (!file)
            return 1;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            lockedLineFeeds += c == '\n';
        std::fclose(file);
    }
    const qint64 lockedNs = timer.nsecsElapsed();

    // The tokeniser alone: every token of every file, no record kept.
    timer.restart();
    qint64 tokens = 0;
    for (const QString &name : names) {
        FILE *file = std::fopen(QFile::encodeName(dir.filePath(name)).constData(), "r");
        if (!file)
            return 1;
        SDParse parser(file);
        while (parser.nextToken() != SDParse::EndOfFileToken) {
            ++tokens;
            if (parser.currentChar != EOF && !SDParse::isWhiteSpace(parser.currentChar) && !parser.isWord &&
                !parser.isString)
                parser.readChar();
        }
        std::fclose(file);
    }
    const qint64 tokenNs = timer.nsecsElapsed();

    // The import's road: a design over the directory reads every file and derives the net labels.
    const double baseline = peakMegabytes();
    installLafReader();
    qint64 readNs = 0;
    double peak = 0;
    qint64 components = 0;
    qsizetype sheetCount = 0;
    qsizetype cellCount = 0;
    bool clean = false;
    qint64 readCpuNs = 0;
    {
        timer.restart();
        cpu = cpuNanoseconds();
        SDSchematic design(dir.path(), true);
        readNs = timer.nsecsElapsed();
        readCpuNs = cpuNanoseconds() - cpu;
        peak = peakMegabytes();
        for (const SDSheet &sheet : std::as_const(design.sheets))
            components += sheet.components.size();
        sheetCount = design.sheets.size();
        cellCount = design.cells.size();
        clean = design.lafDiagnostics.isEmpty();
    }

    // The reader file by file, each file's records dropped after it (their release timed too): the same
    // parsing and record building without the growth of the design's memory.
    timer.restart();
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
        if (!file)
            return 1;
        SDSchematic scratch;
        SDDiagnostics diagnostics;
        readLafFile(scratch, file, path, diagnostics);
        std::fclose(file);
    }
    const qint64 droppedNs = timer.nsecsElapsed();

    const double plain = megabytesPerSecond(bytes, plainNs);
    const double read = megabytesPerSecond(bytes, readNs);
    std::printf("input           %.1f MB in %lld files, %lld lines, %lld components, %lld cells\n",
                double(bytes) / 1e6, qint64(names.size()), lineFeeds, components, qint64(cellCount));
    std::printf("getc pass       %8.1f MB/s (unlocked, as the tokeniser reads)\n", plain);
    std::printf("fgetc pass      %8.1f MB/s (locked)\n", megabytesPerSecond(bytes, lockedNs));
    std::printf("tokeniser       %8.1f MB/s (%lld tokens, nothing kept)\n",
                megabytesPerSecond(bytes, tokenNs), tokens);
    std::printf("laf reader      %8.1f MB/s (records of each file dropped after it)\n",
                megabytesPerSecond(bytes, droppedNs));
    std::printf("laf reader      %8.1f MB/s (the import's road: the whole design kept)\n", read);
    std::printf("ratio           %8.3f (reader speed / getc pass speed)\n", plain > 0 ? read / plain : 0.0);
    std::printf("cpu-time ratio  %8.3f (the same in CPU time, less swayed by a busy machine)\n",
                readCpuNs > 0 ? double(plainCpuNs) / double(readCpuNs) : 0.0);
    std::printf("peak memory     %8.1f MB before reading, %.1f MB after: %.2f x the input\n", baseline, peak,
                (peak - baseline) / (double(bytes) / (1024.0 * 1024.0)));
    std::printf("held memory by record kind (each read alone):\n");
    printHeldByKind(dir.path());
    const bool sound = clean && sheetCount == sheets && cellCount == 50 && lineFeeds == lockedLineFeeds;
    return sound ? 0 : 1;
}
