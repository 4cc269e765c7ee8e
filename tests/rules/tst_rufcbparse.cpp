/*
 * Checks the rufCbParse tokenizer and its list readers on byte arrays handed in through
 * RufTestStream, which supplies the parser. Each data-driven slot has a _data function that adds
 * rows; the slot fetches a row, feeds the bytes, and compares token kinds and texts, the line
 * number, the open-list depth, the error flag, the diagnostics and the bytesRead signal. tokensOf
 * flattens a whole stream into "kind:text" strings, so a row's expectation is one QStringList. The
 * list readers are called after nextKeyword has taken the list's keyword, and the nextKeyword
 * after them shows where they stopped.
 */
#include "rules/rufcbparse.h"

#include "tests/rules/rufteststream.h"
#include <cstring>

#include <QSignalSpy>
#include <QTest>

// QtTest runs each private slot as one test; a slot with a _data partner runs once per row that
// partner adds, reading the columns with QFETCH.
class TestRufCbParse : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void lineCount();
    void skipList_data();
    void skipList();
    void readListText_data();
    void readListText();
    void errorFlag_data();
    void errorFlag();
    void bytesRead();
    void longTokenCut_data();
    void longTokenCut();
    void subListForms();
    void numberValues_data();
    void numberValues();
};

namespace {

// Every token up to the end of the file as "kind:text"; kinds K keyword, C close, U unexpected, A atom, S
// string, M comment, E end of file.
QStringList tokensOf(rufCbParse &parser)
{
    QStringList out;
    // The bound of 100 calls keeps a parser that never reports the end from hanging the test; the
    // list then lacks its "E" and the comparison fails.
    for (int guard = 0; guard < 100; ++guard) {
        const int kind = parser.nextToken();
        switch (kind) {
        case rufCbParse::KeywordToken:
            out << QStringLiteral("K:") + parser.token;
            break;
        case rufCbParse::CloseToken:
            out << QStringLiteral("C");
            break;
        case rufCbParse::UnexpectedToken:
            out << QStringLiteral("U");
            break;
        case rufCbParse::AtomToken:
            out << QStringLiteral("A:") + parser.token;
            break;
        case rufCbParse::StringToken:
            // Quoted strings and comments share StringToken; isComment tells them apart.
            out << (parser.isComment ? QStringLiteral("M:") : QStringLiteral("S:")) + parser.token;
            break;
        // Any other kind, end of file included, is written as "E" and stops the walk.
        default:
            out << QStringLiteral("E");
            return out;
        }
    }
    return out;
}

} // namespace

