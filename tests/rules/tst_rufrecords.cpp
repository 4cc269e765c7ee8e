/*
 * Checks three record types of the rule format, rufProperty, rufNetGroup with rufNetGroupGroup,
 * and rufRule, along four paths: parsing a parenthesized rule-file list with parseInto, writing
 * XML with xmlOf, reading XML with readXmlInto, and copying or assigning. Most tests chain these
 * paths. They parse, write, read the written text back and require the second write to equal the
 * first, so an attribute the writer drops or the reader misnames shows up as a text difference.
 * Debug output is gathered into debugMessages by a handler that init installs before each test and
 * cleanup removes, so a test can require an exact list of messages or none.
 */
#include "rules/rufnetgroup.h"
#include "rules/rufproperty.h"
#include "rules/rufrule.h"
#include "tests/rules/ruftestxml.h"

#include <QTest>

// Qt Test runs every private slot as a test. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row, and init and cleanup run around each of those runs.
class TestRufRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void propertyParse_data();
    void propertyParse();
    void propertyXml_data();
    void propertyXml();
    void propertyReadXml_data();
    void propertyReadXml();
    void propertyCopyConvertsValue();

    void netGroupParse();
    void netGroupSameLengOff();
    void netGroupEmptyLists();
    void netGroupListInPlaceOfValue_data();
    void netGroupListInPlaceOfValue();
    void netGroupXml();
    void netGroupXmlAnyOrder();
    void netGroupListKeepsUnicodeSpaces();
    void netGroupGroup();

    void ruleParse();
    void ruleParseVoltageOnly();
    void ruleParseListsCutShort();
    void ruleXml();
    void ruleReadXml();
    void ruleCopy();
};

void TestRufRecords::init()
{
    // Cleared first so that the messages compared in ruleParse and in the empty-list checks belong
    // to the current test alone, not to one that ran before.
    debugMessages.clear();
    qInstallMessageHandler(collectDebugMessage);
}

void TestRufRecords::cleanup()
{
    // Passing null restores Qt's default message handler, so output after the test is no longer
    // collected.
    qInstallMessageHandler(nullptr);
}

// Each row pairs a rule-file list with the name, type code and value it must parse to; the type
// code is compared as a plain int.
void TestRufRecords::propertyParse_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("integer") << QByteArray("(propertyi count 12)") << "count" << 2000 << QVariant(12);
    // A word that is not a number leaves the integer at 0 instead of failing the parse.
    QTest::newRow("integer, no number")
        << QByteArray("(propertyi count x)") << "count" << 2000 << QVariant(0);
    QTest::newRow("float") << QByteArray("(propertyf f 0.1)") << "f" << 2001 << QVariant(0.1f);
    QTest::newRow("text") << QByteArray("(propertys name value)") << "name" << 2002 << QVariant("value");
    // Only the last word is the value, and every word before it joins with its blank into the
    // name, so "my name value" gives the name "my name".
    QTest::newRow("last word is value")
        << QByteArray("(propertys my name value)") << "my name" << 2002 << QVariant("value");
    QTest::newRow("single word") << QByteArray("(propertys word)") << "word" << 2002 << QVariant("word");
    QTest::newRow("quoted value") << QByteArray("(propertys name \"a  b (c)\")") << "name" << 2002
                                  << QVariant("a  b (c)");
    // The name keeps the second blank that stood before the quote, giving "name " with a trailing
    // space.
    QTest::newRow("two blanks before quote")
        << QByteArray("(propertys name  \"v\")") << "name " << 2002 << QVariant("v");
    // A line break inside quotes is stored as the two characters backslash and n, not as a line
    // break.
    QTest::newRow("line end in quotes")
        << QByteArray("(propertys n \"a\nb\")") << "n" << 2002 << QVariant("a\\nb");
    // A quoted word standing alone becomes the name with its quotes kept, while the value is the
    // same word without them.
    QTest::newRow("quote first") << QByteArray("(propertys \"v\")") << "\"v\"" << 2002 << QVariant("v");
    QTest::newRow("empty") << QByteArray("(propertys)") << "" << 2002 << QVariant("");
}

