/*
 * Tests the instance database, which the SDInstance constructor reads from an "instnc" text file
 * through the ParseInst tokenizer, writes and reads as XML, and SDSchematic applies to its sheets.
 * The equality operators at the top let a whole database be compared with ==. expectedFixture
 * builds by hand the database the fixture file must give. writeFile puts test bytes under the
 * object's temporary directory so each case reads a real path, and toXml and fromXml wrap writeXml
 * and readXml around a byte buffer. The later tests cover loading a file into a schematic,
 * reporting what was skipped, and applying one block instance's references and net labels to a
 * sub-design.
 */
#include "base/sdxmlreader.h"
#include "model/parseinst.h"
#include "model/sdinstance.h"
#include "model/sdschematic.h"
#include "tests/support/randombytes.h"
#include "tests/support/sdtestrecords.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

// Record equality, member by member, for comparing whole databases.
bool operator==(const SDInstProperty &a, const SDInstProperty &b)
{
    // count is compared apart from values, so a property whose count disagrees with its value list
    // is unequal to one whose count matches.
    return a.values == b.values && a.name == b.name && a.count == b.count;
}
bool operator==(const SDInstNetCons &a, const SDInstNetCons &b)
{
    return a.propertylist == b.propertylist && a.id == b.id;
}
bool operator==(const SDInstNet &a, const SDInstNet &b)
{
    return a.pointlist == b.pointlist && a.id == b.id && a.netlabel == b.netlabel &&
           a.instlabel == b.instlabel;
}
bool operator==(const SDInstPin &a, const SDInstPin &b)
{
    return a.propertylist == b.propertylist && a.id == b.id && a.pinlabel == b.pinlabel &&
           a.netname == b.netname;
}
bool operator==(const SDInstComponent &a, const SDInstComponent &b)
{
    return a.propertylist == b.propertylist && a.pinlist == b.pinlist && a.id == b.id &&
           a.pageid == b.pageid && a.type == b.type && a.pathid == b.pathid && a.symbolname == b.symbolname &&
           a.path == b.path && a.compname == b.compname;
}
bool operator==(const SDInstSheet &a, const SDInstSheet &b)
{
    return a.propertylist == b.propertylist && a.componentlist == b.componentlist && a.netlist == b.netlist &&
           a.sheetid == b.sheetid;
}
// Declared ahead because the two records hold each other: a sheet info's blocklist compares
// blocks, and a block's sheetlist compares sheet infos.
bool operator==(const SDInstBlock &a, const SDInstBlock &b);
bool operator==(const SDInstSheetInfo &a, const SDInstSheetInfo &b)
{
    return a.blocklist == b.blocklist && a.id == b.id && a.sheetnr == b.sheetnr && a.info == b.info;
}
bool operator==(const SDInstBlock &a, const SDInstBlock &b)
{
    return a.sheetlist == b.sheetlist && a.pinlist == b.pinlist && a.id == b.id && a.type == b.type &&
           a.pathid == b.pathid && a.path == b.path && a.subcir == b.subcir && a.symbol == b.symbol &&
           a.symbol1 == b.symbol1 && a.symbol2 == b.symbol2;
}
// Covers the header fields, the sheet-info tree keyed by sheet number, and the instance sheets
// keyed by sheet id.
bool operator==(const SDInstance &a, const SDInstance &b)
{
    return a.sheetlist == b.sheetlist && a.designpath == b.designpath && a.designname == b.designname &&
           a.id == b.id && a.instanceSheets == b.instanceSheets && a.version == b.version;
}

