// The design session without a window: opening, paging, going down into blocks and back up, and sheets read
// from their sheet files when they are shown.
#include "model/netgroupcolors.h"
#include "model/sdschematic.h"
#include "viewer/designread.h"
#include "viewer/designsession.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Reads a design file; null when it gave nothing.
std::unique_ptr<SDSchematic> readDesign(const QString &file)
{
    auto design = std::make_unique<SDSchematic>();
    QString path = file;
    if (design->readXml(path) == 0)
        return nullptr;
    return design;
}

// Opens a design file in the session as the window does: read, taken, set up and its sheets listed.
SDSchematic *open(DesignSession &session, const QString &file)
{
    SDSchematic *design = session.select(file);
    const bool justRead = design == nullptr;
    if (!design)
        design = session.adopt(file, readDesign(file));
    if (!design)
        return nullptr;
    session.prepareDesign({}, justRead);
    session.cacheSymbols();
    session.listSheets();
    return design;
}

// The references of the components of a sheet, sorted.
QStringList references(const SDSchematic &design, int sheet)
{
    QStringList names;
    for (const SDComponent &component : design.sheets.value(sheet).components) {
        const QString reference = getReference(component.properties);
        if (!reference.isEmpty())
            names << reference;
    }
    names.sort();
    return names;
}

} // namespace

class TestDesignSession : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir temp;

    // The sample and its block design in a folder of their own, each in sheet files when asked.
    QString writeSample(const QString &name, bool sampleInSheetFiles, bool blockInSheetFiles)
    {
        const QString dir = temp.path() + "/" + name;
        QDir().mkpath(dir);
        const std::unique_ptr<SDSchematic> sample = readDesign(sampleDir + "/sample.xml");
        const std::unique_ptr<SDSchematic> block = readDesign(sampleDir + "/AMP.xml");
        if (!sample || !block || !sample->writeXml(dir + "/sample.xml", "sample", !sampleInSheetFiles) ||
            !block->writeXml(dir + "/AMP.xml", "AMP", !blockInSheetFiles))
            return QString();
        return dir + "/sample.xml";
    }

    // The sample in folder, read only up to inside its instance data (else to before them), beside its
    // block design AMP.xml and a copy of the sample read whole, whole.xml; the line where its read stops,
    // 0 when the files could not be written.
    qint64 writeCutSample(const QString &folder, bool inside)
    {
        QFile sample(sampleDir + "/sample.xml");
        if (!QDir().mkpath(folder) || !QFile::copy(sampleDir + "/AMP.xml", folder + "/AMP.xml") ||
            !QFile::copy(sampleDir + "/sample.xml", folder + "/whole.xml") ||
            !sample.open(QIODevice::ReadOnly))
            return 0;
        QByteArray content = sample.readAll();
        content = inside ? content.left(content.indexOf("</SDInstance>") - 100)
                         : content.left(sample.size() * 6 / 10);
        QFile cut(folder + "/sample.xml");
        if (!cut.open(QIODevice::WriteOnly) || cut.write(content) != content.size())
            return 0;
        return content.count('\n') + 1;
    }

