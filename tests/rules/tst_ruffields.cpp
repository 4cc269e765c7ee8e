/*
 * Tests the table-driven field layer. Each record pairs its members with a const array of rufField
 * entries. rufFields functions walk that array to move values between rule-file lists, XML
 * attributes and child elements, and defaults. Sample mixes a table with a hand-read "special"
 * child, showing that keywords and elements no field claims fall back to the record itself. Holder
 * is driven by its table alone and adds hook, mark, keyed and property fields. Whole checks fields
 * that take their entire list. Most tests parse text with parseInto, write with xmlOf and read
 * back with readXmlInto, so checks are largely round trips.
 */
#include "rules/ruffields.h"
#include "tests/rules/ruftestxml.h"

#include <QList>
#include <QTest>

// The field tables: one table reads a record's rule-file lists and its XML, writes its XML and resets it.
class TestRufFields : public QObject
{
    Q_OBJECT

private slots:
    void parseFields();
    void unknownKeywordLeftToRecord();
    void wholeListFields_data();
    void wholeListFields();
    void parseWithListForms();
    void writeInTableOrder_data();
    void writeInTableOrder();
    void xmlRoundTrip();
    void emptyAttributeLeavesField();
    void resetToDefaults();
    void heldRecordsAndHooks();
};

namespace {

// A record with a field of every kind and one list of its own form beside its table.
struct Item
{
    bool parse(rufCbParse *parser);
    void readXml(rufXmlIn &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString name;
    int count = 0;
};

using ItemField = rufField<Item>;
// Entries are tried and written in array order. writtenAlways makes name appear even when empty,
// which is why a fresh nested item writes as item name="".
const ItemField itemFields[] = {
    ItemField::text("name", "name", &Item::name).writtenAlways(),
    ItemField::integer("count", "count", &Item::count),
};

// A list entry: an item under another element.
struct Entry : Item
{
    // Hides Item::writeXml so that list entries are written under the element name "entry" while
    // sharing Item's field table. The cast hands the table the Item part its member pointers refer
    // to.
    void writeXml(QXmlStreamWriter &xml) const
    {
        xml.writeStartElement(QStringLiteral("entry"));
        rufFields::writeAttributes(xml, static_cast<const Item &>(*this), itemFields);
        xml.writeEndElement();
    }
};

struct Sample
{
    bool parse(rufCbParse *parser);
    void readXml(rufXmlIn &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString id;
    int count = 0;
    int mode = 7;
    double width = 0;
    double gap = 0;
    double delay = 0;
    QString comment;
    bool on = false;
    QChar side = QLatin1Char('A');
    bool same = false;
    double tolerance = 0;
    QString note;
    QString special; // read by hand beside the table
    Item single;
    QList<Entry> items;
};

// Loops over the keywords of the current list. A keyword no field claims is skipped whole, so the
// next nextKeyword call starts at the following sibling list rather than inside the unknown one.
// The result is true whatever was read.
bool Item::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (!rufFields::parse(parser, *this, itemFields))
            parser->skipList();
    }
    return true;
}

void Item::readXml(rufXmlIn &xml)
{
    rufFields::readAttributes(xml, *this, itemFields);
    // The callback claims no element, so every child the table does not know is passed over by
    // readChildren.
    rufFields::readChildren(xml, *this, itemFields, [] { return false; });
}

void Item::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("item"));
    rufFields::writeAttributes(xml, *this, itemFields);
    xml.writeEndElement();
}