namespace {

// count is taken from the value list, so a property built here is always consistent; tests that
// want a mismatch change count afterwards.
SDInstProperty instProperty(const QString &name, const QStringList &values)
{
    SDInstProperty p;
    p.name = name;
    p.values = values;
    p.count = int(values.size());
    return p;
}

// Each property is keyed by its own name.
SDInstPropertyTable table(const QList<SDInstProperty> &properties)
{
    SDInstPropertyTable t;
    for (const SDInstProperty &p : properties)
        t.insert(p.name, p);
    return t;
}

SDInstSheetInfo sheetInfo(int id, int sheetnr, const QString &info)
{
    SDInstSheetInfo s;
    s.id = id;
    s.sheetnr = sheetnr;
    s.info = info;
    return s;
}

// Every fixture component shares page 1, type 4, symbol RES and path id 2; only id, path and
// reference differ.
SDInstComponent component(int id, const QString &path, const QString &reference)
{
    SDInstComponent c;
    c.id = id;
    c.pageid = 1;
    c.type = 4;
    c.symbolname = "RES";
    c.pathid = 2;
    c.path = path;
    c.propertylist = table({instProperty("reference", {reference})});
    return c;
}

SDInstNet net(int id, const QString &netlabel, const QString &instlabel)
{
    SDInstNet n;
    n.id = id;
    n.netlabel = netlabel;
    n.instlabel = instlabel;
    return n;
}

// What tests/model/data/instnc holds.
SDInstance expectedFixture()
{
    SDInstance db;
    db.version = "2.0";
    db.designpath = "/home/proj/top.cir";
    db.designname = "top";
    db.id = 1;

    // Block 7 places the sub-design at /top/u1, and its sheet 1 maps to instance sheet S0002.
    SDInstBlock first;
    first.id = 7;
    first.type = 2;
    first.symbol2 = "ALT2";
    first.pathid = 3;
    first.path = "/top/u1";
    first.subcir = "sub";
    first.symbol = "SUBSYM";
    SDInstPin blockPin;
    blockPin.id = 1;
    blockPin.netname = "DATA0";
    blockPin.pinlabel = "D0";
    first.pinlist = {blockPin};
    first.sheetlist.insert(1, sheetInfo(20, 1, "S0002"));

    // Block 8 places the same sub-design at /top/u2, with sheet 1 mapped to S0003. It has both
    // symbol1 and symbol2, where block 7 has only symbol2.
    SDInstBlock second;
    second.id = 8;
    second.type = 2;
    second.symbol1 = "A1";
    second.symbol2 = "A2";
    second.pathid = 4;
    second.path = "/top/u2";
    second.subcir = "sub";
    second.symbol = "SUBSYM";
    second.sheetlist.insert(1, sheetInfo(21, 1, "S0003"));

    // The top sheet info carries both blocks, keyed by block id, and points at instance sheet
    // S0001.
    SDInstSheetInfo top = sheetInfo(10, 1, "S0001");
    top.blocklist.insert(7, first);
    top.blocklist.insert(8, second);
    db.sheetlist.insert(1, top);

    SDInstSheet s1;
    s1.sheetid = "S0001";
    s1.propertylist = table({instProperty("TITLE", {"Main sheet"})});

    SDInstSheet s2;
    s2.sheetid = "S0002";
    SDInstComponent r1 = component(5, "/top/u1/R1", "R1");
    // The first value keeps a backslash followed by a line end: a value continued onto the next
    // line is read with its backslash and line feed kept.
    r1.propertylist.insert("note", instProperty("note", {"first line \\\ncontinued", "second"}));
    SDInstPin pin;
    pin.id = 1;
    pin.propertylist = table({instProperty("pinNumber", {"1"})});
    r1.pinlist = {pin};
    s2.componentlist = {r1};
    SDInstNet n2 = net(3, "DATA0", "LOCAL_A");
    SDInstNetCons point;
    point.id = 1;
    n2.pointlist = {point};
    s2.netlist = {n2};

    SDInstSheet s3;
    s3.sheetid = "S0003";
    // Same component id 5 as in S0002 but with reference R101, so the two instances give one
    // component of the sub-design different references.
    SDInstComponent r101 = component(5, "/top/u2/R1", "R101");
    r101.compname = "CNAME";
    s3.componentlist = {r101};
    // Net 3 is labeled DATA1 here and DATA0 in S0002. Both carry instlabel LOCAL_A, the label net
    // 3 has in the sub-design.
    s3.netlist = {net(3, "DATA1", "LOCAL_A")};

    for (const SDInstSheet &s : {s1, s2, s3})
        db.instanceSheets.insert(s.sheetid, s);
    return db;
}

QByteArray fixtureBytes()
{
    QFile file(QStringLiteral(QB_TEST_DATA_DIR "/instnc"));
    // An empty result lets callers fail on isEmpty instead of comparing against nothing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray toXml(const SDInstance &db)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Indentation only has to be the same each time, since the tests compare text that this
    // function produced.
    xml.setAutoFormatting(true);
    db.writeXml(xml);
    return bytes;
}

SDInstance fromXml(const QByteArray &bytes)
{
    SDInstance db;
    QXmlStreamReader xml(bytes);
    // readXml runs only once the reader stands on a root start element; input without one gives a
    // default database.
    if (xml.readNextStartElement()) {
        sdxml::XmlReader reader(xml);
        db.readXml(reader);
    }
    return db;
}

// ParseInst reads from a FILE*, so the bytes go through an anonymous temporary file. The codes are
// collected up to and including EndOfFile, capped at 100, so a tokenizer that never reaches the
// end makes the comparison fail instead of hanging the test.
QList<int> tokens(const QByteArray &input)
{
    FILE *file = std::tmpfile();
    std::fwrite(input.constData(), 1, size_t(input.size()), file);
    std::rewind(file);
    ParseInst parser(file);
    QList<int> codes;
    for (int code = 0; code != ParseInst::EndOfFile && codes.size() < 100;) {
        code = parser.nextToken();
        codes.append(code);
    }
    std::fclose(file);
    return codes;
}

// A null label leaves out the netLabel property entirely, which differs from a net labeled with an
// empty string.
SDNet designNet(int id, const QString &label)
{
    SDNet net;
    net.id = id;
    if (!label.isNull())
        net.properties.insert("netLabel", sdProperty("netLabel", label));
    return net;
}

// The sub-design that the fixture's blocks 7 and 8 place: on sheet 1 component 5 and net 3, whose own label
// is the fixture's instlabel "LOCAL_A".
void fillBlockDesign(SDSchematic &design)
{
    SDSheet sheet;
    sheet.sheetnr = 1;
    SDComponent r;
    r.id = 5;
    r.properties.insert("reference", sdProperty("reference", "R?"));
    sheet.components.insert(5, r);
    sheet.nets.insert(3, designNet(3, "LOCAL_A"));
    // A bus with the same id and label as net 3; applyInstances checks that instance data leaves
    // its label alone.
    SDNet bus = designNet(3, "LOCAL_A");
    bus.busflag = true;
    sheet.buses.insert(3, bus);
    design.sheets.insert(1, sheet);
}

// Looks only at sheet 1, the one sheet fillBlockDesign creates.
QString label(const SDSchematic &design, int net)
{
    return getPropertyText(design.sheets.value(1).nets.value(net), "netLabel");
}

QString reference(const SDSchematic &design, int component)
{
    return getReference(design.sheets.value(1).components.value(component).properties);
}

} // namespace

