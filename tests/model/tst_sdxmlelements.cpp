/*
 * Tests the element writers and readers of SDXmlElements and the sdxml helpers in three ways:
 * against exact expected text, against Qt's own number conversion, and by writing, reading and
 * writing again. Two helpers carry most cases. written formats one element the way the file writer
 * does. readBack parses one element and warns, which init turns into a failure, unless the reader
 * stops on that element's end tag. runSteps replays a short step language either through the
 * stream writer or through the output's own functions, so the byte tests can compare XmlFileOutput
 * and writeApart with a plain QXmlStreamWriter.
 */
#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlwrite.h"
#include "tests/model/sdxmlfixture.h"
#include "tests/support/keyedrecords.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

namespace {

// The element as the file writer formats it (auto-formatting, indent 2), without the leading line break.
template <class Write, class Record> QString written(Write write, const Record &r)
{
    // Collects into a QString, so the expected texts can be compared without any encoding step.
    QString out;
    QXmlStreamWriter xml(&out);
    // Auto-formatting with indent 2 puts each child element on its own line, two spaces deeper
    // than its parent, which the multi-line expected strings in golden_data depend on.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    write(xml, r);
    // A stream writer error returns a marker string instead of partial text, so a comparison fails
    // with a readable difference; unsafeCharacters checks for this marker.
    if (xml.hasError())
        return QStringLiteral("writer error");
    // Auto-formatting puts a line break before the first element, and trimming removes it; a
    // writer that writes nothing yields an empty string.
    return out.trimmed();
}

// Reads the first element of text into record and checks that the reader stops on that element's end tag.
template <class Record>
Record readBack(void (*read)(sdxml::XmlReader &, Record &), const QString &text, Record record = Record())
{
    // Parses text only, with no device, so parse errors show in xml.hasError after reading.
    QXmlStreamReader xml(text);
    // Text without any start element leaves the record as it was passed in.
    if (!xml.readNextStartElement())
        return record;
    // The name is copied before reading, because afterwards the stream's current token is a
    // different one.
    const QString name = xml.name().toString();
    // The element reader gets the stream positioned on the start tag, which is the state every
    // read function under test expects.
    sdxml::XmlReader reader(xml);
    read(reader, record);
    // A reader that stopped early or read past its end tag would leave a parent reader misaligned.
    // The warning matches the pattern that init turns into a failure. After a parse error the
    // position says nothing, so no warning is given.
    if (!xml.hasError() && !(xml.isEndElement() && xml.name() == name))
        qWarning("reader did not stop on the end tag of %s", qPrintable(name));
    return record;
}

// Lets written receive property writing as an ordinary function taking the writer and the record.
void writeProp(QXmlStreamWriter &xml, const SDProperty &p)
{
    SDXmlElements::writeProp(xml, p);
}

// Writes the steps of a structureBytes row through xml: with own, through the output's element functions.
void runSteps(QXmlStreamWriter &xml, const QStringList &steps, bool own)
{
    // Each step is taken by value because a leading 'q' is removed from the copy.
    for (QString step : steps) {
        // The 'q' prefix is tested before it is stripped, so a 'q' step goes to the stream writer
        // on both sides of a comparison.
        const bool viaOwn = own && !step.startsWith(QLatin1Char('q'));
        if (step.startsWith(QLatin1Char('q')))
            step.remove(0, 1);
        // After the prefix, index 0 is the kind and index 1 a separator, so the argument starts at
        // index 2. For "A v=<&>" the name is "v" and the value "<&>"; the value keeps any later
        // '=' because section takes everything from the second field on.
        const QChar kind = step.at(0);
        const QString arg = step.mid(2);
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const QString value = arg.section(QLatin1Char('='), 1);
        // With viaOwn false, each step uses the stream writer's method of the same meaning, which
        // the byte tests take as the reference. For A, the plain side writes safeText of the
        // value, so both sides get the same cleaned text. W always writes the raw value through
        // the stream writer.
        if (kind == u'S')
            viaOwn ? sdxml::startElement(xml, arg) : xml.writeStartElement(arg);
        else if (kind == u'M')
            viaOwn ? sdxml::emptyElement(xml, arg) : xml.writeEmptyElement(arg);
        else if (kind == u'E')
            viaOwn ? sdxml::endElement(xml) : xml.writeEndElement();
        else if (kind == u'T')
            viaOwn ? sdxml::textElement(xml, name, value) : xml.writeTextElement(name, value);
        else if (kind == u'C')
            viaOwn ? sdxml::characters(xml, arg) : xml.writeCharacters(arg);
        else if (kind == u'R')
            viaOwn ? sdxml::entityReference(xml, arg) : xml.writeEntityReference(arg);
        else if (kind == u'A')
            viaOwn ? sdxml::attrText(xml, name, value) : xml.writeAttribute(name, sdxml::safeText(value));
        else if (kind == u'W')
            xml.writeAttribute(name, value);
        else if (kind == u'N') // that many empty elements with a number each
            for (int i = 0; i < arg.toInt(); ++i) {
                // For "N 3" the output gets three n elements whose v is 0, 7919 and 15838.
                viaOwn ? sdxml::emptyElement(xml, QStringLiteral("n"))
                       : xml.writeEmptyElement(QStringLiteral("n"));
                viaOwn ? sdxml::attrInt(xml, QStringLiteral("v"), i * 7919)
                       : xml.writeAttribute(QStringLiteral("v"), QString::number(i * 7919));
                // On the own side the written bytes are passed on after every thousandth element,
                // at i of 999, 1999 and so on, so long runs cross the output's block handling in
                // the middle of a list.
                if (viaOwn && i % 1000 == 999)
                    sdxml::passOnWritten(); // as the writers of long lists do
            }
    }
}

} // namespace

