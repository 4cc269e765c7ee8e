/*
 * Parses rule text with rufCbParse into rufDesignRules and its sections, then checks both the
 * values and the XML they write. It also checks that this XML reads back into records that write
 * the same bytes again. Whole fixture files from QB_TEST_DATA_DIR are compared with their expected
 * XML, with a comparison for every prefix of a file as well. Small inline lists go through
 * parseInto, xmlOf and readXmlInto to pin single rules: case-sensitive code words, defaults for
 * absent values, later lists replacing earlier ones, numbers too small to write being left out,
 * and copies that own their parts.
 */
#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"
#include "rules/sections/rufassign.h"
#include "rules/sections/rufboarddesc.h"
#include "rules/sections/rufheader.h"
#include "rules/sections/rufnetlistattribute.h"
#include "tests/rules/ruftestxml.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QXmlStreamReader>

#include <memory>

// The header, the board spec with its stack-up and pattern figures, the netlist attributes and the
// assignments of a rule set.
class TestRufBoard : public QObject
{
    Q_OBJECT

private slots:
    void fixture();
    void allSectionsFixture();
    void fixtureEveryPrefix();
    void sectionsConsumeOwnList_data();
    void sectionsConsumeOwnList();

    void headerBoardUnit_data();
    void headerBoardUnit();
    void headerEmpty();
    void headerTwice();

    void boardSpecDefaults();
    void boardSpecCopyKeepsFigureKinds();
    void boardSpecPartReplaced();
    void boardSpecReadXmlSkipsExtras();
    void patternWidth_data();
    void patternWidth();
    void patternWidthRufRoundTrip_data();
    void patternWidthRufRoundTrip();
    void bareBoardNumbers();

    void netlistAttributeLists();
    void netlistAttributeReadXml();

    void assignPlacementSides_data();
    void assignPlacementSides();
    void assignPartNumbers_data();
    void assignPartNumbers();
    void assignCapacitor();
    void assignCompAuxPinMaps();
    void assignCopyAndSelfAssignment();
    void assignReadXmlAnyOrder();
};

namespace {

QString dataPath(const char *name)
{
    // The directory is fixed when the test is built; the file name is appended after a slash.
    return QStringLiteral(QB_TEST_DATA_DIR "/") + QLatin1String(name);
}

QByteArray dataFile(const char *name)
{
    QFile file(dataPath(name));
    // A missing or unreadable file yields an empty array. Callers check it with
    // QVERIFY(!isEmpty()), so a missing fixture fails instead of parsing nothing.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString indentedXml(const rufDesignRules &rules)
{
    QString text;
    QXmlStreamWriter xml(&text);
    // Auto-formatting makes the output indented line by line, the same layout as the expected .xml
    // fixtures.
    xml.setAutoFormatting(true);
    rules.writeXml(xml);
    return text;
}

void parseText(const QByteArray &text, rufDesignRules &rules)
{
    // The stream closes its file when this function returns, so all parsing must finish inside
    // rules.parse.
    RufTestStream stream(text);
    rules.parse(stream.parser);
}

// The board spec of a one-section rule text.
rufBoardSpec boardSpecOf(const QByteArray &text)
{
    rufDesignRules rules;
    parseText(text, rules);
    // When the text has no board-spec section, a default-constructed spec is returned.
    return rules.boardSpec ? *rules.boardSpec : rufBoardSpec();
}

} // namespace

void TestRufBoard::fixture()
{
    // Parses board.ruf, checks chosen values, compares the XML with board.xml, then repeats the
    // comparison after an XML round trip and after a copy.
    const QByteArray ruf = dataFile("board.ruf");
    QVERIFY(!ruf.isEmpty());
    rufDesignRules rules;
    RufTestStream stream(ruf);
    rules.parse(stream.parser);
    QVERIFY(!stream.parser->error);

    // Texts that are UTF-8 in the rule file arrive as their characters; the others one character per byte.
    QCOMPARE(rules.header.comment, QString::fromUtf8("\u8a2d\u8a08 rev 2"));
    // The expected value is the escaped text turned into bytes and then read as Latin-1, so each
    // byte becomes its own character.
    QCOMPARE(rules.header.technology, QString::fromLatin1(QByteArray("\u57fa\u677f")));
    QCOMPARE(rules.header.destinationMarks.value(0).second, QString::fromUtf8("\u5de5\u5834"));
    QCOMPARE(rules.header.footprintSpecs, (QStringList{"FS_STD", "FS_FINE"}));

    QVERIFY(rules.boardSpec);
    const rufBoardSpec &spec = *rules.boardSpec;
    QCOMPARE(spec.basicParameter->placementLayer, int(rufBasicParameter::Both)); // the second list only
    QCOMPARE(spec.bareBoard->conductors.keys(), (QList<quint32>{1, 2}));
    QCOMPARE(spec.bareBoard->conductors.value(1).thickness, 0.07); // the later layer 1
    QCOMPARE(spec.bareBoard->physicals.value(1).place, int(rufPhysicalLayer::Below));
    QCOMPARE(spec.gridDefs.value("G_B").pitchX, 0.1);
    // The mesh-cutout figure must keep its derived type, not only its base type.
    QVERIFY(dynamic_cast<rufMeshCutoutFigure *>(spec.meshCutoutFigure.get()));

    QVERIFY(rules.netlistAttribute);
    // In the rule text "R 1" is a single name in the list.
    QCOMPARE(rules.netlistAttribute->compGroups.value("GRP1").list, (QStringList{"U1", "R 1", "R2"}));
    QCOMPARE(rules.netlistAttribute->netProperties.value("vtg").value, QVariant("3V"));

    QVERIFY(rules.assign);
    QCOMPARE(rules.assign->capacitors.keys(), (QList<int>{3, 12}));
    QCOMPARE(rules.assign->capacitors.value(12).part->part, QStringLiteral("C220N"));
    QCOMPARE(rules.assign->jumpers.keys(), (QList<int>{0, 3}));
    QCOMPARE(rules.assign->comps.value("U1").part->decoupleDist, 0.0000000000005);

    const QString expected = QString::fromUtf8(dataFile("board.xml")).trimmed();
    const QString written = indentedXml(rules).trimmed();
    // Both sides are trimmed, so only leading and trailing whitespace may differ from the fixture.
    QCOMPARE(written, expected);

    // Read back, the tree writes the same bytes again, and a copy of it too.
    rufDesignRules back;
    QVERIFY(readXmlInto(written, back));
    QCOMPARE(indentedXml(back).trimmed(), expected);
    // The name list is written separated by spaces, so after the XML round trip "R 1" comes back
    // as two names.
    QCOMPARE(back.netlistAttribute->compGroups.value("GRP1").list, (QStringList{"U1", "R", "1", "R2"}));
    // The distance was too small to be written, so it reads back as 0.
    QCOMPARE(back.assign->comps.value("U1").part->decoupleDist, 0.0);
    // The copy constructor must reproduce every section exactly; copy assignment is checked in
    // allSectionsFixture.
    const rufDesignRules copy(back);
    QCOMPARE(indentedXml(copy).trimmed(), expected);
}

// One rule file that holds every section: its XML is exactly the expected file, holds every element the
// single-area fixtures give, and reads back into a tree that writes the same bytes.
void TestRufBoard::allSectionsFixture()
{
    const QByteArray ruf = dataFile("allsections.ruf");
    QVERIFY(!ruf.isEmpty());
    rufDesignRules rules;
    RufTestStream stream(ruf);
    rules.parse(stream.parser);
    QVERIFY(!stream.parser->error);

    const QString expected = QString::fromUtf8(dataFile("allsections.xml")).trimmed();
    const QString written = indentedXml(rules).trimmed();
    QCOMPARE(written, expected);

    // Collects the names of all start elements at any depth; each distinct name is counted once.
    const auto elementNames = [](const QString &text) {
        QSet<QString> names;
        QXmlStreamReader xml(text);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                names.insert(xml.name().toString());
        }
        return names;
    };
    const QSet<QString> all = elementNames(written);
    // Each element name in the four single-area fixtures must appear somewhere in the combined
    // output. The failure message names the file and lists the names that are missing.
    for (const char *part : {"design.xml", "board.xml", "rulesections.xml", "netrules.xml"}) {
        const QSet<QString> missing = elementNames(QString::fromUtf8(dataFile(part))) - all;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(
                                        QLatin1String(part), QStringList(missing.values()).join(' '))));
    }

    rufDesignRules back;
    QVERIFY(readXmlInto(written, back));
    const QString again = indentedXml(back).trimmed();
    QCOMPARE(again, expected);
    // Uses copy assignment into an existing object, where fixture() used copy construction.
    rufDesignRules copy;
    copy = back;
    QCOMPARE(indentedXml(copy).trimmed(), expected);
}