using Field = rufField<Sample>;
// id has no rule-file keyword, so it exists only in XML. byDefault sets the value that reset
// restores and that writing omits. gap uses Fixed5 and is written always, giving gap="0.00000" on
// a fresh sample. switchNumber pairs the flag "same" with its nested "tolerance" list, written as
// one "sameleng" element. note is written as an element instead of an attribute. record and list
// fields hold nested Items and Entries.
const Field fields[] = {
    Field::text(nullptr, "id", &Sample::id).writtenAlways(),
    Field::integer("count", "count", &Sample::count),
    Field::integer("mode", "mode", &Sample::mode).byDefault(7),
    Field::number("width", "width", &Sample::width),
    Field::number("gap", "gap", &Sample::gap).inFormat(rufNumberFormat::Fixed5).writtenAlways(),
    Field::number("delay", "delay", &Sample::delay).inFormat(rufNumberFormat::Exponent),
    Field::text("comment", "comment", &Sample::comment),
    Field::flag("on", "on", &Sample::on),
    Field::character("side", "side", &Sample::side).byDefault('A'),
    Field::switchNumber("same", "sameleng", &Sample::same, "tolerance", "tol", &Sample::tolerance),
    Field::text("note", "note", &Sample::note).asElement(),
    Field::record<&Sample::single>("single", "item"),
    Field::list<&Sample::items>("entry", "entry"),
};

// rufFields::parse returns false for a keyword no field has and leaves parser->token on that
// keyword. The record then reads "special" itself or skips the list, so the next keyword is found
// at the right depth.
bool Sample::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (rufFields::parse(parser, *this, fields))
            continue;
        if (parser->token == QLatin1String("special"))
            special = parser->readValueText();
        else
            parser->skipList();
    }
    return true;
}

void Sample::readXml(rufXmlIn &xml)
{
    rufFields::readAttributes(xml, *this, fields);
    // Runs for each child element no field matches. Returning true tells readChildren the element
    // was consumed; readElementText leaves the reader on its end tag. Returning false lets the
    // element be passed over, as the unknown element in emptyAttributeLeavesField is.
    rufFields::readChildren(xml, *this, fields, [&] {
        if (xml.name() != QLatin1String("special"))
            return false;
        special = xml.readElementText();
        return true;
    });
}

void Sample::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("sample"));
    rufFields::writeAttributes(xml, *this, fields);
    // Attributes must be written before any child element, so writeAttributes comes first. special
    // follows the table's children, as the "every kind" row expects after entry.
    rufFields::writeChildren(xml, *this, fields);
    if (!special.isEmpty())
        xml.writeTextElement(QStringLiteral("special"), special);
    xml.writeEndElement();
}

// A record with the remaining kinds, read and written by the table alone.
struct Holder
{
    bool parse(rufCbParse *parser);
    void readXml(rufXmlIn &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    int level = 0; // 0 none, 1 "LOW", 2 "HIGH"
    bool mark = false;
    bool shield = false;
    QString shieldNet;
    QStringList names;
    CopyingPtr<Entry> optional;
    QMap<QString, Item> byName;
    rufPropertyTable properties;
};

// The first three hooks read a rule-file list, read an XML attribute value, and render the value
// for writing; an empty rendering writes nothing. The other two are null. Any text but HIGH maps
// to 1, so level="X" reads back as LOW, and level 0 is never written.
const rufFieldHooks<Holder> levelHooks = {
    [](Holder &holder, rufCbParse *parser) { holder.level = parser->readValueText() == "HIGH" ? 2 : 1; },
    [](Holder &holder, QStringView value) { holder.level = value == QLatin1String("HIGH") ? 2 : 1; },
    [](const Holder &holder) {
        return holder.level == 0   ? QString()
               : holder.level == 2 ? QStringLiteral("HIGH")
                                   : QStringLiteral("LOW");
    },
    nullptr,
    nullptr,
};

using HolderField = rufField<Holder>;
// mark is set by any list or attribute value and is not cleared by OFF. switchText writes the flag
// and its net as one "shield" element. nameList appends across repeated lists (A B then C gives A
// B C). keyed files each Item in byName under its name, a later entry replacing an earlier one.
// properties collects "propertys" lists.
const HolderField holderFields[] = {
    HolderField::custom("level", "level", levelHooks),
    HolderField::mark("mark", "mark", &Holder::mark),
    HolderField::switchText("shield", "shield", &Holder::shield, "net", "net", &Holder::shieldNet),
    HolderField::nameList("list", "list", &Holder::names),
    HolderField::record<&Holder::optional>("entry", "entry"),
    HolderField::keyed<&Holder::byName, &Item::name>("named", "item"),
    HolderField::properties(&Holder::properties),
};

bool Holder::parse(rufCbParse *parser)
{
    // Unlike the keyword loop in Sample::parse, the table drives the whole walk over the record's
    // lists. It leaves the parser just after the record's own ")", as wholeListFields checks.
    rufFields::parseLists(parser, *this, holderFields);
    return true;
}

void Holder::readXml(rufXmlIn &xml)
{
    rufFields::readXml(xml, *this, holderFields);
}

void Holder::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("holder"), *this, holderFields);
}

