/*
 * Tests rufDesignRules, which parse fills from the tokens of a rufCbParse, and which writeXml and
 * the XML reader carry to and from the element stored in the schematic file. Input comes either
 * from a fixture file over a C FILE stream, as the import reads it, or from text over
 * RufTestStream. The checks cover the parsed tree, the XML written against a fixture, XML read
 * back writing the same text, deep copies, refusal of files that are not rule files, and the
 * memory huge tokens take, measured in a child process. init and cleanup collect each test's debug
 * messages.
 */
#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"
#include "tests/rules/ruftestxml.h"
#include "tests/support/childpeak.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// One private slot per test; the slots ending in _data add the rows that their partner slot
// fetches.
class TestRufDesignRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readFixture();
    void fixtureXml();
    void topLevelWithoutDesign();
    void shortTopLevelLists();
    void secondRuleReplacesFirst();
    void truncatedFile();
    void noRuleFile_data();
    void noRuleFile();
    void designNameXml_data();
    void designNameXml();
    void readXmlSkipsUnknown();
    void deepCopy();
    void nameListsWrittenAsRead();
    void keysDifferingByUnwritableCharacters_data();
    void keysDifferingByUnwritableCharacters();
    void hugeTokensStayBounded_data();
    void hugeTokensStayBounded();
};

namespace {

QString dataPath(const char *name)
{
    // QB_TEST_DATA_DIR must expand to a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(QB_TEST_DATA_DIR "/") + QLatin1String(name);
}

// Reads a whole rule file the way the import does: over an open C stream.
void readRuleFile(const QString &path, rufDesignRules &rules, bool *error = nullptr)
{
    // QFile::encodeName gives the path in the local file-system encoding that fopen expects.
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
    // A failed QVERIFY returns from this helper only; the test is still marked failed, but its
    // caller goes on.
    QVERIFY(file);
    rufCbParse parser(file);
    // parse returning true does not mean the file was whole; the parser's error flag tells that,
    // and it is handed out through error.
    QVERIFY(rules.parse(&parser));
    std::fclose(file);
    if (error)
        *error = parser.error;
}

bool parseText(const QByteArray &text, rufDesignRules &rules)
{
    RufTestStream stream(text);
    // The result is the parser's error flag, not what parse returns.
    rules.parse(stream.parser);
    return !stream.parser->error;
}

// The element as the schematic file holds it, indented.
QString indentedXml(const rufDesignRules &rules)
{
    QString text;
    QXmlStreamWriter xml(&text);
    // Auto-formatting gives the indented layout that design.xml is compared with.
    xml.setAutoFormatting(true);
    rules.writeXml(xml);
    return text;
}

} // namespace

void TestRufDesignRules::init()
{
    // The list is cleared before the handler is installed, so each test sees only its own
    // messages.
    debugMessages.clear();
    qInstallMessageHandler(collectDebugMessage);
}

void TestRufDesignRules::cleanup()
{
    // Passing null restores Qt's default message handler.
    qInstallMessageHandler(nullptr);
}