void TestRufBoard::fixtureEveryPrefix()
{
    // A file that ends anywhere keeps what was read up to there and still writes well-formed XML, which reads
    // back and writes the same bytes again (names with blanks in a name list come back split once).
    const QByteArray ruf = dataFile("board.ruf");
    QVERIFY(!ruf.isEmpty());
    // Sizes go 0, 7, 14, … up to below the full length, so most cuts fall inside a token or a
    // list.
    for (qsizetype size = 0; size < ruf.size(); size += 7) {
        rufDesignRules rules;
        parseText(ruf.left(size), rules);
        rufDesignRules once;
        // The size is the failure message, to show where the cut was made. The result is compared
        // from the first read-back on, because the first round trip may split names.
        QVERIFY2(readXmlInto(xmlOf(rules), once), qPrintable(QString::number(size)));
        const QString xml = xmlOf(once);
        rufDesignRules twice;
        QVERIFY(readXmlInto(xml, twice));
        QCOMPARE(xmlOf(twice), xml);
    }
}

void TestRufBoard::sectionsConsumeOwnList_data()
{
    // Each row is a single top-level list; the test appends a property list after it.
    QTest::addColumn<QByteArray>("list");

    // Lists cut short, lists with more values than expected and lists whose values are missing: each ends at
    // its own ")", so the property after it is read at the top level.
    QTest::newRow("header") << QByteArray("(header (boardunit) (comment) (numberofconductorlayer 1 2)"
                                          " (footprintspeclist (footprintspec) (footprintspec A B (x)))"
                                          " (destinationmarklist (destinationmark) (destinationmark A)))");
    QTest::newRow("board spec") << QByteArray(
        "(boardspec (specname) (basicparameter (boardsize 5) (placementlayer)"
        " (corelayerfromto)) (griddef) (griddef (pitch 1)) (drillingrule)"
        " (drillingrule (allowed 1) (allowed 1 2 3)) (defaultgrid (viagrid)))");
    QTest::newRow("figures") << QByteArray(
        "(boardspec (patternwidth) (patternwidth (width 1 (shape)))"
        " (meshcutoutfigure FREE (width) (width 2 (x 1) (shape SQUARE) 3)))");
    QTest::newRow("bare board") << QByteArray("(boardspec (bareboard (conductor) (conductor (thickness 1))"
                                              " (dielectric 1) (dielectric) (physical) (physical ABOVE)"
                                              " (conductor 1 (place) (embedmode)) (thickness)))");
    QTest::newRow("netlist attributes")
        << QByteArray("(netlistattribute (comp) (comp C (term) (capacitorof)) (func) (func F (term))"
                      " (net) (net (propertys)) (compgroup) (compgroup G (list (a b) c)) (bus))");
    QTest::newRow("assignments") << QByteArray(
        "(assign (comp) (comp C (assign) (destinationinfo (destinationlist (destination) (destination D"
        " (part)))) (auxcomp) (auxcomp A X (pinmap (pin) (pin 1)))) (capacitor) (capacitor 1 (netassign)"
        " (netassign A)) (jumper) (jumper 1 (assign (placementlayer))) (auxcomp)"
        " (comp D (assign (part A B) (stockid (x) y) (decoupledist 1 2) (placementangle)"
        " (placementlayer B (z))) (destinationinfo (generatefordestination ON OFF))))");
}

