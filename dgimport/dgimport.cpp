// The Design Gateway import: converter runs, symbol preparation, netlist, page index, rules, net groups and
// clearance tables, and the XML files written beside the project.
#include "dgimport/dgimport.h"

#include "base/childprocess.h"
#include "dgimport/dglogging.h"
#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "model/sdproperty.h"
#include "model/sdschematic.h"
#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Called between blocking steps (status changes, the converter's wait loop, each work file read)
// so that the event loop keeps running while the import holds the calling thread.
void processEvents()
{
    // The window repaints; what the user types or clicks waits until the import has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The text after the first double quote of a field up to the second one (or the end of the field).
QString quotedValue(QStringView field)
{
    // For the field x"AB" first is 1 and second is 4, so mid(2, 2) gives AB; a field with no quote
    // at all gives a null QString, which callers treat as empty.
    const qsizetype first = field.indexOf(QLatin1Char('"'));
    if (first < 0)
        return QString();
    // Only the first pair of quotes counts, and an unclosed value runs to the end of the field, so
    // x"AB gives AB.
    const qsizetype second = field.indexOf(QLatin1Char('"'), first + 1);
    return (second < 0 ? field.mid(first + 1) : field.mid(first + 1, second - first - 1)).toString();
}

// The first count fields of a record, split at each ":"; fields the record does not hold are empty, and
// what follows the last field asked for is not looked at.
void recordFields(QStringView record, QStringView *fields, int count)
{
    // Example: record a:b with count 3 gives a, then b, then an empty third field, because the
    // null view left after the last field without a colon fills every later slot.
    for (int i = 0; i < count; ++i) {
        if (record.isNull()) {
            fields[i] = QStringView();
            continue;
        }
        // A field with no colon takes the rest of the record and leaves record null, which ends
        // the split.
        const qsizetype colon = record.indexOf(QLatin1Char(':'));
        fields[i] = colon < 0 ? record : record.left(colon);
        record = colon < 0 ? QStringView() : record.mid(colon + 1);
    }
}

// A base name read as a decimal number; 0 when it is not a whole number.
int sheetNumber(const QString &baseName)
{
    // 12 gives 12 and 12a gives 0; convertSchematic drops every sheet whose number is 0, so a file
    // named 0.sht is passed over as well.
    bool ok = false;
    const int number = baseName.toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace

// Used for the configured name and for each sibling design's base name, because either becomes the
// name of an XML file in the project's parent folder and of a work folder in the cache; rejecting
// separators, .. and a leading dot keeps both directly inside those folders.
bool DgImport::isValidXmlName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && !name.startsWith(QLatin1Char('.'));
}

// Only absolute PATH entries are searched, so an empty or relative entry never resolves the
// converter against the current folder; the result is empty when nothing is found, otherwise a
// cleaned absolute path with forward slashes.
QString DgImport::findConverter()
{
    QStringList dirs;
    const QStringList parts = qEnvironmentVariable("PATH").split(QDir::listSeparator());
    for (const QString &part : parts) {
        if (!part.isEmpty() && QDir::isAbsolutePath(part))
            dirs.append(part);
    }
    if (dirs.isEmpty())
        return QString();
    const QString found = QStandardPaths::findExecutable(QStringLiteral("zndgaout.exe"), dirs);
    return found.isEmpty() ? found : cleanAbsolutePath(QDir::fromNativeSeparators(found));
}

// A relative path is resolved against the current folder and . and .. parts are removed without
// following links; an empty path stays empty, so an unset setting does not turn into the current
// folder.
QString DgImport::cleanAbsolutePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The status callback is optional; events are processed even without it so that the window still
// repaints.
void DgImport::showStatus(const QString &text)
{
    if (status)
        status(text);
    processEvents();
}

// Marks the import as failed, which makes run return false, and records the text; note records
// text without failing.
void DgImport::fail(const QString &text)
{
    importError = true;
    report.append(text);
}

void DgImport::note(const QString &text)
{
    report.append(text);
}

// The first four checks change nothing, and the path members are set before the folder check. For
// a project folder /p/a.cir and the name n, the XML file is /p/n.xml, with the parent resolved
// through links when possible, and the work folder is cache/n. Only a full pass resets the error
// flag, the stop flag and the report, so this must succeed before each run.
bool DgImport::prepare(const DgImportSettings &settings, QString *errorText)
{
    auto refuse = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (settings.zndgaout.isEmpty())
        return refuse(QCoreApplication::translate(
            "DgImport", "Path to Zuken tool zndgaout.exe not found!\nXML-Scm File can not be created."));
    if (!isValidXmlName(settings.xmlName))
        return refuse(QCoreApplication::translate("DgImport", "The XML name \"%1\" cannot name a file.")
                          .arg(settings.xmlName));
    if (settings.dgDir.isEmpty())
        return refuse(QCoreApplication::translate("DgImport", "Path To Schematic .scm Directory is empty!"));
    if (settings.cacheDir.isEmpty())
        return refuse(QCoreApplication::translate("DgImport", "The program has no cache folder."));

    zndgaoutPath = cleanAbsolutePath(settings.zndgaout);
    dgDir = cleanAbsolutePath(settings.dgDir);
    symbolLibDir = cleanAbsolutePath(settings.symbolLibDir);
    cacheDir = cleanAbsolutePath(settings.cacheDir);
    xmlName = settings.xmlName;
    instncFile = QStringLiteral("%1/instnc").arg(dgDir);
    const QFileInfo project(dgDir);
    if (!project.isDir())
        return refuse(QCoreApplication::translate("DgImport", "Directory %1 does not exist.").arg(dgDir));
    // canonicalFilePath is empty when the parent cannot be resolved, and then the plain absolute
    // path is used.
    dgParentDir = QFileInfo(project.absolutePath()).canonicalFilePath();
    if (dgParentDir.isEmpty())
        dgParentDir = project.absolutePath();
    xmlFile = QStringLiteral("%1/%2.xml").arg(dgParentDir, xmlName);
    workDir = QStringLiteral("%1/%2").arg(cacheDir, xmlName);
    // resultXmlFile keeps the main design's XML path after convertSiblingDesigns moves xmlFile on,
    // so that no sibling is written over it.
    resultXmlFile = xmlFile;
    importError = false;
    stopped = false;
    report.clear();
    return true;
}

// Order matters: the symbol check, then a cleared work folder, then the main design with project
// data. Siblings are converted only when the main design reached its XML step, and its work folder
// is removed first. The result is false when any step called fail, a sibling's included.
bool DgImport::run()
{
    // Without symbol files the import ends with the warning already shown.
    stopped = !checkSymbolDirectory();
    if (stopped)
        return false;
    if (!prepareWorkDirectory(workDir, dgDir))
        return false;
    if (convertSchematic(dgDir, true)) {
        cleanWorkDirectory(workDir);
        convertSiblingDesigns();
    }
    return !importError;
}

// True only for an existing folder that is not a link and whose resolved path lies directly in the
// resolved cache folder. With cache /c, the folder /c/n qualifies, but /c itself, /c/n/x and a
// link /c/l do not; resolving both paths stops .. or links from making an outside folder look like
// a child.
bool DgImport::isOwnWorkDirectory(const QString &dir) const
{
    const QString cache = QFileInfo(cacheDir).canonicalFilePath();
    const QFileInfo info(dir);
    const QString canonical = info.canonicalFilePath();
    if (cache.isEmpty() || canonical.isEmpty() || info.isSymLink())
        return false;
    return canonical != cache && QFileInfo(canonical).absolutePath() == cache;
}

bool DgImport::prepareWorkDirectory(const QString &dir, const QString &designDir)
{
    // The folder is created first because canonicalFilePath is empty for a path that does not
    // exist, and the ownership check would then always refuse.
    if (!QDir().mkpath(dir) || !isOwnWorkDirectory(dir)) {
        fail(QCoreApplication::translate("DgImport", "The work folder %1 cannot be used.").arg(dir));
        return false;
    }
    // Nothing an earlier import left behind is read into this design.
    QDir work(dir);
    // Only .laf files and the symbols entry are removed; other files stay, and convertSchematic
    // later takes any whose path contains the design's base name.
    const QStringList stale =
        work.entryList({QStringLiteral("*.laf")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : stale)
        work.remove(name);
    const QFileInfo symbols(work.filePath(QStringLiteral("symbols")));
    // A link or file named symbols is removed itself rather than followed, so removeRecursively
    // only runs on a real folder inside the work folder.
    if (symbols.isSymLink() || symbols.isFile())
        work.remove(QStringLiteral("symbols"));
    else if (symbols.isDir())
        QDir(symbols.filePath()).removeRecursively();
    // The old error file of the design folder is removed so that runZndgaout reports only what
    // this run wrote.
    QFile::remove(QStringLiteral("%1/log/zndgaout.err").arg(designDir));
    return true;
}

// The walk stops at the first path ending in .smb, whether file or folder, and an empty setting
// counts as having no symbols. On failure the text goes to the report and the warn callback but
// fail is not called, so run returns false through the stop flag while importError stays
// unchanged.
bool DgImport::checkSymbolDirectory()
{
    if (!symbolLibDir.isEmpty()) {
        QDirIterator it(symbolLibDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (it.next().endsWith(QLatin1String(".smb")))
                return true;
        }
    }
    const QString text =
        QCoreApplication::translate("DgImport", "Directory %1\ndoes not contains symbol files!")
            .arg(symbolLibDir);
    report.append(text);
    if (warn)
        warn(QCoreApplication::translate("DgImport", "WARNING"), text);
    return false;
}

// Steps: list the numbered sheets, run the converter into workDir, take the work entries named
// after the design, gather and convert the symbols they use, parse the converted files, add
// project data for the main design only, then write the XML. It returns false only when no sheet
// is found or the converter fails; a parse or write problem goes through fail but still returns
// true, so the caller goes on to clean up.
bool DgImport::convertSchematic(const QString &dir, bool withProjectData)
{
    // Both lists belong to one design and are emptied because one object converts the main design
    // and then each sibling.
    sheetFiles.clear();
    usedSymbols.clear();
    showStatus(
        QCoreApplication::translate("DgImport", "Convert Schematic %1").arg(QFileInfo(dir).fileName()));

    // Listed by name, so sheetFiles keeps that order.
    const QFileInfoList listed = QDir(dir).entryInfoList({QStringLiteral("*.sht")}, QDir::Files, QDir::Name);
    if (listed.isEmpty()) {
        lastError = QCoreApplication::translate("DgImport", "Directory does not contain sheet files!");
        fail(QStringLiteral("%1: %2").arg(dir, lastError));
        if (warn)
            warn(QCoreApplication::translate("DgImport", "WARNING"), lastError);
        return false;
    }
    // A kept sheet is a file with the exact suffix sht whose base name starts with a letter or
    // digit and reads as a non-zero number: 3.sht is kept, while A.sht and 0.sht are passed over.
    for (const QFileInfo &info : listed) {
        const QString base = info.baseName();
        if (!info.isFile() || base.isEmpty() || !base.at(0).isLetterOrNumber() ||
            info.suffix() != QLatin1String("sht") || sheetNumber(base) == 0)
            continue;
        sheetFiles.append(info.absoluteFilePath());
    }
    if (sheetFiles.isEmpty()) {
        lastError = QCoreApplication::translate("DgImport", "Directory does not contain sheet files!");
        fail(QCoreApplication::translate("DgImport", "%1: none of the \"*.sht\" files is a numbered sheet.")
                 .arg(dir));
        return false;
    }

    // The converter is given the whole folder, not the sheet list, and writes into the shared work
    // folder.
    if (!runZndgaout(workDir, dir))
        return false;

    workFiles.clear();
    // The match is case-insensitive and tested on the whole path; for a sibling the work folder
    // itself carries its base name, so every entry there matches.
    const QString baseName = QFileInfo(dir).baseName();
    const QFileInfoList entries = QDir(workDir).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.absoluteFilePath().contains(baseName, Qt::CaseInsensitive))
            workFiles.append(entry.absoluteFilePath());
    }

    // collectUsedSymbols needs workFiles filled, and copyUsedSymbols needs the names it gathers.
    collectUsedSymbols();
    copyUsedSymbols();

    SDSchematic design;
    design.lafDirectory = workDir;
    design.schematicType = SDSchematic::DesignGateway;
    // Only diagnostics of Error severity are listed, and the design goes on to be written with
    // whatever was parsed.
    if (!design.parseLafDirectory()) {
        QStringList problems;
        for (const SDDiagnostic &problem : std::as_const(design.lafDiagnostics)) {
            if (problem.severity == SDDiagnostic::Error)
                problems.append(
                    QStringLiteral("%1:%2: %3").arg(problem.file).arg(problem.line).arg(problem.message));
        }
        fail(QCoreApplication::translate("DgImport", "The converted files of %1 could not be read whole:\n%2")
                 .arg(dir, problems.join(QLatin1Char('\n'))));
    }
    // Netlist, rules, net groups and clearance tables are read from dgDir, the main design folder,
    // so siblings are written without them.
    if (withProjectData) {
        readNdf(&design);
        readRuf(&design);
        readNetGroupsAndClearances(&design);
    }
    // instncFile is built from dgDir, so siblings also get the main design's instance file.
    design.loadInstanceFile(instncFile);
    design.updateNetGroupTable();
    QString reason;
    if (!design.writeXml(xmlFile, xmlName, true, {}, &reason))
        fail(QCoreApplication::translate("DgImport", "The XML file %1 could not be written: %2")
                 .arg(xmlFile, reason));
    // Sheets are freed here, before the next design is converted.
    releaseSheets(design);
    showStatus(QString());
    return true;
}