// Qt Test runs the private slots as test functions in declaration order; each *_data slot fills
// the table rows that the slot of the same name reads with QFETCH.
class TestSDXmlElements : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function, so any warning matching the readBack message fails the
    // current test instead of only being printed.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("reader did not stop"))); }

    // Exact element and attribute text of small samples.
    void golden_data()
    {
        // Each row pairs the text a writer produced with the exact text it must produce.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        // The paths are added in one order, and the expected text lists them by identflag S, B, L
        // with pathnr 3, 2, 1, so the writer does not keep insertion order.
        SDLanData lan;
        lan.addPath({7, 1, QStringLiteral("a"), QStringLiteral("p")});
        lan.addPath({1, 2, QString(), QString()});
        lan.addPath({0, 3, QString(), QString()});
        // A null stepend character is written as an empty attribute value, as the NOTATION line of
        // the expectation shows; the other sub-elements hold the values of a fresh SDLanData.
        lan.notation.stepend = QChar();
        QTest::newRow("LANDATA") << written(&SDXmlElements::writeLandata, lan) << R"(<LANDATA DEFFILL="0">
  <PATH identflag="S" pathnr="3" aliasname="" path=""/>
  <PATH identflag="B" pathnr="2" aliasname="" path=""/>
  <PATH identflag="L" pathnr="1" aliasname="a" path="p"/>
  <DEFCOLOR compcell="9" bus="12" net="7" property="7" polyline="12" circle="12" text="12" frame="3"/>
  <DEFWIDE net="0" bus="0" polyline="0" circle="2" frame="0"/>
  <DEFTYPE net="0" bus="0" polyline="0" circle="2" frame="0"/>
  <DEFFONT text="0" property="0"/>
  <NOTATION neglogicstart="%" neglogicend="%" busstart="[" busend="]" bitend="," bitrange="-" stepend=""/>
  <DISPPAR nodesize="0.6" busrradius="2" datatrapradius="0.5" propnamedisplength="5"/>
  <VARIATION display="0" disptext="*" targetprop="reference"/>
  <NOMOUNT displaystyle="0" aliaspropname="noMount" aliaspropvalue=""/>
  <CONTENTS hierdisplflag="0" hierdispframedispflag="0" nodispcomptype="None"/>
</LANDATA>)";

        // Reals are written with six significant digits in their shortest form: 1234.5678 becomes
        // 1234.57, 1.5e6 becomes 1.5e+06 and 0.00002 becomes 2e-05.
        SDFontEntry font{1, 1234.5678, 1.5e6, 0.00002, 0, 0.6, "a.fnt", "", "x"};
        QTest::newRow("FONT")
            << written(&SDXmlElements::writeFont, font)
            << R"(<FONT fontnr="1" charwidth="1234.57" charheight="1.5e+06" charspace="2e-05" )"
               R"(linespace="0" charlinewidth="0.6" asciifontfile="a.fnt" kanjifontfile="" )"
               R"(displayname="x"/>)";

        // A default zone and a default grid fix the written value of every attribute.
        SDZone zone;
        QTest::newRow("ZONE")
            << written(&SDXmlElements::writeZone, zone)
            << R"(<ZONE display="1" originpos="3" color="1" hpitch="5" vpitch="5" hoffval="0" )"
               R"(voffval="0" autooffsetmode="0" hstartchar="A" vstartchar="1"/>)";
        QTest::newRow("GRID")
            << written(&SDXmlElements::writeGrid, SDGrid())
            << R"(<GRID display="0" snaptogrid="0" color="0" highlightgridcol="0" hpitch="1" )"
               R"(vpitch="1" displaygrid="0" highlightgrid="0"/>)";

        // Properties inserted as b then a come out as a then b. The empty middle line of a is left
        // out, so its linecount is written as 2. The view's x of 0.1234567 is written as 0.123457.
        SDSheetFormat sht;
        sht.width = 420;
        sht.height = 297;
        sht.properties.insert("b", prop("b", {"2"}));
        sht.properties.insert("a", prop("a", {"x", "", "y"}));
        sht.views = {view(1, 0.1234567)};
        QTest::newRow("SHT") << written(&SDXmlElements::writeSht, sht)
                             << R"(<SHT type="0" display="1" color="1" x="0" y="0" width="420" height="297">
  <PROP autocreate="1" name="a" linecount="2">
    <string>x</string>
    <string>y</string>
  </PROP>
  <PROP autocreate="1" name="b" linecount="1">
    <string>2</string>
  </PROP>
  <VIEW originpos="4" displaymode="1" id="1" display="0" font="3" color="5" x="0.123457" y="-1.25" )"
                                R"(angle="90" scale="2" name="reference"/>
</SHT>)";

        // A property without lines is a self-closing element with linecount 0.
        QTest::newRow("PROP without lines")
            << written(writeProp, prop("p", {})) << R"(<PROP autocreate="1" name="p" linecount="0"/>)";

        SDText text;
        text.numberoflines = 3;
        text.lines = {QString(), QString(), QString()};
        // A text whose lines are all left out would read back as no text: it is not written.
        QTest::newRow("TEXT of empty lines") << written(&SDXmlElements::writeText, text) << QString();
        // A count of 0 suppresses the element even when a line is present.
        text.numberoflines = 0;
        text.lines = {QStringLiteral("dropped")};
        QTest::newRow("TEXT of count 0") << written(&SDXmlElements::writeText, text) << QString();

        // symbolblockflag 7 is written as B and the reals as 1e+06 and 1e-05. The path is reduced
        // to the upper-cased file name without directory or extension, NAND.
        SDComponent comp;
        comp.symbolblockflag = 7;
        comp.x = 1e6;
        comp.y = 0.00001;
        comp.filename = QStringLiteral("C:\\lib\\nand.smb");
        comp.pins.insert(2, SDCompPin());
        comp.pins[2].pinid = 2;
        QTest::newRow("COMP")
            << written(&SDXmlElements::writeComp, comp)
            << R"(<COMP symbolblockflag="B" outputflag="1" color="-1" id="0" bitcount="1" )"
               R"(functiontype="0" comptype="4" x="1e+06" y="1e-05" angle="0" scale="1" mirror="0" )"
               R"(contentflag="0" pathnr="0" filename="NAND">
  <COMPPIN pinid="2" bitcount="1" x="0" y="0" connect="0"/>
</COMP>)";

        // Only the wire's linewidth and the net id are set; the expected text shows the codes of
        // the second vertex as '-' characters.
        SDNet net;
        net.id = 4;
        SDWire wire;
        wire.linewidth = 3;
        SDNetPath path;
        path.signalPoints = {vertex(0, -12.25, 2, 2, 1, 9), vertex(1, 0, 3, 7, 0)};
        wire.paths = {path};
        net.wires = {wire};
        QTest::newRow("NET") << written(&SDXmlElements::writeNet, net) << R"(<NET id="4" busflag="0">
  <WIRE display="1" color="0" linetype="0" linewidth="3">
    <NETPATH>
      <SIGP x="0" y="-12.25" rippertype="S" ripperdir="L" connectinfo="S" id="9"/>
      <SIGP x="1" y="0" rippertype="-" ripperdir="-" connectinfo="-" id="0"/>
    </NETPATH>
  </WIRE>
</NET>)";

        // The radius 0.000012345 keeps its five significant digits as 1.2345e-05.
        SDHatch hatch;
        hatch.points = {{1, 4, 0, 0, 0.000012345}};
        QTest::newRow("HAT") << written(&SDXmlElements::writeHat, hatch)
                             << R"(<HAT display="1" linetype="0" color="0" linewidth="0" painttype="0">
  <HATP arc="C" figure="-" x="0" y="0" radius="1.2345e-05"/>
</HAT>)";

        // Inside a frame the property is written as a PROPERTY element rather than PROP, with the
        // same attributes and string lines.
        SDFrame frame;
        frame.properties.insert("p", prop("p", {"v"}));
        QTest::newRow("FRAME")
            << written(&SDXmlElements::writeFrame, frame)
            << R"(<FRAME display="1" blocklinetype="0" color="0" linewidth="0" frametype="text" )"
               R"(x="0" y="0" width="0" height="0" angle="0" scale="1" mirror="0" filetype="circuit" )"
               R"(outputflag="0" filepath="">
  <PROPERTY autocreate="1" name="p" linecount="1">
    <string>v</string>
  </PROPERTY>