private slots:
    void initTestCase() { QVERIFY(temp.isValid()); }

    // Opening: the design becomes current under its file's base name, its sheet numbers are listed in
    // numeric order, the settings' colours reach its net groups, and the fonts and symbols are made.
    void openListsTheSheets()
    {
        DesignSession session;
        QSignalSpy designs(&session, &DesignSession::currentDesignChanged);
        QSignalSpy numbers(&session, &DesignSession::sheetNumbersChanged);
        const QString file = sampleDir + "/sample.xml";
        SDSchematic *design = session.adopt(file, readDesign(file));
        QVERIFY(design);
        QCOMPARE(designs.size(), 1);
        QCOMPARE(session.currentDesign(), design);
        QCOMPARE(session.currentKey(), QString("sample"));
        QCOMPARE(session.designFile(), file);
        QCOMPARE(session.currentFile(), file);

        QVERIFY(design->netGroupColors && !design->netGroupColors->isEmpty());
        QStringList groups = design->netGroupColors->keys();
        std::sort(groups.begin(), groups.end());
        const QString group = groups.first();
        session.prepareDesign({{group, QColor(1, 2, 3)}, {"NOT_IN_THE_DESIGN", Qt::red}}, true);
        QCOMPARE(design->netGroupColors->value(group), QColor(1, 2, 3));
        QVERIFY(!design->netGroupColors->contains("NOT_IN_THE_DESIGN"));

        QVERIFY(!session.fontSet());
        session.buildFonts();
        QVERIFY(session.fontSet());
        session.cacheSymbols();
        QCOMPARE(session.symbolCache().size(), design->cells.size());
        session.listSheets();
        QCOMPARE(numbers.size(), 1);
        QCOMPARE(session.sheetNumbers(), QStringList({"1", "2", "3"}));
        QCOMPARE(session.designName(), QString("sample"));
    }

    // Paging goes by the sheet numbers in numeric order, not by their texts, and stops at either end.
    void neighbourPages_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("none shown, forward") << 0 << 1 << 1;
        QTest::newRow("none shown, back") << 0 << -1 << 0;
        QTest::newRow("first, back") << 1 << -1 << 0;
        QTest::newRow("3 to 10, not to 20") << 3 << 1 << 10;
        QTest::newRow("10 back to 3") << 10 << -1 << 3;
        QTest::newRow("last, forward") << 20 << 1 << 0;
        QTest::newRow("a number the design lacks") << 5 << 1 << 10;
    }

    void neighbourPages()
    {
        QFETCH(int, current);
        QFETCH(int, step);
        QFETCH(int, expected);
        DesignSession session;
        auto design = std::make_unique<SDSchematic>();
        design->sheetNumbers = {20, 10, 1, 3};
        session.adopt(temp.path() + "/pages.xml", std::move(design));
        session.listSheets();
        QCOMPARE(session.sheetNumbers(), QStringList({"1", "3", "10", "20"}));
        QSignalSpy shown(&session, &DesignSession::pageShown);
        session.setCurrentPage(current);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), current);
        QCOMPARE(session.neighbourPage(step), expected);
    }

    // A file that gives no design leaves the design on screen, its sheets and its file as they were.
    void failedOpenKeepsTheDesign()
    {
        DesignSession session;
        const QString file = sampleDir + "/sample.xml";
        QVERIFY(open(session, file));
        session.setCurrentPage(2);
        const QString broken = temp.path() + "/broken.xml";
        QFile junk(broken);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no schematic\n");
        junk.close();
        QVERIFY(!session.adopt(broken, readDesign(broken)));
        QCOMPARE(session.currentKey(), QString("sample"));
        QCOMPARE(session.designFile(), file);
        QCOMPARE(session.sheetNumbers(), QStringList({"1", "2", "3"}));
        QCOMPARE(session.currentPage(), 2);
        QCOMPARE(session.loadedDesigns().size(), 1);
    }

    // A file named ".xml" is loaded under an empty key; a file that is not loaded still leaves no design
    // current rather than that one.
    void emptyKeyIsNoDesignByDefault()
    {
        DesignSession session;
        QVERIFY(session.adopt(temp.path() + "/.xml", std::make_unique<SDSchematic>()));
        QVERIFY(session.currentDesign());
        QCOMPARE(session.designFile(), temp.path() + "/.xml");
        QVERIFY(!session.select(temp.path() + "/other.xml"));
        QVERIFY(!session.currentDesign());
        QVERIFY(session.designFile().isEmpty());
        QVERIFY(session.select(temp.path() + "/.xml"));
    }

    // Down into the second instance of the amplifier and back up: the level left keeps its file and page,
    // the block's design shows that instance's references, and going up drops the instance data while the
    // designs of both levels stay loaded.
    void enterAndLeaveBlock()
    {
        DesignSession session;
        const QString top = sampleDir + "/sample.xml";
        const QString block = sampleDir + "/AMP.xml";
        const SDSchematic *sample = open(session, top);
        QVERIFY(sample);
        session.setCurrentPage(2);
        session.setPageFrame("2", QRectF(0, 0, 10, 10));

        HierarchyEntry left;
        left.scale = 3.0;
        left.horizontalScroll = 7;
        session.enterBlock(block, 8, left);
        QCOMPARE(session.hierarchy().size(), 1);
        QCOMPARE(session.hierarchy().at(0).file, top);
        QCOMPARE(session.hierarchy().at(0).page, 2);
        QVERIFY(session.parentInstance());
        QCOMPARE(session.parentInstance()->sheetlist.keys(), sample->instance.sheetlist.keys());
        QCOMPARE(session.enteredBlockId(), 8);
        QVERIFY(session.sheetNumbers().isEmpty());
        QVERIFY(session.pageFrames().isEmpty());
        QCOMPARE(session.currentFile(), block);

        const SDSchematic *amp = open(session, block);
        QVERIFY(amp);
        QCOMPARE(references(*amp, 1), QStringList({"R20", "U20"}));
        QCOMPARE(session.blockInstance(), session.parentInstance());

        HierarchyEntry back;
        QVERIFY(session.leaveBlock(back));
        QCOMPARE(back.file, top);
        QCOMPARE(back.page, 2);
        QCOMPARE(back.scale, 3.0);
        QCOMPARE(back.horizontalScroll, 7);
        QVERIFY(session.hierarchy().isEmpty());
        QVERIFY(!session.parentInstance());
        QCOMPARE(session.enteredBlockId(), 0);
        QCOMPARE(session.select(top), sample);
        QCOMPARE(session.loadedDesigns().size(), 2);
        QVERIFY(!session.leaveBlock(back));
    }

    // A block's design entered again by another road (here: selected with no descent) gets no instance
    // data; a level whose file is gone is dropped on the way up and nothing else changes.
    void instanceDataOnlyOnTheDescent()
    {
        const QString top = writeSample("descent", false, false);
        QVERIFY(!top.isEmpty());
        const QString block = QFileInfo(top).absolutePath() + "/AMP.xml";
        DesignSession session;
        QVERIFY(open(session, top));
        session.setCurrentPage(1);
        // A block design opened without going down keeps its own texts.
        const QStringList own = references(*open(session, block), 1);
        QVERIFY(!own.contains("R10"));
        QVERIFY(session.select(top));
        session.enterBlock(block, 6, {});
        QCOMPARE(references(*open(session, block), 1), QStringList({"R10", "U10"}));

        QVERIFY(QFile::remove(top));
        HierarchyEntry back;
        QVERIFY(!session.leaveBlock(back));
        QVERIFY(session.hierarchy().isEmpty());
        QCOMPARE(session.currentKey(), QString("AMP"));
        QVERIFY(session.parentInstance());
        session.clearHierarchy();
        QVERIFY(!session.parentInstance());
        QCOMPARE(session.enteredBlockId(), 0);
    }

    // A level left records where its read stopped before or inside its instance data. A block's design
    // without instance data of its own passes that on to the levels below it, whose names come from the same
    // data; a design with instance data of its own, read whole, starts afresh. Only a level entered by going
    // down takes its names from the level above; every level below the design opened is a block's.
    void instanceCutPassesDown_data()
    {
        QTest::addColumn<bool>("inside"); // the read stopped inside the instance data, else before them
        QTest::newRow("before the instance data") << false;
        QTest::newRow("inside the instance data") << true;
    }
    void instanceCutPassesDown()
    {
        QFETCH(bool, inside);
        const QString folder = temp.path() + "/cut instance " + QTest::currentDataTag();
        const qint64 line = writeCutSample(folder, inside);
        QVERIFY(line > 0);

        DesignSession session;
        QVERIFY(open(session, folder + "/sample.xml"));
        QVERIFY(!session.levelAbove());
        QVERIFY(!session.showsBlockDesign());
        session.enterBlock(folder + "/AMP.xml", 6, {});
        const SDSchematic *amp = open(session, folder + "/AMP.xml");
        QVERIFY(amp && amp->instance.isEmpty() && amp->instanceReadWhole);
        QCOMPARE(session.levelAbove(), &session.hierarchy().last());
        session.enterBlock(folder + "/whole.xml", 6, {});
        QVERIFY(open(session, folder + "/whole.xml"));
        session.enterBlock(folder + "/AMP.xml", 6, {});
        QCOMPARE(session.hierarchy().size(), 3);
        QCOMPARE(session.hierarchy().at(0).instanceCutAtLine, line);
        QCOMPARE(session.hierarchy().at(0).instanceCutInside, inside);
        QCOMPARE(session.hierarchy().at(1).instanceCutAtLine, line);
        QCOMPARE(session.hierarchy().at(1).instanceCutInside, inside);
        QCOMPARE(session.hierarchy().at(2).instanceCutAtLine, 0);
        QCOMPARE(session.levelAbove(), &session.hierarchy().last());
        QVERIFY(session.showsBlockDesign());

        // Going up shows a block's design with its own lists: no level above gives its names.
        HierarchyEntry entry;
        QVERIFY(session.leaveBlock(entry));
        QVERIFY(!session.levelAbove());
        QVERIFY(session.showsBlockDesign());
        QVERIFY(session.leaveBlock(entry) && session.leaveBlock(entry));
        QVERIFY(!session.levelAbove());
        QVERIFY(!session.showsBlockDesign());
    }

    // A block entered again from a level reached by going up gets the instance data it got the first time,
    // with what they lack; so it does after going up to the design opened and down again.
    void blockEnteredAgain()
    {
        const QString folder = temp.path() + "/entered again";
        const qint64 line = writeCutSample(folder, true);
        QVERIFY(line > 0);
        QVERIFY(QFile::copy(folder + "/AMP.xml", folder + "/INNER.xml"));
        const QString top = folder + "/sample.xml";
        const QString amp = folder + "/AMP.xml";
        const QString inner = folder + "/INNER.xml";
        DesignSession session;
        const SDSchematic *sample = open(session, top);
        QVERIFY(sample && !sample->instance.isEmpty() && !sample->instanceReadWhole);
        const auto enterInner = [&] {
            session.enterBlock(inner, 6, {});
            QVERIFY(open(session, inner));
            QVERIFY(session.blockInstance());
            QCOMPARE(session.blockInstance()->sheetlist.keys(), sample->instance.sheetlist.keys());
            QCOMPARE(session.blockInstance()->instanceSheets.keys(), sample->instance.instanceSheets.keys());
            QCOMPARE(session.enteredBlockId(), 6);
            QVERIFY(session.levelAbove());
            QCOMPARE(session.levelAbove()->instanceCutAtLine, line);
            QVERIFY(session.levelAbove()->instanceCutInside);
            QCOMPARE(session.hierarchy().size(), 2);
        };
        session.enterBlock(amp, 6, {});
        QVERIFY(open(session, amp));
        enterInner();
        if (QTest::currentTestFailed())
            return;
        const QStringList names = references(*session.currentDesign(), 1);
        QVERIFY(names.contains("U10"));

        HierarchyEntry entry;
        QVERIFY(session.leaveBlock(entry));
        QVERIFY(open(session, amp));
        QVERIFY(!session.blockInstance());
        QVERIFY(!session.levelAbove());
        enterInner();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(references(*session.currentDesign(), 1), names);

        QVERIFY(session.leaveBlock(entry) && session.leaveBlock(entry));
        QVERIFY(open(session, top));
        QVERIFY(session.hierarchy().isEmpty());
        session.enterBlock(amp, 6, {});
        QVERIFY(open(session, amp));
        enterInner();
    }

    // Going down hands the block the design's own instance data, else the copy already kept, else those the
    // level reached by going up was handed. A level whose file is gone cannot be left: the level is taken
    // off, and the design on screen keeps the copy it was entered with; a block entered from it then gets
    // that copy, not the data the level now last in the list recorded.
    void keptCopyBeforeRecordedData()
    {
        const QString folder = temp.path() + "/kept copy";
        QVERIFY(QDir().mkpath(folder));
        const QString top = folder + "/sample.xml";
        const QString middle = folder + "/MIDDLE.xml";
        const QString inner = folder + "/INNER.xml";
        const QString deep = folder + "/DEEP.xml";
        QVERIFY(QFile::copy(sampleDir + "/sample.xml", top));
        QVERIFY(QFile::copy(sampleDir + "/AMP.xml", inner));
        QVERIFY(QFile::copy(sampleDir + "/AMP.xml", deep));
        // A block design with instance data of its own, other than those of the design above it.
        const std::unique_ptr<SDSchematic> own = readDesign(top);
        QVERIFY(own && own->instance.sheetlist.size() > 1);
        const QList<int> topSheets = own->instance.sheetlist.keys();
        own->instance.sheetlist.remove(topSheets.first());
        const QList<int> middleSheets = own->instance.sheetlist.keys();
        QVERIFY(own->writeXml(middle, "MIDDLE", true));

        DesignSession session;
        QVERIFY(open(session, top));
        session.enterBlock(middle, 6, {});
        QVERIFY(open(session, middle));
        QCOMPARE(session.blockInstance()->sheetlist.keys(), topSheets);
        session.enterBlock(inner, 6, {});
        const SDSchematic *innerDesign = open(session, inner);
        QVERIFY(innerDesign && innerDesign->instance.isEmpty());
        QCOMPARE(session.blockInstance()->sheetlist.keys(), middleSheets);

        QVERIFY(QFile::remove(middle));
        HierarchyEntry entry;
        QVERIFY(!session.leaveBlock(entry));
        QCOMPARE(session.hierarchy().size(), 1);
        QCOMPARE(session.hierarchy().last().instanceData.sheetlist.keys(), topSheets);
        session.enterBlock(deep, 6, {});
        QVERIFY(open(session, deep));
        QVERIFY(session.blockInstance());
        QCOMPARE(session.blockInstance()->sheetlist.keys(), middleSheets);
        QCOMPARE(session.hierarchy().last().instanceData.sheetlist.keys(), middleSheets);
    }

    // A design kept in sheet files holds only the sheet read last; inside a block that sheet shows the
    // instance's texts. A sheet whose file is gone gives an empty sheet and loses its frame.
    void sheetsReadOnDemand()
    {
        const QString top = writeSample("sheetfiles", true, true);
        QVERIFY(!top.isEmpty());
        const QString block = QFileInfo(top).absolutePath() + "/AMP.xml";
        DesignSession session;
        SDSchematic *design = open(session, top);
        QVERIFY(design);
        QVERIFY(session.readsSheetFiles());
        for (int page : {2, 1}) {
            SDSchematic sheetFile;
            session.readSheetFile(page, sheetFile);
            QVERIFY(session.takeSheet(page, sheetFile));
            QCOMPARE(design->sheets.keys(), QList<int>({page}));
            QVERIFY(!design->sheets.value(page).components.isEmpty());
        }
        // The sheets come from the design's own file, whatever file was chosen since.
        session.setCurrentFile(temp.path() + "/elsewhere.xml");
        SDSchematic third;
        session.readSheetFile(3, third);
        QVERIFY(third.sheets.contains(3));

        session.setCurrentPage(2);
        session.enterBlock(block, 8, {});
        SDSchematic *amp = open(session, block);
        QVERIFY(amp);
        QVERIFY(session.readsSheetFiles());
        SDSchematic blockSheet;
        session.readSheetFile(1, blockSheet);
        QVERIFY(session.takeSheet(1, blockSheet));
        QCOMPARE(references(*amp, 1), QStringList({"R20", "U20"}));

        session.setPageFrame("1", QRectF(0, 0, 5, 5));
        QVERIFY(QFile::remove(SDSchematic::sheetFileName(block, 1)));
        SDSchematic gone;
        session.readSheetFile(1, gone);
        QVERIFY(!session.takeSheet(1, gone));
        QCOMPARE(amp->sheets.keys(), QList<int>({1}));
        QVERIFY(amp->sheets.value(1).components.isEmpty());
        QVERIFY(!session.pageFrames().contains("1"));
    }

    // A design read on a thread of its own while the window is set up gives what a read on the window's
    // thread gives: the same sheets, signals and problems, the path the reader left (the master of a sheet
    // file), the sheet to show and the reader's reports in their order. It is taken once; a read never
    // taken is waited for.
    void readOnItsOwnThread_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expectedPath");
        const QString files = writeSample("thread", true, false);
        const QString sheetTwo = SDSchematic::sheetFileName(files, 2);
        const QString notSchematic = temp.path() + "/thread/notes.xml";
        QFile notes(notSchematic);
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("<notes/>\n") > 0);
        notes.close();
        QTest::newRow("inline sheets") << sampleDir + "/sample.xml" << sampleDir + "/sample.xml";
        QTest::newRow("master of sheet files") << files << files;
        QTest::newRow("sheet file") << sheetTwo << files;
        QTest::newRow("no schematic") << notSchematic << notSchematic;
        QTest::newRow("missing") << temp.path() + "/thread/gone.xml" << temp.path() + "/thread/gone.xml";
    }

    void readOnItsOwnThread()
    {
        QFETCH(QString, file);
        QFETCH(QString, expectedPath);
        using Reports = QList<SDProgressStep>;
        const auto recorder = [](Reports &into) {
            return [&into](int done, int total, const QString &name) { into.append({done, total, name}); };
        };
        Reports direct;
        SDSchematic here;
        QString herePath = file;
        const int hereFirst = here.readXml(herePath, recorder(direct), 0, true);

        Reports handed;
        DesignRead read(file);
        QCOMPARE(read.file(), file);
        QString path = file;
        int first = -1;
        const std::unique_ptr<SDSchematic> design = read.take(path, first, recorder(handed));
        QVERIFY(design);
        QCOMPARE(design->thread(), QThread::currentThread());
        QCOMPARE(path, expectedPath);
        QCOMPARE(path, herePath);
        QCOMPARE(first, hereFirst);
        QCOMPARE(handed, direct);
        QCOMPARE(design->sheets.keys(), here.sheets.keys());
        QCOMPARE(design->cells.keys(), here.cells.keys());
        QCOMPARE(design->signalsById.keys(), here.signalsById.keys());
        QCOMPARE(design->loaded, here.loaded);
        QCOMPARE(design->readDiagnostics.size(), here.readDiagnostics.size());
        for (qsizetype i = 0; i < here.readDiagnostics.size(); ++i)
            QCOMPARE(design->readDiagnostics.at(i).message, here.readDiagnostics.at(i).message);
        for (auto sheet = here.sheets.cbegin(); sheet != here.sheets.cend(); ++sheet)
            QCOMPARE(references(*design, sheet.key()), references(here, sheet.key()));

        QString again = file;
        QVERIFY(!read.take(again, first));
        QCOMPARE(again, file);
        DesignRead untaken(file);
    }

    // Clearing deletes the designs, fonts and symbols and forgets the sheets; the file chosen last, the
    // design's name and the levels left stay.
    void clearKeepsTheFileAndName()
    {
        DesignSession session;
        const QString file = sampleDir + "/sample.xml";
        QVERIFY(open(session, file));
        session.buildFonts();
        session.setPageFrame("1", QRectF(0, 0, 1, 1));
        session.enterBlock(sampleDir + "/AMP.xml", 6, {});
        QVERIFY(open(session, sampleDir + "/AMP.xml"));
        QSignalSpy designs(&session, &DesignSession::currentDesignChanged);
        session.clear();
        QCOMPARE(designs.size(), 1);
        QVERIFY(!session.currentDesign());
        QVERIFY(!session.hasDesigns());
        QVERIFY(!session.fontSet());
        QVERIFY(session.symbolCache().isEmpty());
        QVERIFY(session.sheetNumbers().isEmpty());
        QVERIFY(session.pageFrames().isEmpty());
        QCOMPARE(session.currentFile(), sampleDir + "/AMP.xml");
        QCOMPARE(session.designName(), QString("AMP"));
        QCOMPARE(session.hierarchy().size(), 1);
        QVERIFY(session.designFile().isEmpty());
        QVERIFY(!session.readsSheetFiles());
    }
};

QTEST_GUILESS_MAIN(TestDesignSession)
#include "tst_designsession.moc"