// Sheets are reset in parallel by at most readThreads workers, fewer when there are fewer sheets.
// Each worker takes the next index from a shared atomic counter until the list runs out, so each
// sheet is reset by exactly one thread. With one thread or none the sheets are only dropped by
// clear. The pointers in all stay valid until that clear.
void DgImport::releaseSheets(SDSchematic &design)
{
    QList<SDSheet *> all;
    all.reserve(design.sheets.size());
    for (SDSheet &sheet : design.sheets)
        all.append(&sheet);
    const int threads = int(std::min<qsizetype>(SDSchematic::readThreads(), all.size()));
    if (threads > 1) {
        std::atomic<qsizetype> next{0};
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (int t = 0; t < threads; ++t) {
            pool.start([&] {
                // next++ is atomic, so no two workers get the same index, and a worker ends at the
                // first index past the end.
                for (qsizetype i = next++; i < all.size(); i = next++)
                    *all.at(i) = SDSheet();
            });
        }
        pool.waitForDone();
    }
    design.sheets.clear();
}

// Converts every other folder ending in .cir beside the main design, each into cache/base and
// parent/base.xml, without project data. xmlName becomes the main design's base name so that
// design is skipped by name. A failing sibling is recorded but does not stop the rest. Returns
// true when any .cir folder was listed, the main one included.
bool DgImport::convertSiblingDesigns()
{
    const QString parent = QFileInfo(dgDir).absolutePath();
    const QFileInfoList siblings =
        QDir(parent).entryInfoList({QStringLiteral("*.cir")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    xmlName = QFileInfo(dgDir).baseName();
    for (const QFileInfo &sibling : siblings) {
        const QString base = sibling.baseName();
        if (base == xmlName)
            continue;
        if (!isValidXmlName(base)) {
            note(QCoreApplication::translate("DgImport", "%1 was passed over: its name cannot name a file.")
                     .arg(sibling.absoluteFilePath()));
            continue;
        }
        // Built on dgParentDir like resultXmlFile, so the paths compare equal whenever the names
        // do: with xmlName b, a sibling b.cir would also map to parent/b.xml.
        const QString siblingXml = QStringLiteral("%1/%2.xml").arg(dgParentDir, base);
        if (siblingXml == resultXmlFile) {
            note(QCoreApplication::translate("DgImport",
                                             "%1 was passed over: its XML file would replace the result %2.")
                     .arg(sibling.absoluteFilePath(), resultXmlFile));
            continue;
        }
        workDir = QStringLiteral("%1/%2").arg(cacheDir, base);
        xmlFile = siblingXml;
        if (!prepareWorkDirectory(workDir, sibling.absoluteFilePath()))
            continue;
        if (convertSchematic(sibling.absoluteFilePath(), false))
            cleanWorkDirectory(workDir);
    }
    return !siblings.isEmpty();
}

// A folder for which no work file was collected is left in place; either way workFiles is emptied
// for the next design.
void DgImport::cleanWorkDirectory(const QString &dir)
{
    // Only a work folder of this import, directly in the program's own cache folder, is ever removed.
    if (!workFiles.isEmpty() && isOwnWorkDirectory(dir))
        QDir(dir).removeRecursively();
    workFiles.clear();
}

// Runs the converter as program -o out in, with its output passed through to this program's
// console. It allows 30 s to start, then polls every 100 ms with the window repainting until the
// converter ends or runTimeoutMs passes, when it is killed. The code is -2 when it did not start,
// -1 when it crashed or was stopped, otherwise the exit code; only 0 succeeds. busy gets true
// before and false after in every case.
bool DgImport::runZndgaout(const QString &outDir, const QString &inDir)
{
    const QString out = QDir::toNativeSeparators(outDir);
    QProcess process;
    process.setProgram(zndgaoutPath);
    process.setArguments({QStringLiteral("-o"), out, inDir});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    childProcess::restoreFileSizeSignal(process);
    showStatus(QCoreApplication::translate("DgImport", "Running zndgaout.exe on %1").arg(inDir));
    if (busy)
        busy(true);
    int code = 0;
    QString reason = QCoreApplication::translate("DgImport", "Unknown error zndgaout.exe");
    QString detail;
    process.start();
    if (!process.waitForStarted(30000)) {
        code = -2;
        detail = process.errorString();
    } else {
        QElapsedTimer timer;
        timer.start();
        while (!process.waitForFinished(100)) {
            processEvents();
            // waitForFinished also returns false when the process ended or failed meanwhile, so
            // the state is checked to leave the loop.
            if (process.state() == QProcess::NotRunning)
                break;
            if (timer.elapsed() > runTimeoutMs) {
                process.kill();
                process.waitForFinished(5000);
                detail = QCoreApplication::translate("DgImport",
                                                     "zndgaout.exe did not end within %1 s and was stopped.")
                             .arg(runTimeoutMs / 1000);
                break;
            }
        }
        // A killed process reports a crash exit, so a timeout detail or a crash both give -1, and
        // the exit code is read only after a normal end.
        if (!detail.isEmpty() || process.exitStatus() == QProcess::CrashExit)
            code = -1;
        else
            code = process.exitCode();
    }
    if (busy)
        busy(false);
    if (code == 0)
        return true;

    qCDebug(lcDgImport) << "zndgaout Zeile 320 return value" << code << zndgaoutPath;
    // The command line is rebuilt so that the report and the status text show exactly what was
    // run.
    const QString command = QStringLiteral("%1 -o %2 %3").arg(zndgaoutPath, out, inDir);
    const QString errorText = QStringLiteral("Error %1\n%2\nFile %3").arg(code).arg(reason, command);
    QString entry = errorText;
    if (!detail.isEmpty())
        entry += QLatin1Char('\n') + detail;
    // The converter's own error file of the project directory, when it left one.
    for (const QString &logDir : {inDir, dgDir}) {
        // The converted design's folder is tried first, then the main project folder, and only the
        // first readable error file is added.
        QFile errorFile(QStringLiteral("%1/log/zndgaout.err").arg(logDir));
        if (!errorFile.exists() || !errorFile.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromLocal8Bit(errorFile.readAll());
        showStatus(text);
        entry += QLatin1Char('\n') +
                 QCoreApplication::translate("DgImport", "%1:\n%2").arg(errorFile.fileName(), text);
        break;
    }
    showStatus(errorText);
    fail(entry);
    lastError = errorText;
    return false;
}

// Folders among the work entries and files that cannot be opened are passed over.
void DgImport::collectUsedSymbols()
{
    for (const QString &path : std::as_const(workFiles)) {
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
            continue;
        processEvents();
        // Read whole rather than mapped, so that a file cut short meanwhile cannot end the program; only its
        // "COMP" lines are taken apart.
        collectUsedSymbols(file.readAll());
    }
}

// Only content whose first line starts with CIR is looked at. After it, each line starting with
// COMP and a blank is split at single blanks, and each word ending in .smb is a symbol file name:
// COMP U1 ic.smb x.smb gives ic.smb and x.smb. Names go into a set, so repeats count once, and the
// set grows over all files of the design.
void DgImport::collectUsedSymbols(QByteArrayView content)
{
    if (content.isEmpty())
        return;
    const char *p = content.data();
    const char *const end = p + content.size();
    // Returns the position just past the next line feed, or the end when the last line has none,
    // so each step moves forward.
    const auto lineEnd = [end](const char *from) {
        const void *feed = std::memchr(from, '\n', size_t(end - from));
        return feed ? static_cast<const char *>(feed) + 1 : end;
    };
    const char *next = lineEnd(p);
    if (!QByteArrayView(p, next - p).startsWith("CIR"))
        return;
    for (p = next; p < end; p = next) {
        next = lineEnd(p);
        QByteArrayView line(p, next - p);
        if (!line.startsWith("COMP "))
            continue;
        // Removing line ends keeps a name at the end of the line from ending in a carriage return
        // or line feed and so failing the .smb test.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // For COMP a followed by a blank (size 7) the words are COMP, a and an empty one at 7;
        // empty words, from a trailing blank or two blanks in a row, fail the .smb test.
        for (qsizetype from = 0; from <= line.size();) {
            qsizetype blank = line.indexOf(' ', from);
            if (blank < 0)
                blank = line.size();
            const QByteArrayView word = line.sliced(from, blank - from);
            if (word.endsWith(".smb"))
                usedSymbols.insert(QString::fromUtf8(word));
            from = blank + 1;
        }
    }
}

// The library files whose names were gathered are copied only when the work folder has no symbols
// entry and one can be made, which prepareWorkDirectory allows for each design. Each .smb file
// beside the main project folder is then copied, and the converter is run on the symbols folder
// with output into the work folder.
void DgImport::copyUsedSymbols()
{
    if (usedSymbols.isEmpty())
        return;
    const QString symbolsDir = QStringLiteral("%1/symbols").arg(workDir);
    if (!QFileInfo::exists(symbolsDir) && QDir(workDir).mkdir(QStringLiteral("symbols"))) {
        // Of several library files of one name the first in path order wins.
        QStringList found;
        QDirIterator it(symbolLibDir, QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (usedSymbols.contains(it.fileName()))
                found.append(path);
        }
        // QFile::copy does not overwrite, so after sorting by full path the earliest copy stays:
        // lib/a/x.smb is kept over lib/b/x.smb.
        std::sort(found.begin(), found.end());
        for (const QString &path : std::as_const(found))
            QFile::copy(path, QStringLiteral("%1/%2").arg(symbolsDir, QFileInfo(path).fileName()));
    }
    if (!QFileInfo(symbolsDir).isDir())
        return;
    // These copies come after the library copies and do not replace a library file of the same
    // name; siblings get them too.
    const QString parent = QFileInfo(QFileInfo(dgDir).absolutePath()).canonicalFilePath();
    if (!parent.isEmpty()) {
        const QFileInfoList beside = QDir(parent).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &info : beside) {
            if (info.suffix() == QLatin1String("smb"))
                QFile::copy(info.absoluteFilePath(),
                            QStringLiteral("%1/%2").arg(symbolsDir, info.fileName()));
        }
    }
    runZndgaout(workDir, symbolsDir);
}

// Reads ext/<base>.ndf of the main folder. A missing ext folder skips the page index too, while a
// missing or unreadable netlist still lets it be built.
void DgImport::readNdf(SDSchematic *design)
{
    if (dgDir.isEmpty())
        return;
    const QString ext = QStringLiteral("%1/ext").arg(dgDir);
    if (!QFileInfo(ext).isDir())
        return;
    QFile file(QStringLiteral("%1/%2.ndf").arg(ext, QFileInfo(dgDir).baseName()));
    if (file.exists() && !file.open(QIODevice::ReadOnly))
        fail(QCoreApplication::translate("DgImport", "The netlist %1 could not be read: %2")
                 .arg(file.fileName(), file.errorString()));
    QString errorText;
    if (file.isOpen() && !readNetlist(&file, design, &errorText))
        fail(QCoreApplication::translate("DgImport", "The netlist %1 was read no further: %2")
                 .arg(file.fileName(), errorText));
    buildPageIndex(design);
}

namespace {

// Far longer than any netlist record: a net name, a kind, a part, a reference, a pin number and a pin name.
constexpr qsizetype MaxNetlistRecord = 64 * 1024;
// A netlist names its first net within this many bytes; only comments can stand before it.
constexpr qint64 MaxNetlistLead = 1024 * 1024;

// Adds one record to design; true when it names a net.
bool addNetlistRecord(const QByteArray &bytes, SDSchematic *design, int &counter)
{
    // Fields 0, 1, 2, 4, 5 and 8 give net, kind, part, reference, pin number and pin name. A
    // record whose first field holds no quoted text adds nothing and returns false. Example:
    // "N1":POWER:"R":x:"R1":"1":y:z:"A" makes signal N1 of type 1 and adds pin 1 named A to part
    // R1; a leading line feed after the previous ; does no harm.
    const QString text = QString::fromLatin1(bytes);
    QStringView fields[9];
    recordFields(text, fields, 9);
    const QString net = quotedValue(fields[0]);
    if (net.isEmpty())
        return false;
    const QString reference = quotedValue(fields[4]);
    SDSignal *signal = design->signalsByName.value(net);
    if (!signal) {
        if (counter == std::numeric_limits<int>::max())
            return true; // no id is left for another signal
        const QString kind = fields[1].toString().simplified();
        signal = new SDSignal;
        signal->name = net;
        // POWER gives 1, GROUND gives 2 and any other kind 0; the kind is matched after its
        // whitespace is collapsed, with case counting.
        signal->type = kind == QLatin1String("POWER") ? 1 : kind == QLatin1String("GROUND") ? 2 : 0;
        design->signalsByName.insert(net, signal);
        design->signalsById.insert(++counter, signal);
    }
    // Parts are keyed by reference, so a part's name comes from the first record that names it.
    auto comp = signal->comps.find(reference);
    if (comp == signal->comps.end()) {
        SDSignalComp entry;
        entry.reference = reference;
        entry.partName = quotedValue(fields[2]);
        comp = signal->comps.insert(reference, entry);
    }
    comp->pins.insert(quotedValue(fields[5]), quotedValue(fields[8]));
    return true;
}

} // namespace

// The bytes are wrapped in a buffer and read like a file; any refusal text is dropped.
void DgImport::readNetlist(const QByteArray &content, SDSchematic *design)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    readNetlist(&buffer, design, nullptr);
}

// Returns false with a text on a read error, a NUL byte, an overlong record or no net within the
// lead; records added before a refusal stay in the design.
bool DgImport::readNetlist(QIODevice *device, SDSchematic *design, QString *errorText)
{
    // Records end at ";" and their fields at ":". The device is read in blocks and one record is held at a
    // time, so that a file without separators takes no more than a record's room before it is refused.
    const auto refuse = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    // signalsById is ordered by key, so lastKey is the highest id and new nets follow it: with ids
    // up to 7 the next new net gets 8.
    int counter = design->signalsById.isEmpty() ? 0 : design->signalsById.lastKey();
    bool named = false;
    qint64 offset = 0; // of the block's first byte
    QByteArray record;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device->read(block.data(), block.size());
        if (got < 0)
            return refuse(device->errorString());
        if (got == 0)
            break;
        const char *const start = block.constData();
        const char *const end = start + got;
        for (const char *p = start; p < end;) {
            // A record can span blocks: the bytes up to a block's end are kept in record and
            // joined with the next block before it is added.
            const char *semicolon = static_cast<const char *>(std::memchr(p, ';', size_t(end - p)));
            const char *stop = semicolon ? semicolon : end;
            // The NUL is searched for only in the current part, and its offset counts from the
            // device's start, since offset holds the bytes of earlier blocks.
            if (const void *nul = std::memchr(p, '\0', size_t(stop - p)))
                return refuse(QCoreApplication::translate("DgImport", "no netlist: a NUL byte at offset %1")
                                  .arg(offset + (static_cast<const char *>(nul) - start)));
            // The limit counts the bytes held plus this part, so a record split across blocks is
            // measured whole, and the offset reported steps back record.size() bytes to where the
            // record began.
            if (record.size() + (stop - p) > MaxNetlistRecord)
                return refuse(QCoreApplication::translate(
                                  "DgImport", "no netlist: a record at offset %1 is longer than %2 bytes")
                                  .arg(offset + (p - start) - record.size())
                                  .arg(MaxNetlistRecord));
            record.append(p, stop - p);
            if (!semicolon)
                break;
            // named is ORed so that once any net has been seen the lead check no longer applies.
            named = addNetlistRecord(record, design, counter) || named;
            record.clear();
            p = semicolon + 1;
            // The check runs only after a whole record, so input with no net is refused once about
            // 1 MiB has passed, at the end of the record that crosses the limit.
            if (!named && offset + (p - start) > MaxNetlistLead)
                return refuse(
                    QCoreApplication::translate("DgImport", "no netlist: no net in its first %1 bytes")
                        .arg(MaxNetlistLead));
        }
        offset += got;
    }
    // Text after the last ; is taken as a final record, so a netlist need not end with a
    // semicolon.
    if (!record.isEmpty())
        addNetlistRecord(record, design, counter);
    return true;
}

