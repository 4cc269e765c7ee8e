/*
 * Tests for SDSchematic: its defaults, construction from a work directory, the pass that reads
 * .laf files through an installable reader function, ownership of signals, and copy and assignment
 * of a design with its optional rules, clearance matrix and net group colours. readFirstLine is
 * the reader the slots install: it records each file's first line in readLines and adds a sheet
 * for a "CIR <n>" line. The reader is set process-wide through SDSchematic::setLafReader, so
 * cleanup() removes it and clears readLines after every slot.
 */
#include "model/sdschematic.h"
#include "rules/rufdesignrules.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Test reader: a file whose first line is "CIR <number>" becomes a sheet of that number; the name of each
// file read is recorded by its first line.
QStringList readLines;

bool readFirstLine(SDSchematic &design, FILE *file, const QString &path, SDDiagnostics &diagnostics)
{
    char buffer[64] = {};
    if (!std::fgets(buffer, sizeof buffer, file)) {
        diagnostics.append({path, 1, SDDiagnostic::Error, QStringLiteral("empty")});
        return false;
    }
    const QString line = QString::fromLatin1(buffer).trimmed();
    readLines.append(line);
    if (line.startsWith("CIR ")) {
        SDSheet sheet;
        sheet.sheetnr = line.mid(4).toInt();
        design.sheets.insert(sheet.sheetnr, sheet);
    }
    return true;
}

void writeFile(const QString &path, const QByteArray &content)
{
    // QFile closes in its destructor at the end of the function, so the content is on disk before
    // a design lists the directory.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Adds a signal with id = number of signals + 1.
SDSignal *addSignal(SDSchematic &design, const QString &name)
{
    // The signal is allocated on the heap and handed to the design, and both maps point at the
    // same object. On an empty design, successive calls give ids 1, 2 and 3.
    auto *signal = new SDSignal;
    signal->name = name;
    design.signalsById.insert(design.signalsById.size() + 1, signal);
    design.signalsByName.insert(name, signal);
    return signal;
}

rufDesignRules rulesNamed(const QString &name)
{
    rufDesignRules rules;
    rules.designName = name;
    return rules;
}

} // namespace

