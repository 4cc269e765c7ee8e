/*
 * Tests the text protocol between the program and the layout viewer. It checks the exact strings
 * the message builders produce, how readPeerMessages reads them back, and which texts it refuses.
 * It also covers the parsers for the viewer's design-name question and skew-report reply. Finally
 * it checks PeerSelection, which keeps the selected nets and components and returns the message
 * each selection change sends. The describe helper reduces a parse result to one comparable
 * string, so each data row checks a single text.
 */
#include "peer/busname.h"
#include "peer/peerprotocol.h"
#include "peer/peerselection.h"

#include <QtTest>

// Registering these enums lets them serve as QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(SendMode)
Q_DECLARE_METATYPE(SendTiming)

namespace {

// A read message list as "<keyword>[name,name] <keyword>[...]"; "refused" when the text was refused.
QString describe(const std::optional<QList<PeerMessage>> &messages)
{
    // A refused text is reported distinctly from an accepted text with no messages, which would
    // describe as an empty string.
    if (!messages)
        return QStringLiteral("refused");
    QStringList parts;
    // Each message becomes its keyword with its names joined by commas in brackets. For example,
    // "!-NETS-! A !-COMPS-! U1 U2 " describes as "!-NETS-![A] !-COMPS-![U1,U2]".
    for (const PeerMessage &message : *messages)
        parts << peerKeywordText(message.keyword) + QLatin1Char('[') + message.names.join(',') +
                     QLatin1Char(']');
    return parts.join(' ');
}

// Builds a list message from a bus text. A bus without members leaves only the list head, such as
// "!-NETS-! ".
QString busList(PeerKeyword keyword, const QString &bus)
{
    QString message = peerListStart(keyword);
    expandBusName(message, bus);
    return message;
}

} // namespace

class TestPeerProtocol : public QObject
{
    Q_OBJECT

private slots:
    // What the program builds, exactly as the layout viewer reads it.
    void commands_data()
    {
        // Each row gives the builder's output, the exact text it must equal, and how that text
        // reads back.
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        auto row = [](const char *name, const QString &built, const char *text, const char *read) {
            QTest::newRow(name) << built << QString(text) << QString(read);
        };
        row("net on", peerMessage(PeerKeyword::NetOn, "GND"), "!-NetOn-! GND", "!-NetOn-![GND]");
        row("net off", peerMessage(PeerKeyword::NetOff, "GND"), "!-NetOff-! GND", "!-NetOff-![GND]");
        row("comp on", peerMessage(PeerKeyword::CompOn, "U1"), "!-CompOn-! U1", "!-CompOn-![U1]");
        row("comp off", peerMessage(PeerKeyword::CompOff, "U1"), "!-CompOff-! U1", "!-CompOff-![U1]");
        row("one-net length", peerMessage(PeerKeyword::GetNetLength, "CLK"), "!-GETNETLENGTH-! CLK",
            "!-GETNETLENGTH-![CLK]");
        row("one-net geometry", peerMessage(PeerKeyword::GetNetGeometry, "CLK"), "!-GETNETGEOMETRY-! CLK",
            "!-GETNETGEOMETRY-![CLK]");
        row("design name", peerMessage(PeerKeyword::GetDesignName, "top"), "!-GETDESIGNNAME-! top",
            "!-GETDESIGNNAME-![top]");
        // A one-name keyword keeps its blank even with an empty name, and reads back with empty
        // brackets.
        row("empty design name", peerMessage(PeerKeyword::GetDesignName, ""), "!-GETDESIGNNAME-! ",
            "!-GETDESIGNNAME-![]");
        // A one-name keyword takes the rest of the text, so "my top" stays one name despite its
        // blank.
        row("name with a blank", peerMessage(PeerKeyword::GetDesignName, "my top"),
            "!-GETDESIGNNAME-! my top", "!-GETDESIGNNAME-![my top]");
        row("skew report", peerMessage(PeerKeyword::GetSkewReport, "sample"), "!-GETSKEWREPORT-! sample",
            "!-GETSKEWREPORT-![sample]");
        // The positions request carries no name and has no trailing blank.
        row("positions", peerMessage(PeerKeyword::GetCompPositions), "!-GETCOMPPOSITIONS-!",
            "!-GETCOMPPOSITIONS-![]");
        // List keywords end each name with a blank, so the list text always ends in one.
        row("bus members", busList(PeerKeyword::Nets, "D[0-1]"), "!-NETS-! D[0] D[1] ",
            "!-NETS-![D[0],D[1]]");
        row("bus without members", busList(PeerKeyword::Nets, "DATA"), "!-NETS-! ", "!-NETS-![]");
        row("bus off", busList(PeerKeyword::NetsOff, "A[1-2],CLK"), "!-NetsOff-! A[1] A[2] CLK ",
            "!-NetsOff-![A[1],A[2],CLK]");
        row("geometry list", busList(PeerKeyword::GetNetGeometry, "D[0-1]"), "!-GETNETGEOMETRY-! D[0] D[1] ",
            "!-GETNETGEOMETRY-![D[0],D[1]]");
        // Two lists in one text: the second keyword follows directly after the blank that ends the
        // first list.
        QString both = peerListStart(PeerKeyword::Nets);
        appendPeerName(both, "A");
        both += peerListStart(PeerKeyword::Comps);
        appendPeerName(both, "U1");
        appendPeerName(both, "U2");
        row("nets and components", both, "!-NETS-! A !-COMPS-! U1 U2 ", "!-NETS-![A] !-COMPS-![U1,U2]");
    }

