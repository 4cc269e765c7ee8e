// The import of a Design Gateway project through the stand-in converter: files written, arguments passed,
// failures reported and files left behind.
#include "dgimport/dgimport.h"
#include "dgimport/sdlafreader.h"
#include "model/sdschematic.h"
#include "rules/rufdesignrules.h"
#include "tests/support/randombytes.h"
#include "tests/support/savefaults.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// The test's folder holding zndgaout.exe; initTestCase puts it ahead of the saved PATH so
// findExecutable finds this converter first.
const QString standinDir = QStringLiteral(QB_TEST_DATA_DIR "/../standin");

// Copies a folder tree recursively and stops at the first entry that cannot be copied. QFile::copy
// refuses an existing target, so the target tree is expected to be new.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A missing or unreadable file yields an empty string, so comparisons with expected text fail
// instead of aborting.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// On failure, QVERIFY returns only from this helper; the calling test goes on running.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Each test copies the fixture project into its own numbered folder and runs DgImport with the
// converter found on PATH. It then checks the written XML, the converter's argument log, the
// callbacks and the report.
class tst_DgImport : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;  // holds the project directories
    QString cache; // the program's cache folder
    QString logFile;
    QStringList warnings;
    QStringList statusTexts;
    QByteArray savedPath;

    // A copy of the fixture project, its main design named project ("top" as stored).
    QString setUpProject(const QString &project = QStringLiteral("top"))
    {
        // Every call takes the next number, so data rows never share a project, cache or log. For
        // example, the third call uses r3/designs, r3/cache and r3/args.log.
        root = tmp.path() + QStringLiteral("/r%1").arg(++counter) + QStringLiteral("/designs");
        cache = tmp.path() + QStringLiteral("/r%1/cache").arg(counter);
        logFile = tmp.path() + QStringLiteral("/r%1/args.log").arg(counter);
        QDir().mkpath(cache);
        if (!copyTree(QStringLiteral(QB_TEST_DATA_DIR "/project"), root))
            return QString();
        const QString dir = root + QLatin1Char('/') + project + QStringLiteral(".cir");
        if (project != QLatin1String("top")) {
            // For another main design name, the .cir folder and its ext/top.ndf and ext/top.ruf
            // are renamed to match.
            QDir(root).rename(QStringLiteral("top.cir"), project + QStringLiteral(".cir"));
            for (const QString &suffix : {QStringLiteral("ndf"), QStringLiteral("ruf")})
                QDir(dir + QStringLiteral("/ext")).rename("top." + suffix, project + "." + suffix);
        }
        // The converter on PATH appends each run's arguments to this log;
        // convertsProjectWithSiblings compares its lines and symbolLibraryWithoutSymbols checks it
        // is never made.
        qputenv("ZNDGAOUT_LOG", QFile::encodeName(logFile));
        return dir;
    }

    // Routes the importer's warn and status callbacks into the lists the tests inspect. Both lists
    // are cleared first so each test sees only its own messages.
    void connect(DgImport &importer)
    {
        warnings.clear();
        statusTexts.clear();
        importer.warn = [this](const QString &title, const QString &text) {
            warnings << title + ": " + text;
        };
        importer.status = [this](const QString &text) { statusTexts << text; };
    }

    // The converter path is looked up on PATH as set in initTestCase; the library folder lies in
    // the copied tree, and the cache is this run's.
    DgImportSettings settings(const QString &dir, const QString &name)
    {
        return {QStandardPaths::findExecutable(QStringLiteral("zndgaout.exe")), dir,
                root + QStringLiteral("/lib"), name, cache};
    }

    int counter = 0;