void TestRufBoard::sectionsConsumeOwnList()
{
    QFETCH(QByteArray, list);
    rufDesignRules rules;
    // Only if the section reader stops at its own ")" is the appended list read at the top level,
    // which leaves "after" as the only property.
    RufTestStream stream(list + " (propertys after yes)");
    rules.parse(stream.parser);
    QVERIFY(!stream.parser->error);
    // Depth 0 means that every "(" in the text was matched by a ")".
    QCOMPARE(stream.parser->depth, 0);
    QCOMPARE(rules.properties.keys(), QStringList{"after"});
    const QString xml = xmlOf(rules);
    rufDesignRules back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(xmlOf(back), xml);
}

void TestRufBoard::headerBoardUnit_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("readBack");

    // A known word gives its code; "written" is the word the XML uses and "readBack" is the code
    // read from that XML.
    QTest::newRow("MM") << QByteArray("MM") << 1000 << "MM" << 1000;
    QTest::newRow("INCH") << QByteArray("INCH") << 1001 << "INCH" << 1001;
    QTest::newRow("MIL") << QByteArray("MIL") << 1002 << "MIL" << 1002;
    QTest::newRow("DBUNIT") << QByteArray("DBUNIT") << 1003 << "DBUNIT" << 1003;
    // Words are case-sensitive: "mm" is unknown and gives 1003, which is then written as DBUNIT.
    QTest::newRow("lower case is another word") << QByteArray("mm") << 1003 << "DBUNIT" << 1003;
}

void TestRufBoard::headerBoardUnit()
{
    QFETCH(QByteArray, word);
    QFETCH(int, code);
    QFETCH(QString, written);
    QFETCH(int, readBack);
    rufHeader header;
    // parseInto also requires the record to have consumed exactly its own list.
    QVERIFY(parseInto("(header (boardunit " + word + "))", header));
    QCOMPARE(header.boardUnit, code);
    const QString xml = xmlOf(header);
    QCOMPARE(xml, QStringLiteral("<header boardunit=\"%1\"/>").arg(written));
    rufHeader back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(back.boardUnit, readBack);
}

void TestRufBoard::headerEmpty()
{
    rufHeader header;
    // "six" is not a number, so the layer count stays 0 and is not written. manufacteringProcess
    // is written as manuprocname.
    QVERIFY(parseInto("(header (numberofconductorlayer six) (manufacteringProcess ABC))", header));
    QCOMPARE(header.numberOfConductorLayer, 0u);
    QCOMPARE(xmlOf(header), QStringLiteral("<header manuprocname=\"ABC\"/>"));

    // XML maps every board unit it does not know to millimetres.
    rufHeader other;
    // Unlike the rule text, which maps the unknown "mm" to 1003, the XML maps the unknown "mil" to
    // 1000.
    QVERIFY(readXmlInto("<header boardunit=\"mil\"/>", other));
    QCOMPARE(other.boardUnit, 1000);

    // An absent attribute leaves the value as it was.
    rufHeader back;
    back.boardUnit = 1002;
    // The footprintspec inside the unknown <x> is skipped; only direct children of <header> are
    // read.
    QVERIFY(readXmlInto("<header><x><footprintspec>no</footprintspec></x><footprintspec>A</footprintspec>"
                        "<destinationmark/></header>",
                        back));
    QCOMPARE(back.boardUnit, 1002);
    QCOMPARE(back.footprintSpecs, QStringList{"A"});
    // An empty <destinationmark/> still adds a pair of empty strings, and it is written back with
    // empty id and dest attributes.
    QCOMPARE(back.destinationMarks, (QList<QPair<QString, QString>>{{QString(), QString()}}));
    QCOMPARE(xmlOf(back), QStringLiteral("<header boardunit=\"MIL\"><footprintspec>A</footprintspec>"
                                         "<destinationmark id=\"\" dest=\"\"/></header>"));
}

void TestRufBoard::headerTwice()
{
    // A second header list merges into the first: technology stays, comment is added and the
    // footprint specs are appended.
    rufDesignRules rules;
    parseText("(header (technology T1) (footprintspeclist (footprintspec A)))"
              "(header (comment C) (footprintspeclist (footprintspec B)))",
              rules);
    QCOMPARE(rules.header.technology, QStringLiteral("T1"));
    QCOMPARE(rules.header.comment, QStringLiteral("C"));
    QCOMPARE(rules.header.footprintSpecs, (QStringList{"A", "B"}));

    // A second header element: an attribute that is there but empty empties its value (the board unit
    // becomes millimetres), an absent one leaves it.
    rufHeader header;
    QVERIFY(readXmlInto(QStringLiteral("<header boardunit=\"INCH\" comment=\"C\" technology=\"T\""
                                       " numberofconductorlayer=\"4\" manuprocname=\"P\"/>"),
                        header));
    // The second read uses the same object, so values from the first element remain wherever this
    // element has no attribute.
    QVERIFY(readXmlInto(QStringLiteral("<header boardunit=\"\" comment=\"\" numberofconductorlayer=\"\""
                                       " manuprocname=\"\"/>"),
                        header));
    QCOMPARE(xmlOf(header), QStringLiteral("<header boardunit=\"MM\" technology=\"T\"/>"));
}

