/*
 * Tests the net-related rule records: function terminals, pin pairs, nets, electrical nets,
 * differential pairs and their parts, buses, paths, class rules and pin-pair groups. Each record
 * is parsed from rule-file text, written to XML, read back, and compared to expected strings. A
 * fixture, netrules.ruf, is read whole and its indented XML compared to netrules.xml. Data-driven
 * cases pin down single rules such as pin-pair end placement, which values are left out when
 * written, and how codes map to words. init installs a handler that gathers debug messages into
 * debugMessages, so tests can assert which unknown lists were reported; cleanup removes it.
 */
#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"
#include "tests/rules/ruftestxml.h"

#include <QFile>
#include <QTest>

// Function terminals and pin pairs, net rules, electrical nets, differential pairs, buses and paths, class
// rules and pin-pair groups: their rule-file readers, their XML form and their copies.
class TestRufNetRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readFixture();
    void fixtureXml();
    void funcTermAttr_data();
    void funcTermAttr();
    void pinPairEnds_data();
    void pinPairEnds();
    void netSubLists_data();
    void netSubLists();
    void xmlCodes_data();
    void xmlCodes();
    void rgbAttribute_data();
    void rgbAttribute();
    void limitsWritten_data();
    void limitsWritten();
    void enetPairOverread();
    void pinPairEndPlacement_data();
    void pinPairEndPlacement();
    void switchListsFollowedByLists_data();
    void switchListsFollowedByLists();
    void xmlChildrenAfterSwitchElements();
    void routingPairsWrittenAsRead();
    void unnamedFirstHalfKept();
    void deepCopies();
    void truncatedLists_data();
    void truncatedLists();
    void netClassMembers();
};

namespace {

QString dataPath(const char *name)
{
    // QB_TEST_DATA_DIR must expand to a string literal, since it is joined to "/" by literal
    // concatenation inside QStringLiteral.
    return QStringLiteral(QB_TEST_DATA_DIR "/") + QLatin1String(name);
}

void readRuleFile(const QString &path, rufDesignRules &rules)
{
    // rufCbParse reads from a FILE*, so the file is opened with stdio and closed after parsing. A
    // set parser error flag fails the test.
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
    QVERIFY(file);
    rufCbParse parser(file);
    rules.parse(&parser);
    QVERIFY(!parser.error);
    std::fclose(file);
}

QString indentedXml(const rufDesignRules &rules)
{
    QString text;
    QXmlStreamWriter xml(&text);
    // Auto-formatting adds newlines and indentation so the output matches the indented layout of
    // netrules.xml; callers trim both ends before comparing.
    xml.setAutoFormatting(true);
    rules.writeXml(xml);
    return text;
}

// The rule record of a rule text "(rule ...)".
rufRule ruleOf(const QByteArray &text)
{
    RufTestStream stream(text);
    rufCbParse &parser = *stream.parser;
    rufRule rule;
    // Text with no keyword yields a default rule record.
    if (parser.nextKeyword())
        rule.parse(&parser);
    return rule;
}

template <class Record> Record parsed(const QByteArray &text)
{
    Record record;
    const bool whole = parseInto(text, record);
    // Warns instead of failing, so a record read past or short of its list can still be checked
    // field by field.
    if (!whole)
        qWarning("the reader did not consume exactly its list: %s", text.constData());
    return record;
}

template <class Record> Record throughXml(const Record &record)
{
    Record back;
    // A fresh record receives the written XML, so only what the XML form carries comes back.
    if (!readXmlInto(xmlOf(record), back))
        qWarning("XML reader did not stop on its end tag");
    return back;
}

} // namespace

void TestRufNetRules::init()
{
    // Each test starts with an empty list, so a comparison sees only the messages raised by that
    // test.
    debugMessages.clear();
    // The handler stays installed until cleanup, so messages from any reader called during the
    // test are collected.
    qInstallMessageHandler(collectDebugMessage);
}

void TestRufNetRules::cleanup()
{
    qInstallMessageHandler(nullptr);
}