void TestRufRecords::propertyParse()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    rufProperty property;
    QVERIFY(parseInto(list, property));
    QCOMPARE(property.name, name);
    QCOMPARE(property.type, type);
    QCOMPARE(property.value, value);
}

// The float is written with six decimals, and the quotes in the text value come out escaped as
// &quot; inside the attribute.
void TestRufRecords::propertyXml_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("xml");

    QTest::newRow("integer") << 2000 << QVariant(0) << R"(<propertyi name="n" val="0"/>)";
    QTest::newRow("float") << 2001 << QVariant(0.1f) << R"(<propertyf name="n" val="0.100000"/>)";
    QTest::newRow("text") << 2002 << QVariant("a \"b\"") << R"(<propertys name="n" val="a &quot;b&quot;"/>)";
}

void TestRufRecords::propertyXml()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, xml);
    rufProperty property;
    property.name = QStringLiteral("n");
    property.type = type;
    property.setValue(value);
    QCOMPARE(xmlOf(property), xml);

    rufProperty back;
    QVERIFY(readXmlInto(xml, back));
    // The property read back must equal the written one as a whole, so name, type and value all
    // survive the round trip.
    QCOMPARE(back, property);
}

// Rows for the reader alone: the element name decides the type, so propertyi reads an integer, a
// plain property falls back to the text type code, and blank content between the start and end
// tags is ignored.
void TestRufRecords::propertyReadXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");

    // A val that is not a number reads as 0, as the rule-file parser does for propertyi.
    QTest::newRow("integer, no number") << R"(<propertyi name="n" val="abc"/>)" << 2000 << QVariant(0);
    QTest::newRow("other name is text") << R"(<property name="n" val="1.5"/>)" << 2002 << QVariant("1.5");
    QTest::newRow("re-indented") << "<propertyf name=\"n\" val=\"2\">\n  </propertyf>" << 2001
                                 << QVariant(2.0f);
}

void TestRufRecords::propertyReadXml()
{
    QFETCH(QString, xml);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    rufProperty property;
    QVERIFY(readXmlInto(xml, property));
    QCOMPARE(property.name, QStringLiteral("n"));
    QCOMPARE(property.type, type);
    QCOMPARE(property.value, value);
}

// A property whose value was set from the text "12" while its type is the integer type must copy
// as an Int holding 12, both through the copy constructor and through assignment.
void TestRufRecords::propertyCopyConvertsValue()
{
    rufProperty source;
    source.type = rufProperty::TypeInt;
    source.setValue(QStringLiteral("12"));
    const rufProperty copy(source);
    QCOMPARE(copy.value.typeId(), int(QMetaType::Int));
    QCOMPARE(copy.value.toInt(), 12);

    rufProperty assigned;
    rufProperty &self = assigned;
    assigned = source;
    // Self-assignment through a reference must leave the value intact, still the integer 12.
    assigned = self;
    QCOMPARE(assigned.value, QVariant(12));
}