void TestRufBoard::boardSpecDefaults()
{
    // Every number of the board spec is written, also 0; the default grid writes its four names.
    const rufBoardSpec spec = boardSpecOf("(boardspec (basicparameter (boardsize 120 80)) (defaultgrid"
                                          " (artworkgrid G1)) (griddef G) (drillingrule THROUGH))");
    // A board size alone still writes placementlayer BOTH and corelayer 0/0. Numbers use six
    // decimals, and the default grid always writes all four of its grid attributes.
    QCOMPARE(
        xmlOf(spec),
        QStringLiteral("<boardspec><basicparameter placementlayer=\"BOTH\">"
                       "<boardsize x=\"120.000000\" y=\"80.000000\"/><corelayer from=\"0\" to=\"0\"/>"
                       "</basicparameter><defaultgrid artworkgrid=\"G1\" placementgrid=\"\" wiringgrid=\"\""
                       " viagrid=\"\"/><drillingrule rule=\"THROUGH\"/><griddef gridname=\"G\""
                       " pitchx=\"0.000000\" pitchy=\"0.000000\" originx=\"0.000000\" originy=\"0.000000\"/>"
                       "</boardspec>"));
    QCOMPARE(
        boardSpecOf("(boardspec (basicparameter (placementlayer single)))").basicParameter->placementLayer,
        3001);
    QCOMPARE(boardSpecOf("(boardspec (drillingrule interstitial))").drillingRule->ruleType, 3400);

    // The XML readers map an absent code word to the other code.
    rufBoardSpec back;
    // The distance attribute becomes the width; with no pattern and no shape, the codes fall back
    // to 3601 and 3500.
    QVERIFY(readXmlInto(
        "<boardspec><basicparameter/><drillingrule/><patternwidth><allowedpattern distance=\"2\"/>"
        "</patternwidth></boardspec>",
        back));
    QCOMPARE(back.basicParameter->placementLayer, 3001);
    QCOMPARE(back.drillingRule->ruleType, 3401);
    QCOMPARE(back.patternWidth->pattern, 3601);
    QCOMPARE(back.patternWidth->allowedPatterns.value(0).shape, 3500);
    QCOMPARE(back.patternWidth->allowedPatterns.value(0).width, 2.0);
}

void TestRufBoard::boardSpecCopyKeepsFigureKinds()
{
    auto source = std::make_unique<rufBoardSpec>(
        boardSpecOf("(boardspec (patternwidth FREE (width 0.1 (shape SQUARE)))"
                    " (meshcutoutfigure RESTRICTED (width 0.5 (shape OCTAGON))) (bareboard (conductor 1)))"));
    QVERIFY(source->patternWidth && source->meshCutoutFigure);
    const QString original = xmlOf(*source);
    QVERIFY(original.contains("<meshcutoutfigure pattern=\"RESTRICTED\"><allowedpattern distance=\"0.500000\""
                              " shape=\"OCTAGON\"/></meshcutoutfigure>"));

    rufBoardSpec copy(*source);
    rufBoardSpec assigned;
    assigned.meshCutoutFigure.renew();
    assigned = *source;
    source.reset();
    QCOMPARE(xmlOf(copy), original);
    QCOMPARE(xmlOf(assigned), original);
    QVERIFY(dynamic_cast<rufMeshCutoutFigure *>(copy.meshCutoutFigure.get()));

    // A mesh-cutout figure held as a plain pattern figure keeps its kind through a copy too.
    rufBoardSpec mixed;
    // The patternWidth slot holds a mesh-cutout object; the copy must still write it as a
    // meshcutoutfigure element with pattern FREE.
    mixed.patternWidth.reset(new rufMeshCutoutFigure);
    const rufBoardSpec mixedCopy(mixed);
    QCOMPARE(xmlOf(mixedCopy), QStringLiteral("<boardspec><meshcutoutfigure pattern=\"FREE\"/></boardspec>"));

    // Self-assignment through a reference must leave the content unchanged.
    rufBoardSpec &self = assigned;
    assigned = self;
    QCOMPARE(xmlOf(assigned), original);
}

void TestRufBoard::boardSpecPartReplaced()
{
    // A repeated section replaces the earlier one as a whole instead of merging into it. The
    // second basicparameter resets boardSizeX to 0 and placementLayer to 3001 and sets coreLayerTo
    // to 4. The second drillingrule keeps only {3,4}, and an empty bareboard leaves no conductors.
    const rufBoardSpec spec =
        boardSpecOf("(boardspec (basicparameter (boardsize 1 2) (placementlayer SINGLE))"
                    " (basicparameter (corelayerfromto 1 4)) (drillingrule INTERSTITIAL (allowed 1 2))"
                    " (drillingrule INTERSTITIAL (allowed 3 4)) (bareboard (conductor 1)) (bareboard))");
    QCOMPARE(spec.basicParameter->boardSizeX, 0.0);
    QCOMPARE(spec.basicParameter->placementLayer, 3001);
    QCOMPARE(spec.basicParameter->coreLayerTo, 4u);
    QCOMPARE(spec.drillingRule->allowed, (QList<QPair<quint32, quint32>>{{3, 4}}));
    QVERIFY(spec.bareBoard->conductors.isEmpty());
}