void TestRufNetRules::readFixture()
{
    rufDesignRules rules;
    readRuleFile(dataPath("netrules.ruf"), rules);
    // Only the lists that no rule knows are reported.
    QCOMPARE(debugMessages, (QStringList{"Overread enetPair vendorpairlist", "Overread vendorrule"}));
    QVERIFY(rules.rule);
    const rufRule &rule = *rules.rule;

    QCOMPARE(rule.nets.keys(), (QStringList{"CLK", "NET 2"}));
    const rufNet clk = rule.nets.value("CLK");
    QCOMPARE(clk.pinList.size(), 3); // two pinlist lists append
    QCOMPARE(clk.pinList.at(0).attr, int(rufFuncTerm::AttrSource));
    QVERIFY(clk.pinList.at(0).testpin && clk.pinList.at(0).driver);
    QCOMPARE(clk.pinList.at(0).stimulus, QStringLiteral("clk in"));
    QCOMPARE(clk.pinList.at(2).attr, int(rufFuncTerm::AttrTerminator));
    QVERIFY(!clk.pinList.at(2).testpin);
    QCOMPARE(clk.orderedPinList.size(), 2);
    QCOMPARE(clk.orderedPinList.at(1).attr, int(rufFuncTerm::AttrTerminator)); // "source" in lower case
    QCOMPARE(clk.netTermGroupPinList.size(), 1);
    QCOMPARE(clk.junctionList, (QStringList{"J1", "J2"}));
    QCOMPARE(clk.viaList, QStringList{"V1"});
    QCOMPARE(clk.numberoftestpads, 2);
    // conductive1 and conductive2 are unsigned, so the expected values are unsigned literals for
    // QCOMPARE.
    QCOMPARE(clk.conductive1, 3u);
    QCOMPARE(clk.conductive2, 5u);
    QCOMPARE(clk.priorlayermode, int(rufNet::PriorLayerOrder));
    QCOMPARE(clk.tbranch, int(rufNet::TBranchInhibit));
    QCOMPARE(clk.testpad, int(rufNet::TestPadRequired));
    QVERIFY(clk.pinPairSameLeng && clk.shield);
    QCOMPARE(clk.sameLengthTolerance, 0.5);
    QCOMPARE(clk.shieldNet, QStringLiteral("GND"));
    QCOMPARE(clk.rgb[0], 10);
    QCOMPARE(clk.rgb[2], 30);
    QCOMPARE(clk.pinPairs.size(), 2);
    QCOMPARE(clk.pinPairs.at(1).junction1, QStringLiteral("J1"));
    QCOMPARE(clk.pinPairs.at(1).end2.functionid, QStringLiteral("U3"));
    QVERIFY(clk.pinPairs.at(1).end1.functionid.isEmpty());

    const rufNet net2 = rule.nets.value("NET 2");
    QCOMPARE(net2.sameLengthTolerance, 0.5); // kept in memory although the switch is off
    QCOMPARE(net2.priorlayermode, int(rufNet::PriorLayerNone));
    QCOMPARE(net2.testpad, int(rufNet::TestPadOther));

    const rufElectricalNet enet = rule.electricalNets.value("ENET1");
    QCOMPARE(enet.netList, (QStringList{"CLK", "NET 2", "D0"}));
    QCOMPARE(enet.samelengtlc, 0.75);
    QCOMPARE(enet.risetime, 0.9);
    QCOMPARE(enet.topologyStyle, int(rufTopologyDaisyChain));
    QVERIFY(enet.enetPinPair);
    QCOMPARE(enet.enetPinPair->end1.netName, QStringLiteral("CLK"));
    QCOMPARE(enet.enetPinPair->end2.junctionVia, QStringLiteral("V7"));
    QCOMPARE(rule.electricalNets.value("ENET2").topologyStyle, 0);

    const rufEnetPair pair = rule.enetPairs.value("DP1");
    QCOMPARE(pair.clearanceClass, QStringLiteral("DPCLASS"));
    QVERIFY(pair.routing);
    QCOMPARE(pair.routing->netPairs.size(), 2);
    // Routing pairs keep list order; the second pair holds X and Z.
    QCOMPARE(pair.routing->netPairs.at(1), qMakePair(QStringLiteral("X"), QStringLiteral("Z")));
    QCOMPARE(pair.diffPinPairs.size(), 3);
    QCOMPARE(pair.diffPinPairs.at(0).pinType, int(rufEnetDiffPinPair::PinDriver));
    QCOMPARE(pair.diffPinPairs.at(1).pinType, int(rufEnetDiffPinPair::PinBidir));
    QCOMPARE(pair.diffPinPairs.at(2).pinType, int(rufEnetDiffPinPair::PinReceiver));
    QVERIFY(pair.pairPinPair);
    QCOMPARE(pair.pairPinPair->half1.netName, QStringLiteral("DP_P"));
    QCOMPARE(pair.pairPinPair->half2.pinPair.junction2, QStringLiteral("JN"));
    QCOMPARE(pair.pairPinPair->electricalNets.keys(), QStringList{"INNER"});

    QCOMPARE(rule.netClassRules.value("FAST").voltamplitude, 2.5);
    QCOMPARE(rule.netClassRules.value("FAST").priorlayermode, int(rufNetClassRule::PriorLayerEqual));
    QCOMPARE(rule.netClassRules.value("SLOW").conductive2, 4);
    QCOMPARE(rule.enetNetClassRules.value("ECLASS").voltamplitude, 1.2);

    const rufEnetPath path = rule.enetPaths.value("PATH1");
    QVERIFY(path.activePinPair);
    QCOMPARE(path.activePinPair->end1.funcTerm.functionid,
             QStringLiteral("U2")); // the second list replaced the first
    QCOMPARE(path.activePinPair->end2.junction, QStringLiteral("J9"));
    QVERIFY(path.activePinPair->properties.isEmpty());
    QCOMPARE(path.electricalNetList, (QStringList{"ENET1", "ENET2", "ENET3"}));
    QCOMPARE(path.samelengtlc, 0.25);
    QCOMPARE(rule.enetBuses.value("BUS1").electricalNetList, (QStringList{"ENET1", "ENET 9"}));

    // The group is stored under the name given by its pinpairgroupname list.
    QCOMPARE(rule.pinPairGroups.keys(), (QStringList{"PPG1", "PPG2"}));
    const rufPinPairGroup group = rule.pinPairGroups.value("PPG1");
    const rufPinPairList &list = group.pinPairList;
    QCOMPARE(list.netPinPairs.size(), 3);
    QCOMPARE(list.netPinPairs.at(1).end1.functionid, QStringLiteral("U3"));
    QVERIFY(list.netPinPairs.at(1).end2.functionid.isEmpty());
    QCOMPARE(list.electricalNets.value("EN1").maxleng, 2.0);
    QCOMPARE(list.enetPairs.size(), 1);
    QVERIFY(list.basePinPair);
    // basePinPair bundles a net pin pair, an electrical net and an enet pair; each part is checked
    // as present.
    QCOMPARE(list.basePinPair->netPinPair->netName, QStringLiteral("NB2"));
    QCOMPARE(list.basePinPair->electricalNet->minleng, 4.0);
    QVERIFY(list.basePinPair->enetPair);
    QVERIFY(group.sameDelay);
    QCOMPARE(group.sameLengthTolerance, 0.5);
    QCOMPARE(rule.pinPairGroupGroups.value("GG").list, (QStringList{"PPG1", "PPG2", "PPG 3"}));
    QCOMPARE(rule.pinPairGroupGroups.value("GG").sameLengthTolerance, 1.5);
}

