/*
 * Tests the SDParse tokeniser on in-memory streams made by lafStream. The tests cover the kind and
 * text of each token, the word, string and end-of-file flags with the current character and line
 * count, integer and double conversion from the token's bytes checked against QString, the
 * bytesRead progress signal, and tokens long enough to grow the parser's storage. Each test
 * declares the LafFile before the SDParse that reads through its raw pointer, so the file is
 * destroyed after the parser. Token kinds are compared as numbers: 3 other, 4 word, 5 string, 6
 * end of file.
 */
#include "dgimport/sdparse.h"
#include "lafteststream.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// The tokens of the content as "kind:text" up to the first end of file; a tokeniser that stalls on a
// character is cut off after 50 tokens.
QStringList tokensOf(const QByteArray &content)
{
    // Declared before the parser so the stream outlives it.
    LafFile file = lafStream(content);
    SDParse parser(file.get());
    QStringList tokens;
    // The cap of 50 is why the stalling rows below expect exactly 50 entries.
    for (int i = 0; i < 50; ++i) {
        const int kind = parser.nextToken();
        // The text is not cleared between calls, so the end-of-file entry repeats the last token's
        // text, as in "6:x".
        tokens.append(QStringLiteral("%1:%2").arg(kind).arg(parser.text));
        if (kind == SDParse::EndOfFileToken)
            break;
    }
    return tokens;
}

} // namespace

