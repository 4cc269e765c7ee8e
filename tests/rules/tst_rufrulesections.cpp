/*
 * Reads a full rule-file fixture through rufCbParse into rufDesignRules and checks the board,
 * clearance, layer and stack sections field by field. It then writes the rules as indented XML,
 * compares the text with an expected XML fixture and reads that text back. Smaller tests parse
 * single lists with ruleOf or parseInto, write them with writeXml or xmlOf and read XML with
 * readXmlInto, to pin down how each section treats short, long, repeated, unknown and out-of-order
 * input. Copy tests check that copies own their sub-rules, clearance pairs and groups. The
 * anonymous-namespace helpers share the setup: paths, file reading, indented writing, single-entry
 * writing and parsing a rule from text.
 */
#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"
#include "rules/rufrule.h"
#include "tests/rules/ruftestxml.h"

#include <QFile>
#include <QTest>

// The board, clearance and layer rules of the rule record: clearance entries, board rule, clearance rule
// sets, application, layer and marking rules, rule stacks and units, clearance-class matrix.
class TestRufRuleSections : public QObject
{
    Q_OBJECT

private slots:
    void readFixture();
    void fixtureXml();

    void elementTypeNames();
    void clearanceEntry_data();
    void clearanceEntry();
    void clearanceEntryReadXml_data();
    void clearanceEntryReadXml();
    void clearanceEntryCopy();

    void boardRuleXml();
    void boardRuleTexts_data();
    void boardRuleTexts();

    void listsEndAtTheirOwnClose_data();
    void listsEndAtTheirOwnClose();
    void ruleStacks_data();
    void ruleStacks();
    void truncatedFile();
    void applicationReadXml();
    void readXmlAnyOrderSkipsUnknown();
    void markingAnglesXml_data();
    void markingAnglesXml();
    void qualifiedPadstacksKeepOrder();
    void emptySectionsXml();
    void deepCopies();
};

namespace {

QString dataPath(const char *name)
{
    // QB_TEST_DATA_DIR must expand to a plain string literal, because it is joined to "/" by
    // adjacent-literal concatenation inside QStringLiteral.
    return QStringLiteral(QB_TEST_DATA_DIR "/") + QLatin1String(name);
}

void readRuleFile(const QString &path, rufDesignRules &rules, bool *error)
{
    // QFile::encodeName turns the path into the local 8-bit form that fopen expects.
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
    // On failure, QVERIFY returns from this helper only, not from the calling test. error then
    // keeps the caller's starting value, which callers set to true so that a missing file still
    // reads as an error.
    QVERIFY(file);
    rufCbParse parser(file);
    // Parsing must finish before fclose because the parser reads from the open FILE. Its error
    // flag is read afterwards from the parser object, which lives until the helper returns.
    rules.parse(&parser);
    std::fclose(file);
    *error = parser.error;
}

QString indentedXml(const rufDesignRules &rules)
{
    QString text;
    QXmlStreamWriter xml(&text);
    // Auto-formatting puts each element on its own indented line, the form the expected fixture is
    // kept in; callers trim both texts before comparing them.
    xml.setAutoFormatting(true);
    rules.writeXml(xml);
    return text;
}

// The element of one clearance entry read from a rule-file list.
QString entryXml(const QByteArray &list)
{
    rufClearanceEntry entry;
    // A list that parseInto does not accept yields this marker, so a failing row shows it in place
    // of XML.
    if (!parseInto(list, entry))
        return QStringLiteral("<not read to its own end>");
    QString text;
    QXmlStreamWriter xml(&text);
    // The entry writes itself under whatever element name it is given; the reader tests read it
    // back from an element named c.
    entry.writeXml(QStringLiteral("clearance"), xml);
    return text;
}

rufRule ruleOf(const QByteArray &text)
{
    RufTestStream stream(text);
    rufRule rule;
    // The keyword is advanced once before rule.parse, as truncatedFile also does. The result of
    // parse is not checked here; callers test the rule's contents instead.
    stream.parser->nextKeyword();
    rule.parse(stream.parser);
    return rule;
}

} // namespace

