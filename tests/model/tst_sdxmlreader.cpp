// The schematic file's own reader of the plain form against QXmlStreamReader: the same tokens, names,
// values, texts and line numbers for every input it takes, and a refusal for every input outside the form;
// designs read through it and through the stream reader are the same.

#include "base/sdxmlreader.h"
#include "model/sdschematic.h"
#include "model/sdxmlsplitread.h"
#include "rules/rufdesignrules.h"
#include "rules/rufrule.h"
#include "tests/model/sdxmlbigdesign.h"
#include "tests/model/sdxmlfixture.h"
#include "tests/support/childpeak.h"

#include <QDateTime>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using sdxml::XmlReader;

namespace {

// What the element readers can see of a document: every start tag with its attributes (a null value
// marked) and line, every end tag, and the text of each element "t"; then how the reading ended.
QStringList tokens(XmlReader &xml)
{
    QStringList out;
    while (!xml.atEnd()) {
        const XmlReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            QString tag = QStringLiteral("<") + xml.name().toString();
            xml.forEachAttribute([&](QStringView n, QStringView v) {
                tag += QLatin1Char(' ') + n.toString() + QLatin1Char('=') +
                       (v.isNull() ? QStringLiteral("null")
                                   : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
                if (xml.attribute(n) != v)
                    tag += QStringLiteral(" (looked up differently)");
            });
            if (!xml.attribute(u"absent").isNull())
                tag += QStringLiteral(" (an absent attribute is not null)");
            tag += QStringLiteral(" count %1 line %2").arg(xml.attributeCount()).arg(xml.lineNumber());
            out.append(tag);
            if (xml.name() == u"t") {
                const QString text = xml.readElementText();
                out.append(QStringLiteral("text [%1]%2").arg(text, text.isNull() ? " null" : ""));
                out.append(QStringLiteral("after text: %1 line %2").arg(xml.name()).arg(xml.lineNumber()));
            } else if (xml.name() == u"skip") {
                xml.skipCurrentElement();
                out.append(QStringLiteral("skipped to %1").arg(xml.name()));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            out.append(QStringLiteral("</%1 line %2").arg(xml.name()).arg(xml.lineNumber()));
        }
    }
    out.append(xml.hasError() ? QStringLiteral("error") : QStringLiteral("end"));
    return out;
}

QStringList streamTokens(const QByteArray &input)
{
    QXmlStreamReader stream(input);
    XmlReader xml(stream);
    return tokens(xml);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Everything a read leaves behind: the sheet shown first, the design as written back, the problems and
// the progress reported.
struct ReadResult
{
    int shown = 0;
    QByteArray written;
    QStringList problems;
    QStringList progress;
};

ReadResult readDesign(const QString &dir, const QByteArray &master, const QString &writeDir)
{
    ReadResult result;
    QDir().mkpath(dir);
    QDir().mkpath(writeDir);
    const QString path = dir + QStringLiteral("/master.xml");
    writeFile(path, master);
    SDSchematic design;
    QString p = path;
    result.shown = design.readXml(p, [&](int done, int total, const QString &file) {
        result.progress.append(QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(file));
    });
    for (const SDDiagnostic &d : std::as_const(design.readDiagnostics))
        result.problems.append(QStringLiteral("%1:%2: %3 %4")
                                   .arg(QFileInfo(d.file).fileName())
                                   .arg(d.line)
                                   .arg(int(d.severity))
                                   .arg(d.message));
    result.problems.append(QStringLiteral("first error %1 line %2: %3 loaded %4 sheets %5")
                               .arg(QFileInfo(design.readErrorFile).fileName())
                               .arg(design.readErrorLine)
                               .arg(design.readErrorMessage)
                               .arg(design.loaded)
                               .arg(design.sheets.size()));
    const QString out = writeDir + QStringLiteral("/design.xml");
    if (design.writeXml(out, QStringLiteral("design"), true))
        result.written = fileBytes(out);
    return result;
}

// A design with every part of the file: sheets, cells, signals, page indexes, rules, tables, instances.
SDSchematic wholeDesign()
{
    SDSchematic d = bigDesign(QStringLiteral("w\u00e9ird & <name>"), 4, 3);
    SDLibCell cell;
    cell.name = QStringLiteral("AND2");
    cell.properties.insert("type", prop("type", {"gate\r\nline", "tab\there"}));
    d.cells.insert(cell.name, cell);
    auto *signal = new SDSignal;
    signal->name = QStringLiteral("CLK \u4e2d");
    SDSignalComp comp;
    comp.reference = QStringLiteral("U1");
    comp.partName = QStringLiteral("PART");
    comp.pins.insert(QStringLiteral("1"), QStringLiteral("IO"));
    signal->comps.insert(comp.reference, comp);
    d.signalsById.insert(1, signal);
    d.signalsByName.insert(signal->name, signal);
    SDNetPage net;
    net.name = QStringLiteral("CLK");
    net.addPage(21, 1);
    d.netPages.insert(net.name, net);
    SDCompPage page;
    page.reference = QStringLiteral("U1");
    page.pagenr = 1;
    page.scmid = 7;
    page.x = 1.5;
    page.pins.insert(1, QStringLiteral("IO"));
    d.compPages.insert(page.reference, page);
    addRulesAndTables(d);
    SDInstSheet sheet;
    sheet.sheetid = QStringLiteral("S1");
    d.instance.instanceSheets.insert(sheet.sheetid, sheet);
    d.instance.version = QStringLiteral("2");
    return d;
}

// Another program changing a file while it is read, at one step of the read.
enum class Change
{
    CutInHalf,
    CutToNothing,
    Rewritten, // in place, at the same size
    // Changes of the file's status alone: no byte of the open file changes.
    ModeSetBack, // its mode changed and set back to what it was
    HardLink,    // a second name made for it
    RenamedOver, // another file renamed over its name, as an atomic save does
};
struct PlannedChange
{
    QString path;
    sdxml::ReadStep step = sdxml::ReadStep::BytesTaken;
    Change change = Change::CutInHalf;
    bool done = false;
    // For a change of status: what its call returned (-1 until it is made) and its errno, and the status of
    // the file's name just before it; for a change of mode, the mode the file had in between.
    int result = -1;
    int error = 0;
    struct stat before
    {
    };
    mode_t between = 0;
};
PlannedChange planned;

void changeFile(const QString &path, sdxml::ReadStep step)
{
    if (planned.done || path != planned.path || step != planned.step)
        return;
    planned.done = true;
    const QByteArray name = QFile::encodeName(path);
    // A change of status is noted with its result (and errno when it fails), so that the test sees it made.
    const auto made = [](int result) {
        planned.result = result;
        planned.error = result == 0 ? 0 : errno;
    };
    switch (planned.change) {
    case Change::ModeSetBack: {
        // The owner's right to write taken away (or given) and given back.
        if (stat(name.constData(), &planned.before) != 0) {
            made(-1);
            return;
        }
        const mode_t mode = planned.before.st_mode & 07777;
        int result = chmod(name.constData(), mode ^ S_IWUSR);
        struct stat between
        {
        };
        if (result == 0)
            result = stat(name.constData(), &between);
        planned.between = between.st_mode & 07777;
        made(result == 0 ? chmod(name.constData(), mode) : result);
        return;
    }
    case Change::HardLink:
        made(stat(name.constData(), &planned.before) == 0
                 ? link(name.constData(), (name + ".bak").constData())
                 : -1);
        return;
    case Change::RenamedOver: {
        const QByteArray other = name + ".new";
        QFile replacement(QFile::decodeName(other));
        if (replacement.open(QIODevice::WriteOnly))
            replacement.write("<SDSCM name=\"other\"/>\n");
        replacement.close();
        made(stat(name.constData(), &planned.before) == 0 ? rename(other.constData(), name.constData()) : -1);
        return;
    }
    default:
        break;
    }
    QFile file(path);
    if (planned.change == Change::Rewritten) {
        if (file.open(QIODevice::ReadWrite) && file.seek(file.size() / 2))
            file.write(QByteArray(4096, 'x'));
        return;
    }
    file.resize(planned.change == Change::CutInHalf ? file.size() / 2 : 0);
}

// A read that shows its progress while the rest of the file is read: the rest's reader, once done, waits
// (for a while at most) until a sheet has been reported.
QSemaphore sheetReported;
bool reportedBeforeRestRead = false;

void awaitSheetReport(const QString &, sdxml::ReadStep step)
{
    if (step == sdxml::ReadStep::RestRead)
        reportedBeforeRestRead = sheetReported.tryAcquire(1, 20000);
}

// Sets the file's time of change back, so that a change now is seen also within the clock's resolution.
void backdate(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(sdxml::ReadStep)

class TestSdXmlReader : public QObject
{
    Q_OBJECT

private slots:
    void plainForm_data();
    void plainForm();
    void refused_data();
    void refused();
    void sameDesign_data();
    void sameDesign();
    void sameSheetFile_data();
    void sameSheetFile();
    void changedWhileRead_data();
    void changedWhileRead();
    void progressWhileRead();
    void noSchematicRefusedEarly_data();
    void noSchematicRefusedEarly();
    void sheetSpansInParts();
};

void TestSdXmlReader::plainForm_data()
{
    QTest::addColumn<QByteArray>("input");
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QTest::newRow("writer form") << declaration + "<SDSCM name=\"d\" sheets=\"1,2\">\n  <CIR a=\"1\">\n    "
                                                  "<t>x</t>\n    <e/>\n  </CIR>\n</SDSCM>\n";
    QTest::newRow("no declaration") << QByteArray("<a><b c='1'/></a>");
    QTest::newRow("blanks around the root") << QByteArray(" \r\n\t<a/>\n\n ");
    QTest::newRow("entities") << QByteArray(
        "<a v=\"&lt;&gt;&amp;&quot;&apos;\"><t>&lt;x&gt; &amp; &apos;</t></a>");
    QTest::newRow("character references")
        << QByteArray("<a v='&#13;&#10;&#9;&#x41;&#0065;&#x4E2D;&#128512;'><t>1&#13;2&#10;&#x1F600;</t></a>");
    QTest::newRow("line ends in texts") << QByteArray("<a>\r\n<t>a\r\nb\rc\nd\r</t>\r\r\n<t>\r</t></a>");
    QTest::newRow("blanks in values") << QByteArray("<a v='a\tb\nc\r\nd\re' w=\" \t \"/>");
    QTest::newRow("blanks in tags") << QByteArray("<a  b = '1'\n\tc\r\n=\r\"2\"\r\n></a\n>");
    QTest::newRow("multibyte") << QByteArray(
        "<a v='\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80'><t>\xc3\xa9 \xe2\x82\xac "
        "\xf0\x9f\x98\x80</t></a>");
    QTest::newRow("empty values and texts") << QByteArray("<a v='' w=\"\"><t></t><t/><t>\n</t></a>");
    QTest::newRow("quotes inside values") << QByteArray("<a v='say \"x\"' w=\"it's\"/>");
    QTest::newRow("greater-than") << QByteArray("<a v='x>y'><t>a > b ]> ]]x</t></a>");
    QTest::newRow("children of a text") << QByteArray("<a><t>a<b>x<c/></b>c<d/>e</t></a>");
    QTest::newRow("skipped element") << QByteArray("<a><skip v='1'><b><c/></b>text</skip><z/></a>");
    QTest::newRow("deep") << QByteArray("<a><b><c><d><e><f><g/></f></e></d></c></b></a>");
    QTest::newRow("names") << QByteArray("<_a.b-c1 x_y.z-1='1'><A/></_a.b-c1>");
    QTemporaryDir dir;
    SDSchematic design = wholeDesign();
    const QString path = dir.path() + QStringLiteral("/d.xml");
    QVERIFY(design.writeXml(path, QStringLiteral("d"), true));
    QTest::newRow("writer output of a whole design") << fileBytes(path);
}

void TestSdXmlReader::plainForm()
{
    QFETCH(QByteArray, input);
    XmlReader xml(input.constData(), input.size());
    const QStringList own = tokens(xml);
    QVERIFY2(!xml.refused(), "the plain form is refused");
    QCOMPARE(own, streamTokens(input));
}

void TestSdXmlReader::refused_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blanks only") << QByteArray(" \n");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<a/>");
    QTest::newRow("other declaration") << QByteArray("<?xml version='1.0'?><a/>");
    QTest::newRow("other encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>");
    QTest::newRow("DTD") << QByteArray("<!DOCTYPE a><a/>");
    QTest::newRow("comment") << QByteArray("<a><!-- x --></a>");
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[x]]></a>");
    QTest::newRow("processing instruction") << QByteArray("<a><?pi x?></a>");
    QTest::newRow("stray byte") << QByteArray("<a>\x80</a>");
    QTest::newRow("overlong") << QByteArray("<a v='\xc0\xaf'/>");
    QTest::newRow("surrogate") << QByteArray("<a>\xed\xa0\x80</a>");
    QTest::newRow("cut-off sequence") << QByteArray("<a>\xe4\xb8</a>");
    QTest::newRow("U+FFFE") << QByteArray("<a>\xef\xbf\xbe</a>");
    QTest::newRow("control character") << QByteArray("<a>\x01</a>");
    QTest::newRow("control character in a value") << QByteArray("<a v='\x1f'/>");
    QTest::newRow("DEL") << QByteArray("<a>\x7f</a>");
    QTest::newRow("C1 control") << QByteArray("<a>\xc2\x85</a>");
    QTest::newRow("mismatched tags") << QByteArray("<a><b></a></b>");
    QTest::newRow("duplicate attribute") << QByteArray("<a v='1' v='2'/>");
    QTest::newRow("no blank between attributes") << QByteArray("<a v='1'w='2'/>");
    QTest::newRow("cut off") << QByteArray("<a><b v='1'/>");
    QTest::newRow("cut off in a tag") << QByteArray("<a><b v='1");
    QTest::newRow("undeclared entity") << QByteArray("<a>&nbsp;</a>");
    QTest::newRow("bare ampersand") << QByteArray("<a>a & b</a>");
    QTest::newRow("reference to NUL") << QByteArray("<a>&#0;</a>");
    QTest::newRow("reference to a surrogate") << QByteArray("<a v='&#xD800;'/>");
    QTest::newRow("upper-case X") << QByteArray("<a>&#X41;</a>");
    QTest::newRow("reference beyond Unicode") << QByteArray("<a>&#x110000;</a>");
    QTest::newRow("]]> in a text") << QByteArray("<a>x]]>y</a>");
    QTest::newRow("< in a value") << QByteArray("<a v='<'/>");
    QTest::newRow("prefixed name") << QByteArray("<p:a xmlns:p='u'/>");
    QTest::newRow("namespace declaration") << QByteArray("<a xmlns='u'/>");
    QTest::newRow("non-ASCII name") << QByteArray("<\xc3\xa9/>");
    QTest::newRow("second root") << QByteArray("<a/><b/>");
    QTest::newRow("text after the root") << QByteArray("<a/>x");
    QTest::newRow("text before the root") << QByteArray("x<a/>");
}

void TestSdXmlReader::refused()
{
    QFETCH(QByteArray, input);
    XmlReader xml(input.constData(), input.size());
    tokens(xml);
    QVERIFY(xml.refused());
    QVERIFY(xml.atEnd());
}

void TestSdXmlReader::sameDesign_data()
{
    QTest::addColumn<QByteArray>("master");
    QTest::addColumn<int>("threads");
    QTemporaryDir dir;
    SDSchematic design = wholeDesign();
    const QString path = dir.path() + QStringLiteral("/d.xml");
    QVERIFY(design.writeXml(path, QStringLiteral("d"), true));
    const QByteArray written = fileBytes(path);
    QVERIFY(written.contains("<designrules"));
    QVERIFY(written.contains("<SDInstance"));
    QVERIFY(written.contains("<comppages>"));
    for (int threads : {1, 4}) {
        const QByteArray n = QByteArray::number(threads);
        QTest::newRow("writer output " + n) << written << threads;
        QByteArray crlf = written;
        QTest::newRow("CR LF " + n) << crlf.replace("\n", "\r\n") << threads;
        QByteArray comment = written;
        QTest::newRow("comment at the end " + n)
            << comment.replace("</SDSCM>", "<!-- c --></SDSCM>") << threads;
        QByteArray badSheet = written;
        const qsizetype lastSheet = badSheet.lastIndexOf("<CIR ");
        QTest::newRow("control character in the last sheet " + n)
            << badSheet.insert(lastSheet + 5, "x='\x01' ") << threads;
        QByteArray badRules = written;
        QTest::newRow("rules not plain " + n)
            << badRules.replace("<designrules", "<designrules x='&#1;'") << threads;
        QByteArray rulesComment = written;
        QTest::newRow("comment inside the rules " + n)
            << rulesComment.replace("</designrules>", "<!-- c --></designrules>") << threads;
        QTest::newRow("cut off " + n) << written.left(written.size() * 2 / 3) << threads;
        // The stream reader finds a badly encoded byte before it reports the sheets that stand before it.
        QByteArray badByte = written;
        QTest::newRow("badly encoded near the end " + n)
            << badByte.insert(badByte.size() - 20, '\x80') << threads;
        QByteArray mismatched = written;
        QTest::newRow("mismatched " + n) << mismatched.replace("</signallist>", "</signalist>") << threads;
        // The signal list and the page indexes are read apart from the rest when each stands once beside
        // the sheets.
        QByteArray wrappedList = written;
        QTest::newRow("signal list inside an element of another name " + n)
            << wrappedList.replace("<signallist>", "<X><signallist>")
                   .replace("</signallist>", "</signallist></X>")
            << threads;
        QByteArray secondList = written;
        QTest::newRow("second signal list " + n)
            << secondList.replace("</signallist>",
                                  "</signallist><signallist><signal name=\"S2\"/></signallist>")
            << threads;
        QByteArray pagesComment = written;
        QTest::newRow("comment inside the net pages " + n)
            << pagesComment.replace("</netpages>", "<!-- c --></netpages>") << threads;
        QByteArray pagesCut = written;
        QTest::newRow("component pages not closed " + n) << pagesCut.replace("</comppages>", "") << threads;
        QByteArray outside = written;
        QTest::newRow("element of another name around a sheet " + n)
            << outside.replace("<CIR ", "<X><CIR ").replace("</CIR>", "</CIR></X>") << threads;
    }
    // Files above the size read into memory are mapped.
    QByteArray large = written;
    large.replace("</SDSCM>", QByteArray(int(sdxml::FileBytes::smallFileSize), '\n') + "</SDSCM>");
    QTest::newRow("large file 1") << large << 1;
    QTest::newRow("large file 4") << large << 4;
    QTest::newRow("sheet file opened directly") << QByteArray("<CIR name=\"nomaster\" sheetnr=\"2\"/>") << 1;
    QTest::newRow("no schematic file")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<other/>") << 1;
}

// A file read with the own reader and through the stream reader alone gives the same design, problems and
// progress.
void TestSdXmlReader::sameDesign()
{
    QFETCH(QByteArray, master);
    QFETCH(int, threads);
    QTemporaryDir dir;
    SDSchematic::setReadThreads(threads);
    const ReadResult own = readDesign(dir.path() + "/own", master, dir.path() + "/ownout");
    sdxml::setOwnReading(false);
    const ReadResult stream = readDesign(dir.path() + "/stream", master, dir.path() + "/streamout");
    sdxml::setOwnReading(true);
    SDSchematic::setReadThreads(0);
    QCOMPARE(own.shown, stream.shown);
    QCOMPARE(own.problems, stream.problems);
    QCOMPARE(own.progress, stream.progress);
    QCOMPARE(own.written, stream.written);
}

void TestSdXmlReader::sameSheetFile_data()
{
    QTest::addColumn<QByteArray>("sheetFile");
    QTemporaryDir dir;
    QVERIFY(wholeDesign().writeXml(dir.filePath("d.xml"), QStringLiteral("d"), false));
    const QByteArray written = fileBytes(dir.filePath("sht001.xml"));
    QVERIFY(written.contains("<CIR "));
    QTest::newRow("writer output") << written;
    QByteArray comment = written;
    QTest::newRow("comment at the end") << comment.replace("</CIR>", "<!-- c --></CIR>");
    QByteArray large = written;
    QTest::newRow("large file") << large.replace(
        "</CIR>", QByteArray(int(sdxml::FileBytes::smallFileSize), '\n') + "</CIR>");
    QByteArray largeComment = large;
    QTest::newRow("large file with a comment") << largeComment.replace("</CIR>", "<!-- c --></CIR>");
}

// A sheet file read by itself gives the same sheet through either reader, also where the own reader
// gives up after it has taken the file's bytes.
void TestSdXmlReader::sameSheetFile()
{
    QFETCH(QByteArray, sheetFile);
    QTemporaryDir dir;
    writeFile(dir.filePath("sht001.xml"), sheetFile);
    QByteArray read[2];
    for (bool own : {true, false}) {
        sdxml::setOwnReading(own);
        SDSchematic design;
        design.readSheetFile(dir.filePath("d.xml"), 1);
        QVERIFY2(design.readErrorMessage.isEmpty(), qPrintable(design.readErrorMessage));
        QCOMPARE(design.sheets.keys(), QList<int>{1});
        const QString out = dir.filePath(own ? "own.xml" : "stream.xml");
        QVERIFY(design.writeXml(out, QStringLiteral("d"), true));
        read[own] = fileBytes(out);
    }
    sdxml::setOwnReading(true);
    QCOMPARE(read[1], read[0]);
}

void TestSdXmlReader::changedWhileRead_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("sheetNr"); // 0: the master with inline sheets; else that sheet from its file
    QTest::addColumn<sdxml::ReadStep>("step");
    QTest::addColumn<Change>("change");
    const QList<std::pair<const char *, Change>> changes = {
        {"cut in half", Change::CutInHalf}, {"cut to nothing", Change::CutToNothing},
        {"rewritten", Change::Rewritten},   {"mode set back", Change::ModeSetBack},
        {"hard link", Change::HardLink},    {"renamed over", Change::RenamedOver},
    };
    for (const auto &[what, change] : changes) {
        const QByteArray name(what);
        QTest::newRow("one pass, " + name) << 1 << 0 << sdxml::ReadStep::BytesTaken << change;
        QTest::newRow("apart, taken, " + name) << 4 << 0 << sdxml::ReadStep::BytesTaken << change;
        QTest::newRow("apart, sheets found, " + name) << 4 << 0 << sdxml::ReadStep::SheetsFound << change;
        QTest::newRow("sheet file, " + name) << 1 << 1 << sdxml::ReadStep::BytesTaken << change;
    }
}

