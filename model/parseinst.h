#pragma once

#include "base/sddiagnostic.h"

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

    // path names the file in the diagnostics.
    explicit ParseInst(FILE *file, const QString &path = QString());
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
    // The line of the current character, from 1.
    qint64 line() const { return m_line; }
    // Notes a problem at the current line.
    void addProblem(const QString &message, SDDiagnostic::Severity severity = SDDiagnostic::Warning);
    // Tells that the file has shown a keyword its top level starts with. Until then, a file that plainly is
    // no instance file (more than a few characters that begin no token or NUL bytes, no keyword within the
    // first megabyte) is refused; a word or value longer than any such file has is refused at any point. A
    // refused file reads as ended from there, with an error among the diagnostics.
    void found() { m_found = true; }
    bool isRefused() const { return m_refused; }
    // The problems met so far: characters that begin no token, and what the readers noted.
    const SDDiagnostics &diagnostics() const { return m_diagnostics; }

private:
    void clearFlags();
    void refuse(const QString &message);
    // True (the file refused) when text has grown longer than any word or value of the file.
    bool tooLong(const QString &text);

    FILE *m_file;
    QString m_path;
    SDDiagnostics m_diagnostics;
    int m_unexpected = 0; // characters that began no token
    int m_nuls = 0;
    qint64 m_bytes = 0;
    bool m_found = false;
    bool m_refused = false;
    qint64 m_line = 1;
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