</FRAME>)";
    }

    void golden()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        // QCOMPARE on two QStrings prints both texts on failure, which shows the first attribute
        // that differs.
        QCOMPARE(actual, expected);
    }

    // Numbers convert exactly as Qt's own conversion does, bit for bit, for every form of text.
    void numbers_data()
    {
        // Rows cover signs, leading and trailing spaces, bare points, exponents without digits,
        // values at and beyond the int and double ranges, subnormals, hex, inf and nan spellings,
        // a comma, a suffix, a non-ASCII digit and 41 digits. Each row is named by its own text.
        QTest::addColumn<QString>("text");
        for (const char *text : {"0",
                                 "-0",
                                 "00",
                                 "1",
                                 "-1",
                                 "+1",
                                 " 1",
                                 "1 ",
                                 "1.",
                                 ".5",
                                 "-.5",
                                 "1.5",
                                 "-0.0",
                                 "1e5",
                                 "1E5",
                                 "1e+05",
                                 "1.5e-05",
                                 "2e-05",
                                 "1234.57",
                                 "0.1",
                                 "0.30000000000000004",
                                 "123456789",
                                 "1234567890",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483648",
                                 "-2147483649",
                                 "99999999999999999999",
                                 "1.7976931348623157e308",
                                 "1.8e308",
                                 "-1e309",
                                 "4.9e-324",
                                 "2.2250738585072014e-308",
                                 "2.225073858507201e-308",
                                 "1e-400",
                                 "0e999999",
                                 "1e",
                                 "1e+",
                                 "e5",
                                 "-",
                                 "",
                                 "1,5",
                                 "1.2.3",
                                 "0x10",
                                 "inf",
                                 "-inf",
                                 "nan",
                                 "NaN",
                                 "1.5f",
                                 "\u0661",
                                 "12345678901234567890123456789012345678901",
                                 "0.000000000000000000000000000000000000001"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void numbers()
    {
        QFETCH(QString, text);
        const double expected = QStringView(text).toDouble();
        const double actual = sdxml::toReal(text);
        // memcmp compares bit patterns, so -0 against 0 and different NaN payloads count as
        // different, which QCOMPARE's fuzzy double comparison would let pass. The message prints
        // the value with 17 significant digits.
        QVERIFY2(std::memcmp(&actual, &expected, sizeof actual) == 0,
                 qPrintable(QString::number(actual, 'g', 17)));
        // Integers must match too, including 0 for text that toInt rejects, such as "3.0" or
        // values past 2147483647.
        QCOMPARE(sdxml::toInt(text), QStringView(text).toInt());
    }
    // The same over many made-up numbers: written values, long fractions, wide exponents, stray characters.
    void numbersSweep()
    {
        // A fixed seed makes every run try the same 200000 texts, so a failure repeats.
        QRandomGenerator random(4711);
        // The digits appear twice, so random picks favor them over signs, points, spaces and
        // exponent letters.
        static const char characters[] = "0123456789.-+eE 0123456789";
        const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        for (int i = 0; i < 200000; ++i) {
            QString text;
            // i % 4 picks one of four text shapes in turn, each used for 50000 texts.
            switch (i % 4) {
            // realText output is the form the readers meet most, scaled by powers of ten from
            // 10^-30 to 10^29.
            case 0: // as the writer writes them
                text = sdxml::realText((random.generateDouble() - 0.5) *
                                       std::pow(10.0, random.bounded(-30, 30)));
                break;
            // Seventeen significant digits with exponents from -300 to 299 test the rounding of
            // long mantissas near the ends of the double range.
            case 1: // all significant digits
                text = QString::number(
                    (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-300, 300)), 'g', 17);
                break;
            // An integer part, then optionally a fraction of one or two repeated random digit
            // groups, an exponent from -330 to 329 that can leave the double range, and a minus
            // sign.
            case 2: { // digits, a point and an exponent
                text = QString::number(random.bounded(0, 1 << 30));
                if (random.bounded(2))
                    text += QLatin1Char('.') +
                            QString::number(random.bounded(0, 1 << 30)).repeated(random.bounded(1, 3));
                if (random.bounded(2))
                    text += QLatin1Char('e') + QString::number(random.bounded(-330, 330));
                if (random.bounded(2))
                    text.prepend(QLatin1Char('-'));
                break;
            }
            default: // anything of the characters numbers are made of
                // Up to 11 characters in any order; sizeof minus one keeps the string's
                // terminating null out of the picks.
                for (int n = random.bounded(0, 12); n > 0; --n)
                    text += QLatin1Char(characters[random.bounded(int(sizeof characters) - 1)]);
            }
            const double expected = QStringView(text).toDouble();
            // On a mismatch the text and both values with 17 digits are reported, and the sweep
            // stops at the first failure.
            if (!same(sdxml::toReal(text), expected))
                QFAIL(qPrintable(QStringLiteral("%1 reads as %2, Qt reads %3")
                                     .arg(text)
                                     .arg(sdxml::toReal(text), 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
            if (sdxml::toInt(text) != QStringView(text).toInt())
                QFAIL(qPrintable(text));
        }
    }

    // Properties and pins in any order, a name or pin id given again replacing the earlier record, as a
    // file not written by this program may hold them; views stay in file order.
    void recordsByKey()
    {
        // Builds a one-line PROP element whose attributes are quoted with single quotes.
        const auto prop = [](const char *name, const char *value) {
            return QStringLiteral("<PROP name='%1' linecount='1'><string>%2</string></PROP>")
                .arg(name, value);
        };
        // The COMP holds property a twice and views 9 and 1 between properties. Pin 1 appears
        // twice with different bit counts, and pin 2 has its own unsorted properties.
        const SDComponent c = readBack(
            &SDXmlElements::readComp,
            "<COMP>" + prop("z", "1") + prop("a", "2") + "<VIEW id='9'/>" + prop("m", "3") + prop("a", "4") +
                "<VIEW id='1'/><COMPPIN pinid='3' bitcount='1'/>"
                "<COMPPIN pinid='1' bitcount='1'/><COMPPIN pinid='2' bitcount='1'>" +
                prop("q", "5") + prop("p", "6") + "</COMPPIN><COMPPIN pinid='1' bitcount='7'/></COMP>");
        // The later a (4) replaces 2 and the later pin 1 with 7 bits replaces the first.
        // Properties and pins come out sorted by key, and the views stay 9 then 1.
        QCOMPARE(keyedRecords(c),
                 QStringLiteral("a=4 m=3 z=1 | views 9 1 | pin 1 bits 7:  | pin 2 bits 1: p=6 q=5 | "
                                "pin 3 bits 1: "));

        // On a net the second netLabel replaces B with C, and the key list holds each name once,
        // sorted.
        const SDNet net =
            readBack(&SDXmlElements::readNet, "<NET id='4'>" + prop("netLabel", "B") + prop("netGroup", "G") +
                                                  prop("netLabel", "C") + "</NET>");
        QCOMPARE(net.properties.keys(), QStringList({"netGroup", "netLabel"}));
        QCOMPARE(getProperty(net.properties, "netLabel"), QStringLiteral("C"));
    }

    // Absent attributes read as 0, false, the null character or empty; codes and flags decode exactly.
    void decoding()
    {
        // Only id is given, so every other attribute reads as zero or false.
        const SDView v = readBack(&SDXmlElements::readView, "<VIEW id='2'/>");
        QCOMPARE(v.scale, 0.0);
        QCOMPARE(v.display, false);
        QCOMPARE(v.color, 0);
        QCOMPARE(v.id, 2);

        // An absent symbolblockflag reads as 1 and outputflag 'true' reads as false. id '3.0'
        // reads as 0 because integers accept integer text only, while the real x reads exactly.
        SDComponent c = readBack(&SDXmlElements::readComp, "<COMP outputflag='true' x='1234.57' id='3.0'/>");
        QCOMPARE(c.symbolblockflag, 1);
        QCOMPARE(c.scale, 0.0);
        QCOMPARE(c.bitcount, 0);
        QCOMPARE(c.outputflag, false);
        QCOMPARE(c.x, 1234.57);
        QCOMPARE(c.id, 0);
        // symbolblockflag is case sensitive: 'S' gives 0, and 's' gives 1 like an absent value.
        QCOMPARE(readBack(&SDXmlElements::readComp, "<COMP symbolblockflag='S'/>").symbolblockflag, 0);
        QCOMPARE(readBack(&SDXmlElements::readComp, "<COMP symbolblockflag='s'/>").symbolblockflag, 1);
        // Reading keeps the filename text as it stands; the reduction to the upper-cased name seen
        // in golden happens only when writing.
        c = readBack(&SDXmlElements::readComp, "<COMP filename='sym/and2.smb'/>");
        QCOMPARE(c.filename, QStringLiteral("sym/and2.smb")); // kept as read

        // A character attribute takes the first character of longer text and the null character
        // from empty text.
        const SDZone z = readBack(&SDXmlElements::readZone, "<ZONE hstartchar='AB' vstartchar=''/>");
        QCOMPARE(z.hstartchar, QLatin1Char('A'));
        QCOMPARE(z.vstartchar, QChar());
        // 'true' is not a recognized flag value and reads as false.
        QCOMPARE(readBack(&SDXmlElements::readGrid, "<GRID snaptogrid='true'/>").snaptogrid, false);
        // Some integer fields drop the fraction of real text: 7.9 reads as 7.
        QCOMPARE(
            readBack(&SDXmlElements::readDispPar, "<DISPPAR propnamedisplength='7.9'/>").propnamedisplength,
            7);

        // Each code attribute has its own table: 'S' is 2 as rippertype but 1 as connectinfo, and
        // a lower-case ripperdir 'l' reads as 0.
        SDSignalPoint p =
            readBack(&SDXmlElements::readSigp, "<SIGP rippertype='S' connectinfo='S' ripperdir='l'/>");
        QCOMPARE(p.rippertype, 2);
        QCOMPARE(p.connectinfo, 1);
        QCOMPARE(p.ripperdir, 0);

        // CIRC truncates toward zero, 2.7 to 2 and -2.7 to -2, and reads display 2 as false. LINE
        // reads the same linewidth as 0, and FRAME reads display 2 as true below.
        QCOMPARE(readBack(&SDXmlElements::readCirc, "<CIRC linewidth='2.7' display='2'/>").linewidth, 2);
        QCOMPARE(readBack(&SDXmlElements::readCirc, "<CIRC linewidth='-2.7'/>").linewidth, -2);
        QCOMPARE(readBack(&SDXmlElements::readCirc, "<CIRC display='2'/>").display, false);
        QCOMPARE(readBack(&SDXmlElements::readLine, "<LINE linewidth='2.7'/>").linewidth, 0);
        // arc 'C' decodes as 0 on POINT but as 1 on HATP.
        QCOMPARE(readBack(&SDXmlElements::readPoint, "<POINT arc='C'/>").arc, 0);
        QCOMPARE(readBack(&SDXmlElements::readHatp, "<HATP arc='C'/>").arc, 1);

        // frametype 'SHEET' reads as 2; an absent filetype and scale read as 0.
        const SDFrame f = readBack(&SDXmlElements::readFrame, "<FRAME display='2' frametype='SHEET'/>");
        QCOMPARE(f.display, true);
        QCOMPARE(f.frametype, 2);
        QCOMPARE(f.filetype, 0);
        QCOMPARE(f.scale, 0.0);

        // The record passed in carries an extravalue that NOMOUNT has no attribute for, and it
        // must survive the read. aliaspropname, which NOMOUNT does write, becomes empty.
        SDLanData lan;
        lan.nomount.extravalue = 4.5;
        // The comment and the whitespace between children are passed over. A lower-case 's' still
        // files the path under pathsS, and the L path's pathnr '3.0' reads as key 0. The second
        // font 1 replaces the first, while the two fills with different numbers both stay.
        lan =
            readBack(&SDXmlElements::readLandata,
                     "<LANDATA><!-- c --> <PATH identflag='s' pathnr='1'/><PATH identflag='L' pathnr='3.0'/>"
                     "<FONT fontnr='1' charwidth='1'/> <FONT fontnr='1' charwidth='2'/><NOMOUNT/>"
                     "<FILL number='1' hatchtype='1'/><FILL number='2' hatchtype='1'/></LANDATA>",
                     lan);
        QCOMPARE(lan.pathsS.value(1).identflag, 0);
        QCOMPARE(lan.pathsL.size(), 1);
        QVERIFY(lan.pathsL.contains(0));
        QCOMPARE(lan.fonts.size(), 1);
        QCOMPARE(lan.fonts.value(1).charwidth, 2.0);
        QCOMPARE(lan.fills.size(), 2);
        QCOMPARE(lan.nomount.extravalue, QVariant(4.5));
        QCOMPARE(lan.nomount.aliaspropname, QString());
    }

    // Properties and texts lose their empty lines; lines come back unchanged, also without whitespace
    // between the string children.
    void propertyLines()
    {
        // The lines are empty, blanks only, markup characters, and bare and paired carriage
        // returns. Only the empty one is dropped, and linecount follows the kept lines, 4.
        SDProperty p = prop("p", {"a", "", "  ", "x & <y>", "\r1\r\n2\r"});
        p = readBack(&SDXmlElements::readProp, written(writeProp, p));
        QCOMPARE(p.lines, QStringList({"a", "  ", "x & <y>", "\r1\r\n2\r"}));
        QCOMPARE(p.linecount, 4);
        // With more string children than linecount, only the first two are read.
        p = readBack(
            &SDXmlElements::readProp,
            "<PROP name='n' linecount='2'><string>1</string><string>2</string><string>3</string></PROP>");
        QCOMPARE(p.lines, QStringList({"1", "2"}));
        // With fewer, the lines present are kept and linecount stays as read, 3.
        p = readBack(&SDXmlElements::readProp, "<PROP name='n' linecount='3'><string>1</string></PROP>");
        QCOMPARE(p.lines, QStringList({"1"}));
        QCOMPARE(p.linecount, 3);
    }

    // While a file is read, pins, nets and wire paths whose one property is equal in every member share one
    // table; each still reads as it would alone, and changing one leaves the other as it was.
    void sharedTables_data()
    {
        // Each row gives two property elements and whether the reads must share one table for
        // them.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("share");
        const QString one = QStringLiteral("<PROP name='pinNumber' linecount='1'><string>1</string></PROP>");
        // Tables are shared only when every member matches. A different value, name, line count or
        // autocreate prevents it, and so does one empty line against no lines.
        QTest::newRow("equal") << one << one << true;
        QTest::newRow("value") << one << "<PROP name='pinNumber' linecount='1'><string>2</string></PROP>"
                               << false;
        QTest::newRow("name") << one << "<PROP name='pinName' linecount='1'><string>1</string></PROP>"
                              << false;
        QTest::newRow("line count") << one << "<PROP name='pinNumber' linecount='2'><string>1</string></PROP>"
                                    << false;
        QTest::newRow("autocreate")
            << one << "<PROP autocreate='1' name='pinNumber' linecount='1'><string>1</string></PROP>"
            << false;
        QTest::newRow("empty line against none")
            << "<PROP name='pinNumber' linecount='1'><string></string></PROP>"
            << "<PROP name='pinNumber' linecount='1'/>" << false;
    }

    void sharedTables()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, share);
        // Each text holds first and second in the same kind of owner: two pins of a component, two
        // nets of a sheet, and two paths of one wire.
        const QString comp = "<COMP id='1'><COMPPIN pinid='1'>" + first + "</COMPPIN><COMPPIN pinid='2'>" +
                             second + "</COMPPIN></COMP>";
        const QString cir = "<CIR name='s'><NET id='1'>" + first + "</NET><NET id='2'>" + second +
                            "</NET><NET id='3'><WIRE><NETPATH>" + first + "<SIGP x='1'/></NETPATH><NETPATH>" +
                            second + "<SIGP x='2'/></NETPATH></WIRE></NET></CIR>";
        // These reads happen before any TextPool exists and give the unshared reference.
        const SDComponent alone = readBack(&SDXmlElements::readComp, comp);
        const SDSheet aloneSheet = readBack(&SDXmlElements::readCir, cir);
        // The pool lives until the end of the function, so only the two reads after it can share
        // tables.
        sdxml::TextPool pool;
        SDComponent pooled = readBack(&SDXmlElements::readComp, comp);
        const SDSheet pooledSheet = readBack(&SDXmlElements::readCir, cir);

        // Sharing must not change what is written.
        QCOMPARE(written(&SDXmlElements::writeComp, pooled), written(&SDXmlElements::writeComp, alone));
        QCOMPARE(written(&SDXmlElements::writeCir, pooledSheet),
                 written(&SDXmlElements::writeCir, aloneSheet));
        // isSharedWith tells whether two property tables use the same storage, and it must match
        // the row's share for all three owners.
        QCOMPARE(pooled.pins[1].properties.isSharedWith(pooled.pins[2].properties), share);
        QCOMPARE(pooledSheet.nets[1].properties.isSharedWith(pooledSheet.nets[2].properties), share);
        const QList<SDNetPath> paths = pooledSheet.nets.value(3).wires.value(0).paths.toList();
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths.at(0).properties.isSharedWith(paths.at(1).properties), share);

        // Changing pin 1's reference after reading must leave pin 2's written text unchanged, even
        // where the two shared a table.
        const QString before = written(&SDXmlElements::writeCompPin, pooled.pins.value(2));
        setReference(pooled.pins[1].properties, QStringLiteral("R1"));
        QCOMPARE(written(&SDXmlElements::writeCompPin, pooled.pins.value(2)), before);
    }

    // Characters XML cannot carry never make the writer fail: they are dropped, and a null character is
    // written as an empty value that reads back as the null character.
    void unsafeCharacters()
    {
        // The filename, a property line, a view name and two notation characters carry control
        // characters, the null character or U+FFFF.
        SDComponent comp;
        comp.filename = QStringLiteral("a\x01") + QChar(0) + QStringLiteral("b");
        comp.properties.insert("p", prop("p", {QString(QChar(0)), QStringLiteral("x\x02y\tz")}));
        SDView v;
        v.name = QStringLiteral("n\x1f") + QChar(0xFFFF);
        comp.views = {v};
        // The written text must not be the marker that written returns on a writer error.
        const QString text = written(&SDXmlElements::writeComp, comp);
        QVERIFY(text != QLatin1String("writer error"));
        const SDComponent back = readBack(&SDXmlElements::readComp, text);
        // \x01 and the null character are dropped and the name is upper-cased as in golden, giving
        // AB.
        QCOMPARE(back.filename, QStringLiteral("AB"));
        // The line made only of a null character is dropped with the other empty lines; \x02
        // vanishes while the tab is kept.
        QCOMPARE(back.properties.value("p").lines, QStringList({"xy\tz"}));
        // \x1f and U+FFFF are dropped from the view name.
        QCOMPARE(back.views.value(0).name, QStringLiteral("n"));

        // A null busend and a bell-character bitend both come back as the null character, and the
        // untouched busstart keeps its '['.
        SDNotation n;
        n.busend = QChar();
        n.bitend = QChar(0x7);
        const SDNotation nb =
            readBack(&SDXmlElements::readNotation, written(&SDXmlElements::writeNotation, n));
        QCOMPARE(nb.busend, QChar());
        QCOMPARE(nb.bitend, QChar());
        QCOMPARE(nb.busstart, QLatin1Char('['));
    }

    // A sheet and a cell written, read back and written again give the same text; the keyed tables,
    // the file order of lists and the net/bus split survive.
    void roundTrip()
    {
        // fullSheet from the fixture fills each kind of record, and the second write must equal
        // the first exactly.
        const SDSheet sheet = fullSheet();
        const QString first = written(&SDXmlElements::writeCir, sheet);
        const SDSheet back = readBack(&SDXmlElements::readCir, first);
        QCOMPARE(written(&SDXmlElements::writeCir, back), first);
        // One net and one bus read back separately, so the net/bus split survives the read.
        QCOMPARE(back.nets.size(), 1);
        QCOMPARE(back.buses.size(), 1);
        QCOMPARE(back.components.value(11).pins.size(), 2);
        QCOMPARE(back.frames.value(0).properties.value("block").lines, QStringList({"B1"}));
        QCOMPARE(back.texts.value(0).lines, sheet.texts.value(0).lines);
        QCOMPARE(back.landata.notation.stepend, QLatin1Char('/'));
        QCOMPARE(back.nets.value(21).signalId, 0);

        // A library cell built from the sheet's parts and one pin round-trips the same way. Its
        // name abc is written and read back as ABC, and SHT is its first child.
        SDLibCell cell;
        cell.name = QStringLiteral("abc");
        cell.sht = sheet.sht;
        cell.zone = sheet.zone;
        cell.grid = sheet.grid;
        cell.properties = sheet.properties;
        cell.views = sheet.views;
        cell.circles = sheet.circles;
        cell.polylines = sheet.polylines;
        cell.hatches = sheet.hatches;
        cell.texts = sheet.texts;
        SDLibPin pin;
        pin.id = 3;
        pin.bitcount = 4;
        pin.x = 1.5;
        pin.properties = sheet.properties;
        pin.views = sheet.views;
        cell.pins.insert(3, pin);
        const QString cellText = written(&SDXmlElements::writeLib, cell);
        QVERIFY(cellText.startsWith(QLatin1String("<LIB name=\"ABC\">\n  <SHT ")));
        const SDLibCell cellBack = readBack(&SDXmlElements::readLib, cellText);
        QCOMPARE(cellBack.name, QStringLiteral("ABC"));
        QCOMPARE(written(&SDXmlElements::writeLib, cellBack), cellText);
    }

    // The readers take the attributes of an element in any order and pass over ones they do not know: a
    // sheet whose start tags have their attributes reversed, behind an unknown one, reads as written.
    void attributesInAnyOrder()
    {
        const QString first = written(&SDXmlElements::writeCir, fullSheet());
        // Group 1 is the element name, group 2 the attribute list and group 3 the tag's end with
        // or without a slash. Tags without attributes do not match and stay as written.
        static const QRegularExpression tag(QStringLiteral("<(\\w+)((?:\\s+\\w+=\"[^\"]*\")+)(\\s*/?>)"));
        static const QRegularExpression attribute(QStringLiteral("\\w+=\"[^\"]*\""));
        QString shuffled;
        qsizetype from = 0;
        // Each matched start tag is rewritten with unknown="7" first and its own attributes
        // reversed, and the text between matches is copied unchanged.
        for (auto m = tag.globalMatch(first); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            QStringList attributes;
            for (auto a = attribute.globalMatch(match.captured(2)); a.hasNext();)
                attributes.prepend(a.next().captured());
            shuffled += first.mid(from, match.capturedStart() - from) + QLatin1Char('<') + match.captured(1) +
                        QStringLiteral(" unknown=\"7\" ") + attributes.join(QLatin1Char(' ')) +
                        match.captured(3);
            from = match.capturedEnd();
        }
        shuffled += first.mid(from);
        // Guards against the pattern matching nothing, which would make the comparison pass
        // without testing anything.
        QVERIFY(shuffled != first);
        // Reading the rewritten text and writing it again must restore the original.
        QCOMPARE(written(&SDXmlElements::writeCir, readBack(&SDXmlElements::readCir, shuffled)), first);
    }

    // A document written through the file output, which formats attributes itself and passes its bytes on
    // in blocks, has the bytes of a stream writer on the device: numbers of every magnitude, texts with
    // characters that are escaped, dropped or beyond the BMP, and a sheet long enough to be passed on in many
    // blocks.
    void fileOutputBytes()
    {
        // Starts from the fixture sheet and adds 6000 copies of component 11 with changing numbers
        // and texts.
        SDSheet sheet = fullSheet();
        QRandomGenerator random(1913);
        // The texts cover characters XML escapes, tab and line ends, non-ASCII text, a surrogate
        // pair, a lone surrogate, control characters with the null character, and a null string.
        const QString texts[] = {QStringLiteral("plain"),
                                 QStringLiteral("a<b>&\"c\"'d"),
                                 QStringLiteral("tab\tline\ncr\r"),
                                 QStringLiteral("Pr\u00fcfung \u62b5\u6297"),
                                 QStringLiteral("pair \U0001F600 end"),
                                 QStringLiteral("lone ") + QChar(0xD800),
                                 QStringLiteral("nul") + QChar(0) + QStringLiteral("\x01"),
                                 QString()};
        for (int i = 0; i < 6000; ++i) {
            SDComponent comp = sheet.components.value(11);
            comp.id = 1000 + i;
            comp.x = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-12, 12));
            // Every seventh component has a y of negative zero, and the others divisible by 11 a
            // NaN, so i of 77 gets -0.0; the rest are multiples of 1/8.
            comp.y = i % 7 == 0 ? -0.0 : i % 11 == 0 ? std::nan("") : random.bounded(-100000, 100000) / 8.0;
            // Every thirteenth angle is infinite.
            comp.angle = i % 13 == 0 ? HUGE_VAL : double(random.bounded(-(1 << 29), 1 << 29));
            // The texts cycle through the filenames and, three positions later, through the
            // property lines.
            comp.filename = texts[i % std::size(texts)];
            comp.properties.insert("r", prop("r", {texts[(i + 3) % std::size(texts)]}));
            sheet.components.insert(comp.id, comp);
        }
        const auto writeAll = [&](QXmlStreamWriter &xml) {
            xml.setAutoFormatting(true);
            xml.setAutoFormattingIndent(2);
            xml.writeStartDocument();
            xml.writeStartElement(QStringLiteral("SDSCM"));
            sdxml::attrText(xml, QStringLiteral("name"), texts[1]);
            SDXmlElements::writeCir(xml, sheet);
            // Reals of every magnitude, halves of the sixth digit among them, and integers to the ends.
            QRandomGenerator numbers(77);
            for (int i = 0; i < 100000; ++i) {
                xml.writeEmptyElement(QStringLiteral("n"));
                const double scale = std::pow(10.0, numbers.bounded(-20, 20));
                sdxml::attrReal(xml, QStringLiteral("r"), (numbers.generateDouble() - 0.5) * scale);
                sdxml::attrReal(xml, QStringLiteral("h"), (numbers.bounded(-2000000, 2000000) + 0.5) * scale);
                // Two of every three i values are random. When i is a multiple of 3, odd i gives
                // INT_MIN and even i INT_MAX, so i of 3 writes INT_MIN and 6 writes INT_MAX.
                sdxml::attrInt(xml, QStringLiteral("i"),
                               i % 3   ? int(numbers.generate())
                               : i % 2 ? INT_MIN
                                       : INT_MAX);
                // The flag alternates with the parity of i.
                sdxml::attrFlag(xml, QStringLiteral("f"), i % 2);
            }
            xml.writeEndElement();
            xml.writeEndDocument();
        };
        // The reference: the same calls through a plain QXmlStreamWriter on a buffer.
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        {
            // Scoped so the writer is gone before the buffer's data is compared.
            QXmlStreamWriter xml(&plain);
            writeAll(xml);
            QVERIFY(!xml.hasError());
        }
        QBuffer blocks;
        blocks.open(QIODevice::WriteOnly);
        {
            // XmlFileOutput supplies the writer that writeAll fills, and finish must report
            // success.
            sdxml::XmlFileOutput output(&blocks);
            writeAll(output.writer());
            QVERIFY(output.finish());
        }
        // More than 4 MiB (4 << 20 bytes) makes sure the output passes on many blocks.
        QVERIFY(plain.data().size() > 4 << 20);
        // The declaration and root start are checked directly, so the two buffers cannot agree by
        // both being empty or wrong in the same way.
        QVERIFY(plain.data().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SDSCM"));
        // On a mismatch the first differing byte is found, and from 60 bytes before it to 60 after
        // it each buffer is shown.
        if (blocks.data() != plain.data()) {
            qsizetype at = 0;
            while (at < plain.data().size() && at < blocks.data().size() &&
                   blocks.data().at(at) == plain.data().at(at))
                ++at;
            QFAIL(qPrintable(
                QStringLiteral("differs at %1: %2 | %3")
                    .arg(at)
                    .arg(QString::fromUtf8(plain.data().mid(std::max<qsizetype>(0, at - 60), 120)),
                         QString::fromUtf8(blocks.data().mid(std::max<qsizetype>(0, at - 60), 120)))));
        }
    }

    // The element structure written by the output's own functions gives the stream writer's bytes, also
    // around writers that use the stream writer alone. Each step: S start, M empty, E end, T text element
    // ("name=text"), C characters, R entity reference, A text attribute ("name=value"), W the stream
    // writer's attribute; a leading 'q' makes the step go to the stream writer itself on both sides.
    void structureBytes_data()
    {
        // formatting turns auto-formatting on or off for both writers.
        QTest::addColumn<bool>("formatting");
        QTest::addColumn<QStringList>("steps");
        // Rows mix nested and sibling elements, roots with and without children, and text elements
        // with escaped, empty, astral or control characters. They also cover mixed content with an
        // entity reference, escaped attributes, stream-writer steps in between and before the
        // root, and non-ASCII element names.
        QTest::newRow("nested") << true << QStringList{"S a", "A x=1", "S b", "M c", "A y=\u00e9\u4e2d",
                                                       "E",   "M d",   "E",   "S e", "E"};
        QTest::newRow("root without children") << true << QStringList{"S a", "A x=1", "E", "S b", "E"};
        QTest::newRow("root with one empty child") << true << QStringList{"S a", "M b", "E", "M c"};
        QTest::newRow("texts") << true
                               << QStringList{"S a",
                                              "T s=plain \u00fc\u20ac",
                                              "T s=",
                                              "T s=a<b>&\"c\"\t\n",
                                              QStringLiteral("T s=x\U0001F600y"),
                                              "T s=\u0001bad",
                                              "S s",
                                              "C one",
                                              "R #13",
                                              "C two",
                                              "E",
                                              "S t",
                                              "C only",
                                              "E",
                                              "M u",
                                              "E"};
        QTest::newRow("escaped attributes")
            << true << QStringList{"S a", "M b", "A v=<&>\"\t\r\n", "W w=x<y", "S c", "W z=\u00e4", "E", "E"};
        QTest::newRow("stream writer between")
            << true
            << QStringList{"S a", "S b", "E", "E", "qS r", "qM s", "qE", "S c", "M d", "E", "qT t=v", "qM e"};
        // The stream writer opens r and writes characters into it before the output's own elements
        // begin inside r.
        QTest::newRow("characters before the root")
            << true << QStringList{"qS r", "qC text", "S a", "S b", "M c", "E", "E", "qE", "S d", "M e", "E"};
        QTest::newRow("element names beyond ASCII")
            << true << QStringList{"S \u00e4a", "S b\u00df", "M \u4e2d", "E", "T \u00f6=x", "E"};
        QTest::newRow("no formatting")
            << false << QStringList{"S a", "S b", "M c", "E", "T d=x", "E", "S e", "E"};
    }

    void structureBytes()
    {
        QFETCH(bool, formatting);
        QFETCH(QStringList, steps);
        // The same wrapping document goes around the steps on both sides, so only the way the
        // steps are written differs.
        const auto run = [&](QXmlStreamWriter &xml, bool own) {
            xml.setAutoFormatting(formatting);
            xml.setAutoFormattingIndent(2);
            xml.writeStartDocument();
            xml.writeStartElement(QStringLiteral("SDSCM"));
            runSteps(xml, steps, own);
            xml.writeEndElement();
            xml.writeEndDocument();
        };
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        // Error states are recorded too: a step the stream writer refuses must fail the output in
        // the same way.
        bool plainError = false;
        {
            QXmlStreamWriter xml(&plain);
            run(xml, false);
            plainError = xml.hasError();
        }
        QBuffer own;
        own.open(QIODevice::WriteOnly);
        bool ownError = false;
        {
            sdxml::XmlFileOutput output(&own);
            run(output.writer(), true);
            // The own side counts as failed if finish fails or the writer reports an error.
            ownError = !output.finish() || output.writer().hasError();
        }
        // Comparing as text first makes a failure print readable XML; the byte comparison then
        // checks the encoding as well.
        QCOMPARE(QString::fromUtf8(own.data()), QString::fromUtf8(plain.data()));
        QCOMPARE(own.data(), plain.data());
        QCOMPARE(ownError, plainError);
    }

    // Elements formatted apart on other threads give the bytes of writing them one after another, also when
    // they are more than the threads (their memory serves again) and larger than a block; each is reported
    // in order. Each element is a structureBytes row whose steps are joined by '|'; they go inside depth
    // elements that the stream writer began, after the steps of before.
    void elementsApart_data()
    {
        QTest::addColumn<bool>("formatting");
        // depth elements are open around the written elements, and before holds the steps written
        // ahead of them.
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("elements");
        // Five elements of structureBytes steps, each starting with CIR, the element name
        // writeApart is given.
        const QStringList mixed{"S CIR|A name=a|S b|M c|A y=\u00e9\u4e2d|E|T s=plain|E",
                                "S CIR|T s=a<b>&\"c\"\t|S t|C one|R #13|C two|E|E", "S CIR|E",
                                "S CIR|A v=<&>\"\t\r\n|W w=x<y|M b|E", "S CIR|W w=1|N 3|E"};
        QTest::newRow("first in the open root") << true << 1 << QStringList() << mixed;
        // 'qM x' then 'A y=1' gives an empty element from the stream writer whose attribute also
        // comes from the stream writer, since before runs with own false.
        QTest::newRow("after a sibling") << true << 1 << QStringList{"qM x", "A y=1"} << mixed;
        QTest::newRow("after an element of the output")
            << true << 1 << QStringList{"S a", "M b", "E"} << mixed;
        QTest::newRow("two levels down") << true << 2 << QStringList{"qT t=v"} << mixed;
        QTest::newRow("no formatting") << false << 1 << QStringList() << mixed;
        QStringList many;
        // Eleven elements: 60000 n children where i % 4 is 1, at i of 1, 5 and 9, and i * 100
        // children otherwise.
        for (int i = 0; i < 11; ++i)
            many.append(QStringLiteral("S CIR|A n=%1|N %2|E").arg(i).arg(i % 4 == 1 ? 60000 : i * 100));
        QTest::newRow("more than the threads, some above a block") << true << 1 << QStringList() << many;
    }

    void elementsApart()
    {
        QFETCH(bool, formatting);
        QFETCH(int, depth);
        QFETCH(QStringList, before);
        QFETCH(QStringList, elements);
        // Both sides write the same document: depth minus one w elements inside SDSCM, the before
        // steps, the elements, one element of the output afterwards, and then every open element
        // closed.
        const auto run = [&](QXmlStreamWriter &xml, const std::function<void()> &writeElements) {
            xml.setAutoFormatting(formatting);
            xml.setAutoFormattingIndent(2);
            xml.writeStartDocument();
            xml.writeStartElement(QStringLiteral("SDSCM"));
            for (int level = 1; level < depth; ++level)
                xml.writeStartElement(QStringLiteral("w"));
            runSteps(xml, before, false);
            writeElements();
            // This element goes through the output's own functions, which checks that the output
            // carries on correctly after elements written apart.
            runSteps(xml, {"S after", "M c", "E"}, true);
            for (int level = 0; level < depth; ++level)
                xml.writeEndElement();
            xml.writeEndDocument();
        };
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        {
            QXmlStreamWriter xml(&plain);
            // Reference: each element's steps run one after another on the plain stream writer.
            run(xml, [&] {
                for (const QString &element : std::as_const(elements))
                    runSteps(xml, element.split(QLatin1Char('|')), false);
            });
        }
        QBuffer apart;
        apart.open(QIODevice::WriteOnly);
        QList<qsizetype> reported;
        {
            sdxml::XmlFileOutput output(&apart);
            QXmlStreamWriter &xml = output.writer();
            run(xml, [&] {
                // writeApart gets the element name, the depth, the element count, a callback that
                // writes element i on a writer of its own, and a callback that receives each index
                // when it is reported.
                sdxml::writeApart(
                    xml, QStringLiteral("CIR"), depth, elements.size(), 3,
                    [&](QXmlStreamWriter &writer, qsizetype i) {
                        runSteps(writer, elements.at(i).split(QLatin1Char('|')), true);
                    },
                    [&](qsizetype i) { reported.append(i); });
            });
            QVERIFY(output.finish());
        }
        QCOMPARE(QString::fromUtf8(apart.data()), QString::fromUtf8(plain.data()));
        QCOMPARE(apart.data(), plain.data());
        // Indexes must be reported once each, in ascending order from 0 to size minus 1.
        QList<qsizetype> order(elements.size());
        std::iota(order.begin(), order.end(), 0);
        QCOMPARE(reported, order);
    }

    // A device that stops taking bytes fails the output.
    void fileOutputFailure()
    {
        QBuffer closed; // never opened: every write fails
        sdxml::XmlFileOutput output(&closed);
        output.writer().writeStartDocument();
        output.writer().writeEmptyElement(QStringLiteral("SDSCM"));
        output.writer().writeEndDocument();
        // finish must return false when the device refused the bytes.
        QVERIFY(!output.finish());

        // Also elements formatted apart, which go to the device whole when they are large.
        QBuffer refused;
        // A second buffer that is never opened takes two elements of 100000 n children each
        // through writeApart.
        sdxml::XmlFileOutput apart(&refused);
        QXmlStreamWriter &xml = apart.writer();
        xml.writeStartElement(QStringLiteral("SDSCM"));
        apart.writeApart(
            QStringLiteral("CIR"), 1, 2, 2,
            [](QXmlStreamWriter &writer, qsizetype) {
                runSteps(writer, {"S CIR", "N 100000", "E"}, true);
            },
            [](qsizetype) {});
        xml.writeEndElement();
        QVERIFY(!apart.finish());
    }

    // Elements the writer never produces are skipped whole and end nothing early.
    void unknownChildren()
    {
        // EXTRA and OTHER are unknown to the sheet reader, X to the component reader and Z to the
        // path reader. The PROP inside X and the COMP inside OTHER must not be taken as records.
        const SDSheet s =
            readBack(&SDXmlElements::readCir,
                     "<CIR name='s' sheetnr='1'><EXTRA/><COMP id='1'><X><PROP name='q'/></X>"
                     "<PROP name='p'/></COMP><OTHER><COMP id='9'/></OTHER><COMP id='2'/>"
                     "<NET id='3'><WIRE><NETPATH><Z/><SIGP x='1'/></NETPATH></WIRE></NET></CIR>");
        // Only components 1 and 2 are read, and component 1 holds only p.
        QCOMPARE(s.components.keys().size(), 2);
        QVERIFY(s.components.contains(1) && s.components.contains(2));
        QCOMPARE(s.components.value(1).properties.keys(), QStringList({"p"}));
        QCOMPARE(s.nets.value(3).wires.value(0).paths.value(0).signalPoints.size(), 1);

        // FRAME and COMP are passed over inside LIB, and both pins around them are kept.
        const SDLibCell c = readBack(&SDXmlElements::readLib,
                                     "<LIB name='c'><FRAME/><PIN id='1'/><COMP/><PIN id='2'/></LIB>");
        QCOMPARE(c.pins.size(), 2);
    }

    // Reading a wire gives its ripper vertices their corners; views, paths and vertices keep file order.
    void wireCorners()
    {
        // The middle vertex of the first path has ripper codes and neighbours on both sides; the
        // second path has one vertex.
        const SDWire w = readBack(&SDXmlElements::readWire,
                                  "<WIRE><NETPATH><SIGP x='0' y='0'/><SIGP x='10' y='0' rippertype='A' "
                                  "ripperdir='R' connectinfo='B'/><SIGP x='10' y='10'/></NETPATH>"
                                  "<NETPATH><SIGP x='5' y='5'/></NETPATH></WIRE>");
        QCOMPARE(w.paths.size(), 2);
        const SDSignalPoint &ripper = w.paths.at(0).signalPoints.at(1);
        QVERIFY(ripper.corners);
        QCOMPARE(ripper.corners->size(), 2);
        QCOMPARE(w.paths.at(1).signalPoints.at(0).x, 5.0);
        // A vertex without ripper codes, alone in its path, gets no corners.
        const SDWire single =
            readBack(&SDXmlElements::readWire, "<WIRE><NETPATH><SIGP x='1'/></NETPATH></WIRE>");
        QVERIFY(!single.paths.at(0).signalPoints.at(0).corners);
    }

    // A cut-off element ends reading without hanging and keeps what was read.
    void truncated()
    {
        // The text ends inside a string tag of component 2, which the parser can only report as an
        // error.
        QXmlStreamReader xml(
            QStringLiteral("<CIR name='s'><COMP id='1'/><COMP id='2'><PROP name='p' linecount='2'>"
                           "<string>a</string><str"));
        // readBack is not used: the reader cannot stop on an end tag here and would raise the
        // warning that init fails on.
        xml.readNextStartElement();
        SDSheet s;
        sdxml::XmlReader reader(xml);
        SDXmlElements::readCir(reader, s);
        QVERIFY(xml.hasError());
        // The sheet name and the completed component 1 remain after the error.
        QCOMPARE(s.name, QStringLiteral("s"));
        QVERIFY(s.components.contains(1));
    }

    void clearanceMatrix()
    {
        // external holds two entries under key A, added B then C.
        ClearanceMatrix m;
        m.external.insert("A", {"B", "0.2"});
        m.external.insert("A", {"C", "0.3"});
        // The aggregate order dummy, group, pin, component differs from the written attribute
        // order name, pin, NetGroupTable, dummy.
        m.noConnectionPins.append({"d", "G", "3", "U1"});
        QString text;
        QXmlStreamWriter w(&text);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        m.writeXml(w);
        QCOMPARE(text.trimmed(), QStringLiteral(R"(<clearancematrix>
  <externallayer>
    <NetGroupTable group1="A" group2="B" clearance="0.2"/>
    <NetGroupTable group1="A" group2="C" clearance="0.3"/>
  </externallayer>
  <noconnectionpin>
    <component name="U1" pin="3" NetGroupTable="G" dummy="d"/>
  </noconnectionpin>
</clearancematrix>)"));

        ClearanceMatrix back;
        // An unknown x element wrapping an empty NetGroupTable is inserted. It must be skipped,
        // not read as an entry, and reading must end on the clearancematrix end tag.
        QXmlStreamReader r(text.replace("<externallayer>", "<externallayer><x><NetGroupTable/></x>"));
        r.readNextStartElement();
        sdxml::XmlReader reader(r);
        back.readXml(reader);
        QVERIFY(r.isEndElement() && r.name() == u"clearancematrix");
        // Entries are written in the order they were added, so they read back in that order, save after save.
        QCOMPARE(back.external.values("A"), m.external.values("A"));
        QCOMPARE(back.noConnectionPins.value(0).componentName, QStringLiteral("U1"));
        QCOMPARE(back.noConnectionPins.value(0).dummy, QStringLiteral("d"));

        // Empty tables write nothing at all, not even an empty root element.
        QString none;
        QXmlStreamWriter empty(&none);
        ClearanceMatrix().writeXml(empty);
        NetGroupColors().writeXml(empty);
        QCOMPARE(none, QString());
    }

    void netGroupColors()
    {
        // B is inserted with an invalid color before A. The written text sorts the names and
        // writes the invalid color as #000000.
        NetGroupColors t;
        t.insert("B", QColor());
        t.insert("A", QColor(255, 0, 16));
        QString text;
        QXmlStreamWriter w(&text);
        t.writeXml(w);
        QCOMPARE(text, QStringLiteral(R"(<netgrouptable><netgroup name="A" color="#ff0010"/>)"
                                      R"(<netgroup name="B" color="#000000"/></netgrouptable>)"));
        NetGroupColors back;
        // Added after the written entries: an unknown element, a netgroup without a name and one
        // without a color.
        QXmlStreamReader r(text.replace("</netgrouptable>", "<other/><netgroup color='#010203'/><netgroup "
                                                            "name='C'/></netgrouptable>"));
        r.readNextStartElement();
        sdxml::XmlReader reader(r);
        back.readXml(reader);
        // #000000 reads back as black, the nameless entry is stored under the empty key, and the
        // entry without a color holds an invalid color.
        QCOMPARE(back.value("B"), QColor(Qt::black));
        QCOMPARE(back.value(""), QColor(1, 2, 3));
        QVERIFY(back.contains("C") && !back.value("C").isValid());
    }
};

// Creates a QCoreApplication, not a GUI application, and runs every test slot; the moc include
// supplies the Q_OBJECT code for a class defined in this source file.
QTEST_GUILESS_MAIN(TestSDXmlElements)
#include "tst_sdxmlelements.moc"