// Fields read from their whole lists, whatever those hold.
struct Whole
{
    QString text;
    double number = 0;
    int count = 0;
    bool on = false;
    QStringList names;
};

using WholeField = rufField<Whole>;
// readWholeList makes each field take its entire list. The first value counts, and further values
// or nested lists are passed over up to that list's ")". The names field gathers only nested
// "list" sub-lists, so "(names A (x B) (list C) D)" gives {C}.
const WholeField wholeFields[] = {
    WholeField::text("text", "text", &Whole::text).readWholeList(),
    WholeField::number("number", "number", &Whole::number).readWholeList(),
    WholeField::integer("count", "count", &Whole::count).readWholeList(),
    WholeField::flag("on", "on", &Whole::on).readWholeList(),
    WholeField::nameList("names", "names", &Whole::names).readWholeList(),
};

} // namespace

void TestRufFields::parseFields()
{
    Sample sample;
    // "(mode x)" carries no number, so mode becomes 0 rather than keeping its default 7. "(side
    // Bottom)" keeps only the first character, B.
    QVERIFY(parseInto("(sample (count 12) (mode x) (width 1.5) (gap 0.25) (delay 2e-9) (comment \"a b\")"
                      " (on ON) (side Bottom) (same ON (tolerance 0.5)) (note n1) (special s)"
                      " (single (name one) (count 3)) (entry (name e1)) (entry (name e2) (count 2)))",
                      sample));
    QCOMPARE(sample.count, 12);
    QCOMPARE(sample.mode, 0); // no number
    QCOMPARE(sample.width, 1.5);
    QCOMPARE(sample.gap, 0.25);
    QCOMPARE(sample.delay, 2e-9);
    QCOMPARE(sample.comment, QStringLiteral("a b"));
    QVERIFY(sample.on);
    QCOMPARE(sample.side, QChar(u'B'));
    QVERIFY(sample.same);
    QCOMPARE(sample.tolerance, 0.5);
    QCOMPARE(sample.note, QStringLiteral("n1"));
    QCOMPARE(sample.special, QStringLiteral("s"));
    QCOMPARE(sample.single.name, QStringLiteral("one"));
    QCOMPARE(sample.single.count, 3);
    QCOMPARE(sample.items.size(), 2);
    QCOMPARE(sample.items.at(1).name, QStringLiteral("e2"));
    QCOMPARE(sample.items.at(1).count, 2);

    // "(on OFF)" clears the flag, a switch without "ON" too; the short switch form has no tolerance.
    QVERIFY(parseInto("(sample (on ON) (on OFF) (same ON) (same OFF))", sample));
    QVERIFY(!sample.on);
    QVERIFY(!sample.same);
}

void TestRufFields::unknownKeywordLeftToRecord()
{
    // A field of the XML only has no keyword: "(id X)" is no field's, and the list after it is read.
    RufTestStream stream("(id X) (count 4)");
    rufCbParse &parser = *stream.parser;
    Sample sample;
    QVERIFY(parser.nextKeyword());
    // A false result consumes nothing, so the caller must skip the list itself before reading on.
    // id stays empty because no keyword reaches it.
    QVERIFY(!rufFields::parse(&parser, sample, fields));
    QCOMPARE(parser.token, QStringLiteral("id"));
    parser.skipList();
    QVERIFY(parser.nextKeyword());
    QVERIFY(rufFields::parse(&parser, sample, fields));
    QCOMPARE(sample.count, 4);
    QVERIFY(sample.id.isEmpty());
}