private slots:
    void initTestCase()
    {
        installLafReader();
        QVERIFY(tmp.isValid());
        savedPath = qgetenv("PATH");
        // Uses a colon as the PATH separator, so the lookup below finds the test's zndgaout.exe
        // before any other.
        qputenv("PATH", QFile::encodeName(standinDir) + ':' + savedPath);
        QVERIFY(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("zndgaout.exe"))).isExecutable());
        // As in the program, which ignores the file-size signal from the top of main(): the converter must
        // not inherit that.
        std::signal(SIGXFSZ, SIG_IGN);
    }
    // Runs before each test row and clears every variable that makes the converter fail, sleep or
    // write oversize, so no row's setting reaches the next.
    void init()
    {
        for (const char *name : {"ZNDGAOUT_FAIL_SHEETS", "ZNDGAOUT_FAIL_SYMBOLS", "ZNDGAOUT_ERR",
                                 "ZNDGAOUT_SLEEP", "ZNDGAOUT_OVERSIZE"})
            qunsetenv(name);
    }

    // Each row varies the main design's folder name and what is appended to the path passed to
    // prepare; all must resolve to the same canonical folder.
    void convertsProjectWithSiblings_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("suffix"); // appended to the project path as given
        QTest::newRow("plain") << "top"
                               << "";
        QTest::newRow("trailing slash") << "top"
                                        << "/";
        QTest::newRow("non-ASCII name") << QStringLiteral("Prüfung") << "/./";
    }
    void convertsProjectWithSiblings()
    {
        QFETCH(QString, project);
        QFETCH(QString, suffix);
        const QString dir = setUpProject(project);
        QVERIFY(!dir.isEmpty());
        DgImport importer;
        connect(importer);
        QString error;
        // The trailing slash or /./ is accepted; the result path is compared below in canonical
        // form, so these suffixes must not leak into it.
        QVERIFY2(importer.prepare(settings(dir + suffix, QStringLiteral("Top")), &error), qPrintable(error));
        QVERIFY2(importer.run(), qPrintable(importer.report.join('\n')));
        QVERIFY(warnings.isEmpty());
        QCOMPARE(importer.resultXmlFile, QFileInfo(root).canonicalFilePath() + QStringLiteral("/Top.xml"));

        // The exact arguments of both runs of each design.
        const QString rootPath = QFileInfo(root).canonicalFilePath();
        // Two runs per design. The first converts the .cir folder into a cache work folder named
        // after the design. The second takes the symbols folder the first left there and writes to
        // the same work folder. The sibling sub.cir follows with its own work folder.
        QCOMPARE(readAll(logFile).split('\n', Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("[-o][%1/Top][%2]").arg(cache, dir),
                              QStringLiteral("[-o][%1/Top][%1/Top/symbols]").arg(cache),
                              QStringLiteral("[-o][%1/sub][%2/sub.cir]").arg(cache, rootPath),
                              QStringLiteral("[-o][%1/sub][%1/sub/symbols]").arg(cache)}));
        // Work folders are gone, the cache folder stays.
        QVERIFY(QDir(cache).isEmpty());

        SDSchematic top;
        QString path = importer.resultXmlFile;
        QVERIFY(top.readXml(path) != 0);
        QCOMPARE(top.name, QStringLiteral("Top"));
        QCOMPARE(top.sheets.keys().size(), 2);
        QVERIFY(top.cells.contains(QStringLiteral("RES")));
        QVERIFY(top.cells.contains(QStringLiteral("GND")));
        // Netlist: ids in first-met order, kinds, components and pins.
        QCOMPARE(top.signalsByName.keys(), (QStringList{"GND", "N1"}));
        QCOMPARE(top.signalsByName.value("N1")->comps.keys(), (QStringList{"R1", "R2"}));
        QCOMPARE(top.signalsByName.value("N1")->comps.value("R1").pins.value("2"), QStringLiteral("B"));
        // Type 2 marks the ground net, matching the GROUND kind in readsNetlist.
        QCOMPARE(top.signalsByName.value("GND")->type, 2);
        // Page index.
        QCOMPARE(top.sheetNumbers, (QList<int>{1, 2}));
        // The net of sheet 1 is named after the ground symbol on it.
        QCOMPARE(top.netPages.keys().size(), 2); // buses are not indexed
        QCOMPARE(top.netPages.value(QStringLiteral("N1")).pages, SDNetPlacements({{5, 2}}));
        QCOMPARE(top.netPages.value(QStringLiteral("GND")).pages, SDNetPlacements({{20, 1}}));
        QCOMPARE(top.compPages.value(QStringLiteral("R2")).pagenr, 2);
        QCOMPARE(top.compPages.value(QStringLiteral("R1")).pins.value(1), QStringLiteral("1"));
        // Rules, net groups kept to the groups nets use, clearance tables, instance data.
        QVERIFY(top.designRules);
        QVERIFY(top.netGroupColors);
        QCOMPARE(top.netGroupColors->keys(), QStringList{"POWER"});
        QVERIFY(top.clearanceMatrix);
        QVERIFY(!top.clearanceMatrix->external.isEmpty());
        QVERIFY(!top.clearanceMatrix->internal.isEmpty());
        QVERIFY(!top.instance.isEmpty());

        SDSchematic sub;
        path = QFileInfo(root).canonicalFilePath() + QStringLiteral("/sub.xml");
        QVERIFY(sub.readXml(path) != 0);
        // The sibling's name matches the main design's folder name in every row, the non-ASCII one
        // included, though its file is sub.xml.
        QCOMPARE(sub.name, project);
        // Only the main design gets a netlist, page index, rules and clearances; the sibling keeps
        // just its instance data.
        QVERIFY(sub.signalsById.isEmpty());
        QVERIFY(sub.compPages.isEmpty());
        QVERIFY(!sub.designRules);
        QVERIFY(!sub.clearanceMatrix);
        QVERIFY(!sub.instance.isEmpty());
    }

    void failuresKeepEarlierResult_data()
    {
        QTest::addColumn<QByteArray>("env");     // NAME=value;NAME=value
        QTest::addColumn<QString>("prepare");    // how the project is spoilt before the import
        QTest::addColumn<QString>("reportText"); // part of the report
        QTest::addColumn<bool>("xmlWritten");
        // With exit code 3, the report holds the generic text even though ZNDGAOUT_ERR is set;
        // with code 5, it holds that error text instead.
        QTest::newRow("sheet run fails")
            << QByteArray("ZNDGAOUT_FAIL_SHEETS=3;ZNDGAOUT_ERR=bad sheet 2") << ""
            << "Error 3\nUnknown error zndgaout.exe\nFile " << false;
        QTest::newRow("error file readable")
            << QByteArray("ZNDGAOUT_FAIL_SHEETS=5;ZNDGAOUT_ERR=bad sheet 2") << ""
            << "bad sheet 2" << false;
        // A failing symbol run still leaves Top.xml replaced, yet run() reports failure.
        QTest::newRow("symbol run fails") << QByteArray("ZNDGAOUT_FAIL_SYMBOLS=4") << ""
                                          << "/symbols" << true;
        QTest::newRow("no sheet files") << QByteArray() << "nosheets"
                                        << "does not contain sheet files" << false;
        QTest::newRow("no numbered sheet") << QByteArray() << "nonumbered"
                                           << "numbered sheet" << false;
        QTest::newRow("faulty rules") << QByteArray() << "badruf"
                                      << "RUF-Read Error at line" << true;
        QTest::newRow("converter missing") << QByteArray() << "noconverter"
                                           << "Error -2" << false;
        // Error -1 is expected only if the converter did not inherit SIGXFSZ ignored from
        // initTestCase and was ended by that signal.
        QTest::newRow("converter ended by the file-size limit")
            << QByteArray() << "oversize"
            << "Error -1\nUnknown error zndgaout.exe" << false;
        QTest::newRow("converter hangs") << QByteArray("ZNDGAOUT_SLEEP=20") << "timeout"
                                         << "did not end" << false;
        QTest::newRow("unreadable sheet record") << QByteArray() << "badlaf"
                                                 << "could not be read whole" << true;
    }
    void failuresKeepEarlierResult()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, prepare);
        QFETCH(QString, reportText);
        QFETCH(bool, xmlWritten);
        const QString dir = setUpProject();
        // Splits at ';' and each pair at its first '=', so a value may hold blanks. An empty env
        // gives one empty pair, which is skipped.
        for (const QByteArray &pair : env.split(';')) {
            if (!pair.isEmpty())
                qputenv(pair.left(pair.indexOf('=')).constData(), pair.mid(pair.indexOf('=') + 1));
        }
        const QString xml = root + QStringLiteral("/Top.xml");
        // A known earlier result, so each row can tell whether the failed import replaced Top.xml.
        writeText(xml, "earlier");
        DgImportSettings s = settings(dir, QStringLiteral("Top"));
        // nosheets removes every .sht file. nonumbered then writes one sheet whose file name holds
        // no number.
        if (prepare == QLatin1String("nosheets") || prepare == QLatin1String("nonumbered")) {
            for (const QString &name : QDir(dir).entryList({"*.sht"}))
                QVERIFY(QFile::remove(dir + '/' + name));
            if (prepare == QLatin1String("nonumbered"))
                writeText(dir + "/abc.sht", "CIR top 1\nENDCIR\n");
        } else if (prepare == QLatin1String("badruf")) {
            writeText(dir + "/ext/top.ruf", "(DESIGN \"x\"\n (rule\n  (voltage 5)\n");
        } else if (prepare == QLatin1String("noconverter")) {
            // A path in a folder that does not exist, so starting the converter fails and is
            // reported as Error -2.
            s.zndgaout = tmp.path() + QStringLiteral("/nowhere/zndgaout.exe");
        } else if (prepare == QLatin1String("oversize")) {
            qputenv("ZNDGAOUT_OVERSIZE", QFile::encodeName(tmp.path() + QStringLiteral("/oversize")));
        } else if (prepare == QLatin1String("badlaf")) {
            QFile sheet(dir + "/2.sht");
            // Cuts sheet 2 to 60 bytes so its record cannot be read whole; the XML is still
            // written.
            QVERIFY(sheet.resize(60));
        }
        DgImport importer;
        connect(importer);
        // Far below the sleep set by ZNDGAOUT_SLEEP, so the run is ended and reported as not
        // ending.
        if (prepare == QLatin1String("timeout"))
            importer.runTimeoutMs = 300;
        // prepare accepts a null error pointer.
        QVERIFY(importer.prepare(s, nullptr));
        QVERIFY(!importer.run());
        QVERIFY(importer.importError);
        QVERIFY2(importer.report.join('\n').contains(reportText), qPrintable(importer.report.join('\n')));
        if (xmlWritten)
            QVERIFY(readAll(xml) != QLatin1String("earlier"));
        else
            QCOMPARE(readAll(xml), QStringLiteral("earlier"));
        if (prepare == QLatin1String("badruf")) {
            QCOMPARE(warnings.size(), 1);
            QVERIFY(warnings.first().startsWith("ERROR: RUF-Read Error at line 4 Keyword "));
        }
        // The full text is the exit code, the generic message and the command line, with the work
        // folder in native separators.
        if (reportText.startsWith("Error 3")) {
            QCOMPARE(importer.lastError,
                     QStringLiteral("Error 3\nUnknown error zndgaout.exe\nFile %1 -o %2 %3")
                         .arg(s.zndgaout, QDir::toNativeSeparators(cache + "/Top"), dir));
            QCOMPARE(statusTexts.last(), importer.lastError);
            // The work folder stays after a failed run; no sibling was converted.
            QVERIFY(QFileInfo(cache + "/Top").isDir());
            QVERIFY(!QFile::exists(root + "/sub.xml"));
        }
    }

    // Refused names are empty, hold a slash of either kind, hold two dots anywhere, or begin with
    // a dot.
    void refusedSettings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Top" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("dots") << "a..b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("leading dot") << ".hidden" << false;
    }
    void refusedSettings()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        const QString dir = setUpProject();
        DgImport importer;
        QString error;
        QCOMPARE(importer.prepare(settings(dir, name), &error), valid);
        QCOMPARE(error.isEmpty(), valid);
        // Neither a refused nor an accepted name makes prepare create anything in the cache.
        QCOMPARE(QDir(cache).isEmpty(), true);
    }

    // Pointing the symbol library at ext, which holds no symbol files, stops the import before any
    // converter run. No log and no XML appear.
    void symbolLibraryWithoutSymbols()
    {
        const QString dir = setUpProject();
        DgImport importer;
        connect(importer);
        DgImportSettings s = settings(dir, QStringLiteral("Top"));
        s.symbolLibDir = dir + "/ext";
        QVERIFY(importer.prepare(s, nullptr));
        QVERIFY(!importer.run());
        QVERIFY(importer.stopped);
        QCOMPARE(warnings,
                 QStringList{"WARNING: Directory " + dir + "/ext\ndoes not contains symbol files!"});
        QVERIFY(!QFile::exists(logFile));
        QVERIFY(!QFile::exists(root + "/Top.xml"));
    }

    // An XML file that cannot be written is an error whose report says why; what stood in its place stays.
    void failedXmlWriteIsAnError_data()
    {
        // "limit": a file-size limit below the file's size, "dir": a folder in the file's place, "sync": the
        // system fails the sync of the finished file.
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder in its place") << "dir";
        QTest::newRow("file-size limit") << "limit";
        QTest::newRow("sync fails") << "sync";
    }
    void failedXmlWriteIsAnError()
    {
        QFETCH(QString, fault);
        const bool limited = fault == "limit";
        const QString dir = setUpProject();
        const QString xml = root + "/Top.xml";
        const QByteArray old = "<SDSCM name='old'/>\n";
        qint64 whole = 0;
        // Except when a folder takes its place, a first import without faults measures the whole
        // XML size. An older file is then put in its place.
        if (fault != "dir") {
            // The file's whole size, from an import without the limit; an earlier file stands in its place.
            DgImport first;
            QVERIFY(first.prepare(settings(dir, QStringLiteral("Top")), nullptr));
            QVERIFY(first.run());
            whole = QFileInfo(xml).size();
            writeText(xml, old);
        } else {
            QVERIFY(QDir().mkpath(xml));
        }
        DgImport importer;
        connect(importer);
        QVERIFY(importer.prepare(settings(dir, QStringLiteral("Top")), nullptr));
        bool converted = true;
        // The limit and the failing sync last only as long as their objects, so each fault holds
        // just for the run inside its branch.
        if (limited) {
            // Above every file the converter and the work folder take, well below the XML file.
            QVERIFY2(whole > 8192, qPrintable(QString::number(whole)));
            FileSizeLimit limit(4096);
            converted = importer.run();
        } else if (fault == "sync") {
            FailingFinish failing(FailingFinish::Sync, EIO);
            converted = importer.run();
        } else {
            converted = importer.run();
        }
        QVERIFY(!converted);
        QVERIFY(importer.importError);
        const QString told = "The XML file " + xml + " could not be written: ";
        // Finds the report entry that begins with the fixed phrase; the rest of that entry is the
        // reason checked below.
        const auto line = std::find_if(importer.report.cbegin(), importer.report.cend(),
                                       [&](const QString &entry) { return entry.startsWith(told); });
        QVERIFY2(line != importer.report.cend(), qPrintable(importer.report.join('\n')));
        const QString reason = line->mid(told.size());
        QVERIFY2(namesReason(reason), qPrintable(reason));
        if (limited) {
            // Under the size limit, the reason must state the whole size measured by the first
            // import.
            QVERIFY2(reason.contains(QStringLiteral(" of %1 bytes could be written").arg(whole)),
                     qPrintable(reason));
        }
        if (fault == "sync")
            QCOMPARE(reason, qt_error_string(EIO));
        // The folder stays. In the other cases, the older file's bytes are unchanged, so a failed
        // write leaves no partial file in place.
        if (fault == "dir")
            QVERIFY(QFileInfo(xml).isDir());
        else
            QCOMPARE(readAll(xml).toUtf8(), old);
    }

    // Leftovers of an earlier run must be removed or ignored, not read into the result: a sheet
    // numbered 9, a stale symbol library and an old error file.
    void staleWorkFilesAreNotRead()
    {
        const QString dir = setUpProject();
        QDir().mkpath(cache + "/Top/symbols");
        QDir().mkpath(dir + "/log");
        writeText(cache + "/Top/old_9.laf", "CIR old 9\nENDCIR\n");
        writeText(cache + "/Top/symbols/stale.smb", "LIB stale\nENDLIB\n");
        writeText(dir + "/log/zndgaout.err", "old error");
        DgImport importer;
        connect(importer);
        QVERIFY(importer.prepare(settings(dir, QStringLiteral("Top")), nullptr));
        QVERIFY(importer.run());
        SDSchematic top;
        QString path = importer.resultXmlFile;
        QVERIFY(top.readXml(path) != 0);
        QVERIFY(!top.sheets.contains(9));
        QVERIFY(!top.cells.contains(QStringLiteral("STALE")));
        QVERIFY(!QFile::exists(dir + "/log/zndgaout.err"));
    }

    // Naming the main design sub makes the sibling sub.cir aim at sub.xml, the result's own file.
    // The sibling is skipped and reported, and the result keeps the main design's rules.
    void siblingReplacingResultIsSkipped()
    {
        const QString dir = setUpProject();
        DgImport importer;
        connect(importer);
        QVERIFY(importer.prepare(settings(dir, QStringLiteral("sub")), nullptr));
        QVERIFY(importer.run());
        QVERIFY(importer.report.join('\n').contains("would replace the result"));
        SDSchematic result;
        QString path = importer.resultXmlFile;
        QVERIFY(result.readXml(path) != 0);
        QCOMPARE(result.name, QStringLiteral("sub"));
        QVERIFY(result.designRules); // the main design's, not overwritten by the sibling
    }

    // Called once with an outside folder and once with the cache, cleanWorkDirectory leaves a
    // listed file outside the cache in place. It keeps the cache folder itself and empties
    // workFiles each time.
    void cleanUpStaysInCache()
    {
        const QString dir = setUpProject();
        DgImport importer;
        QVERIFY(importer.prepare(settings(dir, QStringLiteral("Top")), nullptr));
        const QString outside = tmp.path() + "/keep";
        QDir().mkpath(outside);
        writeText(outside + "/file.txt", "x");
        importer.workFiles = {outside + "/file.txt"};
        importer.cleanWorkDirectory(outside);
        importer.workFiles = {outside + "/file.txt"};
        importer.cleanWorkDirectory(cache);
        QVERIFY(QFile::exists(outside + "/file.txt"));
        QVERIFY(QFileInfo(cache).isDir());
        QVERIFY(importer.workFiles.isEmpty());
    }

    void readsNetlist()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/x.cir/ext");
        // Net B comes first with POWER and later with GROUND. Net A's kind is lowercase. A record
        // holding only a quoted net and kind still makes net C. An empty record and one without a
        // quoted net add nothing.
        writeText(dir.path() + "/x.cir/ext/x.ndf", "\"B\": POWER\r\n :\"P\"::\"R1\":\"1\":::\"a\";"
                                                   "\"A\":power:\"P\"::\"R1\":\"2\":::\"b\";"
                                                   "\"B\":GROUND:\"Q\"::\"R1\":\"1\":::\"c\";"
                                                   "\"B\"::\"P\"::\"C3\":\"1\";"
                                                   "; comment;\"C\":GROUND;\n");
        DgImport importer;
        importer.dgDir = dir.path() + "/x.cir";
        SDSchematic design;
        importer.readNdf(&design);
        // Ids count from 1 in first-met order, so B is 1, A is 2 and C is 3.
        QCOMPARE(design.signalsById.size(), 3);
        QCOMPARE(design.signalsById.value(1)->name, QStringLiteral("B"));
        QCOMPARE(design.signalsById.value(2)->name, QStringLiteral("A"));
        QCOMPARE(design.signalsById.value(3)->name, QStringLiteral("C"));
        const SDSignal *b = design.signalsByName.value("B");
        QCOMPARE(b->type, 1); // the first kind holds
        // Lowercase power gives type 0, where POWER gave 1.
        QCOMPARE(design.signalsByName.value("A")->type, 0);
        QCOMPARE(design.signalsByName.value("C")->type, 2);
        // The components come back sorted, C3 before R1, though R1 came first in the file.
        QCOMPARE(b->comps.keys(), (QStringList{"C3", "R1"}));
        QCOMPARE(b->comps.value("R1").partName, QStringLiteral("P"));
        QCOMPARE(b->comps.value("R1").pins.value("1"), QStringLiteral("c")); // the later pin name holds
        // A record ending at the pin number gives an empty pin name.
        QCOMPARE(b->comps.value("C3").pins.value("1"), QString());
    }

    // Fields are cut at every colon, also after the pin name, and a field's value ends at its second quote;
    // a record without a net name adds nothing, however many separators it holds.
    void netlistFields_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("pins"); // net/reference/part/pin=name, one per pin, by net and reference
        // Fields split at colons are: net, kind, part, an empty field, reference, pin number, two
        // empty fields, then the pin name as the ninth. Any later fields are ignored.
        QTest::newRow("fields after the pin name")
            << QByteArray("\"N\":SIGNAL:\"P\"::\"R1\":\"1\":::\"a\":\"b\":\"c\"") << "N/R1/P/1=a";
        QTest::newRow("pin name missing, quote later")
            << QByteArray("\"N\"::\"P\"::\"R1\":\"1\":::x:\"late\"") << "N/R1/P/1=";
        // Text before a field's first quote is skipped, and an unclosed quote runs to the field's
        // end, giving N, P, R1 and 2.
        QTest::newRow("unclosed quotes") << QByteArray("x\"N:a:\"P::\"R1:\"2") << "N/R1/P/2=";
        QTest::newRow("separators only") << QByteArray(100000, ';') + QByteArray(100000, ':') << "";
        // The last record needs no semicolon, and an empty part field gives an empty part name.
        QTest::newRow("last record without semicolon")
            << QByteArray("\"A\"::::\"R\":\"1\";\"B\"::::\"S\":\"2\":::\"x\"") << "A/R//1= B/S//2=x";
    }
    void netlistFields()
    {
        QFETCH(QByteArray, content);
        SDSchematic design;
        DgImport::readNetlist(content, &design);
        QStringList pins;
        // Walks nets by id, then components and pins in their stored order, to build one string to
        // compare with the row.
        for (const SDSignal *signal : std::as_const(design.signalsById)) {
            for (const SDSignalComp &comp : signal->comps) {
                for (auto pin = comp.pins.cbegin(); pin != comp.pins.cend(); ++pin)
                    pins << QStringLiteral("%1/%2/%3/%4=%5")
                                .arg(signal->name, comp.reference, comp.partName, pin.key(), pin.value());
            }
        }
        QTEST(pins.join(' '), "pins");
    }

    // A file that is plainly no netlist is read no further than a record's room or the first megabyte, and
    // the import reports it; a netlist whose comments run long is still read.
    void noNetlist_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // empty: read as a netlist
        // Each data row is 4 MiB, far beyond the first megabyte, so an unbounded read would show
        // in the position check.
        constexpr qsizetype size = 4 * 1024 * 1024;
        QTest::newRow("random bytes") << pseudoRandomBytes(size) << "NUL byte";
        QTest::newRow("NUL bytes") << QByteArray(size, '\0') << "NUL byte";
        QTest::newRow("one repeated letter") << QByteArray(size, 'a') << "longer than";
        QTest::newRow("blanks") << QByteArray(size, ' ') << "longer than";
        QTest::newRow("semicolons") << QByteArray(size, ';') << "no net in";
        QByteArray comments;
        // About 900 KiB of comment records stays under the first megabyte, so a long header
        // followed by a net is still read as a netlist.
        while (comments.size() < 900 * 1024)
            comments += "; a comment line of the netlist's header\r\n";
        QTest::newRow("long comments, then a net") << comments + ";\"N\"::\"P\"::\"R1\":\"1\""
                                                   << "";
    }
    void noNetlist()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        SDSchematic design;
        QString errorText;
        // readNetlist returns true exactly when the row expects a netlist.
        QCOMPARE(DgImport::readNetlist(&buffer, &design, &errorText), reason.isEmpty());
        if (!reason.isEmpty()) {
            QVERIFY2(errorText.contains(reason), qPrintable(errorText));
            // At most 128 KiB may be read past the first megabyte before the reader gives up.
            QVERIFY2(buffer.pos() <= 1024 * 1024 + 128 * 1024, qPrintable(QString::number(buffer.pos())));
            QVERIFY(design.signalsById.isEmpty());
        } else {
            QCOMPARE(design.signalsByName.keys(), QStringList{"N"});
        }

        // The same content read from a file through readNdf must set importError and name the file
        // with the reason in the report.
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/x.cir/ext");
        writeText(dir.path() + "/x.cir/ext/x.ndf", content);
        DgImport importer;
        importer.dgDir = dir.path() + "/x.cir";
        SDSchematic imported;
        importer.readNdf(&imported);
        QCOMPARE(importer.importError, !reason.isEmpty());
        if (!reason.isEmpty())
            QVERIFY2(importer.report.join('\n').contains("x.ndf was read no further: no netlist"),
                     qPrintable(importer.report.join('\n')));
    }

    void collectsUsedSymbols()
    {
        QTemporaryDir work;
        // Only files whose first line starts with CIR count. In them, each line whose first word
        // is exactly COMP adds every word ending in .smb. So COMPX lines and the LIB file add
        // nothing.
        writeText(work.path() + "/a_1.laf",
                  "CIR a 1\r\nCOMP S 1 R1.smb x\r\nCOMPX y.smb\r\nCOMP S end.smb\r\n");
        writeText(work.path() + "/a_2.laf", "LIB a\nCOMP S 1 other.smb x\n");
        // The last line without a line feed, blanks in a row, an empty file.
        writeText(work.path() + "/a_3.laf", "CIR\nCOMP  two.smb  .smb\r\r\nCOMP last.smb");
        writeText(work.path() + "/a_4.laf", "");
        DgImport importer;
        // The folder itself is listed as well; like the empty file, it adds nothing.
        importer.workFiles = {work.path() + "/a_1.laf", work.path() + "/a_2.laf", work.path() + "/a_3.laf",
                              work.path() + "/a_4.laf", work.path()};
        importer.collectUsedSymbols();
        QCOMPARE(importer.usedSymbols, (QSet<QString>{"R1.smb", "end.smb", "two.smb", ".smb", "last.smb"}));
    }
};

QTEST_GUILESS_MAIN(tst_DgImport)
#include "tst_dgimport.moc"