// Parses the fixture and checks fields of every section, including lists the fixture repeats, cuts
// short or leaves out.
void TestRufRuleSections::readFixture()
{
    rufDesignRules rules;
    bool error = true;
    readRuleFile(dataPath("rulesections.ruf"), rules, &error);
    QVERIFY(!error);
    QVERIFY(rules.rule);
    const rufRule &rule = *rules.rule;

    QVERIFY(rule.application);
    const rufApplication &application = *rule.application;
    // Five priorities come back in file order. The fifth has a value but no class, so its class
    // code is 0.
    QCOMPARE(application.clearancePriority.size(), 5);
    QCOMPARE(application.clearancePriority[0].classCode, 4004);
    QCOMPARE(application.clearancePriority[3].classCode, 4007);
    QCOMPARE(application.clearancePriority[4].value, 5);
    QCOMPARE(application.clearancePriority[4].classCode, 0);
    QVERIFY(application.usedCoreClearance);
    QVERIFY(!application.usedMaterialLayerRule);
    QVERIFY(application.diffWiringSpaceClr);
    QCOMPARE(application.diffPairClearancePriority, 4001);
    QCOMPARE(application.shieldPriority, 4003);

    QVERIFY(rule.board);
    const rufBoardRule &board = *rule.board;
    QCOMPARE(board.maxStub, 1.25);
    QCOMPARE(board.minBridge, 4);
    QVERIFY(board.expose);
    QCOMPARE(board.parallelLimitDistance, 0.75);
    QCOMPARE(board.parallelLimitWidth, 2.5);
    QCOMPARE(board.tandemLimitWidth, 0.3);
    QCOMPARE(board.boardDesignRuleStack, QStringLiteral("BDRS"));
    QCOMPARE(board.diffPairDesignRuleStackNames, (QStringList{"DPD1", "DPD2"}));
    QCOMPARE(board.comment, QStringLiteral(R"(Sample board (rev. \"A\"))"));

    QVERIFY(rule.placementRule);
    QCOMPARE(rule.placementRule->clearances.size(), 2);
    const rufClearanceEntry &height = rule.placementRule->heightClearances.value(0);
    // Only one kind of pair is set at a time: this height entry holds a padstack with an element.
    QVERIFY(height.padstackElement() && !height.elementPair() && !height.padstackPair());
    QCOMPARE(height.padstackElement()->padstack, QStringLiteral("PAD_A"));
    QCOMPARE(height.padstackElement()->element, 5005);
    QCOMPARE(rule.placementRule->compDrcGroupClearances.size(), 2);
    const rufCompDrcGroupClearance &groups = rule.placementRule->compDrcGroupClearances[0];
    QCOMPARE(groups.group1.name, QStringLiteral("G1"));
    QCOMPARE(groups.group1.compDirection, 5101);
    QVERIFY(groups.group2);
    QCOMPARE(groups.group2->name, QStringLiteral("G2"));
    QCOMPARE(groups.group2->compDirection, 5100);
    QCOMPARE(groups.placementLayer, 5201);
    const rufCompDrcGroupClearance &three = rule.placementRule->compDrcGroupClearances[1];
    QCOMPARE(three.group1.compDirection, 5102);         // no direction list: the default stays
    QCOMPARE(three.group2->name, QStringLiteral("G5")); // the third group replaces the second
    QCOMPARE(three.placementLayer, 5202);

    QVERIFY(rule.markingRule);
    QCOMPARE(rule.markingRule->textAngle, (QSet<int>{0, 90, 270}));
    QCOMPARE(rule.markingRule->textSizes.size(), 2);
    QCOMPARE(rule.markingRule->textSizes[1].height, 3.0);
    QVERIFY(rule.markingRule->textAngleSideB.isEmpty());
    QCOMPARE(rule.testRule->probeGap, 0.25);
    QCOMPARE(rule.holeRule->clearances.size(), 1);
    QCOMPARE(rule.solderResistRule->flowClearances.size(), 2);
    QVERIFY(rule.solderResistRule->reflowClearances.isEmpty());

    // Both panel lists add to one list; the padstack list cut short keeps its distance and no pair.
    QCOMPARE(rule.panelClearances.size(), 3);
    QVERIFY(rule.panelClearances[1].padstackPair());
    QCOMPARE(rule.panelClearances[1].padstackPair()->padstack2, QStringLiteral("P2"));
    QCOMPARE(rule.panelClearances[2].distance, 0.2);
    QVERIFY(!rule.panelClearances[2].elementPair() && !rule.panelClearances[2].padstackElement() &&
            !rule.panelClearances[2].padstackPair());
    QCOMPARE(rule.buildupViaRule->sameNetClearances.size(), 1);

    // The second unit of a name replaces the first.
    QCOMPARE(rule.designRuleUnits.size(), 2);
    QCOMPARE(rule.designRuleUnits.value("UNIT_A").clearances.size(), 5);
    QCOMPARE(rule.designRuleUnits.value("UNIT_A").clearances[4].elementPair()->element2, 5000); // "wire"
    QCOMPARE(rule.designRuleUnits.value("UNIT_B").padstackSameNetClearances.size(), 1);
    QCOMPARE(rule.designBoardRuleUnits.value("BUNIT").clearances.size(), 1);
    const rufUnitRuleStack stack = rule.designRuleStacks.value("STACK_S");
    QCOMPARE(stack.layers.size(), 3);
    QCOMPARE(stack.layers.value(2), QStringLiteral("UNIT_C"));
    // Layer 3 is present in the stack with an empty unit name, so both contains and isEmpty hold.
    QVERIFY(stack.layers.contains(3) && stack.layers.value(3).isEmpty());
    QCOMPARE(rule.designRuleStacks.value("STACK_R").layers.value(0), QStringLiteral("UNIT_A"));
    QCOMPARE(rule.boardDesignRuleStacks.value("BDRS").layers.value(1), QStringLiteral("BUNIT"));
    QCOMPARE(rule.traceRuleStacks.value("TRS").layers.value(1).minWireWidth, 0.075);
    QCOMPARE(rule.diffPairSpaceRuleStacks.value("DPS").layers.value(2).space, 0.2);
    QCOMPARE(rule.diffPairDesignRuleStacks.value("DPD1").layers.value(1).space, 0.12);
    QVERIFY(rule.diffPairStackGrouping.grouping);
    QCOMPARE(rule.diffPairStackGrouping.separator, QStringLiteral("_"));

    QCOMPARE(rule.layers.keys(), (QList<int>{1, 2}));
    QCOMPARE(rule.layers.value(1).wiringGrid, QStringLiteral("0.05"));
    // availableMaterial is a list and keeps the order 3, 1, 2 rather than sorting it.
    QCOMPARE(rule.layers.value(1).availableMaterial, (QList<int>{3, 1, 2}));
    QCOMPARE(rule.layers.value(1).allowViolation, 0.5);
    QCOMPARE(rule.layers.value(2).direction, 45);

    QVERIFY(rule.clearanceClassMatrix);
    QCOMPARE(rule.clearanceClassMatrix->elements.size(), 2);
    // Matrix elements are looked up by the pair of clearance class names.
    QCOMPARE(
        rule.clearanceClassMatrix->elements.value(qMakePair(QString("CLK"), QString("PWR"))).designRuleStack,
        QStringLiteral("STACK_R"));

    QCOMPARE(rule.qualifiedPadstacks.size(), 3);
    // Qualified padstacks allow several entries per (from, to) pair, so values() returns a list
    // and value(0) picks its first entry.
    QCOMPARE(rule.qualifiedPadstacks.values(qMakePair(1, 4)).value(0).padstackName, QStringLiteral("QP2"));
    QCOMPARE(rule.qualifiedTestpads.size(), 3);
    // Test pads are keyed by name, one entry each.
    QCOMPARE(rule.qualifiedTestpads.value("TP1").net, QStringLiteral("N2"));
    QCOMPARE(rule.qualifiedTestpads.value("TP2").placementLayer, 4102);
    QCOMPARE(rule.qualifiedTestpads.value("TP3").placementLayer, 4101);
}