// One list exercises nearly every netgroup feature at once: quoted names, a comment, repeated
// lists, six limit lists, a repeated property and an unknown list that holds a quoted parenthesis.
void TestRufRecords::netGroupParse()
{
    rufNetGroup group;
    // The quoted "C D" stays one name with its blank, and "; note" up to the line end is skipped,
    // so the first list yields A, B and C D. The second (list E) appends E instead of replacing
    // them.
    QVERIFY(parseInto("(netgroup NG1 (list A B \"C D\" ; note\n) (designrulestack S1)"
                      " (sameleng ON (samelengthtolerance 0.5)) (parallel 1 (width 2)) (tandem 3 (width 4))"
                      " (parallellimit 5 (width 6)) (tandemlimit 7 (width 8))"
                      " (innergroupparallellimit 9 (width 10)) (innergrouptandemlimit 11 (width 12))"
                      " (propertyi k 1) (propertyi k 2) (list E) (unknown (x \")\")))",
                      group));
    QCOMPARE(group.name, QStringLiteral("NG1"));
    QCOMPARE(group.list, (QStringList{"A", "B", "C D", "E"}));
    QCOMPARE(group.designRuleStack, QStringLiteral("S1"));
    QVERIFY(group.sameLeng);
    QCOMPARE(group.sameLengthTolerance, 0.5);
    // Limit index i must hold the i-th limit list in the order written above, with distance 2i+1
    // and width 2i+2; for example, index 2 is (parallellimit 5 (width 6)).
    for (int limit = 0; limit < rufNetGroup::LimitCount; ++limit) {
        QCOMPARE(group.limitDistance(limit), 2.0 * limit + 1);
        QCOMPARE(group.limitWidth(limit), 2.0 * limit + 2);
    }
    // The two propertyi k lists share a name, so the second replaces the first: one property with
    // the value 2.
    QCOMPARE(group.properties.size(), 1);
    QCOMPARE(group.properties.value("k").value, QVariant(2));

    // Written to XML and read back, everything stays but the quoted name with a blank, which splits in two.
    rufNetGroup back;
    QVERIFY(readXmlInto(xmlOf(group), back));
    QCOMPARE(back.list, (QStringList{"A", "B", "C", "D", "E"}));
    // Restoring the parsed list lets the rest of the written XML be compared whole against the
    // original.
    back.list = group.list;
    QCOMPARE(xmlOf(back), xmlOf(group));
}

// sameleng OFF leaves the switch off yet still reads its tolerance, and a second sameleng without
// a tolerance leaves the 2 in place. With the switch off, neither the sameleng element nor the
// tolerance appears in the XML.
void TestRufRecords::netGroupSameLengOff()
{
    rufNetGroup group;
    QVERIFY(parseInto("(netgroup G (sameleng OFF (samelengthtolerance 2)) (sameleng OFF))", group));
    QVERIFY(!group.sameLeng);
    QCOMPARE(group.sameLengthTolerance, 2.0);
    QCOMPARE(xmlOf(group), QStringLiteral(R"(<netgroup netgroupname="G"/>)"));
}

void TestRufRecords::netGroupEmptyLists()
{
    // Empty same-length and limit lists end at their own ")": the lists after them still belong to the group.
    rufNetGroup group;
    QVERIFY(parseInto("(netgroup G (parallel) (sameleng) (list A) (tandem 2 (width 3)))", group));
    QCOMPARE(group.list, QStringList{"A"});
    QVERIFY(!group.sameLeng);
    // The empty (parallel) list leaves its distance at 0, while the later tandem list is still
    // read in full.
    QCOMPARE(group.parallelDistance, 0.0);
    QCOMPARE(group.tandemDistance, 2.0);
    QCOMPARE(group.tandemWidth, 3.0);
}

// Rows put a list where the name, a limit distance or the ON/OFF word should stand; width and
// tolerance give what must still be read after it.
void TestRufRecords::netGroupListInPlaceOfValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("name") << QByteArray("(netgroup (x 1) (list A))") << 0.0 << 0.0;
    // (width 3) stands where the distance belongs: the distance stays 0, but the width is still
    // read as 3.
    QTest::newRow("distance") << QByteArray("(netgroup G (tandem (width 3) (x)) (list A))") << 3.0 << 0.0;
    // Without ON or OFF the switch stays off, but the tolerance list inside it is still read as 2.
    QTest::newRow("switch") << QByteArray("(netgroup G (sameleng (samelengthtolerance 2)) (list A))") << 0.0
                            << 2.0;
}

void TestRufRecords::netGroupListInPlaceOfValue()
{
    // A list where a value should stand is read as a sub-list: the lists after it still belong to the group,
    // and the group ends at its own ")".
    QFETCH(QByteArray, text);
    rufNetGroup group;
    QVERIFY(parseInto(text, group));
    QCOMPARE(group.list, QStringList{"A"});
    QCOMPARE(group.tandemDistance, 0.0);
    QFETCH(double, width);
    QCOMPARE(group.tandemWidth, width);
    QVERIFY(!group.sameLeng);
    QFETCH(double, tolerance);
    QCOMPARE(group.sameLengthTolerance, tolerance);
}