void TestRufDesignRules::readFixture()
{
    rufDesignRules rules;
    // Starting from true shows that readRuleFile really wrote the flag.
    bool error = true;
    readRuleFile(dataPath("design.ruf"), rules, &error);
    QVERIFY(!error);
    // The unknown list is skipped with exactly one debug line.
    QCOMPARE(debugMessages, QStringList{"Overread vendorextension"});

    // Reading keeps the name as the file gives it, ".cir" endings included; writing is where they
    // change.
    QCOMPARE(rules.designName, QString::fromUtf8("Pl\u00e4tine.cir.cir"));
    QCOMPARE(rules.properties.size(), 4);
    QCOMPARE(rules.properties.value("layers").value, QVariant(4));
    // The thickness is held as a float, so the expected value must be 1.6f, not the double 1.6.
    QCOMPARE(rules.properties.value("thickness").value, QVariant(1.6f));
    // Backslash escapes in the quoted value are kept as written.
    QCOMPARE(rules.properties.value("owner").value, QVariant("Lab (north) \\\"A\\\""));
    QCOMPARE(rules.properties.value("revision").value, QVariant("B"));
    QCOMPARE(rules.header.comment, QStringLiteral("x"));
    QVERIFY(rules.boardSpec && rules.netlistAttribute && rules.assign);

    QVERIFY(rules.rule);
    const rufRule &rule = *rules.rule;
    QCOMPARE(rule.voltage, 5.0); // the "rule" after the end of "design" is not read
    QCOMPARE(rule.highPeakVtg, 12.5);
    QCOMPARE(rule.lowPeakVtg, -0.5);
    QCOMPARE(rule.defaultPadstack, QStringLiteral("PAD_DEF"));
    QCOMPARE(rule.defaultTestpad, QStringLiteral("TP_DEF"));
    // Padstack names keep file order and duplicates.
    QCOMPARE(rule.padstacks, (QStringList{"PS1", "PS2", "PS1"}));
    QCOMPARE(rule.availableTestpads, (QStringList{"TP1", "TP2"}));
    QCOMPARE(rule.clearanceClasses.value("CLK").size(), 2);
    QVERIFY(rule.clearanceClasses.contains("PWR"));
    QCOMPARE(rule.enetPairClasses.value("DP_P"), QStringLiteral("DP_N"));
    QCOMPARE(rule.properties.value("rulecount").value, QVariant(3));
    QVERIFY(rule.board);

    QCOMPARE(rule.netGroups.keys(), (QStringList{"ANALOG", "CLOCK", "POWER"}));
    const rufNetGroup power = rule.netGroups.value("POWER");
    // The quoted "VCC 3V3" is one name here; written to XML and read back, it becomes two.
    QCOMPARE(power.list, (QStringList{"VCC", "GND", "VCC 3V3"}));
    QCOMPARE(power.designRuleStack, QStringLiteral("STACK_PWR"));
    QVERIFY(power.sameLeng);
    QCOMPARE(power.sameLengthTolerance, 0.25);
    QCOMPARE(power.parallelDistance, 0.2);
    QCOMPARE(power.innerGroupTandemLimitWidth, 4.0);
    QCOMPARE(power.properties.value("color").value, QVariant("red"));
    QVERIFY(rule.netGroups.value("CLOCK").sameLeng);
    QVERIFY(!rule.netGroups.value("ANALOG").sameLeng);
    QCOMPARE(rule.netGroups.value("ANALOG").tandemWidth, 9.0);
    const rufNetGroupGroup all = rule.netGroupGroups.value("ALLPWR");
    QCOMPARE(all.list, (QStringList{"POWER", "ANALOG"}));
    QCOMPARE(all.sameLengthTolerance, 0.1);
    QCOMPARE(all.properties.value("prio").value, QVariant(2));
}