void TestRufNetRules::fixtureXml()
{
    rufDesignRules rules;
    readRuleFile(dataPath("netrules.ruf"), rules);
    QFile expectedFile(dataPath("netrules.xml"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    // Both texts are trimmed so a trailing newline in the file does not count.
    const QString expected = QString::fromUtf8(expectedFile.readAll()).trimmed();
    const QString written = indentedXml(rules).trimmed();
    QCOMPARE(written, expected);

    rufDesignRules back;
    // The written text is read into a new design and written again; it must match the fixture a
    // second time.
    QVERIFY(readXmlInto(written, back));
    QCOMPARE(indentedXml(back).trimmed(), expected);
    // What exists in memory only is gone after the way through XML.
    QVERIFY(back.rule->enetPairs.value("DP1").clearanceClass.isEmpty());
    QVERIFY(back.rule->enetPairs.value("DP1").pairPinPair->electricalNets.isEmpty());
    QVERIFY(back.rule->nets.value("CLK").netTermGroupPinList.isEmpty());
    QVERIFY(back.rule->electricalNets.value("ENET1").enetPinPair->end1.netName.isEmpty());
    // orderedPinList, unlike netTermGroupPinList, is part of the XML form and so survives the
    // trip.
    QCOMPARE(back.rule->nets.value("CLK").orderedPinList.size(), 2);
}

void TestRufNetRules::funcTermAttr_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("xmlWord");

    // Each attr word maps to a code and to an XML word. With no attr list the code is 0 and no
    // attr attribute is written. The lower-case row expects the code and word listed with it.
    QTest::newRow("none") << QByteArray("(functerm U1 5)") << 0 << QString();
    QTest::newRow("source") << QByteArray("(functerm U1 5 (attr SOURCE))") << 6300 << "SOURCE";
    QTest::newRow("load") << QByteArray("(functerm U1 5 (attr LOAD))") << 6301 << "LOAD";
    QTest::newRow("terminator") << QByteArray("(functerm U1 5 (attr TERMINATOR))") << 6302 << "TERMINATOR";
    QTest::newRow("lower case") << QByteArray("(functerm U1 5 (attr source))") << 6302 << "TERMINATOR";
}

void TestRufNetRules::funcTermAttr()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(QString, xmlWord);

    const rufFuncTerm pin = parsed<rufFuncTerm>(text);
    QCOMPARE(pin.attr, code);
    const QString xml = xmlOf(pin);
    // functionid and terminal come first in the element; QVERIFY2 prints the XML when the prefix
    // differs.
    QVERIFY2(xml.startsWith("<functerm functionid=\"U1\" terminal=\"5\""), qPrintable(xml));
    if (xmlWord.isEmpty())
        QVERIFY(!xml.contains("attr="));
    else
        QVERIFY(xml.contains(QStringLiteral("attr=\"%1\"").arg(xmlWord)));
    // The code must survive the XML round trip unchanged.
    QCOMPARE(throughXml(pin).attr, code);
}

void TestRufNetRules::pinPairEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("end1");
    QTest::addColumn<QString>("junction1");
    QTest::addColumn<QString>("end2");
    QTest::addColumn<QString>("junction2");

    // An expected end is written as functionid/terminal, so an end holding only a junction reads
    // as "/".
    QTest::newRow("two pins") << QByteArray("(pinpair (functerm U1 3) (functerm U2 7))") << "U1/3"
                              << ""
                              << "U2/7"
                              << "";
    QTest::newRow("junction first") << QByteArray("(pinpair (junction J1) (functerm U2 7))") << "/"
                                    << "J1"
                                    << "U2/7"
                                    << "";
    QTest::newRow("junction second") << QByteArray("(pinpair (functerm U1 3) (junction J2))") << "U1/3"
                                     << ""
                                     << "/"
                                     << "J2";
    // A third functerm goes to end2 again, replacing U2/7 with U3/9; likewise a third junction
    // replaces J2 with J3 while J1 stays.
    QTest::newRow("third pin overwrites")
        << QByteArray("(pinpair (functerm U1 3) (functerm U2 7) (functerm U3 9))") << "U1/3"
        << ""
        << "U3/9"
        << "";
    QTest::newRow("third junction overwrites")
        << QByteArray("(pinpair (junction J1) (junction J2) (junction J3))") << "/"
        << "J1"
        << "/"
        << "J3";
    // Extra lists inside a functerm are passed over; only component and pin stay, so end1.attr
    // stays 0 below.
    QTest::newRow("functerm with more lists")
        << QByteArray("(pinpair (functerm U1 3 (attr LOAD)) (functerm U2 7))") << "U1/3"
        << ""
        << "U2/7"
        << "";
}

void TestRufNetRules::pinPairEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, end1);
    QFETCH(QString, junction1);
    QFETCH(QString, end2);
    QFETCH(QString, junction2);

    const rufPinPair pair = parsed<rufPinPair>(text);
    QCOMPARE(pair.end1.functionid + "/" + pair.end1.terminal, end1);
    QCOMPARE(pair.junction1, junction1);
    QCOMPARE(pair.end2.functionid + "/" + pair.end2.terminal, end2);
    QCOMPARE(pair.junction2, junction2);
    // Only the component and the pin of an end are kept.
    QCOMPARE(pair.end1.attr, 0);

    // After XML the ends and junctions must read back as they were parsed.
    const rufPinPair back = throughXml(pair);
    QCOMPARE(back.end1.functionid + "/" + back.end1.terminal, end1);
    QCOMPARE(back.junction1, junction1);
    QCOMPARE(back.end2.functionid + "/" + back.end2.terminal, end2);
    QCOMPARE(back.junction2, junction2);
}