// A file that another program cuts short or writes while it is read (mapped, being above the size read into
// memory) gives an error and leaves the design as it was. A change of the file's status alone (another name,
// its mode changed and set back, a new file renamed over its name) leaves every byte read as it was: the read
// ends as if nothing had happened.
void TestSdXmlReader::changedWhileRead()
{
    QFETCH(int, threads);
    QFETCH(int, sheetNr);
    QFETCH(sdxml::ReadStep, step);
    QFETCH(Change, change);
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    QVERIFY(save(bigDesign(QStringLiteral("d"), 3, 3000), path, sheetNr == 0));
    const QString changed = sheetNr == 0 ? path : SDSchematic::sheetFileName(path, sheetNr);
    QVERIFY(QFileInfo(changed).size() > sdxml::FileBytes::smallFileSize);
    backdate(changed);
    const bool statusOnly =
        change == Change::ModeSetBack || change == Change::HardLink || change == Change::RenamedOver;
    const auto written = [&](SDSchematic &design, const QString &name) {
        const QString out = dir.filePath(name);
        return design.writeXml(out, QStringLiteral("d"), true) ? fileBytes(out) : QByteArray();
    };

    SDSchematic::setReadThreads(threads);
    QByteArray unchanged; // the design as read when nothing happens to the file
    if (statusOnly) {
        SDSchematic design;
        QString p = path;
        design.readXml(p, {}, sheetNr, true);
        unchanged = written(design, QStringLiteral("unchanged.xml"));
        QVERIFY(!unchanged.isEmpty());
    }
    planned = {changed, step, change, false};
    sdxml::setReadStepHook(changeFile);
    SDSchematic design;
    design.name = QStringLiteral("before");
    QString p = path;
    const int shown = design.readXml(p, {}, sheetNr, true);
    sdxml::setReadStepHook(nullptr);
    SDSchematic::setReadThreads(0);

    QVERIFY(planned.done);
    if (statusOnly) {
        // The change was made: a row whose change did nothing would pass as well.
        const QByteArray name = QFile::encodeName(changed);
        const char *const call = change == Change::ModeSetBack ? "chmod"
                                 : change == Change::HardLink  ? "link"
                                                               : "rename";
        const QString failure = planned.error ? QString::fromLocal8Bit(strerror(planned.error))
                                              : QStringLiteral("it was not made");
        QVERIFY2(planned.result == 0,
                 qPrintable(QStringLiteral("%1 did not succeed: %2").arg(call, failure)));
        struct stat now
        {
        };
        QVERIFY2(stat(name.constData(), &now) == 0, "no file has the name after the change");
        if (change == Change::ModeSetBack) {
            QVERIFY2(planned.between == ((planned.before.st_mode & 07777) ^ S_IWUSR),
                     "chmod did not change the mode");
            QVERIFY2((now.st_mode & 07777) == (planned.before.st_mode & 07777),
                     "chmod did not set the mode back");
        } else if (change == Change::HardLink) {
            struct stat second
            {
            };
            QVERIFY2(stat((name + ".bak").constData(), &second) == 0, "no file has the hard link's name");
            QVERIFY2(second.st_dev == planned.before.st_dev && second.st_ino == planned.before.st_ino,
                     "the hard link's name names another file than the one read");
            QVERIFY2(now.st_nlink == planned.before.st_nlink + 1,
                     "the file's link count did not rise by one");
        } else {
            QVERIFY2(now.st_dev != planned.before.st_dev || now.st_ino != planned.before.st_ino,
                     "after the rename the name still names the file that was read");
            QCOMPARE(fileBytes(changed), QByteArray("<SDSCM name=\"other\"/>\n"));
        }
        QVERIFY2(design.readErrorMessage.isEmpty(), qPrintable(design.readErrorMessage));
        QCOMPARE(written(design, QStringLiteral("read.xml")), unchanged);
        return;
    }
    QCOMPARE(design.readErrorMessage, sdxml::fileChangedMessage());
    QCOMPARE(QFileInfo(design.readErrorFile).fileName(), QFileInfo(changed).fileName());
    QVERIFY(design.sheets.isEmpty());
    QVERIFY(design.cells.isEmpty());
    if (sheetNr == 0) {
        QCOMPARE(shown, 0);
        QCOMPARE(design.name, QStringLiteral("before"));
        QVERIFY(design.sheetNumbers.isEmpty());
        QVERIFY(design.signalsById.isEmpty());
        QVERIFY(!design.designRules);
    }
}