void TestRufDesignRules::fixtureXml()
{
    rufDesignRules rules;
    readRuleFile(dataPath("design.ruf"), rules);
    QFile expectedFile(dataPath("design.xml"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    // Both sides are trimmed, so only surrounding white space may differ.
    const QString expected = QString::fromUtf8(expectedFile.readAll()).trimmed();
    const QString written = indentedXml(rules).trimmed();
    QCOMPARE(written, expected);

    // Read back, the tree writes the same element again.
    rufDesignRules back;
    QVERIFY(readXmlInto(written, back));
    // Read from XML, the name carries ".ruf" where the rule file had ".cir".
    QCOMPARE(back.designName, QString::fromUtf8("Pl\u00e4tine.ruf.ruf"));
    QVERIFY(back.rule);
    QCOMPARE(back.rule->netGroups.value("POWER").list, (QStringList{"VCC", "GND", "VCC", "3V3"}));
    // The second write matches the fixture too, so reading and writing the XML is stable.
    QCOMPARE(indentedXml(back).trimmed(), expected);
}

void TestRufDesignRules::topLevelWithoutDesign()
{
    rufDesignRules rules;
    // With no design list the top-level lists are still read; the stray atom and string are
    // ignored, and both propertys entries are kept.
    QVERIFY(parseText("(propertys a 1) (header x) (rule (voltage 1)) stray \"text\" (propertys b 2)", rules));
    QVERIFY(rules.designName.isEmpty());
    QCOMPARE(rules.properties.size(), 2);
    QVERIFY(rules.rule);
    QCOMPARE(rules.rule->voltage, 1.0);
}

void TestRufDesignRules::shortTopLevelLists()
{
    // "(japanese)" and "(design)" without their values end at their own ")"; the lists after them are read.
    rufDesignRules rules;
    QVERIFY(parseText("(japanese) (propertys a 1) (design) (rule (voltage 1)) (propertys b 2)", rules));
    QVERIFY(rules.designName.isEmpty());
    QCOMPARE(rules.properties.keys(), (QStringList{"a", "b"}));
    QVERIFY(rules.rule);
    QCOMPARE(rules.rule->voltage, 1.0);
}

void TestRufDesignRules::secondRuleReplacesFirst()
{
    rufDesignRules rules;
    // The second rule list replaces the first whole, so the padstack read before is gone.
    QVERIFY(parseText("(design D (rule (voltage 1) (padstack A)) (rule (voltage 2)))", rules));
    QVERIFY(rules.rule);
    QCOMPARE(rules.rule->voltage, 2.0);
    QVERIFY(rules.rule->padstacks.isEmpty());
}

void TestRufDesignRules::truncatedFile()
{
    // The file ends inside four open lists on its second line.
    RufTestStream stream("(design D\n (rule (netgroup G (list A B");
    rufDesignRules rules;
    // parse returns true even though the error flag is set.
    QVERIFY(rules.parse(stream.parser));
    QVERIFY(stream.parser->error);
    QCOMPARE(stream.parser->lineNumber, 2);
    // What was read is kept; the import decides what to do with it.
    QVERIFY(rules.rule);
    QCOMPARE(rules.rule->netGroups.value("G").list, (QStringList{"A", "B"}));
}

void TestRufDesignRules::noRuleFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refused");
    // 4 MiB per row, well past the 1 MiB of characters a refused file may take.
    constexpr qsizetype size = 4 * 1024 * 1024;
    QByteArray random(size, Qt::Uninitialized);
    // A linear congruential generator with a fixed seed gives the same bytes on every run; each
    // byte is the top 8 bits of the state.
    quint32 state = 1;
    for (char &c : random) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    random[0] = 'Q'; // not the "(" it could start with
    QTest::newRow("random bytes") << random << true;
    QTest::newRow("one repeated letter") << QByteArray(size, 'a') << true;
    QTest::newRow("NUL bytes") << QByteArray(size, '\0') << true;
    QTest::newRow("blanks") << QByteArray(size, ' ') << true;
    // A comment that is never followed by a list counts as no rule file, however long it is.
    QTest::newRow("one long comment") << ";" + QByteArray(size, 'c') << true;
    QTest::newRow("open parentheses") << QByteArray(size, '(') << true;
    // A byte-order mark, a comment and blank lines may come before the first list.
    QTest::newRow("byte-order mark, comment, blanks")
        << QByteArray("\xEF\xBB\xBF; header\r\n\n  (design d)") << false;
}

// A file that does not begin with a list is no rule file: it is refused before it is read on, with the error
// set, whatever its size.
void TestRufDesignRules::noRuleFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, refused);
    RufTestStream stream(text);
    rufDesignRules rules;
    rules.parse(stream.parser);
    QCOMPARE(stream.parser->error, refused);
    if (refused) {
        // Reading stops within 1 MiB + 1 characters whatever the input size, so a 4 MiB file is
        // not read through.
        QVERIFY2(stream.parser->charCount <= 1024 * 1024 + 1,
                 qPrintable(QStringLiteral("read %1 characters").arg(stream.parser->charCount)));
        // Refusal adds exactly one diagnostic.
        QCOMPARE(stream.parser->diagnostics.size(), 1);
    } else {
        QCOMPARE(rules.designName, QStringLiteral("d"));
    }
}