void TestRufCbParse::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    // Keywords come back lower-cased, "MaxLeng" as "maxleng", and the blank after "(" is skipped.
    QTest::newRow("scalar") << QByteArray("( MaxLeng 1.5)") << QStringList{"K:maxleng", "A:1.5", "C", "E"};
    QTest::newRow("line end before keyword")
        << QByteArray("(\r\n  Net x)") << QStringList{"K:net", "A:x", "C", "E"};
    // The keyword stops at "_", which then starts the atom "_A".
    QTest::newRow("underscore ends keyword")
        << QByteArray("(net_A)") << QStringList{"K:net", "A:_A", "C", "E"};
    // The literal is split so that "B" is not read into the \xC0 hex escape; byte 0xC0 is taken as
    // Latin-1 and lower-cased to U+00E0.
    QTest::newRow("latin-1 capital") << QByteArray("(\xC0"
                                                   "B)")
                                     << QStringList{QString::fromUtf8("K:\u00E0b"), "C", "E"};
    // Inside a string a backslash keeps the quote after it from ending the string, and both
    // backslashes stay in the token text.
    QTest::newRow("escaped quote") << QByteArray("\"a\\\"b\\\\\" x")
                                   << QStringList{"S:a\\\"b\\\\", "A:x", "E"};
    // LF, CR LF and a lone CR each turn into the two characters backslash and n.
    QTest::newRow("line end in string")
        << QByteArray("\"a\nb\r\nc\rd\"") << QStringList{"S:a\\nb\\nc\\nd", "E"};
    // A comment runs from after ";" through its line feed, which it keeps; its parentheses open
    // and close nothing.
    QTest::newRow("comment") << QByteArray("; a (b)\n(c)") << QStringList{"M: a (b)\n", "K:c", "C", "E"};
    // An atom ends at a blank or ")", but not at a "(", ";" or quote inside it.
    QTest::newRow("atom holds parens, quotes")
        << QByteArray("a(b;c\"d)") << QStringList{"A:a(b;c\"d", "C", "E"};
    QTest::newRow("high byte inside atom")
        << QByteArray("a\xE9") << QStringList{QString::fromUtf8("A:a\u00E9"), "E"};
    QTest::newRow("control and high byte before token")
        << QByteArray("\x01\xE9x") << QStringList{"U", "U", "A:x", "E"};
    // The length 15 keeps the embedded NULs, where a plain literal would end the array at the
    // first one; a NUL ends the atom before it and each reads as one unexpected token.
    QTest::newRow("NUL ends an atom")
        << QByteArray("(padstack P\0\0Q)", 15) << QStringList{"K:padstack", "A:P", "U", "U", "A:Q", "C", "E"};
    // A list opened and closed at once gives an empty keyword, then its close.
    QTest::newRow("empty keyword") << QByteArray("()(a)") << QStringList{"K:", "C", "K:a", "C", "E"};
    QTest::newRow("open paren at end") << QByteArray("( ") << QStringList{"K:", "E"};
    QTest::newRow("string at end") << QByteArray("\"ab") << QStringList{"S:ab", "E"};
    // A backslash with nothing after it is dropped.
    QTest::newRow("backslash at end") << QByteArray("\"ab\\") << QStringList{"S:ab", "E"};
    QTest::newRow("comment at end") << QByteArray(";ab") << QStringList{"M:ab", "E"};
}

void TestRufCbParse::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    RufTestStream stream(text);
    QCOMPARE(tokensOf(*stream.parser), expected);
    QVERIFY(stream.parser->endOfFile);
    // Once at the end, every call says so.
    QCOMPARE(stream.parser->nextToken(), int(rufCbParse::EndOfFileToken));
}

void TestRufCbParse::lineCount()
{
    // One line feed each: after an atom, closing a comment, inside a string, after a string.
    RufTestStream stream("a\n;c\n\"x\ny\"\n");
    tokensOf(*stream.parser);
    // Four line feeds on a count that starts at 1.
    QCOMPARE(stream.parser->lineNumber, 5);
}

void TestRufCbParse::skipList_data()
{
    QTest::addColumn<QByteArray>("list");

    QTest::newRow("empty") << QByteArray("(skip)");
    QTest::newRow("empty keyword") << QByteArray("()");
    QTest::newRow("nested without blanks") << QByteArray("(skip(a b)(c(d)))");
    QTest::newRow("paren in string") << QByteArray("(skip \"a)\" )");
    QTest::newRow("escaped quote in string") << QByteArray("(skip \"a\\\")\" )");
    QTest::newRow("paren in comment") << QByteArray("(skip ; )\n )");
    // The quote in a"b does not start a string, while the quote before c does, so the ")" inside
    // "c)" does not close the nested list.
    QTest::newRow("quote inside atom") << QByteArray("(skip a\"b (x \"c)\"))");
    QTest::newRow("paren inside atom") << QByteArray("(skip a(b )");
}

void TestRufCbParse::skipList()
{
    QFETCH(QByteArray, list);
    // Wrapping the list under test between "(outer" and "(next)" shows that skipList stops right
    // after the list's own ")", neither short of it nor past it.
    RufTestStream stream("(outer " + list + " (next))");
    rufCbParse &parser = *stream.parser;
    // The first call reads "outer", the second the list's own keyword, so skipList starts inside
    // that list.
    QVERIFY(parser.nextKeyword());
    QVERIFY(parser.nextKeyword());
    parser.skipList();
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.token, QStringLiteral("next"));
    QVERIFY(!parser.nextKeyword()); // ")" of next
    QVERIFY(!parser.nextKeyword()); // ")" of outer
    // Both closes bring depth back to 0, so every list skipList opened it also closed.
    QCOMPARE(parser.depth, 0);
    QVERIFY(!parser.error);
}

