#pragma once

#include <QString>

#include <cstdio>

// Tokenizer of the hierarchy-instance file "instnc": keywords, braces, words and line ends, read byte by byte
// (Latin-1) from a stream it does not own. A carriage return directly before a line feed is dropped.
class ParseInst
{
public:
    enum Token
    {
        OpenBrace = 1,
        CloseBrace = 2,
        Unexpected = 3, // a character that cannot begin a token; it stays current
        Word = 4,
        LineEnd = 6,
        EndOfFile = 7,
        KwDatabase = 1000,
        KwVersion,
        KwSheetList,
        KwSheet,
        KwSheetInfo,
        KwBlockList,
        KwBlock,
        KwPinList,
        KwPin,
        KwPropertyList,
        KwProperty,
        KwComponentList,
        KwComponent,
        KwPointList,
        KwNetList,
        KwNet,
        KwNetCons
    };

    explicit ParseInst(FILE *file);
    virtual ~ParseInst() = default;
    ParseInst(const ParseInst &) = delete;
    ParseInst &operator=(const ParseInst &) = delete;

    int nextToken();
    void readChar();
    // Reads one raw value line (a property value) and appends it to values; false at the end of the file,
    // where nothing is appended.
    bool readRawValue(QStringList &values);

    const QString &text() const { return m_text; }
    int current() const { return m_current; }
    bool atEnd() const { return m_current == EOF; }
    bool isEof() const { return m_eof; }
    bool isOpenBrace() const { return m_open; }
    bool isCloseBrace() const { return m_close; }
    bool isWord() const { return m_word; }
    bool isDollar() const { return m_dollar; }

private:
    void clearFlags();

    FILE *m_file;
    int m_current = ' ';
    QString m_text;
    bool m_eof = false;
    bool m_open = false;
    bool m_close = false;
    bool m_word = false;
    bool m_dollar = false;
    // The character that gave Unexpected is dropped when the next token is taken, so no loop can meet it
    // again and again.
    bool m_dropCurrent = false;
};