// Sheets read apart are reported in file order as their readers finish, while the rest of the file is still
// being read, not once it is read: the bar rises from the start and never goes back.
void TestSdXmlReader::progressWhileRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    const int sheetCount = 8;
    QVERIFY(save(bigDesign(QStringLiteral("d"), sheetCount, 200), path, true));

    QList<std::pair<int, int>> reports;
    const SDProgress progress = [&](int done, int total, const QString &) {
        reports.append({done, total});
        if (done > 0 && sheetReported.available() == 0)
            sheetReported.release();
    };
    reportedBeforeRestRead = false;
    sheetReported.acquire(sheetReported.available());
    sdxml::setReadStepHook(awaitSheetReport);
    SDSchematic::setReadThreads(4);
    SDSchematic design;
    QString p = path;
    design.readXml(p, progress);
    sdxml::setReadStepHook(nullptr);
    SDSchematic::setReadThreads(0);

    QCOMPARE(design.sheets.size(), sheetCount);
    QVERIFY(reportedBeforeRestRead);
    QCOMPARE(reports.first(), std::make_pair(-1, -1));
    QCOMPARE(reports.at(1), std::make_pair(-1, sheetCount));
    QList<std::pair<int, int>> sheetsReported;
    for (int n = 1; n <= sheetCount; ++n)
        sheetsReported.append({n, sheetCount});
    QCOMPARE(reports.mid(2), sheetsReported);
}