void TestRufFields::wholeListFields_data()
{
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << QByteArray(
                                  "(text a) (number 1.5) (count -3) (on ON) (names (list A B) (list C))")
                           << "a" << 1.5 << -3 << true << QStringList{"A", "B", "C"};
    // Values beyond the first and lists in place of a value end at the list's own ")", so that the list after
    // each is still read.
    QTest::newRow("more values") << QByteArray("(text a b (c)) (number 2 3) (count 4 5) (on ON OFF)") << "a"
                                 << 2.0 << 4 << true << QStringList();
    // When a sub-list comes before any value, the field gets nothing and keeps its start value:
    // empty text, 0, false. "(count)" with no value does the same.
    QTest::newRow("list first") << QByteArray("(text (x y) z) (number (n) 1) (count) (on (ON))") << "" << 0.0
                                << 0 << false << QStringList();
    QTest::newRow("names among others")
        << QByteArray("(names A (x B) (list C) D) (count 7)") << "" << 0.0 << 7 << false << QStringList{"C"};
}

void TestRufFields::wholeListFields()
{
    QFETCH(QByteArray, lists);
    // The trailing "(count 9)" sits outside the whole record. It shows whether parseLists stopped
    // exactly at the record's own ")".
    RufTestStream stream("(whole " + lists + ") (count 9)");
    rufCbParse &parser = *stream.parser;
    Whole whole;
    QVERIFY(parser.nextKeyword());
    rufFields::parseLists(&parser, whole, wholeFields);
    QTEST(whole.text, "text");
    QTEST(whole.number, "number");
    QTEST(whole.count, "count");
    QTEST(whole.on, "on");
    QTEST(whole.names, "names");
    // The list after the record is read where it stands.
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.token, QStringLiteral("count"));
    // Depth 1 is the level of the "(count 9)" list just entered, so the record's list was closed
    // once and not more.
    QCOMPARE(parser.depth, 1);
}

void TestRufFields::parseWithListForms()
{
    // Forms that read each list whole: its first value; further values and sub-lists are passed over.
    const rufFields::ListForms whole = {
        [](rufCbParse *parser) {
            QString value;
            bool found = false;
            while (!parser->atEnd()) {
                const int kind = parser->nextToken();
                if (kind == rufCbParse::CloseToken)
                    break;
                if (kind == rufCbParse::KeywordToken)
                    parser->skipList();
                else if (!found && (kind == rufCbParse::AtomToken || kind == rufCbParse::StringToken))
                    value = parser->token, found = true;
            }
            return value;
        },
        [](rufCbParse *parser, QStringList &names) { parser->readNameList(names); },
    };
    RufTestStream stream("(sample (count 12 13) (comment a b) (on ON OFF) (width (x 2) 1.5)"
                         " (same ON (tolerance 0.5)) (single (name one)))\n(next)");
    rufCbParse &parser = *stream.parser;
    QVERIFY(parser.nextKeyword());
    Sample sample;
    // The forms change only how plain value fields read their lists; switch, record and list
    // fields keep the table's readers, as the checks below show.
    rufFields::parseLists(&parser, sample, fields, whole);
    QCOMPARE(sample.count, 12);
    QCOMPARE(sample.comment, QStringLiteral("a"));
    QVERIFY(sample.on);
    QCOMPARE(sample.width, 1.5);
    // The other kinds read as the table's own forms do.
    QVERIFY(sample.same);
    QCOMPARE(sample.tolerance, 0.5);
    QCOMPARE(sample.single.name, QStringLiteral("one"));
    // The sample's list ended at its own ")".
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.token, QStringLiteral("next"));
}