// Writes the parsed fixture as indented XML, compares it with the expected XML fixture, then reads
// that XML back and requires the same text again.
void TestRufRuleSections::fixtureXml()
{
    rufDesignRules rules;
    bool error = true;
    readRuleFile(dataPath("rulesections.ruf"), rules, &error);
    QFile expectedFile(dataPath("rulesections.xml"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(expectedFile.readAll()).trimmed();
    const QString written = indentedXml(rules).trimmed();
    QCOMPARE(written, expected);

    rufDesignRules back;
    QVERIFY(readXmlInto(written, back));
    QCOMPARE(indentedXml(back).trimmed(), expected);
    // Members without an XML form are gone.
    QVERIFY(back.rule);
    QVERIFY(back.rule->designBoardRuleUnits.isEmpty());
    QVERIFY(back.rule->diffPairDesignRuleStacks.isEmpty());
    QVERIFY(back.rule->board->diffPairDesignRuleStackNames.isEmpty());
    // minConnectWidth reads back as 0.12346 because the writer keeps only five decimals.
    QCOMPARE(back.rule->board->minConnectWidth, 0.12346);
}

// Every code from 5001 to 5040 must have its own non-empty name that maps back to the same code:
// 40 distinct names in all.
void TestRufRuleSections::elementTypeNames()
{
    QSet<QString> names;
    for (int code = 5001; code <= 5040; ++code) {
        const QString name = rufClearanceEntry::elementTypeName(code);
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(code)));
        QCOMPARE(rufClearanceEntry::elementTypeFromName(name), code);
        names.insert(name);
    }
    QCOMPARE(names.size(), 40);
    QCOMPARE(rufClearanceEntry::elementTypeName(5016), QStringLiteral("WIRE"));
    QCOMPARE(rufClearanceEntry::elementTypeName(5040), QStringLiteral("VIAHOLEPROHIBIT"));
    // Codes outside that range, 5000 included, have no name.
    for (const int code : {0, 5000, 5041, -1})
        QVERIFY(rufClearanceEntry::elementTypeName(code).isEmpty());
    // Name lookup is exact and case-sensitive: an empty name, lower case, a trailing blank or an
    // unknown word all give 5000.
    for (const char *name : {"", "wire", "WIRE ", "VIAS"})
        QCOMPARE(rufClearanceEntry::elementTypeFromName(QLatin1String(name)), 5000);
}

// Each row parses one clearance list and gives the XML it must write; the attributes show which
// kind of pair was kept.
void TestRufRuleSections::clearanceEntry_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("xml");

    QTest::newRow("element pair") << QByteArray("(clearance 0.2 (element WIRE VIA))")
                                  << R"(<clearance distance="0.20000" element1="WIRE" element2="VIA"/>)";
    // Distances are written with five decimals, so 0.1234567 becomes 0.12346.
    QTest::newRow("five decimals") << QByteArray("(clearance 0.1234567 (element WIRE VIA))")
                                   << R"(<clearance distance="0.12346" element1="WIRE" element2="VIA"/>)";
    // wire is not a known name. It becomes 5000 and is written as an empty element1, while
    // element2 stays VIA.
    QTest::newRow("lower-case type") << QByteArray("(clearance 1 (element wire VIA))")
                                     << R"(<clearance distance="1.00000" element1="" element2="VIA"/>)";
    QTest::newRow("padstack and element")
        << QByteArray("(clearance 1 (padstack \"P 1\") (element HOLE))")
        << R"(<clearance distance="1.00000" padstack="P 1" element="HOLE"/>)";
    QTest::newRow("two padstacks") << QByteArray("(clearance 1 (padstack P1) (padstack P2))")
                                   << R"(<clearance distance="1.00000" padstack1="P1" padstack2="P2"/>)";
    // A word in place of the distance gives 0, and with no pair only the distance is written.
    QTest::newRow("no pair") << QByteArray("(clearance x)") << R"(<clearance distance="0.00000"/>)";
    QTest::newRow("empty") << QByteArray("(clearance)") << R"(<clearance distance="0.00000"/>)";
    // One padstack without an element forms no pair, so only the distance is written.
    QTest::newRow("padstack alone") << QByteArray("(clearance 0.2 (padstack P))")
                                    << R"(<clearance distance="0.20000"/>)";
    // A single element name still makes an element pair, with an empty second name.
    QTest::newRow("one element name") << QByteArray("(clearance 1 (element VIA))")
                                      << R"(<clearance distance="1.00000" element1="VIA" element2=""/>)";
    // Only the first two element names count; further names and sub-lists are skipped.
    QTest::newRow("element list too long")
        << QByteArray("(clearance 1 (element VIA WIRE ARC (x)))")
        << R"(<clearance distance="1.00000" element1="VIA" element2="WIRE"/>)";
    // The quoted "(" inside the unknown note list does not open a list, so the element list after
    // it is still read.
    QTest::newRow("unknown list skipped")
        << QByteArray("(clearance 1 (note \"(\") (element VIA WIRE))")
        << R"(<clearance distance="1.00000" element1="VIA" element2="WIRE"/>)";
    // A list read with both kinds of pair keeps the element pair only.
    QTest::newRow("two kinds of pair")
        << QByteArray("(clearance 1 (padstack P1) (padstack P2) (element VIA WIRE))")
        << R"(<clearance distance="1.00000" element1="VIA" element2="WIRE"/>)";
    // Once an element pair is set, a later padstack with an element does not replace it.
    QTest::newRow("element pair before padstack and element")
        << QByteArray("(clearance 1 (element VIA WIRE) (padstack P) (element ARC))")
        << R"(<clearance distance="1.00000" element1="VIA" element2="WIRE"/>)";
    // P1 and P2 form a padstack pair first; P3 then pairs with ARC, and that padstack-and-element
    // pair is the one written.
    QTest::newRow("padstack and element before two padstacks")
        << QByteArray("(clearance 1 (padstack P1) (padstack P2) (padstack P3) (element ARC))")
        << R"(<clearance distance="1.00000" padstack="P3" element="ARC"/>)";
    QTest::newRow("second pair replaces")
        << QByteArray("(clearance 1 (element VIA WIRE) (element ARC COC))")
        << R"(<clearance distance="1.00000" element1="ARC" element2="COC"/>)";
}

