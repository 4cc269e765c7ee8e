// The component and net tables and the one-pin-nets report as functions over a design, without a window:
// the tables against what the sample design holds (its sheets inline or in sheet files), the pins on a net,
// and the merging of nets under the part names of net-naming symbols.
#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"
#include "tests/viewer/teesample.h"
#include "viewer/reporttables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

using Pins = QMap<QString, QStringList>;

SDComponent labelSymbol(int id, int type, const QString &partName, double x, double y)
{
    SDComponent symbol = sdComponent(id, partName, {sdPin(1, "1", x, y)}, "LABEL");
    symbol.comptype = type;
    sdSetProperty(symbol, "partName", {partName});
    return symbol;
}

QStringList netTableText(const NetTable &table)
{
    QStringList rows;
    for (auto net = table.cbegin(); net != table.cend(); ++net) {
        QStringList comps;
        for (auto comp = net->pins.cbegin(); comp != net->pins.cend(); ++comp)
            comps << comp.key() + ":" + comp.value().join(',');
        rows << net.key() + "=" + comps.join(' ');
        if (net->netLabel != net.key())
            rows << "label of " + net.key() + " is " + net->netLabel;
    }
    return rows;
}

// A design read as the window reads it, with the sheet numbers it lists.
struct ReadDesign
{
    std::unique_ptr<SDSchematic> design = std::make_unique<SDSchematic>();
    ReportSheets sheets;

    explicit ReadDesign(const QString &file)
    {
        QString path = file;
        if (design->readXml(path) == 0)
            return;
        sheets.design = design.get();
        sheets.designFile = path;
        for (const int number : std::as_const(design->sheetNumbers))
            sheets.sheetNumbers << QString::number(number);
    }
};

ReportColumns configuredColumns(const QStringList &attributes)
{
    return ReportColumns{attributes, "ScmPage", "ScmSymbolName", "PcbCoordinate", "PcbSide"};
}

} // namespace

Q_DECLARE_METATYPE(SDSheet)

