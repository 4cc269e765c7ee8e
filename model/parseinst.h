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

    const QString &text() const { return tokenText; }
    int current() const { return currentChar; }
    bool atEnd() const { return currentChar == EOF; }
    bool isEof() const { return eofSeen; }
    bool isOpenBrace() const { return openSeen; }
    bool isCloseBrace() const { return closeSeen; }
    bool isWord() const { return wordSeen; }
    bool isDollar() const { return dollarSeen; }
    // The line of the current character, from 1.
    qint64 line() const { return lineNumber; }
    // Notes a problem at the current line.
    void addProblem(const QString &message, SDDiagnostic::Severity severity = SDDiagnostic::Warning);
    // Tells that the file has shown a keyword its top level starts with. Until then, a file that plainly is
    // no instance file (more than a few characters that begin no token or NUL bytes, no keyword within the
    // first megabyte) is refused; a word or value longer than any such file has is refused at any point. A
    // refused file reads as ended from there, with an error among the diagnostics.
    void found() { keywordFound = true; }
    bool isRefused() const { return refused; }
    // The problems met so far: characters that begin no token, and what the readers noted.
    const SDDiagnostics &diagnostics() const { return problems; }

private:
    void clearFlags();
    void refuse(const QString &message);
    // True (the file refused) when text has grown longer than any word or value of the file.
    bool tooLong(const QString &text);

    FILE *stream;
    QString fileName;
    SDDiagnostics problems;
    int unexpectedChars = 0; // characters that began no token
    int nulBytes = 0;
    qint64 bytesRead = 0;
    bool keywordFound = false;
    bool refused = false;
    qint64 lineNumber = 1;
    int currentChar = ' ';
    QString tokenText;
    bool eofSeen = false;
    bool openSeen = false;
    bool closeSeen = false;
    bool wordSeen = false;
    bool dollarSeen = false;
    // The character that gave Unexpected is dropped when the next token is taken, so no loop can meet it
    // again and again.
    bool dropCurrent = false;
};