void TestRufCbParse::readListText_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("text");

    // The text between the keyword and the list's ")" comes back as written, less the single
    // separator after the keyword.
    QTest::newRow("name and value") << QByteArray("(propertys a b)") << QStringLiteral("a b");
    QTest::newRow("closed at once") << QByteArray("(propertys)") << QString();
    // Inside quotes, parentheses close nothing, the escaped quote stays as written and the line
    // feed becomes backslash-n.
    QTest::newRow("quoted run") << QByteArray("(propertys a \"b (c)\\\"\n\")")
                                << QStringLiteral("a \"b (c)\\\"\\n\"");
    // Only one blank after the keyword is the separator: three blanks leave two.
    QTest::newRow("leading blanks") << QByteArray("(propertys   a)") << QStringLiteral("  a");
    // CR LF reads as LF, after the keyword and inside the text.
    QTest::newRow("CR LF after keyword") << QByteArray("(propertys\r\n a b)") << QStringLiteral(" a b");
    QTest::newRow("CR LF inside") << QByteArray("(propertys a\r\n b)") << QStringLiteral("a\n b");
    QTest::newRow("lone CR stays") << QByteArray("(propertys a\rb)") << QStringLiteral("a\rb");
}

void TestRufCbParse::readListText()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, text);
    RufTestStream stream(list + "(next)");
    rufCbParse &parser = *stream.parser;
    QVERIFY(parser.nextKeyword());
    // readListText also takes the list's ")", since the next keyword found is "next".
    QCOMPARE(parser.readListText(), text);
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.token, QStringLiteral("next"));
    QVERIFY(!parser.nextKeyword());
    QCOMPARE(parser.depth, 0);
}

void TestRufCbParse::errorFlag_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("line"); // of the diagnostic, when error

    QTest::newRow("empty file") << QByteArray() << false << 0;
    QTest::newRow("closed lists") << QByteArray("(a (b \"x\") ; c\n)") << false << 0;
    QTest::newRow("list left open") << QByteArray("(a (b)") << true << 1;
    QTest::newRow("string left open") << QByteArray("(a \"x)") << true << 1;
    // The ")" is inside the comment, so the list "a" is never closed.
    QTest::newRow("comment runs to end") << QByteArray("(a ; x)") << true << 1;
    QTest::newRow("open at the last line") << QByteArray("(a\r\n(b)\r\n(c\r\n") << true << 4;
}

void TestRufCbParse::errorFlag()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, error);
    QFETCH(int, line);
    RufTestStream stream(text);
    rufCbParse &parser = *stream.parser;
    parser.fileName = QStringLiteral("design.ruf");
    QVERIFY(!parser.error);
    // Each keyword starts a list that skipList reads to its end; any other token is simply passed
    // over.
    while (!parser.atEnd()) {
        if (parser.nextKeyword())
            parser.skipList();
    }
    QCOMPARE(parser.error, error);
    // The error comes back once, as a diagnostic with the file and the line the file ends on.
    parser.nextToken();
    QCOMPARE(parser.diagnostics.size(), error ? 1 : 0);
    if (error) {
        const SDDiagnostic &diagnostic = parser.diagnostics.first();
        QCOMPARE(diagnostic.file, QStringLiteral("design.ruf"));
        QCOMPARE(diagnostic.line, qint64(line));
        QCOMPARE(diagnostic.severity, SDDiagnostic::Error);
        QVERIFY(!diagnostic.message.isEmpty());
    }
}

void TestRufCbParse::bytesRead()
{
    // The 25000 blanks are skipped inside one nextToken call, which still emits bytesRead at 10000
    // and 20000 bytes, and not at the end of the 25000.
    RufTestStream stream(QByteArray(25000, ' '));
    QSignalSpy spy(stream.parser, &rufCbParse::bytesRead);
    QCOMPARE(stream.parser->nextToken(), int(rufCbParse::EndOfFileToken));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 10000);
    QCOMPARE(spy.at(1).at(0).toInt(), 20000);
}