void TestRufNetRules::netSubLists_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // the net's element, written

    // A shield switch with no net still writes net="". maxleng appears as an attribute ahead of
    // the child element.
    QTest::newRow("shield without net")
        << QByteArray("(net N1 (shield ON) (maxleng 10))")
        << R"(<net netname="N1" maxleng="10.000000"><shield switch="ON" net=""/></net>)";
    QTest::newRow("shield with net") << QByteArray("(net N1 (shield ON (net GND)))")
                                     << R"(<net netname="N1"><shield switch="ON" net="GND"/></net>)";
    // pinpairsameleng ON writes its tolerance even when zero. With the switch OFF, the element and
    // its tolerance are both left out.
    QTest::newRow("same length with tolerance")
        << QByteArray("(net N1 (pinpairsameleng ON (samelengthtolerance 0.5)) (minleng 2))")
        << R"(<net netname="N1" minleng="2.000000"><pinpairsameleng switch="ON" tolerance="0.500000"/></net>)";
    QTest::newRow("same length alone")
        << QByteArray("(net N1 (pinpairsameleng ON))")
        << R"(<net netname="N1"><pinpairsameleng switch="ON" tolerance="0.000000"/></net>)";
    QTest::newRow("same length off") << QByteArray("(net N1 (pinpairsameleng OFF (samelengthtolerance 0.5)))")
                                     << R"(<net netname="N1"/>)";
    // "(priorlayer 3)" writes only conductive1. A first layer of 0 drops the element although 5
    // was given.
    QTest::newRow("one prior layer") << QByteArray("(net N1 (priorlayer 3) (pen 1))")
                                     << R"(<net netname="N1" pen="1"><priorlayer conductive1="3"/></net>)";
    QTest::newRow("two prior layers")
        << QByteArray("(net N1 (priorlayer 3 5))")
        << R"(<net netname="N1"><priorlayer conductive1="3" conductive2="5"/></net>)";
    QTest::newRow("first prior layer 0")
        << QByteArray("(net N1 (priorlayer 0 5))") << R"(<net netname="N1"/>)";
    // The later "(daisy OFF)" overrides the earlier ON, so only loop is written.
    QTest::newRow("later switch list overrides")
        << QByteArray("(net N1 (daisy ON) (daisy OFF) (loop ON))") << R"(<net netname="N1" loop="ON"/>)";
    // rgb is written as one attribute of three blank-separated numbers.
    QTest::newRow("colour") << QByteArray("(net N1 (rgb 10 20 30))")
                            << R"(<net netname="N1" rgb="10 20 30"/>)";
    // All-negative values write nothing, while "(rgb 7)" fills the two missing parts with 0 and is
    // written after pen.
    QTest::newRow("colour not positive") << QByteArray("(net N1 (rgb -1 -1 -1))") << R"(<net netname="N1"/>)";
    QTest::newRow("short colour") << QByteArray("(net N1 (rgb 7) (pen 2))")
                                  << R"(<net netname="N1" pen="2" rgb="7 0 0"/>)";
    // Lists other than functerm inside orderedpinlist are dropped, and each end keeps its own
    // element in order.
    QTest::newRow("ordered pins")
        << QByteArray("(net N1 (orderedpinlist (functerm U1 1) (other 2) (functerm U2 2)))")
        << R"(<net netname="N1"><orderedpinlist><functerm functionid="U1" terminal="1"/>)"
           R"(<functerm functionid="U2" terminal="2"/></orderedpinlist></net>)";
    // An end whose functerm has an empty component writes no functerm, only junction1.
    QTest::newRow("pin-pair end without component")
        << QByteArray("(net N1 (pinpair (functerm \"\" 4) (junction J)))")
        << R"(<net netname="N1"><pinpair><junction1>J</junction1></pinpair></net>)";
    // A text of only characters XML cannot carry reads back as none, so it is not written.
    QTest::newRow("text of unsafe characters")
        << QByteArray("(net N1 (orderedpinlist (functerm U1 1 (attr SOURCE) (stimulus \"\x13\"))))")
        << R"(<net netname="N1"><orderedpinlist><functerm functionid="U1" terminal="1" attr="SOURCE"/>)"
           R"(</orderedpinlist></net>)";
    // A minleng of 1e-13 rounds to nothing and is left out, while a negative maxleng is written.
    QTest::newRow("pin pair limits") << QByteArray(
                                            "(net N1 (pinpair (maxleng -2) (minleng 1e-13) (stub ON)))")
                                     << R"(<net netname="N1"><pinpair maxleng="-2.000000" stub="ON"/></net>)";
}

void TestRufNetRules::netSubLists()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    const rufNet net = parsed<rufNet>(text);
    // Each case is checked once from the rule text and again after a trip through XML, so the
    // written form must be stable.
    QCOMPARE(xmlOf(net), expected);
    QCOMPARE(xmlOf(throughXml(net)), expected);
}

void TestRufNetRules::xmlCodes_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected"); // written again after reading

    // A word outside a field's set reads as a fixed code: tbranch X writes back as INHIBIT,
    // priorlayermode "order" as EQUAL, and testpad OPTIONAL as nothing.
    QTest::newRow("net tbranch other") << R"(<net netname="N" tbranch="X"/>)"
                                       << R"(<net netname="N" tbranch="INHIBIT"/>)";
    QTest::newRow("net prior-layer mode other") << R"(<net netname="N" priorlayermode="order"/>)"
                                                << R"(<net netname="N" priorlayermode="EQUAL"/>)";
    QTest::newRow("net test pad other") << R"(<net netname="N" testpad="OPTIONAL"/>)"
                                        << R"(<net netname="N"/>)";
    QTest::newRow("net test pad required") << R"(<net netname="N" testpad="REQUIRED" numberoftestpads="2"/>)"
                                           << R"(<net netname="N" testpad="REQUIRED" numberoftestpads="2"/>)";
    // Any value of testpin or driver sets it. An unknown attr becomes TERMINATOR. attr is written
    // before the marks, which are written as ON.
    QTest::newRow("function terminal marks")
        << R"(<functerm functionid="" terminal="" testpin="yes" driver="1" attr="odd"/>)"
        << R"(<functerm functionid="" terminal="" attr="TERMINATOR" testpin="ON" driver="ON"/>)";
    // On a class rule the unknown mode writes nothing, and a negative via count stays as it was.
    QTest::newRow("class prior-layer mode other")
        << R"(<netclassrule netclassid="C" priorlayermode="order"/>)"
        << R"(<netclassrule netclassid="C"/>)";
    QTest::newRow("class negative count") << R"(<netclassrule netclassid="C" maxviacount="-3"/>)"
                                          << R"(<netclassrule netclassid="C" maxviacount="-3"/>)";
    // The lower-case type "driver" comes back as BIDIR, and two empty ends are written as "net"
    // elements.
    QTest::newRow("diff pin type other")
        << R"(<enetdiffpinpair enetdiffpinpairtype="driver"/>)"
        << R"(<enetdiffpinpair enetdiffpinpairtype="BIDIR"><net/><net/></enetdiffpinpair>)";
    QTest::newRow("topology lower case") << R"(<electricalnet electricalnetname="E" topologystyle="star"/>)"
                                         << R"(<electricalnet electricalnetname="E"/>)";
    // An end holding both junction and junctionvia keeps only the junction; an end with a via and
    // a functerm keeps both.
    QTest::newRow("end with junction and via")
        << R"(<electricalnet electricalnetname="E"><enetpinpair><net junction="J" junctionvia="V"/>)"
           R"(<net junctionvia="V2"><functerm comp="U" pin="1"/></net></enetpinpair></electricalnet>)"
        << R"(<electricalnet electricalnetname="E"><enetpinpair><net junction="J"/>)"
           R"(<net junctionvia="V2"><functerm comp="U" pin="1"/></net></enetpinpair></electricalnet>)";
    QTest::newRow("routing names")
        << R"(<enetdiffpairrouting><enetdiffpairrouting>A B C</enetdiffpairrouting>)"
           R"(<enetdiffpairrouting>A</enetdiffpairrouting>)"
           R"(<enetdiffpairrouting> B</enetdiffpairrouting></enetdiffpairrouting>)"
        << R"(<enetdiffpairrouting><enetdiffpairrouting>A C</enetdiffpairrouting>)"
           R"(<enetdiffpairrouting>A A</enetdiffpairrouting></enetdiffpairrouting>)";
}