void TestRufRuleSections::clearanceEntry()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, xml);
    QCOMPARE(entryXml(list), xml);
}

// Rows read one element under any tag name and give the XML it writes back; the attributes present
// decide which kind of pair is built.
void TestRufRuleSections::clearanceEntryReadXml_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("written");

    QTest::newRow("element pair") << R"(<c distance="0.2" element1="WIRE" element2="VIA"/>)"
                                  << R"(<clearance distance="0.20000" element1="WIRE" element2="VIA"/>)";
    // An empty first name (an element type the writer does not know, an empty padstack name) keeps the
    // pair, so the rest of it reads back.
    QTest::newRow("empty element1") << R"(<c distance="1" element1="" element2="VIA"/>)"
                                    << R"(<clearance distance="1.00000" element1="" element2="VIA"/>)";
    QTest::newRow("empty padstack") << R"(<c distance="1" padstack="" element="HOLE"/>)"
                                    << R"(<clearance distance="1.00000" padstack="" element="HOLE"/>)";
    QTest::newRow("empty padstack1") << R"(<c distance="1" padstack1="" padstack2="Q"/>)"
                                     << R"(<clearance distance="1.00000" padstack1="" padstack2="Q"/>)";
    // element1 alone still builds an element pair, which is written back with an empty element2.
    QTest::newRow("no element2") << R"(<c distance="1" element1="VIA"/>)"
                                 << R"(<clearance distance="1.00000" element1="VIA" element2=""/>)";
    QTest::newRow("padstack element") << R"(<c distance="1" padstack="P" element="ARC"/>)"
                                      << R"(<clearance distance="1.00000" padstack="P" element="ARC"/>)";
    // A missing distance reads as 0.
    QTest::newRow("padstack pair") << R"(<c padstack1="P" padstack2="Q"/>)"
                                   << R"(<clearance distance="0.00000" padstack1="P" padstack2="Q"/>)";
    // A bad distance gives 0, padstack1 alone builds a padstack pair, and nested children and text
    // are skipped.
    QTest::newRow("no number, children") << R"(<c distance="x" padstack1="P"><a><b/></a>text</c>)"
                                         << R"(<clearance distance="0.00000" padstack1="P" padstack2=""/>)";
}

void TestRufRuleSections::clearanceEntryReadXml()
{
    QFETCH(QString, element);
    QFETCH(QString, written);
    rufClearanceEntry entry;
    QVERIFY(readXmlInto(element, entry));
    QString text;
    QXmlStreamWriter xml(&text);
    entry.writeXml(QStringLiteral("clearance"), xml);
    QCOMPARE(text, written);
}

// Copies and assignments of an entry must carry the pair kind and hold it in their own storage,
// because the accessors return pointers into each entry.
void TestRufRuleSections::clearanceEntryCopy()
{
    rufClearanceEntry entry;
    entry.distance = 2;
    entry.pair = rufElementTypePair{5016, 5015};

    rufClearanceEntry copy(entry);
    QVERIFY(copy.elementPair() && !copy.padstackPair());
    // Different addresses show that the copy holds its own pair rather than sharing the source's.
    QVERIFY(copy.elementPair() != entry.elementPair());
    QCOMPARE(copy.elementPair()->element2, 5015);

    rufClearanceEntry assigned;
    assigned.pair = rufPadstackElement{"X", 5001};
    // Assignment replaces the padstack-and-element pair with the source's element pair, leaving no
    // other kind set.
    assigned = entry;
    QVERIFY(assigned.elementPair() && !assigned.padstackElement() && !assigned.padstackPair());
    QCOMPARE(assigned.distance, 2.0);

    // Self-assignment keeps the entry as it is.
    rufClearanceEntry &self = assigned;
    assigned = self;
    QVERIFY(assigned.elementPair());
    QCOMPARE(assigned.elementPair()->element1, 5016);

    QList<rufClearanceEntry> entries{entry, entry};
    // std::as_const makes this a copy-assignment of the list from itself, after which both entries
    // must still hold their pairs.
    entries = std::as_const(entries);
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries[1].elementPair());
}