void TestRufBoard::boardSpecReadXmlSkipsExtras()
{
    rufBoardSpec spec;
    // The boardsize inside <x> is skipped, so x is 3, not 9. Unknown elements are ignored, and a
    // second griddef with the same name wins with pitch 2. Quoted "SINGLE" gives 3000.
    QVERIFY(readXmlInto(
        "<boardspec specname=\"S\"><basicparameter placementlayer=\"SINGLE\"><x><boardsize x=\"9\"/>"
        "</x><boardsize x=\"3\" y=\"4\"><y/></boardsize><corelayer from=\"1\" to=\"2\"/>"
        "</basicparameter><defaultgrid viagrid=\"V\"><z/></defaultgrid><unknown/>"
        "<griddef gridname=\"G\" pitchx=\"1\"/><griddef gridname=\"G\" pitchx=\"2\"/>"
        "<propertyi name=\"n\" val=\"1\"/></boardspec>",
        spec));
    QCOMPARE(spec.specName, QStringLiteral("S"));
    QCOMPARE(spec.basicParameter->placementLayer, 3000);
    QCOMPARE(spec.basicParameter->boardSizeX, 3.0);
    QCOMPARE(spec.basicParameter->coreLayerTo, 2u);
    QCOMPARE(spec.defaultGrid->viaGrid, QStringLiteral("V"));
    QCOMPARE(spec.gridDefs.size(), 1);
    QCOMPARE(spec.gridDefs.value("G").pitchX, 2.0);
    // The property is typed by its element; its value compares equal to QVariant(1).
    QCOMPARE(spec.properties.value("n").value, QVariant(1));
}

void TestRufBoard::patternWidth_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("xml");

    QTest::newRow("free")
        << QByteArray("(patternwidth FREE (width 0.1 (shape CIRCLE)) (width 0.2 (shape SQUARE)))")
        << R"(<patternwidth pattern="FREE"><allowedpattern distance="0.100000" shape="CIRCLE"/>)"
           R"(<allowedpattern distance="0.200000" shape="SQUARE"/></patternwidth>)";
    // Lowercase words are unknown: "free" becomes RESTRICTED and "octagon" becomes CIRCLE.
    QTest::newRow("code words are case-sensitive")
        << QByteArray("(patternwidth free (width 0 (shape octagon)))")
        << R"(<patternwidth pattern="RESTRICTED"><allowedpattern distance="0.000000" shape="CIRCLE"/>)"
           R"(</patternwidth>)";
    // A width with no shape is a circle, and the non-numeric width "x" becomes 0.
    QTest::newRow("width without shape is a circle")
        << QByteArray("(patternwidth RESTRICTED (width 0.3) (width x (shape OCTAGON)))")
        << R"(<patternwidth pattern="RESTRICTED"><allowedpattern distance="0.300000" shape="CIRCLE"/>)"
           R"(<allowedpattern distance="0.000000" shape="OCTAGON"/></patternwidth>)";
    // With no code word the pattern is RESTRICTED.
    QTest::newRow("no word") << QByteArray("(patternwidth (width 1 (shape SQUARE)))")
                             << R"(<patternwidth pattern="RESTRICTED"><allowedpattern distance="1.000000")"
                                R"( shape="SQUARE"/></patternwidth>)";
}

void TestRufBoard::patternWidth()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, xml);
    rufPatternWidth figure;
    // Each row must read from the rule text and from its own XML into the same written form.
    QVERIFY(parseInto(list, figure));
    QCOMPARE(xmlOf(figure), xml);
    rufPatternWidth back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(xmlOf(back), xml);
}

void TestRufBoard::patternWidthRufRoundTrip_data()
{
    QTest::addColumn<bool>("mesh");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("written");

    // writeRuf writes the camel-case keyword. At level 0 each width goes on its own line, indented
    // two spaces. At level 3 the text starts with a newline and 3 spaces, and each width is
    // indented 5 spaces.
    QTest::newRow("pattern width")
        << false << 0
        << QByteArray("(patternwidth FREE (width 0.1 (shape CIRCLE)) (width 0.2 (shape SQUARE)))")
        << "(patternWidth FREE\n  (width 0.100000 (shape CIRCLE))\n  (width 0.200000 (shape SQUARE)))";
    QTest::newRow("mesh cutout, indented")
        << true << 3
        << QByteArray("(meshcutoutfigure RESTRICTED (width 0 (shape OCTAGON)) (width 2 (shape X)))")
        << "\n   (meshCutoutFigure RESTRICTED\n     (width 0.000000 (shape OCTAGON))"
           "\n     (width 2.000000 (shape CIRCLE)))";
    QTest::newRow("empty mesh cutout")
        << true << 0 << QByteArray("(meshcutoutfigure FREE)") << "(meshCutoutFigure FREE)";
    // At level -2 the text starts with a bare newline, the single width stays on the keyword's
    // line, and the unknown word X becomes RESTRICTED.
    QTest::newRow("negative level") << false << -2
                                    << QByteArray("(patternwidth X (width 1.5 (shape SQUARE)))")
                                    << "\n(patternWidth RESTRICTED (width 1.500000 (shape SQUARE)))";
}