class TestSDParse : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data()
    {
        // Each row pairs raw bytes with the full expected token list, end-of-file entry included.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("empty file") << QByteArray() << QStringList{"6:"};
        // Carriage return, line feed, tab, vertical tab and form feed all separate words, and "1"
        // comes back as a word, not a separate number kind.
        QTest::newRow("words and white space") << QByteArray(" CIR\tdesign\r\n1\x0b\x0cx")
                                               << QStringList{"4:CIR", "4:design", "4:1", "4:x", "6:x"};
        // Quotes are stripped and a quoted keyword stays a string, kind 5.
        QTest::newRow("quoted keyword") << QByteArray("\"CIR\"") << QStringList{"5:CIR", "6:CIR"};
        QTest::newRow("empty string") << QByteArray("\"\" w") << QStringList{"5:", "4:w", "6:w"};
        // Escapes are kept verbatim: the backslash and the escaped quote both stay in the text.
        QTest::newRow("escaped quote") << QByteArray("\"a\\\"b\"") << QStringList{"5:a\\\"b", "6:a\\\"b"};
        QTest::newRow("escaped backslash")
            << QByteArray("\"a\\\\\" b") << QStringList{"5:a\\\\", "4:b", "6:b"};
        // Every line-end form inside a string becomes the two characters backslash and n, and CR
        // LF counts as one line end.
        QTest::newRow("string over LF") << QByteArray("\"x\ny\"") << QStringList{"5:x\\ny", "6:x\\ny"};
        QTest::newRow("string over CR LF") << QByteArray("\"x\r\ny\"") << QStringList{"5:x\\ny", "6:x\\ny"};
        QTest::newRow("string over CR") << QByteArray("\"x\ry\"") << QStringList{"5:x\\ny", "6:x\\ny"};
        // An unterminated string returns what was read, then end of file.
        QTest::newRow("string cut by end of file") << QByteArray("\"abc") << QStringList{"5:abc", "6:abc"};
        QTest::newRow("backslash at end of file") << QByteArray("\"a\\") << QStringList{"5:a\\", "6:a\\"};
        // A word runs to white space, so quotes and punctuation inside it do not start new tokens.
        QTest::newRow("word takes quotes")
            << QByteArray("abc\"d\"") << QStringList{"4:abc\"d\"", "6:abc\"d\""};
        QTest::newRow("word takes marks")
            << QByteArray("ab\"d(e);\\") << QStringList{"4:ab\"d(e);\\", "6:ab\"d(e);\\"};
        QTest::newRow("word without line end") << QByteArray("ENDCIR") << QStringList{"4:ENDCIR", "6:ENDCIR"};
        // Bytes are taken as Latin-1 inside words and strings alike.
        QTest::newRow("Latin-1 bytes")
            << QByteArray("caf\xe9 \"\xb0\"")
            << QStringList{QString::fromLatin1("4:caf\xe9"), QString::fromLatin1("5:\xb0"),
                           QString::fromLatin1("6:\xb0")};
        // Characters that start no token come back as kind 3 on every call, the text unchanged.
        QTest::newRow("parenthesis") << QByteArray("w (x") << QStringList(1, "4:w") + QStringList(49, "3:w");
        // A leading byte above 0x7F starts no token, so every call stalls with empty text.
        QTest::newRow("byte above 0x7F") << QByteArray("\xb4x") << QStringList(50, "3:");
        // The NUL is left as the current character, so every later call stalls on it.
        QTest::newRow("NUL ends a string unconsumed")
            << QByteArray("\"ab\0c\"", 6) << QStringList(1, "5:ab") + QStringList(49, "3:ab");
    }
    void tokens()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, tokens);
        // The whole list is compared, so an extra or missing token fails the row.
        QCOMPARE(tokensOf(content), tokens);
    }

    void flagsAndPosition()
    {
        LafFile file = lafStream("ENDCIR\n\"s\" (");
        SDParse parser(file.get());
        // Before the first call the current character is already a blank.
        QCOMPARE(parser.currentChar, int(' '));
        QCOMPARE(parser.nextToken(), int(SDParse::WordToken));
        QVERIFY(parser.isWord && !parser.isString && !parser.endOfFile);
        // The line feed that ended the word is the current character and is already counted.
        QCOMPARE(parser.currentChar, int('\n'));
        // The line number rises as soon as the line feed is read, before any token on the new
        // line.
        QCOMPARE(parser.lineNumber, 2);
        QCOMPARE(parser.nextToken(), int(SDParse::StringToken));
        QVERIFY(!parser.isWord && parser.isString);
        QCOMPARE(parser.nextToken(), int(SDParse::OtherToken));
        QVERIFY(!parser.isWord && !parser.isString);
        QCOMPARE(parser.currentChar, int('('));
        // An other token leaves the previous token's text, here "s", in place.
        QCOMPARE(parser.text, QStringLiteral("s"));
        // Consuming the '(' by hand is what lets the tokeniser move on; without it the call would
        // stall.
        parser.readChar();
        QCOMPARE(parser.nextToken(), int(SDParse::EndOfFileToken));
        QVERIFY(parser.endOfFile);
        // A second call at end of file still reports end of file, with the current character held
        // at EOF.
        QCOMPARE(parser.nextToken(), int(SDParse::EndOfFileToken));
        QCOMPARE(parser.currentChar, EOF);
    }

    // Numbers converted from the token's bytes agree with QString's conversions, bit for bit.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("token");
        // Each token string also names its row. The list mixes valid numbers, overflowing values
        // such as 2147483648, partial numbers such as "12a" and "1.2.3", and non-numeric text.
        for (const char *token : {"0",
                                  "12",
                                  "-7",
                                  "+5",
                                  "007",
                                  "-0",
                                  "2147483647",
                                  "-2147483648",
                                  "2147483648",
                                  "999999999",
                                  "1234567890",
                                  "1.5",
                                  "-0.25",
                                  "0.1",
                                  "3.14159265358979",
                                  "123456789012345678",
                                  "1e3",
                                  "1E-3",
                                  "-2.5e+2",
                                  ".5",
                                  "5.",
                                  "1.2.3",
                                  "0x10",
                                  "12a",
                                  "-",
                                  "+",
                                  "1-2",
                                  "inf",
                                  "nan",
                                  "1,5",
                                  "¹"})
            QTest::newRow(token) << QByteArray(token);
        // An empty quoted token gives empty text, so both conversions must agree on an empty
        // buffer.
        QTest::newRow("empty quoted") << QByteArray("\"\"");
    }
    void numbers()
    {
        QFETCH(QByteArray, token);
        LafFile file = lafStream(token);
        SDParse parser(file.get());
        parser.nextToken();
        // QString::toInt returns 0 on overflow or stray characters, so bufferToInt must do the
        // same, e.g. 0 for "2147483648".
        QCOMPARE(parser.bufferToInt(), parser.text.toInt(nullptr, 10));
        const double fast = parser.bufferToDouble();
        const double general = parser.text.toDouble();
        // Comparing bits makes "-0" require negative zero, not plain zero; NaN is accepted either
        // way because NaN bit patterns may differ.
        QVERIFY2(std::memcmp(&fast, &general, sizeof fast) == 0 || (std::isnan(fast) && std::isnan(general)),
                 qPrintable(QStringLiteral("%1 != %2").arg(fast, 0, 'g', 17).arg(general, 0, 'g', 17)));
    }

    void bytesReadSignal()
    {
        // 24999 bytes with no trailing delimiter, so the word ends only at end of file.
        LafFile file = lafStream(QByteArray(24999, 'a'));
        SDParse parser(file.get());
        QSignalSpy spy(&parser, &SDParse::bytesRead);
        QCOMPARE(parser.nextToken(), int(SDParse::WordToken));
        QCOMPARE(parser.text.size(), 24999);
        // The final read that hits end of file is counted, giving 24999 + 1 = 25000.
        QCOMPARE(parser.charCount, 25000); // the read at the end of the file counts
        // The signal fires at each multiple of 10000 characters: at 10000 and 20000, but not at
        // 25000.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 10000);
        QCOMPARE(spy.at(1).at(0).toInt(), 20000);
    }

    // A long token reads whole, as text and as the value a reader keeps; a huge one keeps no storage once
    // the next token has been read, and the next token reads as usual.
    void longTokens_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("text");
        // The sizes sit around 65536 and reach one mebibyte, so storage must grow past any small
        // initial size.
        for (const int size : {40000, 65536, 65537, 1 << 20}) {
            QTest::addRow("word of %d", size) << QByteArray(size, 'w') << QString(size, QLatin1Char('w'));
            // Each line feed turns into backslash and n, so size/2 line feeds give text of length
            // size.
            QTest::addRow("quoted line feeds of %d", size)
                << '"' + QByteArray(size / 2, '\n') + '"' << QStringLiteral("\\n").repeated(size / 2);
        }
    }
    void longTokens()
    {
        QFETCH(QByteArray, token);
        QFETCH(QString, text);
        LafFile file = lafStream(token + " next \"quoted\"");
        SDParse parser(file.get());
        parser.nextToken();
        QCOMPARE(parser.text, text);
        QCOMPARE(parser.textValue(), text);
        // Long all-'w' or escaped tokens are not numbers, so the conversion yields 0.
        QCOMPARE(parser.bufferToInt(), 0);
        QCOMPARE(parser.nextToken(), int(SDParse::WordToken));
        QCOMPARE(parser.textValue(), QStringLiteral("next"));
        // After a short token has been read, both the byte buffer and the text must have shrunk to
        // at most kKeptCapacity.
        QVERIFY(parser.buffer.capacity() <= SDParse::kKeptCapacity);
        QVERIFY(size_t(parser.text.capacity()) <= SDParse::kKeptCapacity);
        QCOMPARE(parser.nextToken(), int(SDParse::StringToken));
        QCOMPARE(parser.text, QStringLiteral("quoted"));
    }
};

// Runs the test class without creating a GUI application.
QTEST_GUILESS_MAIN(TestSDParse)
#include "tst_sdparse.moc"