void TestRufNetRules::xmlCodes()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);

    // The first start element picks the record type, and each branch reads that element and writes
    // the record again.
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement());
    const QString element = reader.name().toString();
    QString written;
    if (element == "net") {
        rufNet net;
        rufXmlRead::element(reader, net);
        written = xmlOf(net);
    } else if (element == "functerm") {
        rufFuncTerm pin;
        rufXmlRead::element(reader, pin);
        written = xmlOf(pin);
    } else if (element == "netclassrule") {
        rufNetClassRule rule;
        rufXmlRead::element(reader, rule);
        written = xmlOf(rule);
    } else if (element == "enetdiffpinpair") {
        rufEnetDiffPinPair pair;
        rufXmlRead::element(reader, pair);
        written = xmlOf(pair);
    } else if (element == "electricalnet") {
        rufElectricalNet net;
        rufXmlRead::element(reader, net);
        written = xmlOf(net);
    } else {
        rufEnetDiffPairRouting routing;
        rufXmlRead::element(reader, routing);
        written = xmlOf(routing);
    }
    // The reader must end on the end tag of the same element, which shows each record consumed its
    // whole subtree.
    QVERIFY(reader.isEndElement() && reader.name() == element);
    QCOMPARE(written, expected);
}

void TestRufNetRules::rgbAttribute_data()
{
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");

    QTest::newRow("three") << "10 20 30" << 10 << 20 << 30;
    QTest::newRow("two") << "10 20" << 10 << 20 << 0;
    QTest::newRow("one") << "10" << 10 << 0 << 0;
    // Parts are split on single blanks, so two blanks give an empty middle part that reads as 0;
    // in "four", the fourth part is ignored.
    QTest::newRow("empty parts kept") << "10  30" << 10 << 0 << 30;
    QTest::newRow("four") << "1 2 3 4" << 1 << 2 << 3;
    QTest::newRow("no numbers") << "a b c" << 0 << 0 << 0;
}

// An "rgb" attribute with fewer than three parts reads the missing ones as 0.
void TestRufNetRules::rgbAttribute()
{
    QFETCH(QString, rgb);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);

    rufNet net;
    QVERIFY(readXmlInto(QStringLiteral(R"(<net netname="N" rgb="%1"/>)").arg(rgb), net));
    QCOMPARE(net.rgb[0], first);
    QCOMPARE(net.rgb[1], second);
    QCOMPARE(net.rgb[2], third);

    rufElectricalNet enet;
    // rgb[2] starts at 99 so the checks show that a missing third part is set to 0 rather than
    // left as it was.
    enet.rgb[2] = 99;
    QVERIFY(readXmlInto(QStringLiteral(R"(<electricalnet rgb="%1"/>)").arg(rgb), enet));
    QCOMPARE(enet.rgb[0], first);
    QCOMPARE(enet.rgb[1], second);
    QCOMPARE(enet.rgb[2], third);
}

void TestRufNetRules::limitsWritten_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("written"); // empty: not written
    QTest::addColumn<double>("back");

    QTest::newRow("zero") << QByteArray("0") << QString() << 0.0;
    // A value of 1e-13 counts as zero and is not written.
    QTest::newRow("tiny") << QByteArray("1e-13") << QString() << 0.0;
    // Written as zero, it would read back as zero and not be written again: it is left out at once.
    QTest::newRow("small") << QByteArray("1e-9") << QString() << 0.0;
    QTest::newRow("negative") << QByteArray("-2") << "-2.000000" << -2.0;
    QTest::newRow("fraction") << QByteArray("1.5") << "1.500000" << 1.5;
    QTest::newRow("no number") << QByteArray("abc") << QString() << 0.0;
}

void TestRufNetRules::limitsWritten()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, written);
    QFETCH(double, back);

    // For 1.5 this yields ="1.500000"; it is empty when the attribute must not appear.
    const QString attribute = written.isEmpty() ? QString() : QStringLiteral("=\"%1\"").arg(written);
    // An empty expected text asserts that the attribute is absent; otherwise it asserts name and
    // value together.
    auto check = [&](const QString &xml, const char *name) {
        if (written.isEmpty())
            QVERIFY2(!xml.contains(QLatin1String(name) + "="), qPrintable(xml));
        else
            QVERIFY2(xml.contains(QLatin1String(name) + attribute), qPrintable(xml));
    };

    // The rule-file keywords used here, such as riesetime, samelngtlc and voltamplitute, differ
    // from the XML attribute names passed to check.
    const rufElectricalNet enet = parsed<rufElectricalNet>("(electricalnet E (riesetime " + value + "))");
    check(xmlOf(enet), "risetime");
    QCOMPARE(throughXml(enet).risetime, back);

    const rufEnetBus bus = parsed<rufEnetBus>("(enetbus B (samelengtlc " + value + "))");
    check(xmlOf(bus), "samelengtlc");
    QCOMPARE(throughXml(bus).samelengtlc, back);

    const rufEnetPath path = parsed<rufEnetPath>("(enetpath P (samelngtlc " + value + "))");
    check(xmlOf(path), "samelengtlc");
    QCOMPARE(throughXml(path).samelengtlc, back);

    const rufNetClassRule rule = parsed<rufNetClassRule>("(netclassrule C (voltamplitute " + value + "))");
    check(xmlOf(rule), "voltamplitude");
    QCOMPARE(throughXml(rule).voltamplitude, back);

    const rufEnetNetClassRule enetRule =
        parsed<rufEnetNetClassRule>("(enetnetclassrule C (samelngtlc " + value + "))");
    check(xmlOf(enetRule), "samelengtlc");
    QCOMPARE(throughXml(enetRule).samelengtlc, back);

    const rufEnetPair pair = parsed<rufEnetPair>("(enetpair D (diffpairspace " + value + "))");
    check(xmlOf(pair), "diffpairspace");
    QCOMPARE(throughXml(pair).diffpairspace, back);

    // The relative lengths of a pin-pair group are written also when they are 0.
    const rufPinPairGroup group =
        parsed<rufPinPairGroup>("(pinpairgroup G (maxrelativelength " + value + "))");
    // With an omitted value, the group still writes maxrelativelength as 0.000000.
    QVERIFY(xmlOf(group).contains(QStringLiteral("maxrelativelength=\"%1\"")
                                      .arg(written.isEmpty() ? QStringLiteral("0.000000") : written)));
    // minrelativelength was never given, yet it is written as 0.000000.
    QVERIFY(xmlOf(group).contains(QStringLiteral("minrelativelength=\"0.000000\"")));
}