// The rule-file form a figure writes is read back by the board spec into a figure of the same kind with
// the same patterns.
void TestRufBoard::patternWidthRufRoundTrip()
{
    QFETCH(bool, mesh);
    QFETCH(int, level);
    QFETCH(QByteArray, list);
    QFETCH(QString, written);

    const rufBoardSpec source = boardSpecOf("(boardspec " + list + ")");
    // The row's flag picks which slot of the board spec holds the figure under test.
    const rufPatternWidth *figure = mesh ? source.meshCutoutFigure.get() : source.patternWidth.get();
    QVERIFY(figure);
    QString text;
    {
        // The block makes the QTextStream flush into text before the comparison below.
        QTextStream out(&text);
        figure->writeRuf(out, level);
    }
    QCOMPARE(text, written);

    // The written form is wrapped in a boardspec again, so it is read by the same code path as the
    // original list.
    const rufBoardSpec back = boardSpecOf("(boardspec " + text.toUtf8() + ")");
    const rufPatternWidth *read = mesh ? back.meshCutoutFigure.get() : back.patternWidth.get();
    QVERIFY(read);
    QCOMPARE(bool(dynamic_cast<const rufMeshCutoutFigure *>(read)), mesh);
    QCOMPARE(xmlOf(*read), xmlOf(*figure));
}

void TestRufBoard::bareBoardNumbers()
{
    rufBareBoard board;
    // Conductors are keyed by layer number, so layer 1 is written before layer 2 whatever the
    // input order. A thickness of 0 and a dielectric constant of 1e-13 are not written.
    // Resistivity is written in exponent form, and both layers write place "above".
    QVERIFY(parseInto("(bareboard (conductor 2 (resistivity 1.72e-8) (thickness 0) (embedmode ENABLE))"
                      " (conductor 1 (embedmode DISABLE) (dielectricconstant 0.0000000000001)))",
                      board));
    const QString xml = xmlOf(board);
    QCOMPARE(xml, QStringLiteral("<bareboard><conductor conductivelayernumber=\"1\" place=\"above\""
                                 " embedmode=\"DISABLE\"/><conductor conductivelayernumber=\"2\""
                                 " resistivity=\"1.720000e-08\" place=\"above\"/></bareboard>"));
    rufBareBoard back;
    QVERIFY(readXmlInto(xml, back));
    // The XML has no embedmode for layer 2, which reads as 1; the written "DISABLE" for layer 1
    // reads as 0.
    QCOMPARE(back.conductors.value(2).resistivity, 1.72e-8);
    QCOMPARE(back.conductors.value(2).embedMode, 1);
    QCOMPARE(back.conductors.value(1).embedMode, 0);
    QCOMPARE(back.conductors.value(1).dielectricConstant, 0.0);

    // A number that its written form rounds to zero is not written, as the next save would not write it.
    rufBareBoard tiny;
    // Every value here is too small to survive the six-decimal form, so none of them is written;
    // with no place in the XML the conductor is written "below".
    QVERIFY(readXmlInto("<bareboard thickness=\"4e-7\" thermalconductivity=\"-0.0000001\">"
                        "<conductor conductivelayernumber=\"1\" thickness=\"0.0000004\""
                        " resistivity=\"1.0000001e-12\"/></bareboard>",
                        tiny));
    const QString tinyXml = xmlOf(tiny);
    QCOMPARE(tinyXml, QStringLiteral("<bareboard><conductor conductivelayernumber=\"1\" place=\"below\"/>"
                                     "</bareboard>"));
    rufBareBoard tinyBack;
    QVERIFY(readXmlInto(tinyXml, tinyBack));
    QCOMPARE(xmlOf(tinyBack), tinyXml);

    // XML: an absent place is "below"; "ABOVE" is the conductor's "below" too.
    rufConductorLayer layer;
    // "ABOVE" gives 3101, the same code as an absent place. The lowercase "disable" gives 1, not
    // 0.
    QVERIFY(readXmlInto("<conductor place=\"ABOVE\" embedmode=\"disable\"/>", layer));
    QCOMPARE(layer.place, 3101);
    QCOMPARE(layer.embedMode, 1);
}

void TestRufBoard::netlistAttributeLists()
{
    rufNetlistAttribute attributes;
    // Within a list, "; note\n" becomes its own name and the quoted "B C" stays one name. The
    // second comp list for C1 replaces the first, dropping its term.
    QVERIFY(parseInto("(netlistattribute (compgroup G (list A ; note\n \"B C\") (list D))"
                      " (bus B1 (list) (propertys p q)) (comp C1 (term 1)) (comp C1 (capacitorof X)))",
                      attributes));
    const rufCompGroup group = attributes.compGroups.value("G");
    QCOMPARE(group.list, (QStringList{"A", " note\n", "B C", "D"}));
    QCOMPARE(attributes.comps.value("C1").capacitorOf, QStringLiteral("X"));
    QVERIFY(attributes.comps.value("C1").terms.isEmpty()); // the second entry replaced the first
    // Names are joined with single spaces on writing, and an empty bus list still writes an empty
    // <list> element.
    QCOMPARE(xmlOf(attributes),
             QStringLiteral("<netlistattribute><comp componentid=\"C1\" capacitorof=\"X\"/>"
                            "<compgroup compgroupname=\"G\"><list>A note B C D</list></compgroup>"
                            "<bus busname=\"B1\"><list></list><propertys name=\"p\" val=\"q\"/></bus>"
                            "</netlistattribute>"));
}