class TestSDSchematic : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so no slot inherits another's reader or recorded lines.
    void cleanup()
    {
        SDSchematic::setLafReader(nullptr);
        readLines.clear();
    }

    void defaults()
    {
        const SDSchematic design;
        QCOMPARE(design.schematicType, 256);
        QVERIFY(design.loaded);
        QVERIFY(!design.designRules);
        QVERIFY(!design.clearanceMatrix);
        QVERIFY(!design.netGroupColors);
        QVERIFY(!design.parent());
        QCOMPARE(design.sheetCount, 0);
        QVERIFY(design.instance.isEmpty());
    }

    // A true gateway flag gives type 257 even with no directory name, and false gives 256.
    void workDirectory_data()
    {
        QTest::addColumn<bool>("designGateway");
        QTest::addColumn<bool>("emptyName");
        QTest::addColumn<int>("type");
        QTest::newRow("design gateway") << true << false << 257;
        QTest::newRow("design gateway, no directory name") << true << true << 257;
        QTest::newRow("own schematic") << false << false << 256;
    }

    void workDirectory()
    {
        QFETCH(bool, designGateway);
        QFETCH(bool, emptyName);
        QFETCH(int, type);
        QTemporaryDir dir;
        SDSchematic::setLafReader(readFirstLine);
        // The temporary directory is empty, so even with a reader installed, construction must
        // read nothing, record no file and report no failure.
        const SDSchematic design(emptyName ? QString() : dir.path(), designGateway);
        QCOMPARE(design.schematicType, type);
        QVERIFY(design.sheets.isEmpty());
        QVERIFY(design.lafFiles.isEmpty());
        QVERIFY(design.failedLafFiles.isEmpty());
        QVERIFY(readLines.isEmpty());
    }

    void noEmissionWithoutDirectory()
    {
        SDSchematic design;
        QSignalSpy spy(&design, &SDSchematic::message);
        // With no lafDirectory set, the pass emits no message.
        design.parseLafDirectory();
        QCOMPARE(spy.count(), 0);
    }

    // Files are read in name order through the installed reader, from a directory with a non-ASCII name.
    void readsLafFilesInOrder()
    {
        QTemporaryDir root;
        const QString dirPath = root.filePath(QString::fromUtf8("Schaltpläne"));
        // A directory named sub.laf, a hidden .laf file and a .txt file must be left out of the
        // list.
        QVERIFY(QDir().mkpath(dirPath + "/sub.laf"));
        writeFile(dirPath + "/b.laf", "CIR 2\n");
        writeFile(dirPath + "/a.laf", "CIR 1\r\n");
        writeFile(dirPath + "/C.LAF", "CIR 3\n");
        writeFile(dirPath + "/.hidden.laf", "CIR 4\n");
        writeFile(dirPath + "/notes.txt", "CIR 5\n");
        writeFile(dirPath + "/lib.laf", "LIB X\n");

        SDSchematic::setLafReader(readFirstLine);
        const SDSchematic imported(dirPath, true);
        // The list is sorted by name case-sensitively, so "C.LAF" comes first. The reader's
        // recorded lines show it was called for a.laf, b.laf and lib.laf only, and "LIB X" adds no
        // sheet.
        QCOMPARE(imported.lafFiles, (QStringList{"C.LAF", "a.laf", "b.laf", "lib.laf"}));
        QCOMPARE(readLines, (QStringList{"CIR 1", "CIR 2", "LIB X"}));
        QCOMPARE(imported.sheets.keys().size(), 2);
        QVERIFY(imported.sheets.contains(1) && imported.sheets.contains(2));
        QVERIFY(imported.loaded);

        // Signals are seen when the pass runs again on a design with its directory set.
        SDSchematic design;
        design.loaded = false;
        design.lafDirectory = dirPath;
        // With lafFiles already set, the pass works from this list in its order rather than
        // listing the directory, so a.laf is not read and only sheet 2 results.
        design.lafFiles = QStringList{"b.laf", "missing.laf", "lib.laf"};
        QSignalSpy spy(&design, &SDSchematic::message);
        // The missing file makes the pass return false, adds one diagnostic with the full path,
        // and puts that path in failedLafFiles.
        QVERIFY(!design.parseLafDirectory());
        QCOMPARE(design.lafDiagnostics.size(), 1);
        QCOMPARE(design.lafDiagnostics.at(0).file, dirPath + "/missing.laf");
        // One message per listed file, carrying the full path, in list order.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toString(), dirPath + "/b.laf");
        QCOMPARE(spy.at(1).at(0).toString(), dirPath + "/missing.laf");
        QCOMPARE(design.failedLafFiles, QStringList{dirPath + "/missing.laf"});
        QCOMPARE(design.sheets.keys(), QList<int>{2});
        // loaded ends true because a sheet was read. loadedOnlyWithSheets shows it stays false
        // when none is.
        QVERIFY(design.loaded);
    }

    void loadedOnlyWithSheets()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("cell.laf"), "LIB X\n");
        SDSchematic design;
        design.loaded = false;
        design.lafDirectory = dir.path();
        design.parseLafDirectory(); // no reader installed: the file is opened and read no further
        QCOMPARE(design.lafFiles, QStringList{"cell.laf"});
        QVERIFY(design.failedLafFiles.isEmpty());
        QVERIFY(!design.loaded);
    }

    // Every signal is deleted once: its name data is released with it.
    void destroysSignals()
    {
        QStringList names;
        auto *design = new SDSchematic;
        for (int i = 1; i <= 3; ++i)
            names.append(addSignal(*design, QString("S%1").arg(i))->name);
        for (const QString &name : names)
            QVERIFY(!name.isDetached());
        delete design;
        for (const QString &name : names)
            QVERIFY(name.isDetached());
    }

    void copyHasOwnSignals()
    {
        auto source = std::make_unique<SDSchematic>();
        addSignal(*source, "A")->type = 1;
        addSignal(*source, "B");
        // The braced SDSignalComp gives pin "1" the value "IN", plus the texts "U1" and "7400".
        source->signalsById.value(2)->comps.insert("U1", SDSignalComp{{{"1", "IN"}}, "U1", "7400"});

        SDSchematic copy(*source);
        QCOMPARE(copy.signalsById.size(), 2);
        for (auto it = copy.signalsById.cbegin(); it != copy.signalsById.cend(); ++it) {
            // Each signal in the copy is a new object, and the copy's name map points at those new
            // objects, not at the source's.
            QVERIFY(it.value() != source->signalsById.value(it.key()));
            QCOMPARE(copy.signalsByName.value(it.value()->name), it.value());
        }
        // Destroying the source must leave the copy's signals and their pin data readable.
        source.reset();
        QCOMPARE(copy.signalsByName.value("A")->type, 1);
        QCOMPARE(copy.signalsById.value(2)->comps.value("U1").pins.value("1"), QString("IN"));

        SDSchematic target;
        addSignal(target, "OLD");
        // Assignment discards target's own "OLD" signal and holds fresh copies of A and B.
        target = copy;
        QCOMPARE(target.signalsByName.keys(), (QStringList{"A", "B"}));
        QVERIFY(target.signalsById.value(1) != copy.signalsById.value(1));
    }

    void assignment()
    {
        SDSchematic source;
        source.name = "source";
        source.sheetCount = 2;
        source.sheetNumbers = {1, 2};
        source.sheets.insert(1, SDSheet());
        source.cells.insert("R", SDLibCell());
        source.loaded = false;
        source.schematicType = 257;
        source.lafDirectory = "/work";
        source.lafFiles = {"a.laf"};
        source.instance.designname = "source";
        source.instance.instanceSheets.insert("S1", SDInstSheet());
        source.compPages.insert("U1", SDCompPage());
        source.netPages.insert("N1", SDNetPage());

        SDSchematic target;
        target.name = "target";
        target.netGroupColors.reset(new NetGroupColors{{"GND", QColor(Qt::red)}});
        target.setDesignRules(rulesNamed("old"));
        // Null rules, matrix and colours in the source clear the target's. The target keeps its
        // own name, and instance and lafFiles come out empty, while the other fields shown are
        // copied.
        target = source; // no rules, matrix or table in the source
        QVERIFY(!target.netGroupColors);
        QVERIFY(!target.designRules);
        QVERIFY(!target.clearanceMatrix);
        QCOMPARE(target.name, QString("target"));
        QVERIFY(target.instance.isEmpty());
        QVERIFY(target.lafFiles.isEmpty());
        QCOMPARE(target.sheetCount, 2);
        QCOMPARE(target.sheetNumbers, (QList<int>{1, 2}));
        QVERIFY(target.sheets.contains(1));
        QVERIFY(target.cells.contains("R"));
        QVERIFY(!target.loaded);
        QCOMPARE(target.schematicType, 257);
        QCOMPARE(target.lafDirectory, QString("/work"));
        QCOMPARE(target.compPages.size(), 1);
        QCOMPARE(target.netPages.size(), 1);

        source.setDesignRules(rulesNamed("rules"));
        source.clearanceMatrix.reset(new ClearanceMatrix);
        source.clearanceMatrix->external.insert("G1", {"G2", "0.2"});
        source.clearanceMatrix->internal.insert("G1", {"G2", "0.3"});
        source.clearanceMatrix->noConnectionPins.append({"d", "G1", "1", "U1"});
        source.netGroupColors.reset(new NetGroupColors{{"VCC", QColor(Qt::blue)}, {"GND", QColor()}});
        // Now each optional part is copied into a new object with equal content, never the
        // source's pointer.
        target = source;
        QVERIFY(target.designRules && target.designRules.get() != source.designRules.get());
        QCOMPARE(target.designRules->designName, QString("rules"));
        QVERIFY(target.clearanceMatrix && target.clearanceMatrix.get() != source.clearanceMatrix.get());
        QCOMPARE(target.clearanceMatrix->external, source.clearanceMatrix->external);
        QCOMPARE(target.clearanceMatrix->internal, source.clearanceMatrix->internal);
        QCOMPARE(target.clearanceMatrix->noConnectionPins.value(0).componentName, QString("U1"));
        QVERIFY(target.netGroupColors && target.netGroupColors.get() != source.netGroupColors.get());
        QCOMPARE(*target.netGroupColors, *source.netGroupColors);

        SDSchematic &alias = target;
        // Self-assignment must keep the rules and both colour entries.
        target = alias;
        QCOMPARE(target.designRules->designName, QString("rules"));
        QCOMPARE(target.netGroupColors->size(), 2);
    }

    void setDesignRules()
    {
        SDSchematic design;
        const rufDesignRules rules = rulesNamed("first");
        design.setDesignRules(rules);
        // The design holds its own copy of the rules, not the address of the argument.
        QVERIFY(design.designRules && design.designRules.get() != &rules);
        QCOMPARE(design.designRules->designName, QString("first"));

        // Passing the design's own rules pointer requires copying before the old set is released,
        // and the name must still read "first". Passing nullptr clears the rules.
        design.setDesignRules(design.designRules.get()); // replacing the set by a copy of itself
        QCOMPARE(design.designRules->designName, QString("first"));
        design.setDesignRules(nullptr);
        QVERIFY(!design.designRules);
    }
};

QTEST_GUILESS_MAIN(TestSDSchematic)
#include "tst_sdschematic.moc"
