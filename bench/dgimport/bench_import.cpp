// The whole Design Gateway import of a generated project, as the user starts it: the settings the dialog
// gives, DgImport::prepare and run with the stand-in converter of the tests on the PATH, up to the XML file
// beside the project. The reference in the same run reads every sheet file of the project and writes the
// bytes of the import's XML file with a plain buffered writer (flushed and synced, as a save file is); the
// ratio of the two is the figure that counts. A breakdown then runs the import's steps one by one.
//
// Usage: bench_import [megabytes] [sheets] [runs]   (defaults 100, 50 and 3; medians of the runs)

#include "bench/dgimport/lafsynth.h"
#include "dgimport/dgimport.h"
#include "dgimport/sdlafreader.h"
#include "model/sdschematic.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

const char standinDir[] = QB_STANDIN_DIR;

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QByteArray netlistRecord(int n)
{
    const QByteArray number = QByteArray::number(n);
    return "\"N" + number + "\":SIGNAL:\"RES_10K\"::\"R" + number + "\":\"1\":::\"1\";\n";
}

// The project: root/bench.cir with numbered sheet files (".laf" text, which the stand-in converter copies),
// its netlist in ext/, and a symbol library root/lib of the symbol the components use and a few others.
// Returns the bytes of the sheet files, -1 when the project cannot be written.
qint64 generateProject(const QString &root, qint64 targetBytes, int sheets)
{
    const QString project = root + QStringLiteral("/bench.cir");
    if (!QDir().mkpath(project + QStringLiteral("/ext")) || !QDir().mkpath(root + QStringLiteral("/lib")))
        return -1;
    qint64 total = 0;
    int record = 0;
    for (int s = 1; s <= sheets; ++s) {
        const qint64 size = lafsynth::writeSheet(QStringLiteral("%1/%2.sht").arg(project).arg(s), s,
                                                 targetBytes / sheets, record);
        if (size < 0)
            return -1;
        total += size;
    }
    for (const QByteArray &name : {QByteArray("res"), QByteArray("cap"), QByteArray("ind")}) {
        if (lafsynth::writeSymbol(QStringLiteral("%1/lib/%2.smb").arg(root, QString::fromLatin1(name)),
                                  name) < 0)
            return -1;
    }
    // Every component on a net of its own, as the records of the sheets join them.
    QFile netlist(QStringLiteral("%1/ext/bench.ndf").arg(project));
    if (!netlist.open(QIODevice::WriteOnly))
        return -1;
    QByteArray text;
    for (int n = 1; n <= record; ++n) {
        text += netlistRecord(n);
        if (text.size() > (1 << 20) || n == record) {
            if (netlist.write(text) != text.size())
                return -1;
            text.clear();
        }
    }
    return total;
}

// Reads every sheet file of the project whole through a plain buffered reader; the byte count.
qint64 readInputs(const QString &project)
{
    qint64 bytes = 0;
    static char block[1 << 16];
    const QStringList names = QDir(project).entryList({QStringLiteral("*.sht")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        FILE *in = std::fopen(QFile::encodeName(project + QLatin1Char('/') + name).constData(), "r");
        if (!in)
            return -1;
        for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
            bytes += qint64(got);
        std::fclose(in);
    }
    return bytes;
}

// Writes bytes to path in blocks through a plain buffered writer, flushed and synced; false on a failure.
bool writePlain(const QString &path, const QByteArray &bytes)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!out)
        return false;
    bool written = true;
    for (qsizetype at = 0; written && at < bytes.size(); at += 1 << 16) {
        const size_t size = size_t(std::min<qsizetype>(1 << 16, bytes.size() - at));
        written = std::fwrite(bytes.constData() + at, 1, size, out) == size;
    }
    written = std::fflush(out) == 0 && written;
    written = ::fsync(fileno(out)) == 0 && written;
    return std::fclose(out) == 0 && written;
}

struct Importer
{
    QString root;
    QString cache;
    DgImport importer;
    QStringList warnings;