// Sheets are walked by ascending number, and within each the components and nets by ascending id,
// so entries are added in a fixed order. Each component with pins gets a page entry keyed by its
// reference, with its position, sheet and id and a pin map from pin key to pinNumber, else
// pinLabel, else empty. Each net with a netLabel adds its pair under that label. sheetNumbers is
// appended to, not replaced.
void DgImport::buildPageIndex(SDSchematic *design)
{
    QList<int> numbers = design->sheets.keys();
    std::sort(numbers.begin(), numbers.end());
    for (int number : std::as_const(numbers)) {
        const SDSheet &sheet = design->sheets[number];
        design->sheetNumbers.append(number);
        QList<int> compIds = sheet.components.keys();
        std::sort(compIds.begin(), compIds.end());
        for (int id : std::as_const(compIds)) {
            const SDComponent &comp = sheet.components[id];
            if (comp.pins.isEmpty())
                continue;
            SDCompPage page;
            page.reference = getReference(comp.properties);
            page.x = comp.x;
            page.y = comp.y;
            page.pagenr = number;
            page.scmid = comp.id;
            for (auto pin = comp.pins.cbegin(); pin != comp.pins.cend(); ++pin) {
                QString label;
                if (pin->properties.contains(QStringLiteral("pinNumber")))
                    label = getProperty(pin->properties, QStringLiteral("pinNumber"));
                else if (pin->properties.contains(QStringLiteral("pinLabel")))
                    label = getProperty(pin->properties, QStringLiteral("pinLabel"));
                page.pins.insert(pin.key(), label);
            }
            design->compPages.insert(page.reference, page);
        }
        QList<int> netIds = sheet.nets.keys();
        std::sort(netIds.begin(), netIds.end());
        for (int id : std::as_const(netIds)) {
            const QString label = getPropertyText(sheet.nets[id], QStringLiteral("netLabel"));
            if (label.isEmpty())
                continue;
            SDNetPage &entry = design->netPages[label];
            entry.name = label;
            // Element ids are unique only within a sheet: each (id, sheet) pair is kept.
            entry.addPage(id, number);
        }
    }
}