class TestSDInstance : public QObject
{
    Q_OBJECT

private:
    // One temporary directory for the whole test object. Files go into named subdirectories and
    // are overwritten when a name comes up again.
    QTemporaryDir tmp;

    QString writeFile(const QString &dirName, const QByteArray &bytes)
    {
        const QString dir = tmp.filePath(dirName);
        QDir().mkpath(dir);
        QFile file(dir + "/instnc");
        // Returns an empty path if the file cannot be opened or the write comes up short, so
        // callers can check the path before reading.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private slots:
    void tokenizer_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<int>>("codes");
        // Each row gives raw bytes and the exact sequence of codes the tokenizer must return,
        // including the final one.
        QTest::newRow("keyword without dollar") << QByteArray("Sheet") << QList<int>{1003, 7};
        QTest::newRow("brace then letters") << QByteArray("{abc ") << QList<int>{1, 4, 7};
        QTest::newRow("letters then brace") << QByteArray("abc}\n") << QList<int>{4, 7};
        QTest::newRow("line end after a blank") << QByteArray("a \nb\n\n") << QList<int>{4, 6, 4, 6, 7};
        QTest::newRow("CR LF is one line end") << QByteArray("a \r\n\r\n") << QList<int>{4, 6, 6, 7};
        QTest::newRow("unexpected characters") << QByteArray("\"x;") << QList<int>{3, 4, 7};
        QTest::newRow("byte above 127") << QByteArray("\xe4 a") << QList<int>{3, 4, 7};
    }