void TestSdXmlReader::noSchematicRefusedEarly_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("text") << QByteArray() << 'a' << QByteArray();
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<other>") << ' '
                                  << QByteArray("</other>");
    QTest::newRow("another root's text") << QByteArray("<other>") << 'a' << QByteArray("</other>");
    QTest::newRow("blanks before the root") << QByteArray() << '\n' << QByteArray("<SDSCM/>");
    QTest::newRow("comment before the root") << QByteArray("<!--") << 'c' << QByteArray("--><SDSCM/>");
}

// A large file that is no schematic file, or whose root lies far in, is refused by its first bytes: reading
// it, as a master and as a sheet file, takes a fixed amount of memory whatever its size.
void TestSdXmlReader::noSchematicRefusedEarly()
{
    QB_SKIP_UNDER_ADDRESS_SANITIZER();
    QFETCH(QByteArray, head);
    QFETCH(char, fill);
    QFETCH(QByteArray, tail);
    constexpr qsizetype size = 64 * 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head);
        const QByteArray block(1024 * 1024, fill);
        for (qsizetype written = 0; written < size; written += block.size())
            file.write(block);
        QCOMPARE(file.write(tail), tail.size());
    }
    QVERIFY(QFile::copy(path, SDSchematic::sheetFileName(path, 1)));
    const auto work = [&](bool read) {
        if (!read)
            return;
        for (int threads : {1, 4}) {
            SDSchematic::setReadThreads(threads);
            SDSchematic design;
            QString p = path;
            if (design.readXml(p) != 0 || design.readDiagnostics.isEmpty())
                std::_Exit(2);
        }
        SDSchematic sheetFile;
        sheetFile.readSheetFile(path, 1);
        if (!sheetFile.sheets.isEmpty())
            std::_Exit(3);
    };
    const long idle = childPeakKiB([&] { work(false); });
    const long busy = childPeakKiB([&] { work(true); });
    QVERIFY2(idle > 0 && busy > 0, "the reading child failed");
    // A fixed amount, a small part of the 64 MB file; the margin is for the reading threads' stacks and
    // heaps, which grow more when the machine is busy.
    const long takenKiB = busy - idle;
    QVERIFY2(takenKiB < 16 * 1024, qPrintable(QStringLiteral("took %1 KiB").arg(takenKiB)));
}