void TestRufNetRules::enetPairOverread()
{
    // The "(" inside a quoted string must not count as an opening bracket. The skipped vendor list
    // therefore ends at its own ")", and comment and maxxtalk are still read. The unknown list
    // inside enetpairpinpair raises no message.
    const rufEnetPair pair = parsed<rufEnetPair>(
        "(enetpair D (vendor (x \"(\") 1) (comment c) (enetpairpinpair (other 1)) (maxxtalk 2))");
    QCOMPARE(debugMessages, QStringList{"Overread enetPair vendor"});
    QCOMPARE(pair.comment, QStringLiteral("c"));
    QCOMPARE(pair.maxxtalk, 2.0);

    // Inside the parts of a pair, unknown lists are passed over without a report.
    debugMessages.clear();
    // Unknown lists inside the routing and the diff pin pair are passed over silently.
    parsed<rufEnetPair>("(enetpair D (enetdiffpairrouting (x 1)) (enetdiffpinpair BIDIR (y 2)))");
    QVERIFY(debugMessages.isEmpty());
}

void TestRufNetRules::pinPairEndPlacement_data()
{
    QTest::addColumn<QByteArray>("ends"); // the "net" lists of a pin pair
    QTest::addColumn<QString>("end1");    // component or junction or via, and the net name
    QTest::addColumn<QString>("end2");

    // Each end is described as component, junction or via, then net name; " " stands for an empty
    // end.
    QTest::newRow("pin and junction") << QByteArray("(net A (functerm U1 1)) (net B (junction J))") << "U1 A"
                                      << "J B";
    // An empty "(net A)" does not take end1: the next net with a pin fills end1, and end2 stays
    // empty.
    QTest::newRow("empty first end") << QByteArray("(net A) (net B (functerm U1 3))") << "U1 B"
                                     << " ";
    // A third net overwrites end2, so "(net B (junction J))" is lost and C takes its place.
    QTest::newRow("third overwrites second")
        << QByteArray("(net A (junctionvia V)) (net B (junction J)) (net C (functerm U 1))") << "V A"
        << "U C";
    // Extra lists in the functerm and unknown lists in the net are passed over without filling
    // end2.
    QTest::newRow("pin of an end") << QByteArray("(net A (functerm U1 1 (attr LOAD)) (other 1))") << "U1 A"
                                   << " ";
}

// The end-placement rule is shared by the electrical-net pin pair, the differential pin pair and the active
// pin pair.
void TestRufNetRules::pinPairEndPlacement()
{
    QFETCH(QByteArray, ends);
    QFETCH(QString, end1);
    QFETCH(QString, end2);

    // Picks the first non-empty of component, junction and via in that order, then appends the net
    // name.
    auto describe = [](const rufPinPairEnd &end) {
        const QString what = !end.funcTerm.functionid.isEmpty() ? end.funcTerm.functionid
                             : !end.junction.isEmpty()          ? end.junction
                                                                : end.junctionVia;
        return what + " " + end.netName;
    };

    const rufEnetPinPair pinPair = parsed<rufEnetPinPair>("(enetpinpair " + ends + ")");
    QCOMPARE(describe(pinPair.end1), end1);
    QCOMPARE(describe(pinPair.end2), end2);
    // The diff pin pair takes a type word before its ends.
    const rufEnetDiffPinPair diff = parsed<rufEnetDiffPinPair>("(enetdiffpinpair DRIVER " + ends + ")");
    QCOMPARE(describe(diff.end1), end1);
    QCOMPARE(describe(diff.end2), end2);
    const rufActivePinPair active = parsed<rufActivePinPair>("(activepinpair " + ends + ")");
    QCOMPARE(describe(active.end1), end1);
    QCOMPARE(describe(active.end2), end2);
}

void TestRufNetRules::switchListsFollowedByLists_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");

    // Lists after a switch list must still be read into the same record. samedelay ON writes
    // samedelaytolerance even when zero.
    QTest::newRow("electrical net same delay")
        << QByteArray("(electricalnet E (samedelay ON) (shield ON) (maxleng 3))")
        << R"(<electricalnet electricalnetname="E" maxleng="3.000000"><samedelay switch="ON" )"
           R"(samedelaytolerance="0.000000"/><shield switch="ON"/></electricalnet>)";
    QTest::newRow("electrical net off")
        << QByteArray("(electricalnet E (samedelay OFF (samedelaytolerance 0.5)))")
        << R"(<electricalnet electricalnetname="E"/>)";
    QTest::newRow("bus same delay off")
        << QByteArray("(enetbus B (samedelay OFF) (comment c))") << R"(<enetbus enetbusid="B" comment="c"/>)";
    // An empty "(list)" in electricalnetlist writes no element, while enetpathlist keeps P.
    QTest::newRow("bus empty list") << QByteArray(
                                           "(enetbus B (electricalnetlist (list)) (enetpathlist (list P)))")
                                    << R"(<enetbus enetbusid="B"><enetpathlist>P</enetpathlist></enetbus>)";
    QTest::newRow("class shield off") << QByteArray("(netclassrule C (shield OFF) (maxviacount 2))")
                                      << R"(<netclassrule netclassid="C" maxviacount="2"/>)";
    QTest::newRow("class shield on") << QByteArray("(netclassrule C (shield ON (net GND)) (priorlayer 2))")
                                     << R"(<netclassrule netclassid="C"><shield switch="ON" net="GND"/>)"
                                        R"(<priorlayer conductive1="2"/></netclassrule>)";
    QTest::newRow("enet class same delay off")
        << QByteArray("(enetnetclassrule C (samedelay OFF) (comment c))")
        << R"(<enetnetclassrule enetnetclassid="C" comment="c"/>)";
    // A pin-pair group always writes both relative lengths and an empty pinpairlist.
    QTest::newRow("group same delay")
        << QByteArray("(pinpairgroup G (samedelay ON) (minleng 10))")
        << R"(<pinpairgroup pinpairgroupname="G" minleng="10.000000" maxrelativelength="0.000000" )"
           R"(minrelativelength="0.000000"><pinpairlist/><samedelay switch="ON" samedelaytolerance="0.000000"/>)"
           R"(</pinpairgroup>)";
    // The group-group's names, switch and properties all come from lists after the switch list.
    QTest::newRow("group group")
        << QByteArray("(pinpairgroupgroup GG (list G1 G2) (sameleng ON) (propertys a b))")
        << R"(<pinpairgroupgroup pinpairgrpgrpname="GG"><pinpairgrplist>G1 G2</pinpairgrplist>)"
           R"(<sameleng switch="ON" samelengtolerance="0.000000"/><propertys name="a" val="b"/>)"
           R"(</pinpairgroupgroup>)";
}