    void tokenizer()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<int>, codes);
        QCOMPARE(tokens(input), codes);
    }

    // "$Net" is a keyword with the dollar flag set. "$Sheetx" has an extra letter, so it comes
    // back as a word that still has the dollar flag. "x\xe9}" is one word, read as Latin-1 with
    // the brace included.
    void tokenizerText()
    {
        FILE *file = std::tmpfile();
        std::fputs("$Net $Sheetx x\xe9}", file);
        std::rewind(file);
        ParseInst parser(file);
        QCOMPARE(parser.nextToken(), int(ParseInst::KwNet));
        QVERIFY(parser.isDollar());
        QCOMPARE(parser.text(), QString("Net"));
        QCOMPARE(parser.nextToken(), int(ParseInst::Word));
        QVERIFY(parser.isDollar() && parser.isWord());
        QCOMPARE(parser.text(), QString("Sheetx"));
        QCOMPARE(parser.nextToken(), int(ParseInst::Word));
        QCOMPARE(parser.text(), QString::fromLatin1("x\xe9}"));
        std::fclose(file);
    }

    void readFixture_data()
    {
        QTest::addColumn<bool>("crlf");
        QTest::newRow("LF") << false;
        QTest::newRow("CR LF") << true;
    }

    void readFixture()
    {
        QFETCH(bool, crlf);
        QByteArray bytes = fixtureBytes();
        QVERIFY(!bytes.isEmpty());
        // Every line feed becomes CR LF, so every line of the same content ends the other way.
        if (crlf)
            bytes.replace("\n", "\r\n");
        // A directory name beyond Latin-1 must not keep the file from opening.
        const QString path =
            writeFile(QString::fromUtf8("Projekt \xc3\xa4\xc3\x9f \xe5\x9b\x9e\xe8\xb7\xaf"), bytes);
        QVERIFY(!path.isEmpty());
        const SDInstance db(path);
        const SDInstance expected = expectedFixture();
        // == only answers yes or no, so on a mismatch both databases are printed as XML to show
        // where they differ.
        if (!(db == expected))
            qWarning().noquote() << "read:\n" << toXml(db) << "\nexpected:\n" << toXml(expected);
        QVERIFY(db == expected);
    }

    void unreadableFileIsEmpty()
    {
        // A path that does not exist and a path that names a directory both give an empty
        // database.
        const SDInstance missing(tmp.filePath("no-such-dir/instnc"));
        QVERIFY(missing.isEmpty());
        const SDInstance directory(tmp.path());
        QVERIFY(directory.isEmpty());
    }

    // Every cut of the file ends, and a property cut short counts only the values it has.
    void truncatedPrefixesTerminate()
    {
        const QByteArray bytes = fixtureBytes();
        // Every prefix length from 0 up to the whole file, inclusive. Each one is written over the
        // same "prefix" file.
        for (int length = 0; length <= bytes.size(); ++length) {
            const SDInstance db(writeFile("prefix", bytes.left(length)));
            for (const SDInstSheet &sheet : db.instanceSheets) {
                for (const SDInstComponent &c : sheet.componentlist) {
                    // A property cut off partway must have its count lowered to the number of
                    // values actually read.
                    for (const SDInstProperty &p : c.propertylist)
                        QVERIFY2(p.values.size() == p.count, qPrintable(QString::number(length)));
                }
            }
        }
        // The full length, written through the same path, must still give the fixture.
        QCOMPARE(SDInstance(writeFile("prefix", bytes)), expectedFixture());
    }

    void propertyValues_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("values");
        // The bytes follow "P " in the head: the count, then one value per line. Here a blank
        // before the line end leaves the first value empty.
        QTest::newRow("blank before the line end") << QByteArray("2 \nv\n}") << QStringList{"", "v"};
        QTest::newRow("leading blanks dropped, inner kept")
            << QByteArray("1\n  a b \n}") << QStringList{"a b "};
        QTest::newRow("empty line") << QByteArray("2\n\nv\n}") << QStringList{"", "v"};
        // A backslash before CR LF continues the value. The CR is dropped, and the backslash and
        // line feed stay, giving "a\\\nb".
        QTest::newRow("CR LF") << QByteArray("2\r\na\\\r\nb\r\nc\r\n}") << QStringList{"a\\\nb", "c"};
    }

    void propertyValues()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, values);
        // A minimal file with instance sheet S1 holding property P in its property list. These
        // tests do not check the four words before P.
        const QByteArray head = "Inst S1 x\n$Sheet {\n$PropertyList 1 {\n$Property { a b c d P ";
        const SDInstance db(writeFile("values", head + lines + "\n}\n}\n"));
        const SDInstProperty p = db.instanceSheets.value("S1").propertylist.value("P");
        QCOMPARE(p.values, values);
        QCOMPARE(p.count, int(values.size()));
    }

    void hostileInput_data()
    {
        // values is the number of values P must end up with, and the count it must have. -1 means
        // the case only has to finish reading.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("values");
        const QByteArray head = "Inst S1 x\n$Sheet {\n$PropertyList 1 {\n$Property { a b c d P ";
        // The count claims 2000000000 values but the file ends after two lines, so both values and
        // count come out as 2.
        QTest::newRow("huge count at the end") << head + "2000000000\nv1\nv2" << 2;
        // The explicit length 16 keeps the three NUL bytes and the literal's terminating NUL,
        // which the plain const char* constructor would cut at the first.
        QTest::newRow("huge count before NULs") << head + QByteArray("2000000000\nv\0\0\0", 16) << 4;
        QTest::newRow("backslash at the end") << head + "3\nv\\" << 1;
        QTest::newRow("unexpected characters in a sheet")
            << QByteArray("Inst S1 x\n$Sheet { \" ; \" ; \\ ") << -1;
        QTest::newRow("huge list counts") << QByteArray("Inst S1 x\n$Sheet { $ComponentList 1 { 2000000000 "
                                                        "$NetList 1 { 2000000000 ")
                                          << -1;
        // 20000 levels of blocks that are opened and never closed. The case passes as long as the
        // constructor returns.
        QByteArray deep = "$Database { p n 1 $SheetList 1 { 1 1 $SheetInfo { 1 1 S ";
        for (int i = 0; i < 20000; ++i)
            deep += "$BlockList 1 { 1 $Block { 1 1 a b 1 p s y $SheetList 1 { 1 1 $SheetInfo { 1 1 S ";
        QTest::newRow("deeply nested blocks") << deep << -1;
    }

    void hostileInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, values);
        const SDInstance db(writeFile("hostile", bytes));
        // Rows with values below zero check nothing after reading.
        if (values >= 0) {
            const SDInstProperty p = db.instanceSheets.value("S1").propertylist.value("P");
            QCOMPARE(p.values.size(), values);
            QCOMPARE(p.count, values);
        }
    }

    // A file that is plainly no instance file is refused early, with an error, and reads as empty; one whose
    // keywords come after a long run of blank lines is still read.
    void noInstanceFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: read
        // Each refused input is 4 MiB.
        constexpr qsizetype size = 4 * 1024 * 1024;
        QTest::newRow("random bytes") << pseudoRandomBytes(size) << "characters that begin no token";
        QTest::newRow("NUL bytes") << QByteArray(size, '\0') << "characters that begin no token";
        QTest::newRow("one repeated letter") << QByteArray(size, 'a') << "no keyword in its first";
        QTest::newRow("a huge word after the version")
            << "$Version " + QByteArray(size, 'a') << "a word or value longer than";
        QTest::newRow("blanks") << QByteArray(size, ' ') << "no keyword in its first";
        QTest::newRow("line feeds") << QByteArray(size, '\n') << "no keyword in its first";
        // The keyword comes after 900 KiB of line feeds and must still be found, with no error.
        QTest::newRow("blank lines, then a sheet")
            << QByteArray(900 * 1024, '\n') +
                   "Inst S1 x\n$Sheet {\n$PropertyList 1 {\n$Property { a b c d P 1\nv\n}\n}\n"
            << "";
    }

    void noInstanceFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        SDDiagnostics diagnostics;
        // The constructor fills the diagnostics list given by pointer.
        const SDInstance db(writeFile("refused", bytes), &diagnostics);
        QStringList errors;
        // Only errors are collected; warnings do not count against either outcome.
        for (const SDDiagnostic &d : std::as_const(diagnostics)) {
            if (d.severity == SDDiagnostic::Error)
                errors << d.message;
        }
        if (reason.isEmpty()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
            QCOMPARE(db.instanceSheets.value("S1").propertylist.value("P").values, QStringList{"v"});
        } else {
            // A refused file gives exactly one error, which starts with "no instance file: " and
            // contains the row's reason.
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().startsWith("no instance file: ") && errors.first().contains(reason),
                     qPrintable(errors.first()));
            QVERIFY(db.isEmpty());
        }
    }

    void xmlRoundTrip()
    {
        SDInstance db = expectedFixture();
        SDInstSheet extra;
        extra.sheetid = "S0004";
        // Adds a property with no values and one whose middle value is empty, neither of which the
        // fixture holds.
        extra.propertylist = table({instProperty("none", {}), instProperty("three", {"a", "", "c"})});
        db.instanceSheets.insert(extra.sheetid, extra);
        const QByteArray bytes = toXml(db);
        // A count of zero writes no value attributes at all.
        QVERIFY(bytes.contains("<property count=\"0\" name=\"none\"/>"));
        // Values are numbered from 1, and an empty value is still written as an attribute.
        QVERIFY(bytes.contains("count=\"3\" name=\"three\" value1=\"a\" value2=\"\" value3=\"c\""));
        // Block 7 has symbol2 but no symbol1, and the empty symbol1 gets no attribute: symbol2
        // follows symbol directly.
        QVERIFY(bytes.contains("symbol=\"SUBSYM\" symbol2=\"ALT2\">"));
        // The empty compname on component R1 is not written.
        QVERIFY(!bytes.contains("compname=\"\""));
        const SDInstance back = fromXml(bytes);
        QVERIFY(back == db);
        // Written in key order: the same database always gives the same text.
        QCOMPARE(toXml(back), bytes);
    }

    // Instance sheets whose names differ only by characters XML cannot carry are written as one, the later
    // in name order, as reading keeps it: the database read back writes the same text.
    void xmlSheetsByWrittenName()
    {
        // The first sheet is named "S" plus two control bytes and the second plain "S"; only the
        // second has a property.
        const SDInstance db(writeFile("names", "Inst S\x01\x02 x\n$Sheet { }\nInst S x\n$Sheet {\n"
                                               "$PropertyList 1 {\n$Property { a b c d P 1\nv\n} }\n}\n"));
        // In memory the two names are distinct keys.
        QCOMPARE(db.instanceSheets.size(), 2);
        const QByteArray bytes = toXml(db);
        // Only one sheet element is written.
        QCOMPARE(bytes.count("<sheet "), 1);
        // Reading that text and writing it again gives the same bytes.
        QCOMPARE(toXml(fromXml(bytes)), bytes);
    }

    void xmlOnlySheetList()
    {
        SDInstance db;
        // A sheet list with no instance sheets.
        db.sheetlist.insert(2, sheetInfo(1, 2, "S"));
        const QByteArray bytes = toXml(db);
        // The sheetlist element is written but no sheet element.
        QVERIFY(bytes.contains("<sheetlist>"));
        QVERIFY(!bytes.contains("<sheet "));
        QVERIFY(fromXml(bytes) == db);

        SDInstance empty;
        // An empty database still writes an empty sheetlist element.
        QVERIFY(toXml(empty).contains("<sheetlist/>"));
    }

    void xmlPropertyValues_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("count");
        // The count asks for two values but only value1 is given; the second reads as empty.
        QTest::newRow("missing value reads empty")
            << QByteArray("<property count=\"2\" name=\"p\" value1=\"a\"/>") << QStringList{"a", ""} << 2;
        QTest::newRow("corrupt count")
            << QByteArray("<property count=\"2000000000\" name=\"p\" value1=\"a\"/>")
            << QStringList{"a", "", ""} << 3;
        // A negative count is kept as it is, with no values read.
        QTest::newRow("negative count")
            << QByteArray("<property count=\"-4\" name=\"p\" value1=\"a\"/>") << QStringList{} << -4;
        // An unknown child element, nested itself, is skipped with no effect on the values.
        QTest::newRow("child element")
            << QByteArray("<property count=\"1\" name=\"p\" value1=\"a\"><x><y/></x>"
                          "</property>")
            << QStringList{"a"} << 1;
    }

    void xmlPropertyValues()
    {
        QFETCH(QByteArray, element);
        QFETCH(QStringList, values);
        QFETCH(int, count);
        // An element follows the property, so the check at the end shows the reader stops on the
        // property's own end element and goes no further.
        QXmlStreamReader xml(element + "<after/>");
        QVERIFY(xml.readNextStartElement());
        SDInstProperty p;
        sdxml::XmlReader reader(xml);
        p.readXml(reader);
        QCOMPARE(p.values, values);
        QCOMPARE(p.count, count);
        QVERIFY(xml.isEndElement() && xml.name() == QLatin1String("property"));
    }

    void xmlWriterStaysWithinValues()
    {
        SDInstProperty p = instProperty("p", {"a"});
        // The count now claims three values while only one exists.
        p.count = 3;
        QByteArray bytes;
        QXmlStreamWriter xml(&bytes);
        p.writeXml(xml);
        // The writer copies count as it is but writes only the values that exist.
        QCOMPARE(bytes, QByteArray("<property count=\"3\" name=\"p\" value1=\"a\"/>"));
    }

    // Unknown elements are skipped whole, at any level, and the reader goes on after them.
    void xmlUnknownChildren()
    {
        const QByteArray bytes = "<SDInstance version=\"1\"><junk><sheet sheetid=\"X\"/></junk>"
                                 "<database designpath=\"p\" designname=\"n\" id=\"4\"><sheetlist><foo/>"
                                 "<sheetinfo id=\"1\" sheetnr=\"3\" info=\"S\"><blocklist><block id=\"9\">"
                                 "<bar><pin id=\"1\"/></bar><pinlist><pin id=\"2\"/></pinlist></block>"
                                 "</blocklist></sheetinfo></sheetlist></database>"
                                 "<sheet sheetid=\"S\"/></SDInstance>";
        // The sheet X inside <junk> must not be taken, so S is the only instance sheet.
        const SDInstance db = fromXml(bytes);
        QCOMPARE(db.version, QString("1"));
        QCOMPARE(db.designname, QString("n"));
        QCOMPARE(db.id, 4);
        QCOMPARE(db.instanceSheets.keys(), QList<QString>{"S"});
        // The pin inside the unknown <bar> element is skipped, which leaves only pin 2 from the
        // pinlist.
        const SDInstBlock block = db.sheetlist.value(3).blocklist.value(9);
        QCOMPARE(block.pinlist.size(), 1);
        QCOMPARE(block.pinlist.first().id, 2);
    }

    void xmlDeepNestingEnds()
    {
        QByteArray bytes = "<SDInstance><database><sheetlist><sheetinfo sheetnr=\"1\"><blocklist>";
        // 20000 nested block levels, each closed again after all are opened.
        const int depth = 20000;
        for (int i = 0; i < depth; ++i)
            bytes += "<block id=\"1\"><sheetlist><sheetinfo sheetnr=\"1\"><blocklist>";
        for (int i = 0; i < depth; ++i)
            bytes += "</blocklist></sheetinfo></sheetlist></block>";
        bytes += "</blocklist></sheetinfo></sheetlist></database><sheet sheetid=\"after\"/></SDInstance>";
        const SDInstance db = fromXml(bytes);
        // The sheet after the deep tree must still be read, and the outermost block, id 1, kept.
        QVERIFY(db.instanceSheets.contains("after"));
        QVERIFY(db.sheetlist.value(1).blocklist.contains(1));
    }

    void loadInstanceFile()
    {
        SDSchematic design;
        // QB_TEST_DATA_DIR gives the directory of the fixture file.
        design.loadInstanceFile(QStringLiteral(QB_TEST_DATA_DIR "/instnc"));
        QVERIFY(design.instance == expectedFixture());

        // A missing file, and one with a header but no sheets, leave the data as it was.
        design.loadInstanceFile(tmp.filePath("missing/instnc"));
        // A file with a version and a database header but no sheets.
        design.loadInstanceFile(writeFile("header", "$Version 3.0 a b c\n$Database {\n/p other 2\n}\n"));
        QVERIFY(design.instance == expectedFixture());
    }

    // What the reader passes over comes back with the file and its line; a clean file gives none.
    void instanceDiagnostics_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<qint64>>("lines");
        QTest::addColumn<QStringList>("words"); // a word of each message

        // A file with only the version line gives no diagnostics.
        QTest::newRow("clean") << QByteArray("$Version 3.0 a b c\n") << QList<qint64>() << QStringList();
        QTest::newRow("stray characters") << QByteArray("$Version 3.0 a b c\r\n\"x\n;\n")
                                          << QList<qint64>({2, 3}) << QStringList({"0x22", "0x3b"});
        QTest::newRow("values cut short")
            << QByteArray("InstSheet S1 x\n$Sheet {\n$PropertyList 1 {\n$Property { a b c d name 3\nv1\n")
            << QList<qint64>({6}) << QStringList({"\"name\""});
    }

    void instanceDiagnostics()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<qint64>, lines);
        QFETCH(QStringList, words);
        // Naming the directory after the data tag gives each row its own file.
        const QString path = writeFile(QTest::currentDataTag(), content);
        SDSchematic design;
        design.loadInstanceFile(path);
        QList<qint64> gotLines;
        for (const SDDiagnostic &d : std::as_const(design.instanceDiagnostics)) {
            QCOMPARE(d.file, path);
            QCOMPARE(d.severity, SDDiagnostic::Warning);
            // The i-th message must contain the i-th word. words.value returns an empty string for
            // extra messages, which any message contains, so the final comparison of lines catches
            // them.
            QVERIFY2(d.message.contains(words.value(gotLines.size())), qPrintable(d.message));
            gotLines << d.line;
        }
        QCOMPARE(gotLines, lines);
    }

    // The database read from "instnc" survives the schematic file; an empty one is not written.
    void surviveSchematicFile()
    {
        SDSchematic design;
        fillBlockDesign(design);
        design.loadInstanceFile(QStringLiteral(QB_TEST_DATA_DIR "/instnc"));
        QString path = tmp.filePath("design.xml");
        // The block design and the loaded database are written together to one file.
        QVERIFY(design.writeXml(path, "top", true));
        SDSchematic back;
        QVERIFY(back.readXml(path) != 0);
        QVERIFY(back.instance == expectedFixture());

        SDSchematic empty;
        fillBlockDesign(empty);
        // The database has a design name but no sheets, and must not be written.
        empty.instance.designname = "header only";
        QString emptyPath = tmp.filePath("empty.xml");
        QVERIFY(empty.writeXml(emptyPath, "empty", true));
        QFile file(emptyPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("SDInstance"));
    }

    // Entering one instance, then another, of the same block design shows the second one's data.
    void applyInstances_data()
    {
        QTest::addColumn<QList<int>>("blocks");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("label");
        // Block 7 maps to S0002, which gives R1 and DATA0; block 8 maps to S0003, which gives R101
        // and DATA1.
        QTest::newRow("A") << QList<int>{7} << "R1"
                           << "DATA0";
        QTest::newRow("B") << QList<int>{8} << "R101"
                           << "DATA1";
        QTest::newRow("A then B") << QList<int>{7, 8} << "R101"
                                  << "DATA1";
        QTest::newRow("B then A") << QList<int>{8, 7} << "R1"
                                  << "DATA0";
        // No instance has block 99, so the sub-design keeps its own R? and LOCAL_A.
        QTest::newRow("unknown block") << QList<int>{99} << "R?"
                                       << "LOCAL_A";
        // An unknown block after block 7 leaves block 7's data in place.
        QTest::newRow("A then unknown") << QList<int>{7, 99} << "R1"
                                        << "DATA0";
    }

    void applyInstances()
    {
        QFETCH(QList<int>, blocks);
        QFETCH(QString, reference);
        QFETCH(QString, label);
        const SDInstance parent = expectedFixture();
        SDSchematic design;
        fillBlockDesign(design);
        // The blocks are applied in the row's order to the same design, so the last known block
        // decides.
        for (const int block : blocks)
            design.applyInstanceData(parent, block);
        QCOMPARE(::reference(design, 5), reference);
        QCOMPARE(::label(design, 3), label);
        // Instance data never changes the bus that shares net 3's id and label.
        QCOMPARE(getPropertyText(design.sheets.value(1).buses.value(3), "netLabel"), QString("LOCAL_A"));
    }

    void applyPassesOverWhatFindsNoPartner()
    {
        SDInstance parent = expectedFixture();
        // Block 7 also lists sheet 2, which the design does not hold, and sheet 3, whose instance sheet is
        // missing.
        SDInstBlock &block = parent.sheetlist[1].blocklist[7];
        block.sheetlist.insert(2, sheetInfo(30, 2, "S0003"));
        block.sheetlist.insert(3, sheetInfo(31, 3, "NONE"));
        SDSchematic design;
        fillBlockDesign(design);
        SDSheet third;
        third.sheetnr = 3;
        third.nets.insert(3, designNet(3, "LOCAL_A"));
        design.sheets.insert(3, third);
        design.applyInstanceData(parent, 7);
        // Sheet 1 still gets block 7's S0002 data.
        QCOMPARE(label(design, 3), QString("DATA0"));
        // Sheet 3 exists in the design, but its instance sheet "NONE" does not, so net 3 there
        // keeps LOCAL_A.
        QCOMPARE(getPropertyText(design.sheets.value(3).nets.value(3), "netLabel"), QString("LOCAL_A"));
        // Sheet 2 is not created from the block's list.
        QCOMPARE(design.sheets.size(), 2);

        // Applying a block from an empty database leaves the earlier instance's label in place.
        design.applyInstanceData(SDInstance(), 8);
        QCOMPARE(label(design, 3), QString("DATA0"));
    }

    void applyInstanceSheet()
    {
        SDSheet sheet;
        // Three components, each with the reference "old".
        for (const int id : {1, 2, 3}) {
            SDComponent c;
            c.id = id;
            c.properties.insert("reference", sdProperty("reference", "old"));
            sheet.components.insert(id, c);
        }
        // Net 1 has no label of its own and net 2 has the label MINE.
        sheet.nets.insert(1, designNet(1, QString()));
        sheet.nets.insert(2, designNet(2, "MINE"));

        SDInstSheet inst;
        SDInstComponent several = component(1, "/p", "first");
        // A reference with two values; the expected result takes the first.
        several.propertylist["reference"].values.append("second");
        SDInstComponent noValue = component(2, "/p", "x");
        // A reference with no values leaves the component's reference unchanged.
        noValue.propertylist["reference"].values.clear();
        SDInstComponent noReference = component(3, "/p", "x");
        noReference.propertylist.clear();
        // "Reference" with a capital R is not the "reference" property, so component 3 keeps
        // "old".
        noReference.propertylist.insert("Reference", instProperty("Reference", {"case"}));
        inst.componentlist = {several, noValue, noReference, component(9, "/p", "absent")};
        // Net 1 has no label and its instlabel is empty, so it takes FROM_EMPTY. Net 2's own label
        // MINE differs from the instlabel NOT_MINE, so it stays. Entries with id 9 match nothing.
        inst.netlist = {net(1, "FROM_EMPTY", ""), net(2, "OTHER", "NOT_MINE"), net(9, "ABSENT", "")};
        sheet.applyInstanceSheet(inst);

        QCOMPARE(getReference(sheet.components.value(1).properties), QString("first"));
        QCOMPARE(getReference(sheet.components.value(2).properties), QString("old"));
        QCOMPARE(getReference(sheet.components.value(3).properties), QString("old"));
        QCOMPARE(getPropertyText(sheet.nets.value(1), "netLabel"), QString("FROM_EMPTY"));
        QCOMPARE(getPropertyText(sheet.nets.value(2), "netLabel"), QString("MINE"));
        // Instance entries without a partner in the sheet add no components or nets.
        QCOMPARE(sheet.components.size(), 3);
        QCOMPARE(sheet.nets.size(), 2);
    }

    // A later instance that does not name a component leaves it with the sheet's own reference, not with the
    // one an earlier instance wrote; a component without a reference of its own gets none back.
    void laterInstanceRestoresOwnReferences()
    {
        SDSheet sheet;
        for (const int id : {1, 2}) {
            SDComponent c;
            c.id = id;
            // Only component 1 has a reference of its own, R?. Component 2 has none.
            if (id == 1)
                c.properties.insert("reference", sdProperty("reference", "R?"));
            sheet.components.insert(id, c);
        }
        SDInstSheet first;
        first.componentlist = {component(1, "/p", "R7"), component(2, "/p", "U7")};
        sheet.applyInstanceSheet(first);
        QCOMPARE(getReference(sheet.components.value(1).properties), QString("R7"));
        QCOMPARE(getReference(sheet.components.value(2).properties), QString("U7"));

        SDInstSheet second;
        // The second instance names only the absent component 9, so neither sheet component is in
        // it.
        second.componentlist = {component(9, "/p", "absent")};
        sheet.applyInstanceSheet(second);
        QCOMPARE(getReference(sheet.components.value(1).properties), QString("R?"));
        QVERIFY(!sheet.components.value(2).properties.contains("reference"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSDInstance)
#include "tst_sdinstance.moc"