// Reads ext/<base>.ruf of the main folder through a C stream because the rule parser is built from
// one. A missing file is passed over quietly; one that cannot be opened is a failure. On a parse
// error no rules are set, and the inner block ends the parser and rules before the stream is
// closed.
void DgImport::readRuf(SDSchematic *design)
{
    if (dgDir.isEmpty())
        return;
    const QString path = QStringLiteral("%1/ext/%2.ruf").arg(dgDir, QFileInfo(dgDir).baseName());
    if (!QFileInfo(path).isFile())
        return;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!file) {
        fail(QCoreApplication::translate("DgImport", "The rule file %1 could not be read.").arg(path));
        return;
    }
    showStatus(QCoreApplication::translate("DgImport", "Read RUF"));
    {
        auto rules = std::make_unique<rufDesignRules>();
        rufCbParse parser(file);
        rules->parse(&parser);
        if (parser.error) {
            const QString text =
                QCoreApplication::translate("DgImport", "RUF-Read Error at line %1 Keyword %2")
                    .arg(parser.lineNumber)
                    .arg(parser.token);
            if (warn)
                warn(QCoreApplication::translate("DgImport", "ERROR"), text);
            fail(QStringLiteral("%1: %2").arg(path, text));
            qCDebug(lcDgImport) << "Ruferror";
        } else {
            design->setDesignRules(*rules);
        }
    }
    std::fclose(file);
}