void TestRufNetRules::switchListsFollowedByLists()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    RufTestStream stream(text);
    rufCbParse &parser = *stream.parser;
    QVERIFY(parser.nextKeyword());
    const QString keyword = parser.token;
    QString written;
    QString again;
    // Takes each record by value, parses it from the parser already placed on its keyword, and
    // writes it before and after a trip through XML.
    auto run = [&](auto record) {
        record.parse(&parser);
        written = xmlOf(record);
        again = xmlOf(throughXml(record));
    };
    if (keyword == "electricalnet")
        run(rufElectricalNet());
    else if (keyword == "enetbus")
        run(rufEnetBus());
    else if (keyword == "netclassrule")
        run(rufNetClassRule());
    else if (keyword == "enetnetclassrule")
        run(rufEnetNetClassRule());
    else if (keyword == "pinpairgroup")
        run(rufPinPairGroup());
    else
        run(rufPinPairGroupGroup());
    // Depth 0 shows the record's reader consumed its own ")" and nothing after it.
    QCOMPARE(parser.depth, 0);
    QCOMPARE(written, expected);
    QCOMPARE(again, expected);
}

// Children after the attribute-only elements belong to the same record, and the rule record's next child is
// its own.
void TestRufNetRules::xmlChildrenAfterSwitchElements()
{
    // The unknown element with a nested child sits between samedelay and propertys; it must be
    // skipped whole so propertys still reaches the bus. netgroup AFTER follows the last record to
    // show the group-group reader stopped at its own end tag.
    const QString xml = QStringLiteral(
        R"(<rule><enetbus enetbusid="B"><samedelay switch="ON" samedelaytolerance="0.5"/>)"
        R"(<unknown><deep a="1"/></unknown><propertys name="p" val="1"/></enetbus>)"
        R"(<netclassrule netclassid="C"><shield switch="ON"/><priorlayer conductive1="1"/>)"
        R"(<propertys name="q" val="2"/></netclassrule>)"
        R"(<pinpairgroupgroup pinpairgrpgrpname="GG"><sameleng switch="ON" samelengtolerance="1.5"/>)"
        R"(<propertys name="r" val="3"/></pinpairgroupgroup><netgroup netgroupname="AFTER"/></rule>)");
    rufRule rule;
    QVERIFY(readXmlInto(xml, rule));
    QCOMPARE(rule.enetBuses.value("B").properties.keys(), QStringList{"p"});
    QCOMPARE(rule.enetBuses.value("B").sameDelayTolerance, 0.5);
    QCOMPARE(rule.netClassRules.value("C").properties.keys(), QStringList{"q"});
    QCOMPARE(rule.pinPairGroupGroups.value("GG").properties.keys(), QStringList{"r"});
    QCOMPARE(rule.pinPairGroupGroups.value("GG").sameLengthTolerance, 1.5);
    QVERIFY(rule.netGroups.contains("AFTER"));
}

// Routing pairs are written as reading them back gives them: a name holding a blank splits, and a pair one of
// whose names is only characters XML cannot carry is left out.
void TestRufNetRules::routingPairsWrittenAsRead()
{
    const rufRule rule =
        ruleOf("(rule (enetpair D (enetdiffpairrouting (list A \"\x01\") (list \"B C\" D) (list E F))))");
    const QString first = xmlOf(rule);
    QVERIFY2(
        first.contains(QLatin1String("<enetdiffpairrouting>B D</enetdiffpairrouting>"
                                     "<enetdiffpairrouting>E F</enetdiffpairrouting></enetdiffpairrouting>")),
        qPrintable(first));
    // No pair starting with A is written.
    QVERIFY2(!first.contains(QLatin1String(">A")), qPrintable(first));
    // A second write after reading back must equal the first, so the written pairs are those the
    // reader yields.
    QCOMPARE(xmlOf(throughXml(rule)), first);
}

// A first net of no name fills the first half of a differential pair's pin-pair part; the second net, of no
// name either, goes to the second half instead of over the first, so the part reads back as written.
void TestRufNetRules::unnamedFirstHalfKept()
{
    // Only half1's pin pair is set, and its net name stays empty, the case the reader must place
    // in half1.
    rufEnetPairPinPair part;
    part.half1.pinPair.junction1 = QStringLiteral("J1");
    part.half1.pinPair.maxleng = 5;
    const QString first = xmlOf(part);
    const rufEnetPairPinPair back = throughXml(part);
    QCOMPARE(back.half1.pinPair.junction1, QStringLiteral("J1"));
    QCOMPARE(back.half1.pinPair.maxleng, 5.0);
    QVERIFY(back.half2.pinPair.junction1.isEmpty());
    QCOMPARE(xmlOf(back), first);
}