QTEST_GUILESS_MAIN(TestSdXmlReader)
// Searched in parts at once, through the file's descriptor, the sheets are found where one search finds them:
// also those whose start tag (long, with ">" in quoted values, or an empty-element tag) stands across the
// border of two parts.
void TestSdXmlReader::sheetSpansInParts()
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SDSCM name=\"d\">\n";
    QList<sdxml::SheetSpan> written;
    for (int i = 0; bytes.size() < 1500 * 1000; ++i) {
        const QByteArray value = QByteArray(2000 + (i * 733) % 7000, 'v').replace(i % 97, 1, ">");
        bytes += "  ";
        const qint64 from = bytes.size();
        bytes += "<CIR sheetnr=\"" + QByteArray::number(i + 1) + "\" x=\"" + value + "\"";
        bytes += i % 5 == 4 ? "/>" : ">\n    <t>" + QByteArray::number(i) + "</t>\n  </CIR>";
        written.append({from, bytes.size()});
        bytes += "\n";
    }
    bytes += "</SDSCM>\n";
    QTemporaryDir dir;
    QFile file(dir.filePath("spans.xml"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    QThreadPool pool;
    for (int parts : {1, 2, 3, 4, 7, 16}) {
        QList<sdxml::SheetSpan> found;
        QVERIFY(sdxml::findSheetSpans(data, bytes.size(), found, {}, true, parts > 1 ? &pool : nullptr, parts,
                                      file.handle()));
        QCOMPARE(found.size(), written.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            QCOMPARE(found.at(i).from, written.at(i).from);
            QCOMPARE(found.at(i).to, written.at(i).to);
        }
    }
}

#include "tst_sdxmlreader.moc"