void TestRufBoard::netlistAttributeReadXml()
{
    rufNetlistAttribute attributes;
    // List text is split on whitespace, and several <list> elements add up. The list inside <x> is
    // skipped, and a second <net> overwrites the property of the same name. A <comp> with no id is
    // stored under the empty key.
    QVERIFY(
        readXmlInto("<netlistattribute><bus busname=\"B\"><x><list>no</list></x><list> D0\tD1 </list>"
                    "<list>D2</list></bus><net><propertys name=\"v\" val=\"1\"/><term/></net>"
                    "<net><propertys name=\"v\" val=\"2\"/></net><func funcid=\"F\"><term functermname=\"T\">"
                    "<propertys name=\"a\" val=\"b\"/><x/></term></func><comp/></netlistattribute>",
                    attributes));
    QCOMPARE(attributes.buses.value("B").list, (QStringList{"D0", "D1", "D2"}));
    QCOMPARE(attributes.netProperties.size(), 1);
    QCOMPARE(attributes.netProperties.value("v").value, QVariant("2"));
    QCOMPARE(attributes.funcs.value("F").terms.value("T").value("a").value, QVariant("b"));
    QVERIFY(attributes.comps.contains(QString()));
}

void TestRufBoard::assignPlacementSides_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("partCode");
    QTest::addColumn<int>("jumperCode");
    QTest::addColumn<QString>("written");

    // In the rule text, jumper parts use the same words as parts, but their codes are 100 higher.
    QTest::newRow("A") << QByteArray("A") << 9000 << 9100 << "A";
    QTest::newRow("B") << QByteArray("B") << 9001 << 9101 << "B";
    QTest::newRow("BOTH") << QByteArray("BOTH") << 9002 << 9102 << "BOTH";
    // The lowercase "both" is unknown and falls back to A.
    QTest::newRow("lower case") << QByteArray("both") << 9000 << 9100 << "A";
}

void TestRufBoard::assignPlacementSides()
{
    QFETCH(QByteArray, word);
    QFETCH(int, partCode);
    QFETCH(int, jumperCode);
    QFETCH(QString, written);
    rufPart part;
    // The same list is parsed into both part kinds to compare how each maps the same word.
    QVERIFY(parseInto("(assign (placementlayer " + word + "))", part));
    QCOMPARE(part.placementLayer, partCode);
    rufJumperPart jumperPart;
    QVERIFY(parseInto("(assign (placementlayer " + word + "))", jumperPart));
    QCOMPARE(jumperPart.placementLayer, jumperCode);

    const QString xml = QStringLiteral("<assign placementlayer=\"%1\"/>").arg(written);
    QCOMPARE(xmlOf(part), xml);
    QCOMPARE(xmlOf(jumperPart), xml);
    rufPart partBack;
    QVERIFY(readXmlInto(xml, partBack));
    QCOMPARE(partBack.placementLayer, partCode);
    rufJumperPart jumperBack;
    QVERIFY(readXmlInto(xml, jumperBack));
    QCOMPARE(jumperBack.placementLayer, jumperCode);

    // XML maps every value it does not know to both sides.
    QVERIFY(readXmlInto("<assign placementlayer=\"both\"/>", partBack));
    QCOMPARE(partBack.placementLayer, 9002);
    // An empty value too, for either kind of part.
    rufPart emptyPart;
    QVERIFY(readXmlInto("<assign placementlayer=\"\"/>", emptyPart));
    QCOMPARE(emptyPart.placementLayer, 9002);
    rufJumperPart emptyJumperPart;
    QVERIFY(readXmlInto("<assign placementlayer=\"\"/>", emptyJumperPart));
    QCOMPARE(emptyJumperPart.placementLayer, 9102);
}

void TestRufBoard::assignPartNumbers_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<double>("readBack");

    // placementlayer A is written even when the list never sets it.
    QTest::newRow("too small to write")
        << QByteArray("(decoupledist 0.0000000000005)") << R"(<assign placementlayer="A"/>)" << 0.0;
    // Its written form would be zero, which is not written again: it is left out at once.
    QTest::newRow("written as zero") << QByteArray("(decoupledist 0.0000002)")
                                     << R"(<assign placementlayer="A"/>)" << 0.0;
    // The angle is written with no decimals, unlike the distance.
    QTest::newRow("six decimals")
        << QByteArray("(decoupledist 1.5) (placementangle -90)")
        << R"(<assign decoupledist="1.500000" placementangle="-90" placementlayer="A"/>)" << 1.5;
    // The non-numeric distance leaves 0, and an angle of 1.5 is not written.
    QTest::newRow("no number") << QByteArray("(decoupledist x) (placementangle 1.5)")
                               << R"(<assign placementlayer="A"/>)" << 0.0;
}

void TestRufBoard::assignPartNumbers()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, xml);
    QFETCH(double, readBack);
    rufPart part;
    QVERIFY(parseInto("(assign " + list + ")", part));
    QCOMPARE(xmlOf(part), xml);
    rufPart back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(back.decoupleDist, readBack);
}

void TestRufBoard::assignCapacitor()
{
    rufCapacitorAssign capacitor;
    // The capacitor's part gets the default placement A, and the net assignment keeps its two
    // names in order.
    QVERIFY(parseInto("(capacitor 12 (assign (part C100N)) (netassign VCC GND))", capacitor));
    QCOMPARE(capacitor.capacitorNumber, 12);
    QVERIFY(capacitor.part);
    QCOMPARE(capacitor.part->placementLayer, 9000);
    const QString xml = xmlOf(capacitor);
    QCOMPARE(xml,
             QStringLiteral("<capacitor capacitornumber=\"12\"><assign part=\"C100N\" placementlayer=\"A\"/>"
                            "<netassign pin1=\"VCC\" pin2=\"GND\"/></capacitor>"));
    rufCapacitorAssign back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(back.netAssigns, (QList<QPair<QString, QString>>{{"VCC", "GND"}}));
    QCOMPARE(xmlOf(back), xml);
}