// Records held in several places own their parts: no two copies share one, and destroying one leaves the
// others whole (the sanitizer build proves the second half).
void TestRufNetRules::deepCopies()
{
    const rufRule source = ruleOf(
        "(rule (electricalnet E (enetpinpair (net A (functerm U1 1))))"
        " (enetpair D (enetdiffpairrouting (list A B)) (enetpairpinpair (net A (pinpair (functerm U 1)))))"
        " (enetpath P (activepinpair (net A (junction J))))"
        " (pinpairgroup G (pinpairlist (electricalnet E2 (enetpinpair (net X (junction J2))))"
        "   (enetpair D2 (enetdiffpairrouting (list C D)))"
        "   (basepinpair (net N (pinpair (functerm U 1) (functerm U 2))) (enetpair D3 (enetpairpinpair))"
        "     (electricalnet E3 (enetpinpair))))))");
    const QString before = xmlOf(source);

    // The copy lives on the heap so it can be deleted while the source and the assigned copy
    // remain.
    auto *copy = new rufRule(source);
    rufRule assigned;
    assigned = *copy;
    assigned = static_cast<const rufRule &>(assigned); // self-assignment changes nothing
    QVERIFY(copy->electricalNets.value("E").enetPinPair);

    // The owned parts of the copy are its own.
    QVERIFY(copy->electricalNets.find("E")->enetPinPair.get() !=
            source.electricalNets.find("E")->enetPinPair.get());
    QVERIFY(copy->enetPairs.find("D")->routing.get() != source.enetPairs.find("D")->routing.get());
    // Non-const access: implicitly shared lists and maps hand out their own elements only once detached.
    const rufPinPairList &sourceList = source.pinPairGroups.find("G")->pinPairList;
    rufPinPairList &copyList = copy->pinPairGroups.find("G")->pinPairList;
    QVERIFY(copyList.basePinPair.get() != sourceList.basePinPair.get());
    QVERIFY(copyList.basePinPair->enetPair.get() != sourceList.basePinPair->enetPair.get());
    QVERIFY(copyList.enetPairs.first().routing.get() != sourceList.enetPairs.first().routing.get());
    QVERIFY(copyList.electricalNets.find("E2")->enetPinPair.get() !=
            sourceList.electricalNets.find("E2")->enetPinPair.get());

    // Changing and destroying a copy leaves the source and the other copy as they were.
    copy->enetPairs.find("D")->routing->netPairs.clear();
    delete copy;
    QCOMPARE(xmlOf(source), before);
    QCOMPARE(xmlOf(assigned), before);

    rufElectricalNet net = source.electricalNets.value("E");
    // Self-assignment of a single net and of a pin-pair list must keep their owned parts intact.
    net = static_cast<const rufElectricalNet &>(net);
    QCOMPARE(net.enetPinPair->end1.funcTerm.functionid, QStringLiteral("U1"));
    rufPinPairList list = sourceList;
    list = static_cast<const rufPinPairList &>(list);
    QVERIFY(list.basePinPair && list.basePinPair->netPinPair);
}

void TestRufNetRules::truncatedLists_data()
{
    QTest::addColumn<QByteArray>("text");
    // Each text stops inside open lists, and " (voltage 5)" is appended after it.
    QTest::newRow("net") << QByteArray("(rule (net N (shield ON (net");
    QTest::newRow("electrical net") << QByteArray("(rule (electricalnet E (list A B");
    QTest::newRow("enet pair") << QByteArray(
        "(rule (enetpair D (enetpairpinpair (net A (pinpair (functerm U");
    QTest::newRow("group") << QByteArray("(rule (pinpairgroup G (pinpairlist (basepinpair (net N (pinpair");
    QTest::newRow("rgb") << QByteArray("(rule (net N (rgb 1 2");
    QTest::newRow("empty lists") << QByteArray("(rule (net) (electricalnet) (enetpair) (enetbus) (enetpath) "
                                               "(netclassrule) (enetnetclassrule) (pinpairgroup) "
                                               "(pinpairgroupgroup) (net N (priorlayer) (shield) (rgb)))");
}

// A list cut short by the end of the file ends every open list; empty lists end at their own ")".
void TestRufNetRules::truncatedLists()
{
    QFETCH(QByteArray, text);
    // When the text is cut short, the appended "(voltage 5)" lies inside the open lists and is
    // passed over with them.
    RufTestStream stream(text + " (voltage 5)");
    rufCbParse &parser = *stream.parser;
    QVERIFY(parser.nextKeyword());
    rufRule rule;
    QVERIFY(rule.parse(&parser));
    // Only the "empty lists" row closes every list. The appended voltage then sits outside the
    // rule and must not be read into it.
    if (text.endsWith(')')) {
        QCOMPARE(rule.voltage, 0.0);
        QCOMPARE(parser.depth, 0);
        // "(net)" with no name is still stored, under the empty key.
        QVERIFY(rule.nets.contains(""));
    }
    // None of these lists counts as unknown, so nothing is reported.
    QVERIFY(debugMessages.isEmpty());
}

// The peer link sends a net-class pair with the member nets of both net groups.
void TestRufNetRules::netClassMembers()
{
    rufDesignRules rules;
    QStringList rowNets{"stale"};
    QStringList columnNets{"stale"};
    // Without a rule record the call fails and empties both output lists, removing "stale".
    QVERIFY(!rules.netClassMembers("ROW", "COLUMN", rowNets, columnNets)); // no rule record
    QVERIFY(rowNets.isEmpty() && columnNets.isEmpty());

    readRuleFile(dataPath("netrules.ruf"), rules);
    QVERIFY(rules.netClassMembers("ROW", "COLUMN", rowNets, columnNets));
    QCOMPARE(rowNets, (QStringList{"N1", "N2", "N3"}));
    QCOMPARE(columnNets, QStringList{"CLK"});
    // A group may be paired with itself; the row list is then filled from that group.
    QVERIFY(rules.netClassMembers("COLUMN", "COLUMN", rowNets, columnNets));
    QCOMPARE(rowNets, QStringList{"CLK"});

    // Names are compared exactly; a missing group sends nothing.
    QVERIFY(!rules.netClassMembers("ROW", "column", rowNets, columnNets));
    // A failed lookup empties both lists as well.
    QVERIFY(rowNets.isEmpty() && columnNets.isEmpty());
    QVERIFY(!rules.netClassMembers("MISSING", "COLUMN", rowNets, columnNets));

    // The same lists come from a design read back from its XML file.
    rufDesignRules back;
    // The net-group members must survive the trip through indented XML.
    QVERIFY(readXmlInto(indentedXml(rules), back));
    QVERIFY(back.netClassMembers("ROW", "COLUMN", rowNets, columnNets));
    QCOMPARE(rowNets, (QStringList{"N1", "N2", "N3"}));
    QCOMPARE(columnNets, QStringList{"CLK"});
}

QTEST_GUILESS_MAIN(TestRufNetRules)
#include "tst_rufnetrules.moc"