void TestRufDesignRules::designNameXml_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");

    // On writing, each lower-case ".cir" in these names becomes ".ruf", while the upper-case
    // ".CIR" is left as it is.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one .cir") << "board.cir"
                              << "board.ruf";
    QTest::newRow("two .cir") << "a.cir.cir"
                              << "a.ruf.ruf";
    QTest::newRow("capitals stay") << "a.CIR"
                                   << "a.CIR";
}

void TestRufDesignRules::designNameXml()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    rufDesignRules rules;
    rules.designName = name;
    const QString xml = xmlOf(rules);
    // With only a name set, the element holds the designname attribute and an empty header and no
    // rule element, so the rules read back have none.
    QCOMPARE(xml, QStringLiteral("<designrules designname=\"%1\"><header/></designrules>").arg(written));
    rufDesignRules back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(back.designName, written);
    QVERIFY(!back.rule);
}

void TestRufDesignRules::readXmlSkipsUnknown()
{
    rufDesignRules rules;
    // The unknown element is skipped with its whole content, the rule inside it included, and the
    // header's unknown child is passed over too.
    QVERIFY(readXmlInto("<designrules designname=\"D\">\n"
                        "  <propertys name=\"p\" val=\"v\">\n  </propertys>\n"
                        "  <unknown><rule voltage=\"7\"/></unknown>\n"
                        "  <header><x/></header>\n"
                        "  <rule voltage=\"5\"><netgroup netgroupname=\"G\"/></rule>\n"
                        "</designrules>",
                        rules));
    QCOMPARE(rules.designName, QStringLiteral("D"));
    QCOMPARE(rules.properties.value("p").value, QVariant("v"));
    QVERIFY(rules.rule);
    QCOMPARE(rules.rule->voltage, 5.0);
    QCOMPARE(rules.rule->netGroups.keys(), QStringList{"G"});
}

void TestRufDesignRules::deepCopy()
{
    auto source = std::make_unique<rufDesignRules>();
    readRuleFile(dataPath("design.ruf"), *source);
    // The source then owns a fresh boardSpec and assign and no netlistAttribute, so the copy is
    // checked both on parts that are set and on one that is not.
    source->boardSpec.reset(new rufBoardSpec);
    source->assign.reset(new rufAssign);
    source->netlistAttribute.reset();
    const QString original = xmlOf(*source);

    // The copy owns new objects for each part, so its pointers differ from the source's.
    rufDesignRules copy(*source);
    QVERIFY(copy.rule && copy.rule.get() != source->rule.get());
    QVERIFY(copy.boardSpec && copy.boardSpec.get() != source->boardSpec.get());
    QVERIFY(copy.assign && copy.assign.get() != source->assign.get());
    QVERIFY(!copy.netlistAttribute);
    // Changing the copy leaves the source as it was, and destroying the source leaves the copy
    // whole.
    copy.rule->netGroups.remove(QStringLiteral("POWER"));
    QVERIFY(source->rule->netGroups.contains("POWER"));
    source.reset();
    QCOMPARE(copy.rule->netGroups.keys(), (QStringList{"ANALOG", "CLOCK"}));
    QCOMPARE(copy.rule->enetPairClasses.value("DP_P"), QStringLiteral("DP_N"));

    // Assignment replaces what the target owned; assignment to itself changes nothing.
    rufDesignRules other;
    other.netlistAttribute.reset(new rufNetlistAttribute);
    // Assignment drops the netlistAttribute that other owned, because copy has none, and gives
    // other its own rule object.
    other = copy;
    QVERIFY(!other.netlistAttribute);
    QVERIFY(other.rule && other.rule.get() != copy.rule.get());
    rufDesignRules &self = other;
    // Assigning other to itself through a reference must leave its content as it was.
    other = self;
    QCOMPARE(xmlOf(other), xmlOf(copy));
    // The POWER group was removed from the copy, so it no longer writes what the source did.
    QVERIFY(xmlOf(copy) != original);
}