void TestRufBoard::assignCompAuxPinMaps()
{
    rufCompAssign comp;
    // Aux components are keyed by name and so come out sorted; the extra word X after U1C is
    // dropped. An empty destinationinfo still creates the object, while no part is created.
    QVERIFY(parseInto("(comp U1 (auxcomp U1A (pinmap (pin 1 3) (pin 2 4))) (auxcomp U1B) (auxcomp U1C X)"
                      " (destinationinfo))",
                      comp));
    QCOMPARE(comp.auxCompPinMaps.keys(), (QStringList{"U1A", "U1B", "U1C"}));
    QCOMPARE(comp.auxCompPinMaps.value("U1A"), (QList<QPair<QString, QString>>{{"1", "3"}, {"2", "4"}}));
    QVERIFY(comp.auxCompPinMaps.value("U1B").isEmpty());
    QVERIFY(comp.destinationInfo && !comp.part);

    rufAssign assign;
    // The comp is put into an assign so that it is written by the section writer, which puts
    // destinationinfo before the aux components.
    assign.comps.insert(comp.componentId, comp);
    const QString xml = xmlOf(assign);
    QCOMPARE(xml,
             QStringLiteral("<assign><comp componentid=\"U1\"><destinationinfo/>"
                            "<auxcomp compid=\"U1A\"><pin pin1=\"1\" pin2=\"3\"/><pin pin1=\"2\" pin2=\"4\"/>"
                            "</auxcomp><auxcomp compid=\"U1B\"/><auxcomp compid=\"U1C\"/></comp></assign>"));
    rufAssign back;
    QVERIFY(readXmlInto(xml, back));
    QVERIFY(back.comps.value("U1").destinationInfo);
    QCOMPARE(xmlOf(back), xml);
}

void TestRufBoard::assignCopyAndSelfAssignment()
{
    rufAssign source;
    QVERIFY(parseInto("(assign (comp U1 (assign (part P)) (destinationinfo (destinationlist (destination D"
                      " (part Q))))) (capacitor 1 (assign (part C))) (jumper 2 (assign (part J))))",
                      source));
    const QString original = xmlOf(source);

    rufCompAssign comp = source.comps.value("U1");
    rufCompAssign &compSelf = comp;
    // Self-assignment of each record kind must keep the part it already owns.
    comp = compSelf;
    QVERIFY(comp.part && comp.destinationInfo);
    QCOMPARE(comp.part->part, QStringLiteral("P"));
    QVERIFY(comp.part.get() != source.comps.value("U1").part.get());

    rufCapacitorAssign capacitor = source.capacitors.value(1);
    rufCapacitorAssign &capacitorSelf = capacitor;
    capacitor = capacitorSelf;
    QCOMPARE(capacitor.part->part, QStringLiteral("C"));

    rufJumperAssign jumper = source.jumpers.value(2);
    rufJumperAssign &jumperSelf = jumper;
    jumper = jumperSelf;
    QCOMPARE(jumper.part->part, QStringLiteral("J"));

    // A copy owns its own parts.
    auto copy = std::make_unique<rufAssign>(source);
    copy->comps["U1"].part->part = QStringLiteral("changed");
    QCOMPARE(xmlOf(source), original);
    rufAssign target;
    target = *copy;
    copy.reset();
    QCOMPARE(target.comps.value("U1").part->part, QStringLiteral("changed"));
}

void TestRufBoard::assignReadXmlAnyOrder()
{
    rufAssign assign;
    // The non-numeric jumpernumber "x" gives key 0, and the unknown <x> is skipped. In the
    // capacitor the later <assign> supplies part P2, and a netassign with only pin1 leaves pin2
    // empty. The top-level <auxcomp> goes to auxComps, and an empty <pin/> adds an empty pair.
    QVERIFY(readXmlInto(
        "<assign><jumper jumpernumber=\"x\"><x/><assign placementlayer=\"B\" stockid=\"S\"/>"
        "</jumper><capacitor capacitornumber=\"4\"><netassign pin1=\"A\"/><assign/><assign"
        " part=\"P2\"/></capacitor><auxcomp componentid=\"X\"><auxcomp compid=\"Y\"><q/><pin/>"
        "</auxcomp></auxcomp><comp componentid=\"C\"><destinationinfo generatefordestination=\"on\">"
        "<destination destname=\"D\"/></destinationinfo></comp></assign>",
        assign));
    QCOMPARE(assign.jumpers.value(0).part->placementLayer, 9101);
    QCOMPARE(assign.jumpers.value(0).part->stockId, QStringLiteral("S"));
    QCOMPARE(assign.capacitors.value(4).netAssigns, (QList<QPair<QString, QString>>{{"A", ""}}));
    QCOMPARE(assign.capacitors.value(4).part->part, QStringLiteral("P2"));
    QCOMPARE(assign.auxComps.value("X").auxCompPinMaps.value("Y"),
             (QList<QPair<QString, QString>>{{"", ""}}));
    const rufCompAssign comp = assign.comps.value("C");
    const rufDestinationInfo *info = comp.destinationInfo.get();
    QVERIFY(info);
    // The lowercase "on" is not taken as on, so generateForDestination stays false.
    QVERIFY(!info->generateForDestination);
    QCOMPARE(info->destinations.value("D"), QString());
    // A destination with no value is still stored under its name, with an empty string.
    QVERIFY(info->destinations.contains("D"));
}

QTEST_GUILESS_MAIN(TestRufBoard)
#include "tst_rufboard.moc"