// A group built in code: the XML must hold the sameleng element with its zero tolerance, the
// parallel limit with its zero width, the list as blank-joined names and then the property, in
// that element order.
void TestRufRecords::netGroupXml()
{
    rufNetGroup group;
    group.name = QStringLiteral("G");
    group.designRuleStack = QStringLiteral("S");
    group.list = QStringList{"A", "B"};
    group.sameLeng = true;
    group.parallelDistance = 1;
    group.tandemWidth = 5; // without a distance: not written
    rufProperty property;
    property.name = QStringLiteral("k");
    property.type = rufProperty::TypeInt;
    property.setValue(3);
    group.properties.insert(property.name, property);

    const QString xml = xmlOf(group);
    QCOMPARE(xml, QStringLiteral(R"(<netgroup netgroupname="G" designrulestack="S">)"
                                 R"(<sameleng switch="ON" samelengtolerance="0.000000"/>)"
                                 R"(<parallel distance="1.000000" width="0.000000"/>)"
                                 R"(<list>A B</list><propertyi name="k" val="3"/></netgroup>)"));
    rufNetGroup back;
    QVERIFY(readXmlInto(xml, back));
    // The tandem width was never written, so it reads back as 0, and the rewrite still matches.
    QCOMPARE(back.tandemWidth, 0.0);
    QCOMPARE(xmlOf(back), xml);
}

// The reader takes children in any order, ignores blank text and unknown elements together with
// what they hold, and joins every list element into one list.
void TestRufRecords::netGroupXmlAnyOrder()
{
    rufNetGroup group;
    QVERIFY(readXmlInto(R"(<netgroup netgroupname="G" designrulestack="">)"
                        "\n  <propertys name=\"p\" val=\"v\">\n  </propertys>\n  <list> A\n B </list>"
                        R"(<tandemlimit distance="2" width="3"><x/></tandemlimit><list>C</list>)"
                        R"(<unknown><list>X</list></unknown><sameleng switch="on" samelengtolerance="4"/>)"
                        "</netgroup>",
                        group));
    // " A\n B " splits on white space into A and B, the later <list>C</list> appends C, and the X
    // inside <unknown> is not taken.
    QCOMPARE(group.list, (QStringList{"A", "B", "C"}));
    QVERIFY(group.designRuleStack.isEmpty());
    QCOMPARE(group.tandemLimitDistance, 2.0);
    QCOMPARE(group.tandemLimitWidth, 3.0);
    // "on" is not "ON", so the switch stays off, yet the tolerance 4 beside it is still read.
    QVERIFY(!group.sameLeng);
    QCOMPARE(group.sameLengthTolerance, 4.0);
    QCOMPARE(group.properties.value("p").value, QVariant("v"));
}

void TestRufRecords::netGroupListKeepsUnicodeSpaces()
{
    // Byte 0xA0 of a rule file is a no-break space inside a name, not a separator; the XML list splits at
    // ASCII white space only.
    rufNetGroup group;
    // The literal is split in two because a hex escape takes every hex digit after it, so "\xA0B"
    // would be read as a single escape.
    QVERIFY(parseInto("(netgroup G (list A\xA0"
                      "B C))",
                      group));
    // The byte becomes the character U+00A0 inside the name, so "A\xA0B" is one name and C is
    // another.
    QCOMPARE(group.list, (QStringList{QStringLiteral("A\u00A0B"), "C"}));
    rufNetGroup back;
    QVERIFY(readXmlInto(xmlOf(group), back));
    QCOMPARE(back.list, group.list);

    rufNetGroup spaced;
    QVERIFY(readXmlInto(
        QStringLiteral("<netgroup netgroupname=\"G\"><list>\tD\r\nE\u3000F\u00A0 G </list></netgroup>"),
        spaced));
    QCOMPARE(spaced.list, (QStringList{"D", QStringLiteral("E\u3000F\u00A0"), "G"}));
}