// Names that hold white space, or none but characters XML cannot carry, are written as the words that
// reading the list back gives, so that a second save writes the same text.
void TestRufDesignRules::nameListsWrittenAsRead()
{
    rufDesignRules rules;
    // The names cover a tab between words, a lone control character, blanks around words and an
    // empty string.
    QVERIFY(parseText("(rule (netgroup CLOCK (list CLK_A \"b \t c\" \"\x01\" D))"
                      " (electricalnet E (list \"  x  y \" \"\")))"
                      "(netlistattribute (compgroup G (list \"\x02\")))",
                      rules));
    const QString first = xmlOf(rules);
    // "b \t c" is written as the words b and c, and the lone control character, which XML cannot
    // carry, leaves nothing.
    QVERIFY2(first.contains(QLatin1String("<list>CLK_A b c D</list>")), qPrintable(first));
    QVERIFY2(first.contains(QLatin1String("<list>x y</list>")), qPrintable(first));
    // A group whose only name cannot be written gets no list element at all.
    QVERIFY2(first.contains(QLatin1String("<compgroup compgroupname=\"G\"/>")), qPrintable(first));
    rufDesignRules back;
    QVERIFY(readXmlInto(first, back));
    QCOMPARE(xmlOf(back), first);
}

void TestRufDesignRules::keysDifferingByUnwritableCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("element"); // the start of the entries' element
    QTest::addColumn<QString>("kept");    // what only the later entry writes
    QTest::addColumn<QString>("dropped"); // what only the earlier entry writes

    // Each row names an entry twice, once with a control character XML cannot carry; kept is text
    // that only the later entry writes, dropped is text that only the earlier one writes.
    QTest::newRow("nets") << QByteArray(
                                 "(rule (net CLK (propertys v early)) (net \"CLK\x13\" (propertys v late)))")
                          << "<net "
                          << "late"
                          << "early";
    QTest::newRow("net groups") << QByteArray("(rule (netgroup \"\x01G\" (list A)) (netgroup G (list B)))")
                                << "<netgroup "
                                << "B"
                                << "<list>A";
    QTest::newRow("rule stacks") << QByteArray("(rule (designrulestack S (layer 1 (unit EARLY))) "
                                               "(designrulestack \"S\x02\" (layer 1 (unit LATE))))")
                                 << "<designrulestack "
                                 << "LATE"
                                 << "EARLY";
    QTest::newRow("clearance classes")
        << QByteArray("(rule (clearanceclasslist (clearanceclass C) (clearanceclass \"C\x03\")))")
        << "<cleranceclass "
        << "name=\"C\""
        << "\x03";
    QTest::newRow("clearance matrix")
        << QByteArray(
               "(rule (clearanceclassmatrix"
               " (matrixelement (clearanceclass A) (clearanceclass B) (designrulestack EARLY))"
               " (matrixelement (clearanceclass \"A\x04\") (clearanceclass B) (designrulestack LATE))))")
        << "<matrixelement "
        << "LATE"
        << "EARLY";
    QTest::newRow("properties") << QByteArray("(propertys P early) (propertys P\x05 late)") << "<propertys "
                                << "late"
                                << "early";
    QTest::newRow("terms of a component") << QByteArray("(netlistattribute (comp U1 (term 1 (propertys v "
                                                        "early)) (term \"1\x06\" (propertys v late))))")
                                          << "<term "
                                          << "late"
                                          << "early";
    QTest::newRow("buses") << QByteArray("(netlistattribute (bus D (list EARLY)) (bus \"\x07"
                                         "D\" (list LATE)))")
                           << "<bus "
                           << "LATE"
                           << "EARLY";
    QTest::newRow("destinations")
        << QByteArray("(assign (comp U1 (destinationinfo (generatefordestination ON) (destinationlist"
                      " (destination P (part EARLY)) (destination \"P\x08\" (part LATE))))))")
        << "<destination "
        << "LATE"
        << "EARLY";
    QTest::newRow("auxiliary pin maps")
        << QByteArray(
               "(assign (comp U1 (auxcomp A (pinmap (pin 1 2))) (auxcomp \"A\x0b\" (pinmap (pin 3 4)))))")
        << "<auxcomp "
        << "\"3\""
        << "\"1\"";
}