void TestRufFields::writeInTableOrder_data()
{
    QTest::addColumn<QByteArray>("ruf");
    QTest::addColumn<QString>("xml");

    // Defaults are left out except where the field is written always; a number whose written form reads
    // back as its default is left out as well.
    QTest::newRow("defaults") << QByteArray("(sample)")
                              << QStringLiteral("<sample id=\"\" gap=\"0.00000\"><item name=\"\"/></sample>");
    // 0.0000001 prints as 0.000000 in width's six-decimal form and would read back as its default
    // 0, so width is left out. gap 0.000001 rounds to 0.00000 but is written always. Values equal
    // to their byDefault (mode 7, side A) and a cleared flag are omitted.
    QTest::newRow("rounds to zero")
        << QByteArray("(sample (width 0.0000001) (gap 0.000001) (mode 7) (side A) (on OFF))")
        << QStringLiteral("<sample id=\"\" gap=\"0.00000\"><item name=\"\"/></sample>");
    // The keywords come in mixed order, yet the output follows the table: attributes first in
    // table order, then elements in table order, then special. Fixed5 turns 1.234567 into 1.23457,
    // and Exponent turns delay 5 into 5.000000e+00. mode 0 is written because it differs from the
    // default 7.
    QTest::newRow("every kind")
        << QByteArray("(sample (entry (name e)) (note n) (same ON (tolerance 0.5)) (side C) (on ON)"
                      " (comment c) (delay 5) (gap 1.234567) (width 2) (mode 0) (count -3) (special s)"
                      " (single (name one)))")
        << QStringLiteral("<sample id=\"\" count=\"-3\" mode=\"0\" width=\"2.000000\" gap=\"1.23457\""
                          " delay=\"5.000000e+00\" comment=\"c\" on=\"ON\" side=\"C\">"
                          "<sameleng switch=\"ON\" tol=\"0.500000\"/><note>n</note><item name=\"one\"/>"
                          "<entry name=\"e\"/><special>s</special></sample>");
    // Texts lose the characters XML cannot carry; an optional text of nothing else is left out.
    QTest::newRow("unsafe texts") << QByteArray("(sample (comment \"\x01\") (note \"a\x02\"))")
                                  << QStringLiteral("<sample id=\"\" gap=\"0.00000\"><note>a</note>"
                                                    "<item name=\"\"/></sample>");
}

void TestRufFields::writeInTableOrder()
{
    QFETCH(QByteArray, ruf);
    QFETCH(QString, xml);
    Sample sample;
    QVERIFY(parseInto(ruf, sample));
    QCOMPARE(xmlOf(sample), xml);
}

void TestRufFields::xmlRoundTrip()
{
    Sample sample;
    sample.id = QStringLiteral("S1");
    sample.count = 5;
    sample.mode = 0;
    sample.width = 0.125;
    sample.delay = 1e-9;
    sample.comment = QStringLiteral("x < y");
    sample.on = true;
    sample.side = QLatin1Char('Z');
    sample.same = true;
    sample.tolerance = 2.5;
    sample.note = QStringLiteral("n");
    sample.special = QStringLiteral("s");
    sample.single.name = QStringLiteral("one");
    sample.single.count = 9;
    // Every value differs from its default, so each field is written. The "<" in comment must
    // survive escaping and reading.
    const QString written = xmlOf(sample);

    Sample read;
    QVERIFY(readXmlInto(written, read));
    QCOMPARE(read.id, sample.id);
    QCOMPARE(read.count, 5);
    QCOMPARE(read.mode, 0);
    QCOMPARE(read.width, 0.125);
    QCOMPARE(read.delay, 1e-9);
    QCOMPARE(read.comment, sample.comment);
    QVERIFY(read.on);
    QCOMPARE(read.side, QChar(u'Z'));
    QVERIFY(read.same);
    QCOMPARE(read.tolerance, 2.5);
    QCOMPARE(read.note, sample.note);
    QCOMPARE(read.special, sample.special);
    QCOMPARE(read.single.name, sample.single.name);
    QCOMPARE(read.single.count, 9);
    // Writing the read copy must reproduce the first text exactly, so no field is dropped or
    // reordered on the way through XML.
    QCOMPARE(xmlOf(read), written);
}

void TestRufFields::emptyAttributeLeavesField()
{
    Sample sample;
    // Empty attribute values leave fields at their defaults, unknown attributes are ignored, and
    // switch="OFF" on sameleng clears same.
    QVERIFY(readXmlInto(QStringLiteral("<sample mode=\"\" side=\"\" on=\"\" comment=\"\" other=\"1\">"
                                       "<unknown><note>x</note></unknown><entry name=\"e\"/>"
                                       "<sameleng switch=\"OFF\"/></sample>"),
                        sample));
    QCOMPARE(sample.mode, 7);
    QCOMPARE(sample.side, QChar(u'A'));
    QVERIFY(!sample.on);
    QVERIFY(sample.note.isEmpty()); // in a child no field has: skipped whole
    QCOMPARE(sample.items.size(), 1);
    QVERIFY(!sample.same);
}