// Parses a board list full of zero and tiny values to pin down which members the XML leaves out
// and how the rest reads back.
void TestRufRuleSections::boardRuleXml()
{
    rufBoardRule board;
    QVERIFY(parseInto("(board (expose OFF) (thermalpadrule (minbridge 0)) (parallellimit 0 (width 0.3))"
                      " (tandemlimit 0.1234567 (width 0)) (maxstub 1e-13) (stublength 0.1234567)"
                      " (pinpairminleng 2) (minconnectwidth 1) (boarddesignrulestack B) (stimulus S))",
                      board));
    QVERIFY(!board.expose);
    const QString xml = xmlOf(board);
    // Zero values are left out: expose OFF, minbridge 0, maxstub 1e-13, and a parallel limit whose
    // distance is 0, its width 0.3 dropped with it. The tandem limit has a distance, so it is
    // written with its zero width, and stublength is rounded to five decimals.
    QCOMPARE(xml, QStringLiteral(
                      R"(<board minconenectwidth="1.00000" pinpairminleng="2.00000" stublength="0.12346" )"
                      R"(boardesignrulestack="B" stimulus="S">)"
                      R"(<tandemlimit distance="0.12346" width="0.00000"/></board>)"));

    rufBoardRule back;
    QVERIFY(readXmlInto(xml, back));
    // The omitted values read back as 0, and the rounded distance reads back as written, 0.12346.
    QCOMPARE(back.maxStub, 0.0);
    QCOMPARE(back.parallelLimitWidth, 0.0);
    QCOMPARE(back.tandemLimitDistance, 0.12346);
    QCOMPARE(back.minConnectWidth, 1.0);
    QCOMPARE(back.boardDesignRuleStack, QStringLiteral("B"));
    QCOMPARE(xmlOf(back), xml);

    // "on" is not "ON"; an empty attribute leaves the default.
    rufBoardRule other;
    other.maxStub = 3;
    // The thermalpadrule attribute is read as the minbridge number, 7.
    QVERIFY(readXmlInto(R"(<board expose="on" maxstub="" thermalpadrule="7"/>)", other));
    QVERIFY(!other.expose);
    QCOMPARE(other.maxStub, 3.0);
    QCOMPARE(other.minBridge, 7);
}

void TestRufRuleSections::boardRuleTexts_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("comment");

    // Texts read from the rule file hold its bytes, one Latin-1 character each; the XML reader decodes them.
    QTest::newRow("UTF-8 bytes") << QString::fromLatin1("Gr\xc3\xbc\xc3\x9f"
                                                        "e")
                                 << QString::fromUtf8("Gr\u00fc\u00dfe");
    // A lone byte above 0x7F is not valid UTF-8 and decodes to the replacement character U+FFFD.
    QTest::newRow("lone Latin-1 byte") << QString(QChar(0xe9)) << QString(QChar(0xfffd));
    // A character beyond Latin-1 has no single-byte form and comes back as ?.
    QTest::newRow("beyond Latin-1") << QString(QChar(0x20ac)) << QStringLiteral("?");
    QTest::newRow("plain") << QStringLiteral("a b") << QStringLiteral("a b");
}

// The comment goes out as an attribute and comes back through the reader, which decodes it as the
// comment column of each row shows.
void TestRufRuleSections::boardRuleTexts()
{
    QFETCH(QString, attribute);
    QFETCH(QString, comment);
    rufBoardRule board;
    board.comment = attribute;
    rufBoardRule back;
    QVERIFY(readXmlInto(xmlOf(board), back));
    QCOMPARE(back.comment, comment);
}

void TestRufRuleSections::listsEndAtTheirOwnClose_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("xml");

    // Every list that is cut short or longer than its form ends at its own ")", and the lists after it are
    // read as the record's own.
    QTest::newRow("board: thermal pad rule without minbridge")
        << QByteArray("(board (thermalpadrule 3 (x)) (maxstub 1))") << R"(<board maxstub="1.00000"/>)";
    // A limit without a width is written with a width of 0.
    QTest::newRow("board: limit without width")
        << QByteArray("(board (parallellimit 1) (maxstub 1))")
        << R"(<board maxstub="1.00000"><parallellimit distance="1.00000" width="0.00000"/></board>)";
    // Empty lists leave their defaults. stublength keeps its first number, 2, and skips the 3 and
    // the sub-list.
    QTest::newRow("board: empty lists")
        << QByteArray(
               "(board (maxstub) (comment) (expose) (tandemlimit) (stublength 2 3 (x)) (minpadwidth 1))")
        << R"(<board minpadwidth="1.00000" stublength="2.00000"/>)";
    // The extra 1 after the hole clearance is ignored. The hole clearance is written with six
    // decimals, and the clearance list after it is still read.
    QTest::newRow("hole rule: scalar too long")
        << QByteArray("(holerule (interstitialholeclearance 0.5 1) (clearance 1 (element VIA VIA)))")
        << R"(<holerule interstitialholeclearance="0.500000"><clearance distance="1.00000" element1="VIA" )"
           R"(element2="VIA"/></holerule>)";
    // Stray words and unknown lists are skipped, including the clearance inside other. flow keeps
    // its own clearance, and the empty reflow is still written.
    QTest::newRow("solder resist: other content")
        << QByteArray("(solderresistrule x (other (clearance 9)) (flow y (z) (clearance 1)) (reflow))")
        << R"(<solderresistrule><flow><clearance distance="1.00000"/></flow><reflow/></solderresistrule>)";
    // A group without a direction list is written with compdirectionmode ALL, and the plain
    // clearance is written before the group clearance whatever the input order.
    QTest::newRow("placement: group without direction")
        << QByteArray("(placementrule (compdrcgroupclearance 1 (compdrcgroup G) (placementlayer A))"
                      " (clearance 2))")
        << R"(<placementrule><clearance distance="2.00000"/><compdrcgroupclearance distance="1.00000" )"
           R"(placementlayer="A"><compdrcgroup1 compdrcgroupname="G" compdirectionmode="ALL"/>)"
           R"(</compdrcgroupclearance></placementrule>)";
    // A priority without a class is written with an empty class attribute.
    QTest::newRow("application: priority without class")
        << QByteArray("(application (clearancepriority 2) (shieldpriority CLEARANCE) (usedcoreclearance ON))")
        << R"(<application usedcoreclearance="ON" shieldpriority="CLEARANCE">)"
           R"(<clearancepriority value="2" class=""/></application>)";
    // SHIELDGAP is not a word of this field, so the earlier SAFETY stays.
    QTest::newRow("application: unknown words keep the codes")
        << QByteArray("(application (diffpairclearancepriority SAFETY) (diffpairclearancepriority SHIELDGAP)"
                      " (usedcoreclearance ON) (usedcoreclearance OFF))")
        << R"(<application usedcoreclearance="ON" diffpairclearancepriority="SAFETY"/>)";
    // allowviolation, nested in direction, is still read past the unknown (x 1); the word x in
    // availablematerial becomes 0.
    QTest::newRow("layer: direction with other list")
        << QByteArray(
               "(layer 4 (direction 30 (x 1) (allowviolation 2)) (availablematerial 1 x 2) (wiringgrid 1))")
        << R"(<layer conductivelayernumber="4" wiringgrid="1" availablematerial="1 0 2">)"
           R"(<direction angle="30" allowviolation="2.000000"/></layer>)";
    // Empty net and placement layer lists give an empty net and the BOTH layer.
    QTest::newRow("qualified test pad: empty lists")
        << QByteArray("(qualifiedtestpad T (net) (placementlayer))")
        << R"(<qualifiedtestpad padstackname="T" net="" placementlayer="BOTH"/>)";
}