// Entries whose names differ only by characters XML cannot carry are one entry, under the name as written:
// the later replaces the earlier, as an entry named twice does, so the rules read back write the same text.
void TestRufDesignRules::keysDifferingByUnwritableCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, element);
    QFETCH(QString, kept);
    QFETCH(QString, dropped);
    rufDesignRules rules;
    QVERIFY(parseText(text, rules));
    const QString first = xmlOf(rules);
    // A single element of that kind shows that the two entries became one.
    QVERIFY2(first.count(element) == 1, qPrintable(first));
    QVERIFY2(first.contains(kept) && !first.contains(dropped), qPrintable(first));

    rufDesignRules back;
    QVERIFY(readXmlInto(first, back));
    QCOMPARE(xmlOf(back), first);
}

void TestRufDesignRules::hugeTokensStayBounded_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("tail");

    QTest::newRow("line feeds in a quoted property")
        << QByteArray("(design x (rule (propertys big \"") << '\n'
        << QByteArray("\")))");
    // A huge unknown keyword is the token that reaches a debug line, which must show only its
    // start.
    QTest::newRow("unknown keyword in a rule") << QByteArray("(design x (rule (") << 'k' << QByteArray(")))");
    QTest::newRow("quoted design name") << QByteArray("(design \"") << 'n' << QByteArray("\")");
}

// A huge token or text from a damaged file takes a small multiple of its size through reading and writing
// the XML element, and a debug line shows only its start.
void TestRufDesignRules::hugeTokensStayBounded()
{
    QB_SKIP_UNDER_ADDRESS_SANITIZER();
    QFETCH(QByteArray, head);
    QFETCH(char, fill);
    QFETCH(QByteArray, tail);
    // 16 MiB of one byte between head and tail.
    constexpr qsizetype size = 16 * 1024 * 1024;
    QByteArray text = head + QByteArray(size, fill) + tail;

    bool debugShort = true;
    // Called with false, the child does nothing and gives the baseline peak; with true it parses,
    // writes and checks, and the difference is what the token cost.
    const auto work = [&](bool read) {
        if (!read)
            return;
        RufTestStream stream(text);
        rufDesignRules rules;
        rules.parse(stream.parser);
        // Debug lines are checked inside the child, where they were collected; a line of 200
        // characters or more fails through the exit status.
        for (const QString &line : debugMessages)
            debugShort = debugShort && line.size() < 200;
        // Writing to /dev/null makes the writer produce the whole element without keeping it in
        // memory.
        QFile sink(QStringLiteral("/dev/null"));
        if (!sink.open(QIODevice::WriteOnly))
            std::_Exit(2);
        QXmlStreamWriter xml(&sink);
        rules.writeXml(xml);
        if (!debugShort)
            std::_Exit(3);
    };
    const long idle = childPeakKiB([&] { work(false); });
    const long busy = childPeakKiB([&] { work(true); });
    QVERIFY2(idle > 0 && busy > 0, "the reading child failed or wrote a long debug line");
    // busy and idle are in KiB: a 32768 KiB difference is 32 MiB, or 2.0 times the 16 MiB token,
    // under the limit of 4.
    const double taken = double(busy - idle) * 1024.0 / double(size);
    QVERIFY2(taken < 4.0, qPrintable(QStringLiteral("took %1 times the token's size").arg(taken, 0, 'f', 1)));
}

QTEST_GUILESS_MAIN(TestRufDesignRules)
#include "tst_rufdesignrules.moc"