void TestRufFields::resetToDefaults()
{
    Sample sample;
    QVERIFY(
        parseInto("(sample (count 1) (mode 2) (width 3) (comment c) (on ON) (side Q) (same ON (tolerance 1))"
                  " (note n) (single (name s)) (entry (name e)))",
                  sample));
    // reset restores byDefault values (mode 7, side A) and zeroes the rest, including the switch's
    // tolerance. It also empties nested records and lists, so the written XML equals that of a
    // default-constructed Sample.
    rufFields::reset(sample, fields);
    const Sample fresh;
    QCOMPARE(xmlOf(sample), xmlOf(fresh));
    QCOMPARE(sample.mode, 7);
    QCOMPARE(sample.side, QChar(u'A'));
    QCOMPARE(sample.tolerance, 0.0);
    QVERIFY(sample.single.name.isEmpty());
    QVERIFY(sample.items.isEmpty());
}

void TestRufFields::heldRecordsAndHooks()
{
    Holder holder;
    // The two "named" lists with key K show replacement by the later entry. "(propertys owner
    // lab)" fills the property table through the properties field.
    QVERIFY(parseInto("(holder (mark ON) (mark OFF) (level HIGH) (shield ON (net GND)) (list A B) (list C)"
                      " (propertys owner lab) (named (name K) (count 1)) (named (name K) (count 2))"
                      " (named (name J)) (entry (name opt)))",
                      holder));
    QVERIFY(holder.mark); // "OFF" leaves a mark set
    QCOMPARE(holder.level, 2);
    QVERIFY(holder.shield);
    QCOMPARE(holder.shieldNet, QStringLiteral("GND"));
    QCOMPARE(holder.names, QStringList({"A", "B", "C"}));
    QVERIFY(holder.optional);
    QCOMPARE(holder.optional->name, QStringLiteral("opt"));
    QCOMPARE(holder.byName.keys(), QStringList({"J", "K"}));
    QCOMPARE(holder.byName.value("K").count, 2); // the later entry of a key replaces the earlier
    QVERIFY(holder.properties.contains("owner"));

    const QString written = xmlOf(holder);
    // Attributes (level, mark) come before elements, and elements follow table order. byName is
    // written in key order J then K, and K carries the count of the later entry.
    QVERIFY(written.startsWith("<holder level=\"HIGH\" mark=\"ON\"><shield switch=\"ON\" net=\"GND\"/>"
                               "<list>A B C</list><entry name=\"opt\"/><item name=\"J\"/>"
                               "<item name=\"K\" count=\"2\"/>"));
    Holder read;
    QVERIFY(readXmlInto(written, read));
    QCOMPARE(xmlOf(read), written);

    // Nothing set writes nothing; any value of a mark attribute sets it, and a switch without its text keeps
    // the text out.
    Holder plain;
    QCOMPARE(xmlOf(plain), QStringLiteral("<holder/>"));
    // level="X" goes through the hook's XML reader, which maps anything other than HIGH to 1, and
    // the shield switch is read without its net text.
    QVERIFY(readXmlInto(QStringLiteral("<holder mark=\"yes\" level=\"X\"><shield switch=\"ON\"/></holder>"),
                        plain));
    QVERIFY(plain.mark);
    QCOMPARE(plain.level, 1);
    QCOMPARE(xmlOf(plain),
             QStringLiteral("<holder level=\"LOW\" mark=\"ON\"><shield switch=\"ON\"/></holder>"));

    rufFields::reset(read, holderFields);
    read.level = 0; // the hooks' field is the record's own to reset
    QCOMPARE(xmlOf(read), QStringLiteral("<holder/>"));
}

QTEST_GUILESS_MAIN(TestRufFields)
#include "tst_ruffields.moc"