// Each row fills one section. The chain writes the first section it finds, so a row must not leave
// an earlier section set.
void TestRufRuleSections::listsEndAtTheirOwnClose()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, xml);
    // The list stands inside "rule" with a voltage after it, which must still be read.
    const rufRule rule = ruleOf("(rule " + list + " (voltage 7))");
    // The voltage 7 shows that the rule's own parse continued after the section's closing
    // parenthesis.
    QCOMPARE(rule.voltage, 7.0);
    QString text;
    QXmlStreamWriter writer(&text);
    if (rule.board)
        rule.board->writeXml(writer);
    else if (rule.holeRule)
        rule.holeRule->writeXml(writer);
    else if (rule.solderResistRule)
        rule.solderResistRule->writeXml(writer);
    else if (rule.placementRule)
        rule.placementRule->writeXml(writer);
    else if (rule.application)
        rule.application->writeXml(writer);
    else if (!rule.layers.isEmpty())
        rule.layers.first().writeXml(writer);
    else if (!rule.qualifiedTestpads.isEmpty())
        rule.qualifiedTestpads.first().writeXml(writer);
    QCOMPARE(text, xml);
}

void TestRufRuleSections::ruleStacks_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("xml");

    // Layers are written in layer order; a later layer of a number replaces the earlier.
    QTest::newRow("unit stack")
        << QByteArray("(designrulestack S (layer 1 (unit U1)) (layer -1 (unit U0)) (layer 3) "
                      "(layer 1 (unit U3) (boardunit X)) (other 1))")
        << R"(<designrulestack designrulestackname="S"><layerdesignruleunit layer="0" unit="U0"/>)"
           R"(<layerdesignruleunit layer="1" unit="U3"/><layerdesignruleunit layer="3" unit=""/>)"
           R"(</designrulestack>)";
    // A board stack takes the boardunit and ignores unit.
    QTest::newRow("board stack") << QByteArray("(boarddesignrulestack B (layer 1 (boardunit BU) (unit X)))")
                                 << R"(<boarddesignrulestack boarddesignrulestackname="B">)"
                                    R"(<layerdesignruleunit layer="1" unit="BU"/></boarddesignrulestack>)";
    // Layer 1 with no values writes all zeros. Layer 2 skips (x 1) and keeps only the first number
    // of minwirewidth, and values are written with six decimals.
    QTest::newRow("trace stack")
        << QByteArray("(tracerulestack T (layer 2 (width 0.1) (x 1) (minwirewidth 0.05 9)) (layer 1))")
        << R"(<tracerulestack tracerulestackname="T"><layertracerule layer="1" width="0.000000" )"
           R"(minwidth="0.000000" minlandoverlap="0.000000" maxwirewidth="0.000000" minwirewidth="0.000000"/>)"
           R"(<layertracerule layer="2" width="0.100000" minwidth="0.000000" minlandoverlap="0.000000" )"
           R"(maxwirewidth="0.000000" minwirewidth="0.050000"/></tracerulestack>)";
    // A spacing layer without its spacing is not stored.
    QTest::newRow("spacing stack")
        << QByteArray("(diffpairspacerulestack D (layer 2 (diffpairspace 0.1)) (layer 1 (x 1)) (layer 3))")
        << R"(<diffpairspacerulestack diffpairspacerulestackname="D">)"
           R"(<diffpairspace layer="2" space="0.100000"/></diffpairspacerulestack>)";
}

void TestRufRuleSections::ruleStacks()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, xml);
    const rufRule rule = ruleOf("(rule " + list + " (voltage 7))");
    QCOMPARE(rule.voltage, 7.0);
    const QString written = xmlOf(rule);
    // Only the stack's part is checked with contains, because the whole rule also writes its
    // voltages and its grouping.
    QVERIFY2(written.contains(xml), qPrintable(written));
    // The element reads back to the same stack.
    rufRule back;
    QVERIFY(readXmlInto(written, back));
    // Reading back and rewriting must give the same text.
    QCOMPARE(xmlOf(back), written);
}