// A group of groups parses and writes like a net group, under its own element and name attribute.
// The parsed parallel list does not appear in its XML.
void TestRufRecords::netGroupGroup()
{
    rufNetGroupGroup group;
    QVERIFY(parseInto("(netgroupgroup GG (list G1 G2) (parallel 1 (width 2)) (sameleng ON) (propertys a b))",
                      group));
    QCOMPARE(group.list, (QStringList{"G1", "G2"}));
    QVERIFY(group.sameLeng);
    const QString xml = xmlOf(group);
    QCOMPARE(xml, QStringLiteral(R"(<netgroupgroup netgroupgroupname="GG">)"
                                 R"(<sameleng switch="ON" samelengtolerance="0.000000"/>)"
                                 R"(<list>G1 G2</list><propertys name="a" val="b"/></netgroupgroup>)"));
    rufNetGroupGroup back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(xmlOf(back), xml);
}

// A rule list that mixes every kind of member with repeats and unknown lists. The comparisons
// below show which repeats replace, which append and which are kept side by side.
void TestRufRecords::ruleParse()
{
    rufRule rule;
    QVERIFY(parseInto("(rule (voltage 5) (highpeakvtg 1.5e1) (lowpeakvtg x) (defaultpadstack PAD1)"
                      " (defaulttestpad TP) (padstack A) (padstack A) (availabletestpad T1)"
                      " (netgroup G (list a)) (netgroup G (list b c)) (netgroupgroup GG (list G))"
                      " (clearanceclasslist (clearanceclass C1 (propertys w 1) (propertys w 2) (x)) (other)"
                      "   (clearanceclass C2))"
                      " (enetpairclass N1 N2) (propertyi p 4) (propertyi p 5)"
                      " (materialcombitable (x)) (board (a \"(\")) (Mystery (deep (er)) \")\" ; )\n ))",
                      rule));
    // Only the unknown Mystery list yields a message, with its keyword in lower case. The nested
    // lists, the quoted ")" and the "; )" comment inside it are skipped up to its real close, so
    // the rule's own ")" still ends the rule.
    QCOMPARE(debugMessages, QStringList{"Overread mystery"});
    QCOMPARE(rule.voltage, 5.0);
    // 1.5e1 is read with its exponent as 15, and the word x gives 0.
    QCOMPARE(rule.highPeakVtg, 15.0);
    QCOMPARE(rule.lowPeakVtg, 0.0);
    QCOMPARE(rule.defaultPadstack, QStringLiteral("PAD1"));
    QCOMPARE(rule.defaultTestpad, QStringLiteral("TP"));
    // Repeated padstack lists are all kept, duplicates included, while the second netgroup G
    // replaces the first.
    QCOMPARE(rule.padstacks, (QStringList{"A", "A"}));
    QCOMPARE(rule.availableTestpads, QStringList{"T1"});
    QCOMPARE(rule.netGroups.keys(), QStringList{"G"});
    QCOMPARE(rule.netGroups.value("G").list, (QStringList{"b", "c"}));
    QCOMPARE(rule.netGroupGroups.value("GG").list, QStringList{"G"});
    QCOMPARE(rule.clearanceClasses.size(), 2);
    const QList<rufProperty> classProperties = rule.clearanceClasses.value("C1");
    QCOMPARE(classProperties.size(), 2);
    // Class properties form a list, so both w entries stay in order. The repeated rule property p,
    // by contrast, keeps only its last value, 5.
    QCOMPARE(classProperties.at(0).value, QVariant("1"));
    QCOMPARE(classProperties.at(1).value, QVariant("2"));
    QVERIFY(rule.clearanceClasses.value("C2").isEmpty());
    QCOMPARE(rule.enetPairClasses.value("N1"), QStringLiteral("N2"));
    QCOMPARE(rule.properties.size(), 1);
    QCOMPARE(rule.properties.value("p").value, QVariant(5));
    QVERIFY(rule.board); // its unknown list is skipped
}

