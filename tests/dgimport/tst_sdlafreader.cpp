/*
 * Tests the LAF reader (SDLafReader, readLafFile and the directory reading of SDSchematic) against
 * small inline records, the fixture directory and generated files. Single-record tests build a
 * Laf, call one parse method, and then read the token that follows, so each test also pins down
 * how far the record consumed. Whole-file tests go through readLafFile or an SDSchematic given a
 * directory, then check sheets, cells and the diagnostics text. Round-trip tests write XML and
 * read it back. installLafReader runs once before all of them.
 */
#include "dgimport/sdlafreader.h"
#include "dgimport/sdparse.h"
#include "lafteststream.h"
#include "tests/support/childpeak.h"
#include "tests/support/keyedrecords.h"
#include "tests/support/randombytes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes the length from sizeof minus the terminating NUL, so bytes after an embedded \0 stay in
// the array; QByteArray(const char *) would stop at the first one.
#define BYTES(literal) QByteArray(literal, sizeof(literal) - 1)

const QString fixtureDir = QStringLiteral(QB_TEST_DATA_DIR "/design");

// One record read from text: the parser stands after the first token (the record's keyword).
struct Laf
{
    // Members are built in declaration order, so the stream exists before the parser reads it, and
    // diagnostics exists before the reader is given it; reordering the fields would hand them
    // unbuilt objects.
    explicit Laf(const QByteArray &content)
        : file(lafStream(content)), parser(file.get()), reader("t.laf", diagnostics)
    {
        parser.nextToken();
    }
    // The token after the record.
    QString next()
    {
        // Advances exactly one token, so after a parse call it shows where the record stopped
        // reading; at end of input the rows below expect the last token read to come back again.
        parser.nextToken();
        return parser.text;
    }

    LafFile file;
    SDParse parser;
    SDDiagnostics diagnostics;
    SDLafReader reader;
};

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure, as does a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The design read from a directory holding the given files.
std::unique_ptr<SDSchematic> designOf(const QTemporaryDir &dir,
                                      const QList<QPair<QString, QByteArray>> &files)
{
    // Write results are not checked here; the SDSchematic built with true reads the directory's
    // LAF files, which the tests below rely on.
    for (const auto &file : files)
        writeFile(dir.filePath(file.first), file.second);
    return std::make_unique<SDSchematic>(dir.path(), true);
}

QString diagnosticsText(const SDDiagnostics &diagnostics)
{
    // One "name:line: message" entry per diagnostic, with the directory stripped from the file
    // name, joined by line feeds; no diagnostics gives an empty string.
    QStringList texts;
    for (const SDDiagnostic &d : diagnostics)
        texts.append(
            QStringLiteral("%1:%2: %3").arg(QFileInfo(d.file).fileName()).arg(d.line).arg(d.message));
    return texts.join('\n');
}

QList<int> pathSizes(const SDWire &wire)
{
    // The number of signal points in each path of the wire, in path order, e.g. {2, 2} for two
    // paths of two points.
    QList<int> sizes;
    for (const SDNetPath &path : wire.paths)
        sizes.append(int(path.signalPoints.size()));
    return sizes;
}

} // namespace

class TestSDLafReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installLafReader(); }

    // The fixture directory: one sheet and two symbols that hold every record kind.
    void fixtureDirectory()
    {
        // Reading with true both lists and parses the directory's LAF files; all later checks
        // depend on this read producing no diagnostics and no failed files.
        SDSchematic design(fixtureDir, true);
        QVERIFY2(design.lafDiagnostics.isEmpty(), qPrintable(diagnosticsText(design.lafDiagnostics)));
        QVERIFY(design.failedLafFiles.isEmpty());
        QCOMPARE(design.lafFiles, (QStringList{"design_1.laf", "gnd.laf", "res.laf"}));
        QCOMPARE(design.sheets.keys(), QList<int>{1});
        QVERIFY(design.loaded);
        const SDSheet &sheet = design.sheets[1];
        QCOMPARE(sheet.name, QStringLiteral("design"));
        QCOMPARE(sheet.sheetnr, 1);

        // Drawing settings.
        const SDLanData &lan = sheet.landata;
        QCOMPARE(lan.pathsS.value(1).path, QStringLiteral("/lib/sym"));
        QCOMPARE(lan.pathsB.value(1).aliasname, QStringLiteral("blk"));
        QCOMPARE(lan.pathsL.size(), 1);
        QCOMPARE(lan.pathsL.value(2).aliasname, QStringLiteral("other")); // "X" replaced the "L" row
        QCOMPARE(lan.pathsL.value(2).identflag, 2);
        const SDFontEntry font = lan.fonts.value(1);
        QCOMPARE(font.charheight, 1.25);
        QCOMPARE(font.charlinewidth, 0.1);
        QCOMPARE(font.asciifontfile, QStringLiteral("std.fnt"));
        QCOMPARE(font.displayname, QStringLiteral("Standard"));
        QCOMPARE(lan.fonts.value(2).kanjifontfile, QStringLiteral("-"));
        QCOMPARE(lan.lineWidths.value(1).width, 0.25);
        QCOMPARE(lan.lineTypes.value(2).displayname, QStringLiteral("dash"));
        QCOMPARE(lan.lineTypes.value(2).longline, 1.5);
        QCOMPARE(lan.fills.value(3).pitch2, 0.75);
        QCOMPARE(lan.fills.value(3).angle2, 135.0);
        QCOMPARE(lan.fills.value(3).displayname, QStringLiteral("cross"));
        QCOMPARE(lan.defcolor.compcell, 1);
        QCOMPARE(lan.defcolor.frame, 8);
        QCOMPARE(lan.defwide.net, 1);
        QCOMPARE(lan.defwide.frame, 5);
        QCOMPARE(lan.deftype.net, 5);
        QCOMPARE(lan.deftype.frame, 1);
        QCOMPARE(lan.deffill, 3);
        QCOMPARE(lan.deffont.text, 1);
        QCOMPARE(lan.deffont.property, 2);
        // The seven notation characters are joined in field order, so one comparison checks them
        // all.
        const QString notation = QString(lan.notation.neglogicstart) + lan.notation.neglogicend +
                                 lan.notation.busstart + lan.notation.busend + lan.notation.bitend +
                                 lan.notation.bitrange + lan.notation.stepend;
        QCOMPARE(notation, QStringLiteral("!!{},:."));
        QCOMPARE(lan.disppar.nodesize, 0.7);
        QCOMPARE(lan.disppar.propnamedisplength, 6);
        QVERIFY(lan.variation.display);
        QCOMPARE(lan.variation.disptext, QStringLiteral("#"));
        QCOMPARE(lan.variation.targetprop, QStringLiteral("variant"));
        QCOMPARE(lan.nomount.displaystyle, 2);
        QCOMPARE(lan.nomount.aliaspropname, QStringLiteral("noMountAlias"));
        QCOMPARE(lan.nomount.aliaspropvalue, QStringLiteral("NM"));
        QCOMPARE(lan.nomount.extravalue.toString(), QStringLiteral("7"));
        QVERIFY(lan.contents.hierdisplflag && !lan.contents.hierdispframedispflag);
        QCOMPARE(lan.contents.nodispcomptype, QStringLiteral("power"));

        // Zone, grid and outline.
        QVERIFY(!sheet.zone.display);
        QCOMPARE(sheet.zone.vpitch, 12.5);
        QCOMPARE(sheet.zone.voffval, 2.0);
        QCOMPARE(sheet.zone.autooffsetmode, 1);
        QCOMPARE(sheet.zone.hstartchar, QChar('B'));
        QCOMPARE(sheet.zone.vstartchar, QChar('2'));
        QVERIFY(sheet.grid.display && sheet.grid.snaptogrid);
        QCOMPARE(sheet.grid.highlightgridcol, 6);
        QCOMPARE(sheet.grid.vpitch, 1.27);
        QCOMPARE(sheet.grid.highlightgrid, 4);
        QCOMPARE(sheet.sht.type, 3);
        QCOMPARE(sheet.sht.color, 2);
        QCOMPARE(sheet.sht.rect(), QRectF(0, 0, 420, 297));
        QCOMPARE(sheet.sht.properties.value("title").lines, QStringList{"Main sheet"});
        QCOMPARE(sheet.sht.views.size(), 1);

        // The sheet's own property (blanks after its header) and view.
        const SDProperty comment = sheet.properties.value("comment");
        QVERIFY(comment.autocreate);
        QCOMPARE(comment.linecount, 3);
        QCOMPARE(comment.lines, (QStringList{"first line", "third line"})); // the empty line counted only
        QCOMPARE(sheet.views.size(), 1);
        const SDView view = sheet.views.first();
        QCOMPARE(view.id, 2);
        QVERIFY(!view.display);
        QCOMPARE(view.displaymode, 1);
        QCOMPARE(view.color, 4);
        QCOMPARE(view.angle, 90.0);
        QCOMPARE(view.scale, 1.5);
        QCOMPARE(view.originpos, 3);
        QCOMPARE(view.name, QStringLiteral("comment"));

        // Components and their pins.
        QCOMPARE(sheet.components.size(), 3);
        // Components are keyed by their id, 10 and 12 here.
        const SDComponent res = sheet.components.value(10);
        QCOMPARE(res.symbolblockflag, 0);
        QCOMPARE(res.angle, 450.0); // taken as read
        // The file name is expected in upper case; equalRecordsShareStorage shows res.smb read as
        // RES.SMB.
        QCOMPARE(res.filename, QStringLiteral("RES.SMB"));
        QCOMPARE(getReference(res.properties), QStringLiteral("R1"));
        QCOMPARE(res.views.size(), 1);
        QCOMPARE(res.pins.keys(), (QList<int>{1, 2}));
        QCOMPARE(res.pins.value(1).views.size(), 1);
        QVERIFY(res.pins.value(1).connect);
        QVERIFY(!res.pins.value(2).connect);
        QCOMPARE(res.pins.value(2).x, 105.0);
        QCOMPARE(getProperty(res.pins.value(2).properties, "pinNumber"), QStringLiteral("2"));
        QCOMPARE(res.pins.value(2).signalId, 0);
        const SDComponent block = sheet.components.value(12);
        QCOMPARE(block.symbolblockflag, 1);
        QVERIFY(!block.outputflag);
        QCOMPARE(block.color, 5);
        QCOMPARE(block.bitcount, 4);
        QCOMPARE(block.functiontype, 2);
        QCOMPARE(block.comptype, 16);
        QCOMPARE(block.scale, 2.0);
        QVERIFY(block.mirror && block.contentflag);
        QCOMPARE(block.pathnr, 2);
        QCOMPARE(block.filename, QStringLiteral("SUB.CIR"));

        // A net whose wire has two paths; the label component on its "T" vertex renames it.
        QCOMPARE(sheet.nets.keys(), QList<int>{20});
        const SDNet net = sheet.nets.value(20);
        QCOMPARE(getProperty(net.properties, "netGroup"), QStringLiteral("POWER"));
        QCOMPARE(net.wires.size(), 1);
        const SDWire wire = net.wires.first();
        QCOMPARE(wire.color, 7);
        QCOMPARE(wire.linetype, 2);
        QCOMPARE(wire.linewidth, 1);
        QCOMPARE(pathSizes(wire), (QList<int>{2, 2}));
        QCOMPARE(wire.paths[1].views.size(), 1);
        QCOMPARE(getPropertyText(net, "netLabel"), QStringLiteral("GND"));
        const SDSignalPoint first = wire.paths[0].signalPoints[0];
        QCOMPARE(first.id, 2);
        QCOMPARE(first.connectinfo, 1);
        const SDSignalPoint tee = wire.paths[1].signalPoints[1];
        QCOMPARE(tee.rippertype, 1);
        QCOMPARE(tee.ripperdir, 1);
        QCOMPARE(tee.connectinfo, 3);
        QCOMPARE(sheet.buses.keys(), QList<int>{21});
        const SDNet bus = sheet.buses.value(21);
        QVERIFY(bus.busflag);
        const SDSignalPoint busStart = bus.wires.first().paths.first().signalPoints.first();
        QCOMPARE(busStart.rippertype, 2);
        QCOMPARE(busStart.ripperdir, 2);
        QCOMPARE(busStart.connectinfo, 2);
        const SDSignalPoint busEnd = bus.wires.first().paths.first().signalPoints.last();
        // The three codes of the bus end are added, so one comparison expects their sum to be 0.
        QCOMPARE(busEnd.rippertype + busEnd.ripperdir + busEnd.connectinfo, 0);

        // Figures, frames and texts.
        QCOMPARE(sheet.circles.size(), 1);
        QCOMPARE(sheet.circles.first().color, 6);
        QCOMPARE(sheet.circles.first().radius, 5.0);
        QCOMPARE(sheet.polylines.size(), 1);
        const SDLine line = sheet.polylines.first();
        QCOMPARE(line.linetype, 1);
        QCOMPARE(line.color, 12);
        QCOMPARE(line.linewidth, 2);
        QCOMPARE(line.points.size(), 3);
        QCOMPARE(line.points[0].arc, 0);
        QCOMPARE(line.points[1].arc, 1);
        QCOMPARE(line.points[2].arc, 2);
        QCOMPARE(line.points[2].y, 10.0);
        const SDHatch hatch = sheet.hatches.first();
        QCOMPARE(hatch.linewidth, 1);
        QCOMPARE(hatch.painttype, 1);
        QCOMPARE(hatch.points.size(), 4);
        QCOMPARE(hatch.points[0].figure, 2);
        QCOMPARE(hatch.points[1].arc, 2);
        QCOMPARE(hatch.points[2].arc, 1);
        QCOMPARE(hatch.points[2].figure, 1);
        QCOMPARE(hatch.points[2].radius, 1.0);
        QCOMPARE(hatch.points[3].arc, 3);
        QCOMPARE(hatch.points[3].figure, 3);
        QCOMPARE(sheet.frames.size(), 2);
        const SDFrame frame = sheet.frames.first();
        QCOMPARE(frame.blocklinetype, 2);
        QCOMPARE(frame.frametype, 1);
        QCOMPARE(frame.width, 40.0);
        QCOMPARE(frame.angle, 90.0);
        QVERIFY(frame.mirror && frame.outputflag);
        QCOMPARE(frame.filetype, 0);
        QCOMPARE(frame.filepath, QStringLiteral("sub/sub.cir"));
        QCOMPARE(getProperty(frame.properties, "blockName"), QStringLiteral("SUB"));
        QCOMPARE(sheet.frames[1].frametype, 2);
        QCOMPARE(sheet.frames[1].filetype, 1);
        QCOMPARE(sheet.texts.size(), 1);
        const SDText text = sheet.texts.first();
        QCOMPARE(text.fontnr, 1);
        QCOMPARE(text.angle, 450.0);
        QCOMPARE(text.originpos, 4);
        QCOMPARE(text.scale, 2.0);
        QCOMPARE(text.numberoflines, 2);
        QCOMPARE(text.lines, (QStringList{"Hello", "World"}));

        // The two cells, one of them written with CR LF line ends.
        QCOMPARE(design.cells.keys().size(), 2);
        // Cells are keyed by name in upper case; the directory test shows Res_10K stored as
        // RES_10K.
        const SDLibCell cell = design.cells.value("RES");
        QCOMPARE(cell.name, QStringLiteral("RES"));
        QCOMPARE(cell.sht.rect(), QRectF(-5, -2, 10, 4));
        QCOMPARE(cell.grid.hpitch, 0.5);
        QCOMPARE(getPartName(cell.properties), QStringLiteral("RES_10K"));
        QCOMPARE(cell.views.size(), 1);
        QCOMPARE(cell.pins.keys(), (QList<int>{1, 2}));
        QCOMPARE(cell.pins.value(1).x, -5.0);
        QCOMPARE(cell.pins.value(1).views.size(), 1);
        QCOMPARE(cell.polylines.size(), 1);
        QCOMPARE(cell.circles.size(), 1);
        QCOMPARE(cell.hatches.first().points.size(), 3);
        QCOMPARE(cell.texts.first().lines, QStringList{"R"});
        const SDLibCell gnd = design.cells.value("GND");
        QCOMPARE(getProperty(gnd.pins.value(1).properties, "pinNumber"), QStringLiteral("1"));
        QCOMPARE(gnd.texts.first().lines, QStringList{"GND"});
    }

    // The XML schematic written from the imported design holds it, and reading that file back gives a design
    // that writes the same file.
    void xmlRoundTrip()
    {
        SDSchematic design(fixtureDir, true);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = dir.filePath("first.xml");
        QVERIFY(design.writeXml(first, "design", true));
        const QByteArray written = readAll(first);
        // Spot checks that values from different record kinds reach the written XML; the failure
        // message names the text that was not found.
        for (const char *needle :
             {"RES_10K", "std.fnt", "Main sheet", "sub/sub.cir", "GND", "World", "D[0:7]"})
            QVERIFY2(written.contains(needle), needle);

        SDSchematic copy;
        QString path = first;
        // readXml is expected to give 1 here, as it gives 7 for the sheet numbered 7 in
        // namelessSheet.
        QCOMPARE(copy.readXml(path), 1);
        QCOMPARE(copy.sheets.keys(), QList<int>{1});
        QCOMPARE(copy.cells.size(), 2);
        QCOMPARE(copy.schematicType, SDSchematic::DesignGateway);
        const QString second = dir.filePath("second.xml");
        QVERIFY(copy.writeXml(second, "design", true));
        // The two writes must be byte-equal, which shows that one pass through the XML loses or
        // reorders nothing.
        QCOMPARE(readAll(second), written);
    }

    // A design of library cells only keeps its type through the file, as one with sheets does.
    void xmlRoundTripWithoutSheets()
    {
        QTemporaryDir dir;
        const auto design = designOf(dir, {{"lib.laf", "LIB r\nENDLIB\n"}});
        QVERIFY(design->sheets.isEmpty());
        const QString path = dir.filePath("out/first.xml");
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QVERIFY(design->writeXml(path, "design", true));
        SDSchematic copy;
        QString opened = path;
        // The return value is not checked, as the file holds no sheet; only the type and the
        // second write are.
        copy.readXml(opened);
        QCOMPARE(copy.schematicType, SDSchematic::DesignGateway);
        const QString second = dir.filePath("out/second.xml");
        QVERIFY(copy.writeXml(second, "design", true));
        QCOMPARE(readAll(second), readAll(path));
    }

    // Every prefix of every fixture file ends, keeps what it read, and says when its block was cut short.
    void truncatedPrefixes()
    {
        // The fixture must hold exactly three LAF files; each is then cut at every length from 0
        // to its full size.
        const QStringList names = QDir(fixtureDir).entryList({"*.laf"}, QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 3);
        for (const QString &name : names) {
            const QByteArray content = readAll(fixtureDir + '/' + name);
            // The block kind is taken from the start of the file: CIR for a sheet, anything else
            // for a cell.
            const bool isSheet = content.startsWith("CIR");
            const QByteArray endWord = isSheet ? "ENDCIR" : "ENDLIB";
            qsizetype previous = 0;
            // size runs up to content.size() inclusive, so the last prefix is the whole file and
            // must be read whole.
            for (int size = 0; size <= content.size(); ++size) {
                SDSchematic design;
                SDDiagnostics diagnostics;
                LafFile file = lafStream(content.left(size));
                const bool whole = readLafFile(design, file.get(), name, diagnostics);
                const qsizetype held = isSheet ? design.sheets.size() : design.cells.size();
                QCOMPARE(held, size < 3 ? 0 : 1); // "CIR" or "LIB" opens the block
                // A file without a block is read whole; one with a block when it holds its end word.
                QCOMPARE(whole, held == 0 || content.left(size).trimmed().endsWith(endWord));
                if (held == 0)
                    continue;
                // What a longer prefix holds never shrinks below what a shorter one held.
                qsizetype records = 0;
                if (isSheet) {
                    const SDSheet &sheet = *design.sheets.cbegin();
                    records =
                        sheet.components.size() + sheet.nets.size() + sheet.buses.size() + sheet.texts.size();
                } else {
                    const SDLibCell &cell = *design.cells.cbegin();
                    records = cell.pins.size() + cell.texts.size();
                }
                // The failure message names the file and the prefix length at which the record
                // count dropped.
                QVERIFY2(records >= previous, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(size)));
                previous = records;
                // A prefix read incompletely must report that in its diagnostics.
                if (!whole)
                    QVERIFY(diagnosticsText(diagnostics).contains("the file ends before END"));
            }
        }
    }

    void property_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("autocreate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("linecount");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("next"); // the token after the record
        // Each row closes the record with a word after its value lines; END, ENDPROP and E are all
        // consumed, so next gives the word after it.
        QTest::newRow("two lines") << QByteArray("PROP 1 comment 2\nfirst\nsecond line\nEND x") << true
                                   << "comment" << 2 << QStringList{"first", "second line"} << "x";
        QTest::newRow("no line, next token dropped")
            << QByteArray("PROP 0 x 0\nENDPROP y") << false << "x" << 0 << QStringList() << "y";
        // Anything after the count on the header line is skipped, while a value line keeps its
        // leading and trailing blanks.
        QTest::newRow("header rest ignored") << QByteArray("PROP 0 x 1   rest\n  v  \nE y") << false << "x"
                                             << 1 << QStringList{"  v  "} << "y";
        // The empty line counts towards linecount 3 but is not kept in lines.
        QTest::newRow("empty line") << QByteArray("PROP 0 x 3\na\n\nb\nE y") << false << "x" << 3
                                    << QStringList{"a", "b"} << "y";
        // A trailing backslash joins the next line into the same value, keeping the backslash and
        // the line feed; the count of 2 covers the joined value and c.
        QTest::newRow("backslash joins lines") << QByteArray("PROP 0 x 2\na\\\nb\nc\nE y") << false << "x"
                                               << 2 << QStringList{"a\\\nb", "c"} << "y";
        // A CR before LF is dropped, but a lone CR inside a line is kept, as in b\rc.
        QTest::newRow("CR LF") << QByteArray("PROP 0 x 2\r\na\r\nb\rc\r\nE y") << false << "x" << 2
                               << QStringList{"a", "b\rc"} << "y";
        // Joined across CR LF, the value holds a single line feed after the backslash.
        QTest::newRow("backslash CR LF") << QByteArray("PROP 0 x 1\r\na\\\r\nb\r\nE y") << false << "x" << 1
                                         << QStringList{"a\\\nb"} << "y";
        // Bytes from a NUL to the end of its line are dropped, so ab\0cd gives ab.
        QTest::newRow("NUL ends a line")
            << BYTES("PROP 0 x 2\nab\0cd\nef\nE y") << false << "x" << 2 << QStringList{"ab", "ef"} << "y";
        // The byte 0xb5 is read as Latin-1; E is consumed as the closing word, and at end of input
        // next gives it again.
        QTest::newRow("Latin-1") << QByteArray("PROP 0 x 1\n\xb5m\nE") << false << "x" << 1
                                 << QStringList{QString::fromLatin1("\xb5m")} << "E";
        // A count beyond the end of the file reads what is there and keeps that number.
        QTest::newRow("count past the end")
            << QByteArray("PROP 0 x 2000000000\na\nb") << false << "x" << 2 << QStringList{"a", "b"} << "b";
        // The file ends after the line a, so linecount falls to 1 although 5 were announced.
        QTest::newRow("count past the end, line end")
            << QByteArray("PROP 0 x 5\na\n") << false << "x" << 1 << QStringList{"a"} << "a";
        // The header stops after the name, so linecount stays 0 with no lines, and the last token
        // na comes back as next.
        QTest::newRow("header cut short")
            << QByteArray("PROP 1 na") << true << "na" << 0 << QStringList() << "na";
    }
    void property()
    {
        QFETCH(QByteArray, content);
        Laf laf(content);
        const SDProperty property = laf.reader.parseProp(laf.parser);
        QTEST(property.autocreate, "autocreate");
        QTEST(property.name, "name");
        QTEST(property.linecount, "linecount");
        QTEST(property.lines, "lines");
        QTEST(laf.next(), "next");
    }

    void view_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("displaymode");
        // The rows expect angles of 360 or more to lose 360 once, so 450 gives 90 and 720 gives
        // 360; negatives are kept, and a token that is not a number gives 0. The display mode is 0
        // only for 0; both 2 and x give 1.
        QTest::newRow("360") << QByteArray("0 360") << 0.0 << 0;
        QTest::newRow("450") << QByteArray("2 450") << 90.0 << 1;
        QTest::newRow("720") << QByteArray("1 720") << 360.0 << 1;
        QTest::newRow("-90") << QByteArray("x -90") << -90.0 << 1;
        QTest::newRow("not a number") << QByteArray("0 9a") << 0.0 << 0;
    }
    void view()
    {
        QFETCH(QByteArray, values);
        const QList<QByteArray> parts = values.split(' ');
        // Builds id 7, display 1, the row's display mode, font 2, colour 3, x 1.5, y -2e1 (read as
        // -20), the row's angle, scale 0.5, origin 4 and a name, then NEXT to show where the
        // record stops.
        Laf laf("VIEW 7 1 " + parts[0] + " 2 3 1.5 -2e1 " + parts[1] + " 0.5 4 name\nNEXT");
        const SDView view = laf.reader.parseView(laf.parser);
        QCOMPARE(view.id, 7);
        QVERIFY(view.display);
        QTEST(view.displaymode, "displaymode");
        QCOMPARE(view.font, 2);
        QCOMPARE(view.color, 3);
        QCOMPARE(view.x, 1.5);
        QCOMPARE(view.y, -20.0);
        QTEST(view.angle, "angle");
        QCOMPARE(view.scale, 0.5);
        QCOMPARE(view.originpos, 4);
        QCOMPARE(view.name, QStringLiteral("name"));
        QCOMPARE(laf.next(), QStringLiteral("NEXT"));
    }

    void codes()
    {
        {
            // A lower-case s in the first field is expected to give symbolblockflag 1.
            Laf laf("COMP s 1 0 1 1 0 4 0 0 0 1 0 0 0 a ENDCOMP");
            QCOMPARE(laf.reader.parseComp(laf.parser).symbolblockflag, 1);
        }
        {
            // X, r and t are expected to leave the ripper type, ripper direction and connect info
            // at 0; adding them covers all three in one comparison.
            Laf laf("SIGP 0 1 2 X r t");
            const SDSignalPoint point = laf.reader.parseSigp(laf.parser);
            QCOMPARE(point.rippertype + point.ripperdir + point.connectinfo, 0);
        }
        {
            // An upper-case CIRCUIT is expected to give frame type 2 and file type 1.
            Laf laf("FRAME 1 0 0 0 0 0 0 1 1 0 1 0 CIRCUIT 0 p ENDFRAME");
            const SDFrame frame = laf.reader.parseFrame(laf.parser);
            QCOMPARE(frame.frametype, 2);
            QCOMPARE(frame.filetype, 1);
        }
        {
            // An empty quoted start character gives a null QChar; the longer token AB keeps only
            // its first character.
            Laf laf("ZONE 1 3 1 5 5 0 0 0 \"\" AB");
            const SDZone zone = laf.reader.parseZone(laf.parser);
            QCOMPARE(zone.hstartchar, QChar());
            QCOMPARE(zone.vstartchar, QChar('A'));
        }
        {
            // A "VIEW" inside a "FRAME" is skipped as a word; its values are read as tokens of the frame.
            Laf laf(
                "FRAME 1 0 0 0 1 0 0 1 1 0 1 0 circuit 0 p\nVIEW 1 1 0 0 0 0 0 0 1 0 name\nENDFRAME\nNEXT");
            const SDFrame frame = laf.reader.parseFrame(laf.parser);
            QVERIFY(frame.properties.isEmpty());
            QCOMPARE(laf.next(), QStringLiteral("NEXT"));
        }
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("numberoflines");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("next");
        // The fields map to display 1, font 2, colour 3, x 4, y 5, angle 450 (kept as read, unlike
        // in views), origin 6 and scale 7; the line count follows.
        const QByteArray header = "TEXT 1 2 3 4 5 450 6 7 ";
        // An ENDTEXT line ends the text early, but numberoflines keeps the announced 2; running
        // out of input instead lowers it to the number of lines read.
        QTest::newRow("ENDTEXT line ends early")
            << header + "2\nHello\nENDTEXT\nNEXT" << 2 << QStringList{"Hello"} << "NEXT";
        QTest::newRow("closing word consumed")
            << header + "1\nHello\nENDTEXT NEXT" << 1 << QStringList{"Hello"} << "NEXT";
        // Only an ENDTEXT at the start of a line closes the text; an indented one is kept as a
        // value line.
        QTest::newRow("indented ENDTEXT is a line")
            << header + "2\n ENDTEXT\nb\nENDTEXT NEXT" << 2 << QStringList{" ENDTEXT", "b"} << "NEXT";
        QTest::newRow("ENDTEXT with CR LF")
            << header + "2\r\nHello\r\nENDTEXT\r\nNEXT" << 2 << QStringList{"Hello"} << "NEXT";
        QTest::newRow("no lines") << header + "0\nENDTEXT NEXT" << 0 << QStringList() << "NEXT";
        // End of input lowers 100000 to 2, and next gives the last token b again.
        QTest::newRow("count past the end") << header + "100000\na\nb\n" << 2 << QStringList{"a", "b"} << "b";
    }
    void text()
    {
        QFETCH(QByteArray, content);
        Laf laf(content);
        const SDText text = laf.reader.parseText(laf.parser);
        QVERIFY(text.display);
        QCOMPARE(text.fontnr, 2);
        QCOMPARE(text.color, 3);
        QCOMPARE(text.x, 4.0);
        QCOMPARE(text.y, 5.0);
        QCOMPARE(text.angle, 450.0);
        QCOMPARE(text.originpos, 6);
        QCOMPARE(text.scale, 7.0);
        QTEST(text.numberoflines, "numberoflines");
        QTEST(text.lines, "lines");
        QTEST(laf.next(), "next");
    }

    void wirePaths_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QStringList>("properties"); // the property names of each path
        QTest::addColumn<QList<int>>("views");       // the number of views of each path
        // Templates for one signal point, one one-line property and one view, joined in each row
        // so they fall around path breaks.
        const QByteArray sigp = "SIGP 0 1 2 - - -\n";
        const QByteArray prop = "PROP 0 p 1\nv\nENDPROP\n";
        const QByteArray view = "VIEW 1 1 0 1 3 0 0 0 1 0 p\n";
        // A property opens a new path and belongs to it; points and views go to whichever path is
        // open when they are read.
        QTest::newRow("one path") << sigp + sigp + "ENDWIRE" << QList<int>{2} << QStringList{""}
                                  << QList<int>{0};
        QTest::newRow("property opens a path")
            << prop + sigp + sigp + "ENDWIRE" << QList<int>{0, 2} << QStringList{"", "p"} << QList<int>{0, 0};
        // A path opened by a property and closed by ENDWIRE with no points is dropped; a first
        // path without points is kept, as the previous row shows.
        QTest::newRow("empty last path dropped")
            << sigp + prop + "ENDWIRE" << QList<int>{1} << QStringList{""} << QList<int>{0};
        // Without ENDWIRE, the path still open at end of input is dropped even though it holds a
        // point.
        QTest::newRow("open path at end of file")
            << sigp + prop + sigp << QList<int>{1} << QStringList{""} << QList<int>{0};
        QTest::newRow("ENDNET does not end a wire")
            << sigp + "ENDNET\n" + sigp + "ENDWIRE" << QList<int>{2} << QStringList{""} << QList<int>{0};
        // Traced: a view and a point in path 1; a property, two views and three points in path 2;
        // a property and one point in path 3. This gives sizes {1, 3, 1} and views {1, 2, 0}.
        QTest::newRow("views go with their path")
            << view + sigp + prop + view + view + sigp + sigp + sigp + prop + sigp + "ENDWIRE"
            << QList<int>{1, 3, 1} << QStringList{"", "p", "p"} << QList<int>{1, 2, 0};
    }
    void wirePaths()
    {
        QFETCH(QByteArray, body);
        // The first value after WIRE is not checked; the next three are the colour, line type and
        // line width.
        Laf laf("WIRE 1 2 3 4\n" + body);
        const SDWire wire = laf.reader.parseWire(laf.parser);
        QCOMPARE(wire.color, 2);
        QCOMPARE(wire.linetype, 3);
        QCOMPARE(wire.linewidth, 4);
        QTEST(pathSizes(wire), "sizes");
        QStringList properties;
        // The property names of a path are joined with commas, so a path without properties gives
        // an empty string.
        for (const SDNetPath &path : wire.paths)
            properties.append(path.properties.keys().join(','));
        QTEST(properties, "properties");
        QList<int> views;
        for (const SDNetPath &path : wire.paths)
            views.append(int(path.views.size()));
        QTEST(views, "views");
    }

    void drawingSettings()
    {
        {
            // An empty LANDATA still leaves defaults, such as frame colour 3 and alias property
            // noMount, and consumes its ENDLANDATA.
            Laf laf("LANDATA\nENDLANDATA\nFONT");
            const SDLanData lan = laf.reader.parseLandata(laf.parser);
            QVERIFY(lan.fonts.isEmpty());
            QCOMPARE(lan.defcolor.frame, 3);
            QCOMPARE(lan.nomount.aliaspropname, QStringLiteral("noMount"));
            QCOMPARE(laf.next(), QStringLiteral("FONT"));
        }
        // Each line exercises one row kind; DEFCOLOR deliberately holds fewer values than are read
        // for it.
        Laf laf("LANDATA\n"
                "PATH S 1 a /p\nPATH B 1 b /q\n"
                "FONT 1 1 1 1 1 1 a.fnt k.fnt A\nFONT 1 2 2 2 2 2 b.fnt k.fnt B\n"
                "NOMOUNT 4 alias value extra\n"
                "VARIATION 0 * reference\n"
                "DEFCOLOR 1 2 3\nDEFWIDE 9 9 9 9\nDEFFILL 5\n"
                "NOTATION %% %% [ ] , - -\n"
                "ENDLANDATA");
        const SDLanData lan = laf.reader.parseLandata(laf.parser);
        QCOMPARE(lan.pathsS.value(1).path, QStringLiteral("/p"));
        QCOMPARE(lan.pathsB.value(1).path, QStringLiteral("/q"));
        // Both FONT rows use number 1, so the second replaces the first and a single font remains,
        // with b.fnt.
        QCOMPARE(lan.fonts.size(), 1);
        QCOMPARE(lan.fonts.value(1).asciifontfile, QStringLiteral("b.fnt"));
        // NOMOUNT 4 is expected to read as display style 0, while its three words are kept.
        QCOMPARE(lan.nomount.displaystyle, 0);
        QCOMPARE(lan.nomount.aliaspropname, QStringLiteral("alias"));
        QCOMPARE(lan.nomount.aliaspropvalue, QStringLiteral("value"));
        QCOMPARE(lan.nomount.extravalue.toString(), QStringLiteral("extra"));
        QVERIFY(!lan.variation.display);
        // A row with too few values takes the next row's keyword and values, and that row is lost.
        QCOMPARE(lan.defcolor.property, 0); // the word DEFWIDE
        QCOMPARE(lan.defcolor.frame, 9);
        // DEFWIDE's values were taken by DEFCOLOR, so the width settings stay at 0.
        QCOMPARE(lan.defwide.net, 0);
        QCOMPARE(lan.deffill, 5);
        // The doubled %% is taken as the single character %.
        QCOMPARE(lan.notation.neglogicstart, QChar('%'));
        QCOMPARE(lan.notation.busstart, QChar('['));
    }

    void blocks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("sheets");
        QTest::addColumn<QStringList>("properties"); // of the first sheet
        QTest::addColumn<int>("components");
        // A sheet number that is not a number is keyed 0.
        QTest::newRow("sheet number not a number")
            << QByteArray("CIR s abc\nENDCIR") << QList<int>{0} << QStringList() << 0;
        // Inside a sheet, a PIN record is passed over, but the PROP within it still becomes a
        // sheet property.
        QTest::newRow("PIN skipped, its PROP taken")
            << QByteArray("CIR s 1\nPIN 1 1 0 0\nPROP 0 p 1\nv\nEND\n"
                          "ENDPIN\nENDCIR")
            << QList<int>{1} << QStringList{"p"} << 0;
        // A quoted ENDCIR is a string, not the end of the block, so the following PROP is still
        // read.
        QTest::newRow("quoted ENDCIR does not end")
            << QByteArray("CIR s 1\n\"ENDCIR\"\nPROP 0 p 1\nv\nEND\nENDCIR") << QList<int>{1}
            << QStringList{"p"} << 0;
        // Only the first block of a file is read; the second CIR and its property are not.
        QTest::newRow("second CIR not read")
            << QByteArray("CIR s 1\nENDCIR\nCIR t 2\nPROP 0 p 1\nv\nEND\nENDCIR") << QList<int>{1}
            << QStringList() << 0;
        QTest::newRow("quoted CIR opens")
            << QByteArray("\"CIR\" s 4\nENDCIR") << QList<int>{4} << QStringList() << 0;
        // Two components with id 1: the later record replaces the earlier, leaving one.
        QTest::newRow("same component id replaced")
            << QByteArray("CIR s 1\nCOMP S 1 0 5 1 0 4 0 0 0 1 0 0 0 a.smb \nENDCOMP\n"
                          "COMP S 1 0 5 1 0 4 0 0 0 1 0 0 0 b.smb \nENDCOMP\nENDCIR")
            << QList<int>{1} << QStringList() << 1;
        // Block keywords are upper case only; a lower-case cir opens nothing and draws the
        // neither-block diagnostic.
        QTest::newRow("neither CIR nor LIB")
            << QByteArray("cir s 1\nENDCIR") << QList<int>() << QStringList() << 0;
        // Characters that start no token are passed over, and the records around them are read.
        for (const char *odd : {"(", ")", ";", "\\", "\x01", "\x7f", "\x80", "\xb4", "\xff"}) {
            // Rows are named by the byte's hex value, e.g. character 7f, since several of the
            // bytes cannot be printed.
            QTest::addRow("character %02x", uchar(*odd))
                << QByteArray("CIR s 1\nPROP 0 a 1\nv\nEND\n") + odd + odd + " " + odd +
                       "\nPROP 0 b 1\nv\nEND\nCOMP S 1 0 5 1 0 4 0 0 0 1 0 0 0 a.smb \n" + odd +
                       "\nENDCOMP\n" + odd + "ENDCIR"
                << QList<int>{1} << QStringList{"a", "b"} << 1;
        }
        // NUL bytes between tokens are passed over, and the value line v\0w is cut at its NUL.
        QTest::newRow("NUL") << BYTES("CIR s 1\n\0\0PROP 0 a 1\nv\0w\nEND\n\"x\0 ENDCIR") << QList<int>{1}
                             << QStringList{"a"} << 0;
    }
    void blocks()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, properties);
        SDSchematic design;
        SDDiagnostics diagnostics;
        LafFile file = lafStream(content);
        readLafFile(design, file.get(), "t.laf", diagnostics);
        QList<int> sheets = design.sheets.keys();
        // The keys are sorted so the comparison does not depend on the container's key order.
        std::sort(sheets.begin(), sheets.end());
        QTEST(sheets, "sheets");
        // No sheet means the file held no block, and that must be reported.
        if (sheets.isEmpty()) {
            QVERIFY(diagnosticsText(diagnostics).contains("neither a CIR nor a LIB"));
            return;
        }
        const SDSheet &sheet = design.sheets[sheets.first()];
        QStringList names = sheet.properties.keys();
        names.sort();
        QCOMPARE(names, properties);
        QTEST(int(sheet.components.size()), "components");
    }

    // A file that does not begin with a CIR or LIB block is reported as such after reading no more than its
    // first megabyte, whatever follows; a sheet after a long run of blank lines is still read.
    void noRecordFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("refused");
        // Each row is 4 MiB, far beyond the first megabyte that the reader looks through.
        constexpr qsizetype size = 4 * 1024 * 1024;
        QByteArray random = pseudoRandomBytes(size);
        // Setting the first byte to Q keeps the random run from beginning with a CIR or LIB token.
        random[0] = 'Q';
        QTest::newRow("random bytes") << random << true;
        QTest::newRow("NUL bytes") << QByteArray(size, '\0') << true;
        QTest::newRow("one repeated letter") << QByteArray(size, 'a') << true;
        QTest::newRow("blanks") << QByteArray(size, ' ') << true;
        // 4 MiB of line feeds push the sheet past the first megabyte, so it is refused; the 900
        // KiB in the last row leave it within reach.
        QTest::newRow("line feeds, then a sheet") << QByteArray(size, '\n') + "CIR s 1\nENDCIR\n" << true;
        // An unclosed quoted string, or a CIR run into a 4 MiB word, must also stop within the
        // limit.
        QTest::newRow("one open string") << '"' + QByteArray(size, 'C') << true;
        QTest::newRow("CIR and a long word") << "CIR" + QByteArray(size, 'x') << true;
        QTest::newRow("blank lines, then a sheet") << QByteArray(900 * 1024, '\n') + "CIR s 1\nENDCIR\n"
                                                   << false;
    }
    void noRecordFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, refused);
        SDSchematic design;
        SDDiagnostics diagnostics;
        LafFile file = lafStream(content);
        readLafFile(design, file.get(), "t.laf", diagnostics);
        QCOMPARE(design.sheets.isEmpty(), refused);
        QCOMPARE(diagnosticsText(diagnostics).contains("neither a CIR nor a LIB"), refused);
        // ftell shows how far the stream was read; a refusal must come within 1 MiB plus a 16-byte
        // margin.
        if (refused)
            QVERIFY2(std::ftell(file.get()) <= 1024 * 1024 + 16,
                     qPrintable(QString::number(std::ftell(file.get()))));
    }

    // Empty value lines count towards the line count but are not kept (the schematic file holds none).
    void emptyValueLines()
    {
        SDSchematic design;
        SDDiagnostics diagnostics;
        // p announces 5 lines (empty, a with CR LF, empty, b, empty); q announces 2, but the input
        // ends after one empty line.
        LafFile file = lafStream("CIR s 1\nPROP 0 p 5\n\na\r\n\nb\n\nENDPROP\nPROP 0 q 2\n\n");
        readLafFile(design, file.get(), "t.laf", diagnostics);
        const SDProperty p = design.sheets.value(1).properties.value("p");
        QCOMPARE(p.lines, QStringList({"a", "b"}));
        QCOMPARE(p.linecount, 5);
        // getProperty gives the first kept line, a, not the leading empty line.
        QCOMPARE(getProperty(design.sheets.value(1).properties, "p"), QStringLiteral("a"));
        const SDProperty q = design.sheets.value(1).properties.value("q");
        QVERIFY(q.lines.isEmpty());
        QCOMPARE(q.linecount, 1); // the file ends after one line
    }

    // A sheet without a name (or with one XML cannot carry) is named by its number, so that the schematic
    // file written from it opens with the sheet and its components.
    void namelessSheet_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty") << QByteArray("\"\"");
        QTest::newRow("control characters only") << QByteArray("\"\x01\x02\"");
    }
    void namelessSheet()
    {
        QFETCH(QByteArray, name);
        SDSchematic design;
        SDDiagnostics diagnostics;
        LafFile file =
            lafStream("CIR " + name + " 7\nCOMP S 1 0 5 1 0 4 0 0 0 1 0 0 0 a.smb \nENDCOMP\nENDCIR\n");
        QVERIFY(readLafFile(design, file.get(), "t.laf", diagnostics));
        QCOMPARE(design.sheets.value(7).name, QStringLiteral("7"));
        QCOMPARE(diagnosticsText(diagnostics),
                 QStringLiteral("t.laf:1: the sheet has no name; it is named 7"));

        QTemporaryDir dir;
        QVERIFY(design.writeXml(dir.filePath("d.xml"), "d", true));
        SDSchematic back;
        QString path = dir.filePath("d.xml");
        // readXml is expected to give 7, the sheet's number, and the sheet keeps its component
        // through the XML.
        QCOMPARE(back.readXml(path), 7);
        QCOMPARE(back.sheets.value(7).components.size(), 1);
    }

    void directory_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one file at a time") << 1;
        QTest::newRow("several files at once") << 3;
    }

    // Names, order and replacement across the files of a directory, and its problems in file order, whether
    // the files are read one after another or several at once.
    void directory()
    {
        QFETCH(int, threads);
        // setReadThreads is a static setting, so the guard resets it to 0 when the test leaves,
        // also after a failed check, and later tests are unaffected.
        SDSchematic::setReadThreads(threads);
        const auto restore = qScopeGuard([] { SDSchematic::setReadThreads(0); });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // b, a and f all hold sheet 1; A.laf and c.laf hold cells whose names differ only in case;
        // notes.txt is not a LAF file.
        const auto design = designOf(dir, {{"b.laf", "CIR second 1\nENDCIR\n"},
                                           {"a.laf", "CIR first 1\nENDCIR\n"},
                                           {"A.laf", "LIB res_10k\nPIN 1 1 0 0\nENDPIN\nENDLIB\n"},
                                           {"c.laf", "LIB Res_10K\nENDLIB\n"},
                                           {"X.LAF", "CIR upper 2\nENDCIR\n"},
                                           {"notes.txt", "CIR notes 3\nENDCIR\n"},
                                           {"d.laf", "CIR cut 5\nPROP 0 p 1\n"},
                                           {"e.laf", "neither\n"},
                                           {"f.laf", "CIR third 1\nENDCIR\n"},
                                           {"g.laf", "CIR cut 6\n"}});
        // Only .laf names are listed, with the suffix matched in any case, sorted with upper-case
        // names first.
        QCOMPARE(design->lafFiles, (QStringList{"A.laf", "X.LAF", "a.laf", "b.laf", "c.laf", "d.laf", "e.laf",
                                                "f.laf", "g.laf"}));
        QList<int> sheets = design->sheets.keys();
        std::sort(sheets.begin(), sheets.end());
        QCOMPARE(sheets, (QList<int>{1, 5, 6}));
        // Sheet 1 is given three times, and f.laf, the last in name order, wins.
        QCOMPARE(design->sheets[1].name, QStringLiteral("third"));
        // Cell names are upper-cased, so c.laf's Res_10K replaces A.laf's res_10k under one key.
        QCOMPARE(design->cells.keys(), QStringList{"RES_10K"});
        QVERIFY(design->cells["RES_10K"].pins.isEmpty()); // c.laf replaced A.laf's cell
        // The cut file keeps its sheet and is reported.
        QCOMPARE(design->sheets[5].properties.value("p").linecount, 0);
        QCOMPARE(diagnosticsText(design->lafDiagnostics),
                 QStringLiteral("d.laf:3: the file ends before ENDCIR\n"
                                "e.laf:1: holds neither a CIR nor a LIB block\n"
                                "g.laf:2: the file ends before ENDCIR"));
        // parseLafDirectory reports false for this directory of cut and block-less files;
        // unreadableFile shows the same for files that cannot be opened.
        QVERIFY(!design->parseLafDirectory());
    }

    // Equal short texts, one-line value lists and one-property pin tables of a file are held once; a change
    // to one record still leaves the others as they were read.
    // Properties and pins in any order, a name or pin id given again replacing the earlier record; views
    // stay in file order.
    void componentRecordsByKey()
    {
        // Property a is given twice (2, then 4) and pin 1 twice (bits 1, then 7); views 9 and 1
        // come in that order.
        Laf laf("COMP S 1 -1 5 1 0 4 0 0 0 1 0 0 1 res.smb\n"
                "PROP 0 z 1\n1\nENDPROP\nPROP 0 a 1\n2\nENDPROP\nVIEW 9 1 0 1 3 0 0 0 1 0 z\n"
                "PROP 0 m 1\n3\nENDPROP\nPROP 0 a 1\n4\nENDPROP\nVIEW 1 1 0 1 3 0 0 0 1 0 a\n"
                "COMPPIN 3 1 0 0 1\nENDCOMPPIN\nCOMPPIN 1 1 0 0 1\nENDCOMPPIN\n"
                "COMPPIN 2 1 0 0 1\nPROP 0 q 1\n5\nENDPROP\nPROP 0 p 1\n6\nENDPROP\nENDCOMPPIN\n"
                "COMPPIN 1 7 0 0 1\nENDCOMPPIN\nENDCOMP\nNEXT");
        const SDComponent c = laf.reader.parseComp(laf.parser);
        QCOMPARE(laf.next(), QStringLiteral("NEXT"));
        // The expected string lists properties sorted by name, views in file order and pins by id
        // with their bits and properties, so every replacement and ordering rule shows in one
        // comparison.
        QCOMPARE(keyedRecords(c),
                 QStringLiteral("a=4 m=3 z=1 | views 9 1 | pin 1 bits 7:  | pin 2 bits 1: p=6 q=5 | "
                                "pin 3 bits 1: "));
    }

    void equalRecordsShareStorage()
    {
        // The two components differ only in id and reference; their file name, partName value and
        // pin table are equal.
        const QString comp = QStringLiteral(
            "COMP S 1 -1 %1 1 0 4 0 0 0 1 0 0 1 res.smb\nPROP 0 reference 1\nR%1\nENDPROP\n"
            "PROP 0 partName 1\nRES\nENDPROP\nCOMPPIN 1 1 0 0 1\nPROP 0 pinNumber 1\n1\nENDPROP\nENDCOMPPIN\n"
            "ENDCOMP\n");
        QTemporaryDir dir;
        const auto design =
            designOf(dir, {{"a.laf", ("CIR a 1\n" + comp.arg(1) + comp.arg(2) + "ENDCIR\n").toLatin1()}});
        SDSheet &sheet = design->sheets[1];
        QCOMPARE(sheet.components.size(), 2);
        SDComponent &a = sheet.components[1];
        const SDComponent &b = sheet.components[2];
        QCOMPARE(b.filename, QStringLiteral("RES.SMB"));
        // isSharedWith checks that the two implicitly shared values use the same data, not merely
        // equal data.
        QVERIFY(a.filename.isSharedWith(b.filename));
        QVERIFY(a.pins[1].properties.isSharedWith(b.pins[1].properties));
        QVERIFY(a.properties["partName"].lines.isSharedWith(b.properties["partName"].lines));
        QCOMPARE(getReference(b.properties), QStringLiteral("R2"));

        // Writing through a's non-const access detaches its copy, so b still reads RES and pin
        // number 1.
        a.properties["partName"].lines[0] = QStringLiteral("CAP");
        a.pins[1].properties["pinNumber"].lines[0] = QStringLiteral("9");
        QCOMPARE(getPartName(b.properties), QStringLiteral("RES"));
        QCOMPARE(getProperty(b.pins[1].properties, QStringLiteral("pinNumber")), QStringLiteral("1"));
    }

    void hugeTokensStayBounded_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<char>("fill");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<double>("bound"); // times the token's size
        // Each row places a 16 MiB run of fill between head and tail; bound is the peak memory
        // allowed, as a multiple of that size.
        QTest::newRow("line feeds in a quoted sheet name") << QByteArray("CIR \"") << '\n'
                                                           << QByteArray("\" 1\n") << 13.0;
        QTest::newRow("word as the sheet name") << QByteArray("CIR ") << 'w' << QByteArray(" 1\n") << 13.0;
        QTest::newRow("value line of a property")
            << QByteArray("CIR a 1\nPROP 0 title 1\n") << 'v' << QByteArray("\nENDPROP\n") << 13.0;
        // Empty lines are counted, not kept.
        QTest::newRow("empty value lines of a property")
            << "CIR a 1\nPROP 0 title " + QByteArray::number(16 * 1024 * 1024 - 1) << '\n'
            << QByteArray("ENDPROP\n") << 4.0;
    }

    // A huge token or value line from a damaged file takes a small multiple of its size through reading the
    // file and writing the design, also when the file goes on after it.
    void hugeTokensStayBounded()
    {
        QB_SKIP_UNDER_ADDRESS_SANITIZER();
        QFETCH(QByteArray, head);
        QFETCH(char, fill);
        QFETCH(QByteArray, tail);
        constexpr qsizetype size = 16 * 1024 * 1024;
        QTemporaryDir dir;
        QByteArray after;
        // 2000 properties after the token show that reading goes on past it; the child checks that
        // they all arrived.
        for (int i = 0; i < 2000; ++i)
            after +=
                "PROP 0 p" + QByteArray::number(i) + " 1\nvalue " + QByteArray::number(i) + "\nENDPROP\n";
        QVERIFY(
            writeFile(dir.filePath("d_1.laf"), head + QByteArray(size, fill) + tail + after + "ENDCIR\n"));
        const QString out = dir.filePath("out/d.xml");
        QVERIFY(QDir().mkpath(dir.filePath("out")));

        // With read false the child does nothing and gives the baseline peak; with true it reads
        // and writes the design, exiting with 2 or 3 when the result is wrong.
        const auto work = [&](bool read) {
            if (!read)
                return;
            SDSchematic design(dir.path(), true);
            if (design.sheets.size() != 1 || design.sheets.begin()->properties.size() < 2000)
                std::_Exit(2);
            if (!design.writeXml(out, QStringLiteral("d"), true))
                std::_Exit(3);
        };
        const long idle = childPeakKiB([&] { work(false); });
        const long busy = childPeakKiB([&] { work(true); });
        // Both runs must report a positive peak in KiB for the difference to mean anything.
        QVERIFY2(idle > 0 && busy > 0, "the reading child failed");
        // The extra peak as a multiple of the token size: e.g. busy - idle = 200000 KiB gives
        // 200000 * 1024 / 16777216 ≈ 12.2, under 13.
        const double taken = double(busy - idle) * 1024.0 / double(size);
        // (A run of line feeds in a quoted text becomes twice as many characters, "\\n" each.)
        QFETCH(double, bound);
        QVERIFY2(taken < bound,
                 qPrintable(QStringLiteral("took %1 times the token's size").arg(taken, 0, 'f', 1)));
    }

    // Runs with one read thread and with three, like directory.
    void unreadableFile_data() { directory_data(); }

    void unreadableFile()
    {
        QFETCH(int, threads);
        SDSchematic::setReadThreads(threads);
        const auto restore = qScopeGuard([] { SDSchematic::setReadThreads(0); });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath("a.laf"), "CIR a 1\nENDCIR\n"));
        SDSchematic design;
        // The directory and file list are set directly rather than listed, so two of the names do
        // not exist.
        design.lafDirectory = dir.path();
        design.lafFiles = QStringList{"gone.laf", "a.laf", "lost.laf"};
        QVERIFY(!design.parseLafDirectory());
        QCOMPARE(design.sheets.keys(), QList<int>{1});
        QCOMPARE(design.failedLafFiles, (QStringList{dir.filePath("gone.laf"), dir.filePath("lost.laf")}));
        QCOMPARE(diagnosticsText(design.lafDiagnostics),
                 QStringLiteral("gone.laf:0: cannot be opened\nlost.laf:0: cannot be opened"));
    }
};

QTEST_GUILESS_MAIN(TestSDLafReader)
#include "tst_sdlafreader.moc"