// Reads netGroup.rsc and the two clearance tables in ext. A file that exists but is unreadable is
// reported, and reading goes on anyway, so a partial result is kept. The net-group table replaces
// any earlier one even after an error text.
void DgImport::readNetGroupsAndClearances(SDSchematic *design)
{
    if (dgDir.isEmpty())
        return;
    const QString groups = QStringLiteral("%1/netGroup.rsc").arg(dgDir);
    if (QFileInfo::exists(groups)) {
        if (!QFileInfo(groups).isReadable())
            fail(QCoreApplication::translate("DgImport", "The net-group file %1 could not be read.")
                     .arg(groups));
        QString errorText;
        NetGroupColors *table = readNetGroupFile(groups, &errorText);
        if (!errorText.isEmpty())
            fail(QCoreApplication::translate("DgImport", "The net-group file %1 was read no further: %2")
                     .arg(groups, errorText));
        design->netGroupColors.reset(table);
        design->updateNetGroupTable();
    }
    const QString ext = QStringLiteral("%1/ext").arg(dgDir);
    if (!QFileInfo(ext).isDir())
        return;
    const QString external = QStringLiteral("%1/external.csv").arg(ext);
    const QString internal = QStringLiteral("%1/internal.csv").arg(ext);
    for (const QString &path : {external, internal}) {
        if (QFileInfo::exists(path) && !QFileInfo(path).isReadable())
            fail(QCoreApplication::translate("DgImport", "The clearance table %1 could not be read.")
                     .arg(path));
    }
    QString errorText;
    // A table is reported as read no further whenever errorText is non-empty after its read.
    const auto refused = [&](const QString &path) {
        if (!errorText.isEmpty())
            fail(QCoreApplication::translate("DgImport", "The clearance table %1 was read no further: %2")
                     .arg(path, errorText));
    };
    if (QFileInfo::exists(external)) {
        // The matrix made from external.csv replaces any earlier one and also holds the internal
        // table, so internal.csv is passed over when external.csv is absent.
        design->clearanceMatrix.reset(new ClearanceMatrix(external, true, &errorText));
        refused(external);
    }
    if (QFileInfo::exists(internal) && design->clearanceMatrix) {
        ClearanceMatrix::readCsv(internal, design->clearanceMatrix->internal, &errorText);
        refused(internal);
    }
}