// Voltages are written in exponent notation with six decimals, so 5 becomes 5.000000e+00.
void TestRufRecords::ruleParseVoltageOnly()
{
    rufRule rule;
    QVERIFY(parseInto("(rule (voltage 5))", rule));
    QCOMPARE(rule.voltage, 5.0);
    // Nothing else is set: the XML holds the voltages and the always-written rule-stack grouping only.
    QCOMPARE(
        xmlOf(rule),
        QStringLiteral(R"(<rule voltage="5.000000e+00" highpeakvtg="0.000000e+00" lowpeakvtg="0.000000e+00">)"
                       R"(<diffpairdesignrulestackgrouping grouping="OFF" separator=""/></rule>)"));
    // A list made only of known members must produce no debug message.
    QVERIFY(debugMessages.isEmpty());
}

void TestRufRecords::ruleParseListsCutShort()
{
    // Lists that lack their values end at their own ")"; what follows them is still read into the rule.
    rufRule rule;
    // Each cut-short list stores what it can. An empty padstack adds an empty name, and an unnamed
    // propertyi is kept under an empty name with the value 0. A nameless netgroup or class is kept
    // under an empty key, and enetpairclass needs both names to be stored at all.
    QVERIFY(parseInto("(rule (defaultpadstack) (padstack) (propertyi) (propertyf n) (enetpairclass A)"
                      " (enetpairclass) (netgroup) (netgroupgroup) (clearanceclasslist (clearanceclass))"
                      " (voltage) (defaulttestpad TP) (padstack P))",
                      rule));
    QVERIFY(rule.defaultPadstack.isEmpty());
    // TP being read shows that parsing went on past every cut-short list.
    QCOMPARE(rule.defaultTestpad, QStringLiteral("TP"));
    QCOMPARE(rule.padstacks, (QStringList{QString(), "P"}));
    QCOMPARE(rule.properties.size(), 2);
    QCOMPARE(rule.properties.value("n").value, QVariant(0.0f));
    QCOMPARE(rule.properties.value("").value, QVariant(0));
    QVERIFY(rule.enetPairClasses.isEmpty());
    QCOMPARE(rule.netGroups.keys(), QStringList{QString()});
    QCOMPARE(rule.netGroupGroups.keys(), QStringList{QString()});
    QCOMPARE(rule.clearanceClasses.keys(), QStringList{QString()});
    QVERIFY(debugMessages.isEmpty());
}

// A rule built in code; the expected XML sets the element order and shows which members the XML
// carries.
void TestRufRecords::ruleXml()
{
    rufRule rule;
    rule.voltage = 5;
    rule.highPeakVtg = 12;
    rule.defaultTestpad = QStringLiteral("TP");
    rule.padstacks = QStringList{"A", "B"};
    rule.availableTestpads = QStringList{"T"};
    rule.clearanceClasses.insert(QStringLiteral("C2"), {rufProperty()});
    rule.clearanceClasses.insert(QStringLiteral("C1"), {});
    rule.netGroups.insert(QStringLiteral("b"), rufNetGroup());
    rule.netGroups["b"].name = QStringLiteral("b");
    rule.netGroups.insert(QStringLiteral("B"), rufNetGroup());
    rule.netGroups["B"].name = QStringLiteral("B");
    rule.enetPairClasses.insert(QStringLiteral("N1"), QStringLiteral("N2"));
    rule.properties.insert(QStringLiteral("p"), rufProperty());

    const QString xml = xmlOf(rule);
    // Net groups are written in key order, B (0x42) before b (0x62), and clearance classes C1
    // before C2, though both were inserted the other way round. Class properties, enet pair
    // classes and rule properties are not written at all.
    QCOMPARE(xml, QStringLiteral(R"(<rule voltage="5.000000e+00" highpeakvtg="1.200000e+01")"
                                 R"( lowpeakvtg="0.000000e+00" defaulttestpad="TP">)"
                                 R"(<netgroup netgroupname="B"/><netgroup netgroupname="b"/>)"
                                 R"(<diffpairdesignrulestackgrouping grouping="OFF" separator=""/>)"
                                 R"(<clearanceclasslist><cleranceclass name="C1"/><cleranceclass name="C2"/>)"
                                 R"(</clearanceclasslist><padstack>A</padstack><padstack>B</padstack>)"
                                 R"(<availabletestpad>T</availabletestpad></rule>)"));
    rufRule back;
    QVERIFY(readXmlInto(xml, back));
    QCOMPARE(back.highPeakVtg, 12.0);
    QVERIFY(back.defaultPadstack.isEmpty());
    QVERIFY(back.clearanceClasses.value("C2").isEmpty()); // class properties stay in the rule file
    // Members without an XML form read back empty, yet the rewrite still matches because they were
    // never written.
    QVERIFY(back.enetPairClasses.isEmpty());
    QVERIFY(back.properties.isEmpty());
    QCOMPARE(xmlOf(back), xml);
}