class TestReportTables : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // One row per reference, from the sheet that holds it first; the references and pages are those of the
    // design's own component page index, the cells those of the components' properties.
    void componentTable()
    {
        const QString file = writeTeeSample(sampleDir, dir.path() + "/components", true);
        QVERIFY(!file.isEmpty());
        ReadDesign read(file);
        QVERIFY(read.sheets.design);
        ComponentTable table;
        buildComponentTable(table, read.sheets,
                            configuredColumns({"reference", "value", "ScmPage", "ScmSymbolName",
                                               "PcbCoordinate", "PcbSide", "partName", "nosuch"}));

        QMap<QString, int> firstPage;
        const SDSchematic *design = read.design.get();
        for (auto page = design->compPages.cbegin(); page != design->compPages.cend(); ++page)
            firstPage[page.key()] = qMin(firstPage.value(page.key(), INT_MAX), page->pagenr);
        QCOMPARE(table.keys(), firstPage.keys());
        QCOMPARE(table.keys(), QStringList({"+5V", "C1", "C2", "D1", "GND", "J1", "R1", "R2", "R3", "R4",
                                            "R5", "TP1", "U1"}));
        for (auto row = table.cbegin(); row != table.cend(); ++row) {
            QCOMPARE(row->reference, row.key());
            QCOMPARE(row->page, QString::number(firstPage.value(row.key())));
            QCOMPARE(row->values.value("ScmPage"), row->page);
            QCOMPARE(row->values.value("nosuch"), "-");
            // No layout viewer: no positions, so no cells for them.
            QVERIFY(!row->values.contains("PcbCoordinate"));
            QVERIFY(!row->values.contains("PcbSide"));
        }
        QCOMPARE(table["GND"].page, "1");
        QCOMPARE(table["J1"].values.value("value"), "-");
        QCOMPARE(table["R2"].values.value("value"), "4k7");
        QCOMPARE(table["+5V"].values.value("partName"), "VCC");
        QCOMPARE(table["U1"].values.value("ScmSymbolName"), "OPAMP");
        QCOMPARE(table["U1"].symbolName, "OPAMP");
        QCOMPARE(table["U1"].page, "2");

        // Positions fill the position cells of the components they name, two decimals each.
        CompPositions positions;
        positions.insert("R1", {true, QPointF(12.5, -3)});
        positions.insert("U1", {false, QPointF(-4, 7.254)});
        ComponentTable placed;
        buildComponentTable(placed, read.sheets, configuredColumns({"reference", "PcbCoordinate", "PcbSide"}),
                            positions);
        QCOMPARE(placed["R1"].values.value("PcbCoordinate"), "12.50 -3.00");
        QCOMPARE(placed["R1"].values.value("PcbSide"), "TOP");
        QCOMPARE(placed["U1"].values.value("PcbCoordinate"), "-4.00 7.25");
        QCOMPARE(placed["U1"].values.value("PcbSide"), "BOTTOM");
        QVERIFY(!placed["R2"].values.contains("PcbSide"));

        ComponentTable none;
        buildComponentTable(none, ReportSheets(), configuredColumns({"reference"}));
        QVERIFY(none.isEmpty());
    }

    void netTable_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::newRow("sheets in memory") << true;
        QTest::newRow("sheets in sheet files") << false;
    }

    // The pins on each net as the sample's drawing connects them: nets of one label on several sheets in one
    // row, "+5V" on the VCC symbol under that symbol's part name, nets without pins as empty rows.
    void netTable()
    {
        QFETCH(bool, inlineSheets);
        const QString file =
            writeTeeSample(sampleDir, dir.path() + (inlineSheets ? "/inline" : "/sheetfiles"), inlineSheets);
        QVERIFY(!file.isEmpty());
        ReadDesign read(file);
        QVERIFY(read.sheets.design);
        QCOMPARE(read.design->loaded, inlineSheets);
        NetTable table;
        buildNetTable(table, read.sheets);
        const QStringList expected{"%RESET%=R5:2",
                                   "AMP_OUT=R2:2 U1:1",
                                   "D0=",
                                   "D1=",
                                   "D2=",
                                   "D3=",
                                   "FB=R3:1 R4:2 U1:2",
                                   "GND=C1:1 D1:1 J1:2 R4:1",
                                   "SIG_IN=C1:2 D1:2 R1:2 TP1:1",
                                   "VCC=C2:1",
                                   "VOUT=R3:2 U1:3"};
        QCOMPARE(netTableText(table), expected);
        // The same again: nothing depends on the order of hashes.
        NetTable again;
        buildNetTable(again, read.sheets);
        QCOMPARE(netTableText(again), expected);
        const QString rule(80, '-');
        QCOMPARE(onePinNetsText(table),
                 "Nets with only one pin\n" + rule + "\n%RESET%\tR5\t2\nVCC\tC2\t1\n" + rule + "\n");
        if (inlineSheets)
            return;
        // A sheet file that cannot be read leaves its sheet out of both tables.
        QVERIFY(QFile::remove(SDSchematic::sheetFileName(file, 2)));
        NetTable withoutSheet2;
        buildNetTable(withoutSheet2, read.sheets);
        QCOMPARE(netTableText(withoutSheet2),
                 QStringList({"AMP_OUT=R2:2", "D0=", "D1=", "D2=", "D3=", "GND=C1:1 D1:1 J1:2",
                              "SIG_IN=C1:2 D1:2 R1:2 TP1:1"}));
        ComponentTable components;
        buildComponentTable(components, read.sheets, configuredColumns({"reference"}));
        QCOMPARE(components.keys(), QStringList({"C1", "D1", "GND", "J1", "R1", "R2", "TP1"}));
    }

    void collectNetPins_data()
    {
        QTest::addColumn<SDSheet>("sheet");
        QTest::addColumn<QString>("partName");
        QTest::addColumn<Pins>("pins");

        SDSheet twice = sdSheet(1);
        twice.components.insert(1, sdComponent(1, "R1", {sdPin(1, "1", 10, 0), sdPin(2, "2", 20, 0)}));
        twice.nets.insert(1, sdNet(1, {{tee(10, 0), tee(10.005, 0)}, {tee(20, 0.0099), sdVertex(20, 0)}}));
        QTest::newRow("one pin near two vertices") << twice << "" << Pins{{"R1", {"1", "1", "2"}}};

        SDSheet far = sdSheet(1);
        far.components.insert(1, sdComponent(1, "R1", {sdPin(1, "1", 10, 0)}));
        far.nets.insert(1, sdNet(1, {{tee(10.011, 0), sdVertex(10, 0, 1)}}));
        QTest::newRow("too far, not a T vertex") << far << "" << Pins{};

        SDSheet unnumbered = sdSheet(1);
        unnumbered.components.insert(1, sdComponent(1, "R1", {sdPin(1, "", 10, 0)}));
        unnumbered.components.insert(2, sdComponent(2, "R2", {sdPin(1, "1", 10, 0)}));
        unnumbered.components.insert(3, sdComponent(3, "", {sdPin(1, "1", 30, 0)}));
        unnumbered.nets.insert(1, sdNet(1, {{tee(10, 0), tee(30, 0)}}));
        QTest::newRow("no pin number ends the vertex; no reference") << unnumbered << "" << Pins{};

        SDSheet stacked = sdSheet(1);
        stacked.components.insert(9, sdComponent(9, "R9", {sdPin(1, "1", 10, 0)}));
        stacked.components.insert(2, sdComponent(2, "R2", {sdPin(1, "7", 10, 0)}));
        stacked.nets.insert(1, sdNet(1, {{tee(10, 0)}}));
        QTest::newRow("lowest component id first") << stacked << "" << Pins{{"R2", {"7"}}};

        SDSheet labelled = sdSheet(1);
        labelled.components.insert(1, labelSymbol(1, 64, "VDD", 10, 0));
        labelled.components.insert(2, sdComponent(2, "R2", {sdPin(1, "1", 10, 0)}));
        labelled.components.insert(3, labelSymbol(3, 512, "VDD_IO", 30, 0));
        labelled.components.insert(4, labelSymbol(4, 4, "NOLABEL", 40, 0));
        labelled.nets.insert(1, sdNet(1, {{tee(10, 0), tee(30, 0)}, {tee(40, 0)}}));
        QTest::newRow("label symbols: last part name, scan goes on")
            << labelled << "VDD_IO" << Pins{{"NOLABEL", {"1"}}, {"R2", {"1"}}};

        // Pins are looked up by position: a pin just across a unit square's edge is still within reach,
        // and a pin or vertex off the plane meets nothing.
        SDSheet edge = sdSheet(1);
        edge.components.insert(1, sdComponent(1, "R1", {sdPin(1, "1", 9.996, -0.002)}));
        edge.components.insert(2, sdComponent(2, "R2", {sdPin(1, "2", qQNaN(), 0), sdPin(2, "3", 30, 0)}));
        edge.nets.insert(1, sdNet(1, {{tee(10.003, 0.003), tee(qQNaN(), 0), tee(30, qInf())}}));
        QTest::newRow("across a square's edge; off the plane") << edge << "" << Pins{{"R1", {"1"}}};

        SDSheet unnamed = sdSheet(1);
        unnamed.components.insert(1, labelSymbol(1, 32, "VDD", 10, 0));
        unnamed.components.insert(2, labelSymbol(2, 64, "", 30, 0));
        unnamed.nets.insert(1, sdNet(1, {{tee(10, 0), tee(30, 0)}}));
        QTest::newRow("the last label symbol names the net, also without a part name")
            << unnamed << "" << Pins{};
    }

    void collectNetPins()
    {
        QFETCH(SDSheet, sheet);
        QFETCH(QString, partName);
        QFETCH(Pins, pins);
        Pins found;
        QCOMPARE(::collectNetPins(found, sheet.nets.value(1), sheet), partName);
        QCOMPARE(found, pins);
    }

    // A net on a net-naming symbol goes under the symbol's part name, taking along the row of its label and
    // joining what that name holds; later nets of the label follow it there.
    void netTableMerges()
    {
        SDSchematic design;
        design.name = "merge";
        SDSheet s1 = sdSheet(1);
        s1.name = "merge";
        s1.components.insert(1, sdComponent(1, "R1", {sdPin(1, "1", 10, 0)}));
        s1.components.insert(2, sdComponent(2, "R3", {sdPin(1, "1", 50, 0)}));
        s1.nets.insert(1, sdNet(1, {{tee(10, 0)}}, "X"));
        s1.nets.insert(2, sdNet(2, {{tee(50, 0)}}, "VDD"));
        SDSheet s2 = sdSheet(2);
        s2.name = "merge";
        s2.components.insert(1, sdComponent(1, "R4", {sdPin(1, "1", 10, 0)}));
        s2.components.insert(2, labelSymbol(2, 64, "VDD", 20, 0));
        s2.nets.insert(1, sdNet(1, {{tee(10, 0), tee(20, 0)}}, "X"));
        SDSheet s3 = sdSheet(3);
        s3.name = "merge";
        s3.components.insert(1, sdComponent(1, "R5", {sdPin(1, "2", 10, 0)}));
        s3.nets.insert(1, sdNet(1, {{tee(10, 0)}}, "X"));
        s3.nets.insert(2, sdNet(2, {{tee(90, 0)}}, "LONE"));
        design.sheets = {{1, s1}, {2, s2}, {3, s3}};
        design.sheetNumbers = {1, 2, 3};
        const QString file = dir.path() + "/merge/merge.xml";
        QDir().mkpath(dir.path() + "/merge");
        QVERIFY(design.writeXml(file, "merge", true));
        ReadDesign read(file);
        QVERIFY(read.sheets.design);
        NetTable table;
        buildNetTable(table, read.sheets);
        QCOMPARE(netTableText(table), QStringList({"LONE=", "VDD=R1:1 R3:1 R4:1 R5:2"}));
        const QString rule(80, '-');
        QCOMPARE(onePinNetsText(table),
                 "Nets with only one pin\n" + rule + "\nNo one pin nets found\n" + rule + "\n");
    }

    // The note a report carries of a design read only in part: "This report is incomplete:" and one line for
    // what the names of a block lack, then one for each sheet not read whole, a run of sheets numbered one
    // after the other with the same gap told once; the sheets read whole between them end a run, and so does
    // a number the design does not have. Both tables give the same note, and the one-pin report puts it
    // first; a design read whole gives none. A block's design names its file where its read stopped.
    void reportNote_data()
    {
        // "whole"; "cut" in sheet 2; "after" its sheets; "missing": sheet files, those of 3 to 5 and 7 gone;
        // "gone 3": sheet files, that of 3 gone
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("namesCut"); // a block's names cut at this line of the file above (0: not)
        QTest::addColumn<bool>("namesCutInside");
        QTest::addColumn<bool>("ofBlock");           // the design is a block's
        QTest::addColumn<QList<int>>("numbers");     // the sheet numbers listed, empty: 1 to 12
        QTest::addColumn<QStringList>("sheetNotes"); // of the "cut" and "gone 3" kinds: @line, @file
        const QList<int> twelve;
        QTest::newRow("read whole") << "whole" << qint64(0) << false << false << twelve << QStringList();
        QTest::newRow("cut in sheet 2 of 12")
            << "cut" << qint64(0) << false << false << twelve
            << QStringList{"Sheet 2 is incomplete: the file could be read only up to line @line.",
                           "Sheets 3 to 12 are not loaded: the file could be read only up to line @line."};
        QTest::newRow("sheet files missing, in two runs")
            << "missing" << qint64(0) << false << false << twelve << QStringList();
        QTest::newRow("block names not reached")
            << "whole" << qint64(869) << false << false << twelve << QStringList();
        QTest::newRow("block names cut inside, sheet 2 cut")
            << "cut" << qint64(905) << true << false << twelve
            << QStringList{"Sheet 2 is incomplete: the file could be read only up to line @line.",
                           "Sheets 3 to 12 are not loaded: the file could be read only up to line @line."};
        QTest::newRow("sheets 1, 2, 5, 9, cut in sheet 2")
            << "cut" << qint64(0) << false << false << QList<int>{1, 2, 5, 9}
            << QStringList{"Sheet 2 is incomplete: the file could be read only up to line @line.",
                           "Sheet 5 is not loaded: the file could be read only up to line @line.",
                           "Sheet 9 is not loaded: the file could be read only up to line @line."};
        QTest::newRow("sheet 3 listed twice, cut in sheet 2")
            << "cut" << qint64(0) << false << false << QList<int>{1, 2, 3, 3, 4}
            << QStringList{"Sheet 2 is incomplete: the file could be read only up to line @line.",
                           "Sheets 3 to 4 are not loaded: the file could be read only up to line @line."};
        QTest::newRow("sheet 3 listed twice, its file gone")
            << "gone 3" << qint64(0) << false << false << QList<int>{1, 2, 3, 3, 4}
            << QStringList{"Sheet 3 is not loaded: @file cannot be read."};
        QTest::newRow("sheets 1 to 3, 3 listed twice, cut in sheet 2")
            << "cut" << qint64(0) << false << false << QList<int>{1, 2, 3, 3}
            << QStringList{"Sheet 2 is incomplete: the file could be read only up to line @line.",
                           "Sheet 3 is not loaded: the file could be read only up to line @line."};
        QTest::newRow("block's file cut in sheet 2")
            << "cut" << qint64(0) << false << true << twelve
            << QStringList{
                   "Sheet 2 is incomplete: the file @file could be read only up to line @line.",
                   "Sheets 3 to 12 are not loaded: the file @file could be read only up to line @line."};
        QTest::newRow("block names not reached, block's file cut after its sheets")
            << "after" << qint64(869) << false << true << twelve
            << QStringList{
                   "The file @file could be read only up to line @line; every sheet it lists was read."};
    }
    void reportNote()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, namesCut);
        QFETCH(bool, namesCutInside);
        QFETCH(bool, ofBlock);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, sheetNotes);
        const QString folder = dir.path() + "/note " + QTest::currentDataTag();
        const bool inlineSheets = kind != "missing" && kind != "gone 3";
        const QString file = writeManySheetSample(sampleDir, folder, 12, inlineSheets);
        QVERIFY(!file.isEmpty());
        if (!numbers.isEmpty()) {
            // The design written anew with only the sheets of these numbers.
            SDSchematic design;
            QString path = file;
            QVERIFY(design.readXml(path) != 0);
            for (int n = 1; n <= 12; ++n) {
                if (!numbers.contains(n)) {
                    design.sheets.remove(n);
                    design.sheetNumbers.removeAll(n);
                    QFile::remove(SDSchematic::sheetFileName(file, n));
                }
            }
            QVERIFY(design.writeXml(file, "sample", inlineSheets));
        }
        QStringList lines;
        if (namesCut > 0) {
            lines << QStringLiteral(
                         "The names of this block's components and nets %1: the file of the design "
                         "above could be read only up to line %2.")
                         .arg(namesCutInside ? "are incomplete" : "were not reached")
                         .arg(namesCut);
        }
        if (kind == "cut" || kind == "after") {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray whole = in.readAll();
            in.close();
            const qsizetype second = whole.indexOf("<CIR ", whole.indexOf("<CIR ") + 1);
            QVERIFY(second > 0);
            const QByteArray content =
                kind == "cut" ? whole.left(second + 300) : whole.left(whole.indexOf("<comppages>") + 300);
            QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(in.write(content), content.size());
            in.close();
            const qsizetype line = content.count('\n') + 1;
            for (const QString &note : std::as_const(sheetNotes))
                lines << QString(note)
                             .replace("@line", QString::number(line))
                             .replace("@file", QDir::toNativeSeparators(file));
        } else if (kind == "missing") {
            // Sheets 3 to 5 and 7 lose their files; 6 between them is read whole.
            for (const int n : {3, 4, 5, 7})
                QVERIFY(QFile::remove(SDSchematic::sheetFileName(file, n)));
            const auto name = [&file](int n) {
                return QDir::toNativeSeparators(SDSchematic::sheetFileName(file, n));
            };
            lines << QStringLiteral("Sheets 3 to 5 are not loaded: their files %1 to %2 cannot be read.")
                         .arg(name(3), name(5))
                  << QStringLiteral("Sheet 7 is not loaded: %1 cannot be read.").arg(name(7));
        } else if (kind == "gone 3") {
            const QString three = SDSchematic::sheetFileName(file, 3);
            QVERIFY(QFile::remove(three));
            for (const QString &note : std::as_const(sheetNotes))
                lines << QString(note).replace("@file", QDir::toNativeSeparators(three));
        }
        // A lone line of a read that stopped after every sheet comes without the heading.
        const QString note = lines.isEmpty() ? QString()
                             : lines.size() == 1 && lines.first().startsWith("The file")
                                 ? lines.first()
                                 : "This report is incomplete:\n" + lines.join('\n');

        ReadDesign read(file);
        QVERIFY(read.sheets.design);
        read.sheets.namesCutAtLine = namesCut;
        read.sheets.namesCutInside = namesCutInside;
        read.sheets.ofBlock = ofBlock;
        if (!numbers.isEmpty()) {
            // As a file listing a sheet twice gives them.
            read.design->sheetNumbers = numbers;
            read.sheets.sheetNumbers.clear();
            for (const int n : std::as_const(numbers))
                read.sheets.sheetNumbers << QString::number(n);
        }
        NetTable nets;
        QString netNote = "unset";
        buildNetTable(nets, read.sheets, &netNote);
        QCOMPARE(netNote, note);
        ComponentTable components;
        QString componentNote = "unset";
        buildComponentTable(components, read.sheets, configuredColumns({"reference"}), {}, &componentNote);
        QCOMPARE(componentNote, note);
        QVERIFY(onePinNetsText(nets, note)
                    .startsWith(note.isEmpty() ? "Nets with only one pin\n"
                                               : note + "\n\nNets with only one pin\n"));
    }
};

QTEST_GUILESS_MAIN(TestReportTables)

#include "tst_reporttables.moc"