void TestRufRuleSections::truncatedFile()
{
    // The end of the file ends every open list; what was read is kept.
    RufTestStream stream(
        "(rule (designruleunit U (clearance 0.5 (padstack P) (element VIA)) (clearance 0.25 (elem");
    rufRule rule;
    stream.parser->nextKeyword();
    // parse still reports success and keeps what it read, while the parser's error flag records
    // the early end.
    QVERIFY(rule.parse(stream.parser));
    QVERIFY(stream.parser->error);
    const rufDesignRuleUnit unit = rule.designRuleUnits.value("U");
    QCOMPARE(unit.clearances.size(), 2);
    // (element VIA) after a padstack gives a padstack-and-element pair with the code 5015.
    QCOMPARE(unit.clearances[0].padstackElement()->element, 5015);
    // The second clearance, cut off inside its element keyword, keeps its distance of 0.25.
    QCOMPARE(unit.clearances[1].distance, 0.25);
}

void TestRufRuleSections::applicationReadXml()
{
    // Starts from non-default values to show which attributes overwrite them.
    rufApplication application;
    application.usedCoreClearance = true;
    application.diffPairClearancePriority = 4000;
    QVERIFY(
        readXmlInto(R"(<application usedcoreclearance="on" usedmateriallayerrule="" diffwiringspaceclr="ON")"
                    R"( diffpairclearancepriority="SHIELDGAP" shieldpriority="CLEARANCE">)"
                    R"(<clearancepriority value="x" class="NETCLASS"><z/></clearancepriority><other/>)"
                    R"(<clearancepriority value="3" class="netclass"/></application>)",
                    application));
    // A present attribute other than ON sets the flag false, so "on" clears the earlier true.
    QVERIFY(!application.usedCoreClearance);
    QVERIFY(!application.usedMaterialLayerRule);
    QVERIFY(application.diffWiringSpaceClr);
    QCOMPARE(application.diffPairClearancePriority, 4000); // a word of the other field keeps the code
    QCOMPARE(application.shieldPriority, 4002);
    QCOMPARE(application.clearancePriority.size(), 2);
    // The value x reads as 0, the class NETCLASS as 4006 and the lower-case netclass as 0; the
    // child <z/> and the <other/> element are skipped.
    QCOMPARE(application.clearancePriority[0].value, 0);
    QCOMPARE(application.clearancePriority[0].classCode, 4006);
    QCOMPARE(application.clearancePriority[1].classCode, 0);
}

void TestRufRuleSections::readXmlAnyOrderSkipsUnknown()
{
    // Children in another order than the writer's, unknown children with nested content, and the sections
    // after them are all read.
    const QString element =
        R"(<rule><x><clearance distance="9"/></x>)"
        R"(<designrulestack designrulestackname="S"><y/><layerdesignruleunit layer="2" unit="U"><z/>)"
        R"(</layerdesignruleunit></designrulestack>)"
        R"(<solderresistrule><reflow><q/><clearance distance="2"/></reflow><flow/></solderresistrule>)"
        R"(<designruleunit designruleunitname="U"><samenetclearance distance="1"/><p/>)"
        R"(<clearance distance="3"/></designruleunit>)"
        R"(<clearanceclassmatrix><matrixelement clearanceclass1="A" clearanceclass2="B"/></clearanceclassmatrix>)"
        R"(<markingrule><textsize width="1"/><clearance distance="1"/></markingrule>)"
        R"(<panelrule><other/><clearance distance="4"/></panelrule><voltage/>)"
        R"(<layer conductivelayernumber="3"/><padstack>P</padstack></rule>)";
    rufRule rule;
    QVERIFY(readXmlInto(element, rule));
    // The unit of layer 2 is read even though an unknown <y/> comes first and a <z/> sits inside
    // the layer element.
    QCOMPARE(rule.designRuleStacks.value("S").layers.value(2), QStringLiteral("U"));
    QCOMPARE(rule.solderResistRule->reflowClearances.value(0).distance, 2.0);
    QCOMPARE(rule.designRuleUnits.value("U").clearances.value(0).distance, 3.0);
    // Both the same-net clearance and the plain clearance of the unit are read around the unknown
    // <p/>.
    QCOMPARE(rule.designRuleUnits.value("U").sameNetClearances.size(), 1);
    // A matrix element without a rule stack is kept from XML and written without the reference.
    QVERIFY(rule.clearanceClassMatrix);
    QCOMPARE(rule.clearanceClassMatrix->elements.size(), 1);
    QCOMPARE(
        xmlOf(*rule.clearanceClassMatrix),
        QStringLiteral(R"(<clearanceclassmatrix><matrixelement clearanceclass1="A" clearanceclass2="B"/>)"
                       R"(</clearanceclassmatrix>)"));
    QCOMPARE(rule.markingRule->textSizes.size(), 1);
    // Panel rule clearances go into the rule's panelClearances, past the unknown <other/>.
    QCOMPARE(rule.panelClearances.size(), 1);
    QVERIFY(rule.layers.contains(3));
    QCOMPARE(rule.padstacks, QStringList{"P"});
}

// The attribute is read as blank-separated integers into a set, so repeats merge, and reading
// stops at the first word that is not a number.
void TestRufRuleSections::markingAnglesXml_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QList<int>>("angles");

    QTest::newRow("numbers") << "90 0 270" << QList<int>{0, 90, 270};
    QTest::newRow("blanks around") << "  45   45 " << QList<int>{45};
    QTest::newRow("word stops the reading") << "10 abc 20" << QList<int>{10};
    QTest::newRow("word first") << "x 1" << QList<int>{};
    QTest::newRow("empty") << "" << QList<int>{};
}