// The reader turns a bad number into 0, keeps padstack elements found on both sides of other
// elements, and takes net groups only as direct children of rule, not those inside the unknown or
// board elements.
void TestRufRecords::ruleReadXml()
{
    rufRule rule;
    QVERIFY(readXmlInto(R"(<rule voltage="x" highpeakvtg="1.2e1"><padstack>A</padstack>)"
                        R"(<unknown><netgroup netgroupname="X"/></unknown>)"
                        R"(<clearanceclasslist><cleranceclass name="C"><x/></cleranceclass><other/>)"
                        R"(<cleranceclass/></clearanceclasslist><board><netgroup netgroupname="Y"/></board>)"
                        R"(<netgroup netgroupname="G"/><padstack>B</padstack></rule>)",
                        rule));
    QCOMPARE(rule.voltage, 0.0);
    QCOMPARE(rule.highPeakVtg, 12.0);
    QCOMPARE(rule.padstacks, (QStringList{"A", "B"}));
    QCOMPARE(rule.netGroups.keys(), QStringList{"G"});
    QCOMPARE(rule.clearanceClasses.size(), 2);
    QVERIFY(rule.clearanceClasses.contains("C"));
    // A cleranceclass without a name is stored under an empty key, and both the <x/> inside C and
    // the <other/> element are skipped.
    QVERIFY(rule.clearanceClasses.contains(QString()));
}

// A copy must own separate sub-rules and containers. The source is deleted part-way through, so
// any shared pointer would leave the copy reading freed memory.
void TestRufRecords::ruleCopy()
{
    auto *source = new rufRule;
    source->board.reset(new rufBoardRule);
    source->clearanceClassMatrix.reset(new rufClearanceClassMatrix);
    source->netGroups.insert(QStringLiteral("G"), rufNetGroup());
    source->netGroups["G"].list = QStringList{"N1"};
    source->enetPairClasses.insert(QStringLiteral("a"), QStringLiteral("b"));
    source->voltage = 3;

    rufRule copy(*source);
    QVERIFY(copy.board && copy.board.get() != source->board.get());
    QVERIFY(copy.clearanceClassMatrix &&
            copy.clearanceClassMatrix.get() != source->clearanceClassMatrix.get());
    // A sub-rule that was null in the source stays null in the copy.
    QVERIFY(!copy.application);
    copy.netGroups["G"].list.append(QStringLiteral("N2"));
    // Changing the copy's list must not reach the source.
    QCOMPARE(source->netGroups.value("G").list, QStringList{"N1"});
    delete source;

    QCOMPARE(copy.netGroups.value("G").list, (QStringList{"N1", "N2"}));
    QCOMPARE(copy.enetPairClasses.value("a"), QStringLiteral("b"));
    QCOMPARE(copy.voltage, 3.0);

    // Assigning over a record with owned sub-rules, and to itself, keeps one valid set.
    rufRule other;
    other.holeRule.reset(new rufHoleRule);
    other = copy;
    // Assignment replaces every member, so the hole rule the target had is dropped because the
    // source has none.
    QVERIFY(!other.holeRule);
    QVERIFY(other.board && other.board.get() != copy.board.get());
    rufRule &self = other;
    other = self;
    // Self-assignment must keep the board and the two-name list.
    QVERIFY(other.board);
    QCOMPARE(other.netGroups.value("G").list.size(), 2);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The .moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRufRecords)
#include "tst_rufrecords.moc"