    bool start()
    {
        const DgImportSettings settings{QStandardPaths::findExecutable(QStringLiteral("zndgaout.exe")),
                                        root + QStringLiteral("/bench.cir"), root + QStringLiteral("/lib"),
                                        QStringLiteral("Bench"), cache};
        importer.warn = [this](const QString &title, const QString &text) {
            warnings << title + ": " + text;
        };
        QString error;
        if (!importer.prepare(settings, &error)) {
            std::fprintf(stderr, "the import refused its settings: %s\n", qPrintable(error));
            return false;
        }
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const int sheets = argc > 2 ? QByteArray(argv[2]).toInt() : 50;
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 3;
    if (megabytes <= 0 || sheets <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_import [megabytes] [sheets] [runs]\n");
        return 2;
    }
    installLafReader();
    qputenv("PATH", QByteArray(standinDir) + ':' + qgetenv("PATH"));
    for (const char *name :
         {"ZNDGAOUT_LOG", "ZNDGAOUT_FAIL_SHEETS", "ZNDGAOUT_FAIL_SYMBOLS", "ZNDGAOUT_SLEEP"})
        qunsetenv(name);

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("designs"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(cache);
    const qint64 inputBytes = generateProject(root, megabytes * 1000 * 1000, sheets);
    if (inputBytes < 0) {
        std::fprintf(stderr, "cannot write the project under %s\n", qPrintable(root));
        return 1;
    }
    const QString project = root + QStringLiteral("/bench.cir");
    const QString xmlFile = root + QStringLiteral("/Bench.xml");
    const QString plainFile = dir.filePath(QStringLiteral("plain.xml"));

    // The import and the reference alternate; the first import also leaves the bytes the reference writes.
    QList<double> importRuns;
    QList<double> referenceRuns;
    QByteArray written;
    bool sound = true;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        {
            Importer one{root, cache, {}, {}};
            timer.start();
            const bool ok = one.start() && one.importer.run();
            importRuns.append(milliseconds(timer));
            if (!ok || !one.warnings.isEmpty()) {
                std::fprintf(stderr, "the import failed:\n%s\n%s\n",
                             qPrintable(one.importer.report.join('\n')), qPrintable(one.warnings.join('\n')));
                return 1;
            }
        }
        if (written.isEmpty()) {
            QFile file(xmlFile);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            written = file.readAll();
        }
        timer.start();
        sound = readInputs(project) == inputBytes && writePlain(plainFile, written) && sound;
        referenceRuns.append(milliseconds(timer));
        QFile::remove(plainFile);
    }

    // The steps of one import one by one, as DgImport::convertSchematic takes them.
    double convertMs = 0, symbolsMs = 0, lafMs = 0, projectDataMs = 0, passesMs = 0, writeMs = 0, freeMs = 0,
           cleanMs = 0;
    {
        Importer one{root, cache, {}, {}};
        if (!one.start())
            return 1;
        DgImport &importer = one.importer;
        const QString workDir = importer.workDir;
        QDir(workDir).removeRecursively();
        QDir().mkpath(workDir);
        timer.start();
        importer.checkSymbolDirectory();
        importer.runZndgaout(workDir, importer.dgDir);
        convertMs = milliseconds(timer);
        timer.start();
        importer.workFiles = QDir(workDir).entryList({QStringLiteral("*.laf")}, QDir::Files, QDir::Name);
        for (QString &name : importer.workFiles)
            name.prepend(workDir + QLatin1Char('/'));
        importer.collectUsedSymbols();
        importer.copyUsedSymbols();
        symbolsMs = milliseconds(timer);
        auto held = std::make_unique<SDSchematic>();
        SDSchematic &design = *held;
        design.lafDirectory = workDir;
        design.schematicType = SDSchematic::DesignGateway;
        timer.start();
        sound = design.parseLafDirectory() && sound;
        lafMs = milliseconds(timer);
        timer.start();
        importer.readNdf(&design);
        importer.readRuf(&design);
        importer.readNetGroupsAndClearances(&design);
        projectDataMs = milliseconds(timer);
        timer.start();
        design.loadInstanceFile(importer.instncFile);
        design.updateNetGroupTable();
        passesMs = milliseconds(timer);
        timer.start();
        sound = design.writeXml(plainFile, importer.xmlName, true) && sound;
        writeMs = milliseconds(timer);
        timer.start();
        DgImport::releaseSheets(design);
        held.reset();
        freeMs = milliseconds(timer);
        timer.start();
        QDir(workDir).removeRecursively();
        cleanMs = milliseconds(timer);
        QFile plain(plainFile);
        sound = plain.open(QIODevice::ReadOnly) && plain.readAll() == written && sound;
    }

    const double importMs = median(importRuns);
    const double referenceMs = median(referenceRuns);
    std::printf("project         %.1f MB in %d sheet files; XML file %.1f MB (%.2f x the input)\n",
                double(inputBytes) / 1e6, sheets, double(written.size()) / 1e6,
                double(written.size()) / double(inputBytes));
    std::printf("import          %8.0f ms (median of %d; %.0f to %.0f)\n", importMs, runs,
                *std::min_element(importRuns.cbegin(), importRuns.cend()),
                *std::max_element(importRuns.cbegin(), importRuns.cend()));
    std::printf("reference       %8.0f ms (reading the sheet files and writing the XML bytes plainly)\n",
                referenceMs);
    std::printf("ratio import / reference: %.2f\n", referenceMs > 0 ? importMs / referenceMs : 0.0);
    std::printf(
        "steps: converter %.0f ms, used symbols %.0f ms, .laf reading %.0f ms, netlist and rules %.0f "
        "ms, instances and net groups %.0f ms, XML writing %.0f ms, freeing the design %.0f ms, removing the "
        "work folder %.0f ms\n",
        convertMs, symbolsMs, lafMs, projectDataMs, passesMs, writeMs, freeMs, cleanMs);
    if (!sound)
        std::fprintf(stderr, "a step failed or wrote other bytes than the import\n");
    return sound ? 0 : 1;
}