void TestRufRuleSections::markingAnglesXml()
{
    QFETCH(QString, attribute);
    QFETCH(QList<int>, angles);
    rufMarkingRule marking;
    QString element;
    QXmlStreamWriter xml(&element);
    xml.writeStartElement(QStringLiteral("markingrule"));
    xml.writeAttribute(QStringLiteral("textangle"), attribute);
    xml.writeEndElement();
    QVERIFY(readXmlInto(element, marking));
    QCOMPARE(marking.textAngle, QSet<int>(angles.cbegin(), angles.cend()));
    // Only textangle is given, so the side A angles stay empty.
    QVERIFY(marking.textAngleSideA.isEmpty());
}

void TestRufRuleSections::qualifiedPadstacksKeepOrder()
{
    // Two padstacks share the key (1, 2). The XML lists keys in order, (0, 9) first, and within
    // one key the later B comes before A; reading back must keep B first.
    const rufRule rule =
        ruleOf("(rule (qualifiedpadstack A (from 1) (to 2)) (qualifiedpadstack B (from 1) (to 2) (net N))"
               " (qualifiedpadstack C (from 0) (to 9)))");
    QCOMPARE(rule.qualifiedPadstacks.size(), 3);
    const QString xml = xmlOf(rule);
    QVERIFY(xml.contains(R"(<qualifiedpadstack padstackname="C" from="0" to="9"/>)"
                         R"(<qualifiedpadstack padstackname="B" from="1" to="2" net="N"/>)"
                         R"(<qualifiedpadstack padstackname="A" from="1" to="2"/>)"));
    rufRule back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(back.qualifiedPadstacks.values(qMakePair(1, 2)).value(0).padstackName, QStringLiteral("B"));
    QCOMPARE(xmlOf(back), xml);
}

void TestRufRuleSections::emptySectionsXml()
{
    // Sections read empty still write their elements, except the matrix, which writes nothing when empty.
    const rufRule rule =
        ruleOf("(rule (placementrule) (testrule (probegap 0)) (solderresistrule) (markingrule)"
               " (clearanceclassmatrix (matrixelement (clearanceclass A) (clearanceclass B)))"
               " (layer 2) (diffpairdesignrulestackgrouping OFF) (tracerulestack T))");
    // The matrix exists after parsing, yet it writes nothing, so the read-back rule has none.
    QVERIFY(rule.clearanceClassMatrix);
    const QString xml = xmlOf(rule);
    // testrule with a zero probe gap writes an empty element, markingrule writes its three angle
    // attributes empty, and layer 2 writes a direction with angle 0.
    QCOMPARE(xml, QStringLiteral(
                      R"(<rule voltage="0.000000e+00" highpeakvtg="0.000000e+00" )"
                      R"(lowpeakvtg="0.000000e+00"><placementrule/>)"
                      R"(<markingrule textangle="" textanglesidea="" textanglesideb=""/><testrule/>)"
                      R"(<solderresistrule><flow/><reflow/></solderresistrule>)"
                      R"(<tracerulestack tracerulestackname="T"/>)"
                      R"(<layer conductivelayernumber="2"><direction angle="0" allowviolation="0.000000"/>)"
                      R"(</layer><diffpairdesignrulestackgrouping grouping="OFF" separator=""/></rule>)"));
    rufRule back;
    QVERIFY(readXmlInto(xml, back));
    QVERIFY(!back.clearanceClassMatrix);
    // Sections that were written, even empty, come back as sub-rules, while the hole rule, never
    // read, stays null.
    QVERIFY(back.placementRule && back.markingRule && !back.holeRule);
    QCOMPARE(xmlOf(back), xml);
}

// Copies the parsed fixture and checks that every level owns its own objects. It then destroys
// both the source and the copy before comparing, so the assigned rule must hold its own data.
void TestRufRuleSections::deepCopies()
{
    rufDesignRules rules;
    bool error = true;
    readRuleFile(dataPath("rulesections.ruf"), rules, &error);
    QVERIFY(rules.rule);
    const QString expected = xmlOf(*rules.rule);

    auto *copy = new rufDesignRules(rules);
    QVERIFY(copy->rule->placementRule.get() != rules.rule->placementRule.get());
    QVERIFY(copy->rule->placementRule->compDrcGroupClearances[0].group2.get() !=
            rules.rule->placementRule->compDrcGroupClearances[0].group2.get());
    // Even the clearance pairs inside list entries are separate copies.
    QVERIFY(copy->rule->panelClearances[0].elementPair() != rules.rule->panelClearances[0].elementPair());
    rufRule assigned;
    assigned = *copy->rule;
    rufRule &self = assigned;
    assigned = self;
    rufCompDrcGroupClearance groups = assigned.placementRule->compDrcGroupClearances[0];
    rufCompDrcGroupClearance &selfGroups = groups;
    // Self-assignment of a group clearance must keep its second group.
    groups = selfGroups;
    QCOMPARE(groups.group2->name, QStringLiteral("G2"));
    rules = rufDesignRules();
    delete copy;

    QCOMPARE(xmlOf(assigned), expected);
    // Members with no XML form survive copying, unlike in the XML round trip of fixtureXml.
    QCOMPARE(assigned.diffPairDesignRuleStacks.size(), 1);
    QCOMPARE(assigned.designBoardRuleUnits.size(), 1);
    QCOMPARE(assigned.board->diffPairDesignRuleStackNames.size(), 2);
}

// Same kind of main as the record tests: a QCoreApplication without a GUI, with the .moc include
// for the Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(TestRufRuleSections)
#include "tst_rufrulesections.moc"