void TestRufCbParse::longTokenCut_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("kept"); // what the token starts with
    // Each row opens a list, repeats fill to 10 characters past MaxTokenLength, and ends with the
    // atom "b" and ")"; a line feed inside quotes reads as backslash-n, so that token starts with
    // it.
    QTest::newRow("line feeds in a quoted string") << QByteArray("(a \"") << '\n'
                                                   << QByteArray("\" b)") << "\\n";
    QTest::newRow("atom") << QByteArray("(a ") << 'x' << QByteArray(" b)") << "x";
    QTest::newRow("comment") << QByteArray("(a ;") << 'c' << QByteArray("\nb)") << "c";
}

// A token longer than MaxTokenLength (a damaged file) is read to its end and cut at that length, with a
// warning; the tokens after it are read as ever.
void TestRufCbParse::longTokenCut()
{
    QFETCH(QByteArray, head);
    QFETCH(char, fill);
    QFETCH(QByteArray, tail);
    QFETCH(QString, kept);
    RufTestStream stream(head + QByteArray(qsizetype(rufCbParse::MaxTokenLength) + 10, fill) + tail);
    rufCbParse &parser = *stream.parser;
    QVERIFY(parser.nextKeyword());
    parser.nextToken();
    QCOMPARE(size_t(parser.token.size()), rufCbParse::MaxTokenLength);
    QVERIFY(parser.token.startsWith(kept));
    QCOMPARE(parser.diagnostics.size(), 1);
    QCOMPARE(parser.diagnostics.first().severity, SDDiagnostic::Warning);
    parser.nextToken();
    QCOMPARE(parser.token, QStringLiteral("b"));
    QCOMPARE(parser.nextToken(), int(rufCbParse::CloseToken));
    // Still one diagnostic: the cut warns once and the tokens after it add none.
    QCOMPARE(parser.diagnostics.size(), 1);
}

void TestRufCbParse::subListForms()
{
    RufTestStream stream("(on ON)(off OFF)(num 1.5)(nan x)(list A \"B C\" ; note\n \x01 (d) E)(next)");
    rufCbParse &parser = *stream.parser;
    bool on = false;
    bool off = true;
    QVERIFY(parser.nextKeyword());
    // Each reader takes the value and the list's ")", so the next keyword is the following list's.
    parser.readSwitch(on);
    QVERIFY(parser.nextKeyword());
    parser.readSwitch(off); // a switch that is not "ON" is left as it was
    QVERIFY(on && off);
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.readValueDouble(), 1.5);
    QVERIFY(parser.nextKeyword());
    // A value that is not a number, here "x", reads as 0.
    QCOMPARE(parser.readValueDouble(), 0.0);
    QVERIFY(parser.nextKeyword());
    QStringList names{"first"};
    // readNameList appends after the names already there.
    parser.readNameList(names);
    // Comments and stray control characters carry no name; a nested keyword is taken as a name, its ")" ends.
    QCOMPARE(names, (QStringList{"first", "A", "B C", "d"}));
    QVERIFY(!parser.nextKeyword()); // what the nested list left: "E" and the list's ")"
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.token, QStringLiteral("next"));
}

void TestRufCbParse::numberValues_data()
{
    QTest::addColumn<QByteArray>("value");
    for (const char *value :
         {"1.5", "-12.75", "007", "0.1", "3.3", "123456789012345", "1234567890123456789", "-0", "0.000", "1.",
          ".5", "-.5", "1e3", "+2", "1.2.3", "--1", "-", "0x10", "inf"})
        QTest::newRow(value) << QByteArray(value);
}

// A number value reads exactly as the text of the value converted by QString::toDouble, sign of zero
// included.
void TestRufCbParse::numberValues()
{
    QFETCH(QByteArray, value);
    RufTestStream stream("(num " + value + ")(next)");
    rufCbParse &parser = *stream.parser;
    QVERIFY(parser.nextKeyword());
    const double read = parser.readValueDouble();
    const double expected = QString::fromLatin1(value).toDouble();
    // Comparing the bytes tells -0 from 0, which == would take as equal; 17 significant digits
    // show even a last-bit difference on failure.
    QVERIFY2(std::memcmp(&read, &expected, sizeof read) == 0,
             qPrintable(QString("%1 against %2").arg(read, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    QVERIFY(parser.nextKeyword());
    QCOMPARE(parser.token, QStringLiteral("next"));
}

QTEST_GUILESS_MAIN(TestRufCbParse)
#include "tst_rufcbparse.moc"