    void commands()
    {
        QFETCH(QString, built);
        QFETCH(QString, text);
        // The builder must match byte for byte, and the same text must also read back as expected.
        QCOMPARE(built, text);
        QTEST(describe(readPeerMessages(text)), "read");
    }

    void malformedCommands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("no keyword") << "NetOn GND";
        QTest::newRow("leading blank") << " !-NetOn-! GND";
        QTest::newRow("keyword in other case") << "!-neton-! GND";
        // Without its blank, even an empty one-name message is refused.
        QTest::newRow("keyword without its blank") << "!-NetOn-!";
        QTest::newRow("list without its blank") << "!-NETS-!";
        QTest::newRow("unknown keyword") << "!-NETSON-! A ";
        QTest::newRow("unknown keyword inside a list") << "!-NETS-! A !-PARTS-! U1 ";
        // Two blanks would make an empty name inside the list, so the text is refused.
        QTest::newRow("two blanks in a list") << "!-NETS-! A  B ";
        QTest::newRow("name after positions") << "!-GETCOMPPOSITIONS-! U1";
        // A list may be followed by another list keyword, as in the nets-and-components row, but
        // not by the positions or one-name keywords.
        QTest::newRow("positions after a list") << "!-NETS-! A !-GETCOMPPOSITIONS-!";
        QTest::newRow("one-name keyword after a list") << "!-NETS-! A !-CompOn-! U1";
        // The viewer's own reply keyword is not accepted as a message by this reader.
        QTest::newRow("reply of the layout viewer") << "!-DESIGNNAME-! top";
    }

    void malformedCommands()
    {
        QFETCH(QString, text);
        QCOMPARE(describe(readPeerMessages(text)), QString("refused"));
    }

    // The layout viewer's question for the design name; only "!-DESIGNNAME-! <name>" is one.
    void designNameQuestion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("name");
        QTest::newRow("built") << peerMessage(PeerKeyword::DesignName, "B") << true << "B";
        // The question needs exactly one blank and at most one name without blanks; an empty name
        // still counts.
        QTest::newRow("empty name") << "!-DESIGNNAME-! " << true << "";
        QTest::newRow("no blank") << "!-DESIGNNAME-!" << false << "";
        QTest::newRow("two names") << "!-DESIGNNAME-! A B" << false << "";
        QTest::newRow("two blanks before the name") << "!-DESIGNNAME-!  B" << false << "";
        QTest::newRow("other case") << "!-designname-! B" << false << "";
        QTest::newRow("skew reply") << "!-SKEWREPORT-! B" << false << "";
        // The program's request keyword, though similar, is not the viewer's question.
        QTest::newRow("program's own request") << "!-GETDESIGNNAME-! B" << false << "";
    }

    void designNameQuestion()
    {
        QFETCH(QString, text);
        QFETCH(bool, question);
        const std::optional<QString> name = readDesignNameQuestion(text);
        QCOMPARE(name.has_value(), question);
        if (question)
            QTEST(*name, "name");
    }

    void skewReply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<bool>("wrongDesign");
        QTest::addColumn<QString>("path");
        QTest::newRow("path") << peerMessage(PeerKeyword::SkewReport, "/tmp/skew.txt") << true << false
                              << "/tmp/skew.txt";
        QTest::newRow("wrong design")
            << peerMessage(PeerKeyword::SkewReport, peerWrongDesign) << true << true << "";
        // Text after the wrong-design marker is ignored, and the path stays empty.
        QTest::newRow("wrong design and more") << "!-SKEWREPORT-! !WRONG-DESIGN! x" << true << true << "";
        // Unlike the design-name question, the keyword alone is still a reply, with an empty path.
        QTest::newRow("nothing after the keyword") << "!-SKEWREPORT-!" << true << false << "";
        // The path ends at the first blank, so "/tmp/a b.txt" reads as "/tmp/a".
        QTest::newRow("path cut at a blank") << "!-SKEWREPORT-! /tmp/a b.txt" << true << false << "/tmp/a";
        // With two blanks the text is still a reply, but its path reads as empty.
        QTest::newRow("two blanks before the path") << "!-SKEWREPORT-!  /tmp/a" << true << false << "";
        QTest::newRow("other case") << "!-skewreport-! /tmp/a" << false << false << "";
        QTest::newRow("design-name question") << "!-DESIGNNAME-! /tmp/a" << false << false << "";
    }

    void skewReply()
    {
        QFETCH(QString, text);
        QFETCH(bool, reply);
        const std::optional<SkewReportReply> read = readSkewReportReply(text);
        QCOMPARE(read.has_value(), reply);
        // The quick check must agree with the full parser on every row.
        QCOMPARE(isSkewReportText(text), reply);
        if (!reply)
            return;
        QTEST(read->wrongDesign, "wrongDesign");
        QTEST(read->path, "path");
    }

    // One selection change in a fresh selection of the given modes and the message it sends.
    void selectionChanges_data()
    {
        QTest::addColumn<SendMode>("mode");
        QTest::addColumn<SendTiming>("timing");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const SendTiming now = SendTiming::Immediate;
        // The start mode and the plain selection mode send the same single-net message.
        QTest::newRow("net, start mode") << SendMode::RibbonShown << now << "+net GND"
                                         << "!-NetOn-! GND";
        QTest::newRow("net, plain") << SendMode::Selection << now << "+net GND"
                                    << "!-NetOn-! GND";
        QTest::newRow("net, length") << SendMode::NetLength << now << "+net CLK"
                                     << "!-GETNETLENGTH-! CLK";
        QTest::newRow("net, geometry") << SendMode::NetGeometry << now << "+net CLK"
                                       << "!-GETNETGEOMETRY-! CLK";
        QTest::newRow("bus, plain") << SendMode::Selection << now << "+bus D[0-1]"
                                    << "!-NETS-! D[0] D[1] ";
        QTest::newRow("bus, geometry") << SendMode::NetGeometry << now << "+bus D[0-1]"
                                       << "!-GETNETGEOMETRY-! D[0] D[1] ";
        QTest::newRow("bus without members") << SendMode::Selection << now << "+bus DATA"
                                             << "!-NETS-! ";
        // Removals ignore the mode: in length mode, removing a net still sends NetOff rather than
        // a request.
        QTest::newRow("net off, length") << SendMode::NetLength << now << "-net CLK"
                                         << "!-NetOff-! CLK";
        QTest::newRow("bus off, geometry") << SendMode::NetGeometry << now << "-bus D[0-1]"
                                           << "!-NetsOff-! D[0] D[1] ";
        // Components ignore the net modes and always send CompOn or CompOff.
        QTest::newRow("comp on, length") << SendMode::NetLength << now << "+comp U1"
                                         << "!-CompOn-! U1";
        QTest::newRow("comp off") << SendMode::Selection << now << "-comp U1"
                                  << "!-CompOff-! U1";
        // Deferred timing sends nothing for every kind of change; the expected empty text is
        // compared alongside the null check below.
        for (const char *change :
             {"+net GND", "+bus D[0-1]", "-net GND", "-bus D[0-1]", "+comp U1", "-comp U1"})
            QTest::addRow("deferred %s", change)
                << SendMode::Selection << SendTiming::Deferred << change << "";
    }

    void selectionChanges()
    {
        QFETCH(SendMode, mode);
        QFETCH(SendTiming, timing);
        QFETCH(QString, change);
        PeerSelection selection;
        selection.setSendMode(mode);
        selection.setSendTiming(timing);
        // The change text splits at its first blank into the kind and the name; section(' ', 1)
        // keeps everything after that blank.
        const QString kind = change.section(' ', 0, 0);
        const QString name = change.section(' ', 1);
        QString sent;
        if (kind == "+net" || kind == "+bus")
            sent = selection.addNet(name, kind == "+bus");
        else if (kind == "-net" || kind == "-bus")
            sent = selection.removeNet(name, kind == "-bus");
        else if (kind == "+comp")
            sent = selection.addComp(name);
        else
            sent = selection.removeComp(name);
        QTEST(sent, "message");
        // The message is null exactly when timing is deferred. Immediate messages are never null,
        // even the bare "!-NETS-! " of a bus without members.
        QCOMPARE(sent.isNull(), timing == SendTiming::Deferred);
        // Whatever was sent, the sets follow the change.
        const bool comp = kind.endsWith("comp");
        QCOMPARE((comp ? selection.comps() : selection.nets()).contains(name), kind.startsWith('+'));
        // A net change never touches the component set, and a component change never touches the
        // net set.
        QVERIFY((comp ? selection.nets() : selection.comps()).isEmpty());
    }

    // The sets keep each name once with its kind, so the lists expand buses after their items are gone.
    void setsAndLists()
    {
        PeerSelection selection;
        // A fresh selection has fixed default mode and timing, checked by their enum values, and
        // no selection message (a null string).
        QCOMPARE(static_cast<int>(selection.sendMode()), 105);
        QCOMPARE(static_cast<int>(selection.sendTiming()), 102);
        QVERIFY(selection.selectionMessage().isNull());

        selection.setSendTiming(SendTiming::Deferred);
        selection.addNet("SIG", false);
        selection.addNet("D[0-1]", true);
        // Adding the same bus twice keeps one entry.
        selection.addNet("D[0-1]", true);
        // keepComp records a component without producing a message.
        selection.keepComp("U1");
        selection.addComp("R1");
        // With the extra false argument, addNet and addComp return an empty string, and the key
        // lists show the sets stay unchanged.
        QCOMPARE(selection.addNet("GHOST", false, false), QString());
        QCOMPARE(selection.addComp("R9", false), QString());
        // The keys come back sorted by name, which fixes the order of names in the messages below.
        QCOMPARE(selection.nets().keys(), QStringList({"D[0-1]", "SIG"}));
        QCOMPARE(selection.comps().keys(), QStringList({"R1", "U1"}));

        const QString message = selection.selectionMessage();
        // Nets come first with buses expanded, then components; every name is followed by a blank.
        QCOMPARE(message, QString("!-NETS-! D[0] D[1] SIG !-COMPS-! R1 U1 "));
        QCOMPARE(describe(readPeerMessages(message)), QString("!-NETS-![D[0],D[1],SIG] !-COMPS-![R1,U1]"));
        // netRequest puts the same expanded net list under a request keyword.
        QCOMPARE(selection.netRequest(PeerKeyword::GetNetLength), QString("!-GETNETLENGTH-! D[0] D[1] SIG "));

        // Deselecting without the item: the kept entry tells that the name is a bus.
        selection.setSendTiming(SendTiming::Immediate);
        // The caller gives no bus flag here, yet the stored kind makes the removal a NetsOff with
        // expanded members.
        QCOMPARE(selection.removeNet("D[0-1]"), QString("!-NetsOff-! D[0] D[1] "));
        // A name that is not selected is still sent off and leaves the sets alone.
        QCOMPARE(selection.removeNet("X[0-1]"), QString("!-NetOff-! X[0-1]"));
        // Only the bus entry was removed; the unselected name left the set as it was.
        QCOMPARE(selection.nets().keys(), QStringList{"SIG"});

        selection.clear();
        QVERIFY(selection.nets().isEmpty() && selection.comps().isEmpty());
        selection.keepComp("U1");
        // After clear, with only a component kept, the message has no NETS list at all.
        QCOMPARE(selection.selectionMessage(), QString("!-COMPS-! U1 "));
    }

    // A selection of the layout viewer shown here is recorded but sends nothing back; the guard nests.
    void peerSelectionShownSendsNothing()
    {
        PeerSelection selection;
        {
            // The guards nest: after the inner one ends, the outer one still suppresses sending.
            const PeerSelection::PeerSelectionShown outer(selection);
            {
                const PeerSelection::PeerSelectionShown inner(selection);
                QVERIFY(selection.addNet("GND", false).isNull());
            }
            QVERIFY(selection.showingPeerSelection());
            QVERIFY(selection.addComp("U1").isNull());
            QVERIFY(selection.removeNet("GND").isNull());
        }
        QVERIFY(!selection.showingPeerSelection());
        // Changes made under the guard are still recorded in the sets.
        QCOMPARE(selection.comps().keys(), QStringList{"U1"});
        // Once every guard is gone, changes send messages again.
        QCOMPARE(selection.addNet("GND", false), QString("!-NetOn-! GND"));
    }
};

// The tests use only strings and containers, so no application object is created.
QTEST_APPLESS_MAIN(TestPeerProtocol)
#include "tst_peerprotocol.moc"
