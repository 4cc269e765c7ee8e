#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdio>
#include <string>

#if defined(_WIN32)
#define QB_GETC_UNLOCKED _getc_nolock
#else
#define QB_GETC_UNLOCKED getc_unlocked
#endif

// Tokeniser of a ".laf" record file: words, quoted strings and single characters read byte by byte from an
// open C stream (not owned, never closed). Each byte is the Latin-1 character of the same value. The record
// readers look at text, currentChar and the flags directly, and the raw value-line readers call readChar()
// themselves.
class SDParse : public QObject
{
    Q_OBJECT

public:
    // Kinds returned by nextToken().
    enum TokenKind
    {
        OtherToken = 3,    // a character that starts no token; not consumed, text unchanged
        WordToken = 4,     // text holds the word
        StringToken = 5,   // text holds the quoted string without its quotes
        EndOfFileToken = 6 // text unchanged
    };

    SDParse();
    explicit SDParse(FILE *file);
    ~SDParse() override;

    // Reads the next character into currentChar (EOF, -1, at the end of the file or after a read error),
    // counting characters and lines.
    void readChar()
    {
        currentChar = input ? QB_GETC_UNLOCKED(input) : EOF;
        ++charCount;
        if (currentChar == '\n')
            ++lineNumber;
        if (++charsSinceSignal >= 10000)
            signalProgress();
    }
    int nextToken();
    // Reads the first token of a file as nextToken() does, with bounds: past maxLead characters of white
    // space, or at a character that starts no word or string, it gives OtherToken (nothing consumed, text
    // unchanged); a word or string is read no further than maxLength + 1 characters. A file whose first
    // word is no record's keyword is so turned away without being read to its end, whatever it holds.
    int firstToken(qint64 maxLead, size_t maxLength);

    static bool isWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    // Printable ASCII but the double quote, the parentheses, the semicolon and the backslash.
    static bool isWordStart(int c)
    {
        return c >= 0x21 && c <= 0x7E && c != '"' && c != '(' && c != ')' && c != ';' && c != '\\';
    }

    // Buffer and text keep at most this much storage from one token to a smaller next one.
    static constexpr size_t kKeptCapacity = 64 * 1024;

    FILE *input = nullptr;
    int currentChar = ' '; // look-ahead; EOF after the end of the file
    QString text;          // the last word or quoted string
    bool endOfFile = false;
    bool isWord = false;
    bool isString = false;
    int lineNumber = 1;
    qint64 charCount = 0; // reads at the end of the file included
    int charsSinceSignal = 0;
    // The Latin-1 bytes of the last token or value line; keeps its capacity from token to token, up to
    // kKeptCapacity (a longer token is held in text alone).
    std::string buffer;

    // Empties buffer for the next token or value line; the storage of a huge one before it is released.
    void startBuffer();
    // Sets text to the Latin-1 bytes of buffer. The text's own storage is reused unless a reader kept a
    // copy of it, so a token that is only looked at costs no allocation; the storage of a huge text before
    // it is released. A token longer than kKeptCapacity is then held in text alone: buffer is emptied.
    void takeBuffer();
    // The text as a string of its own for a reader to keep: a copy of the buffer's bytes, of the text's
    // size, or a huge text itself (shared, not copied).
    QString textValue() const;
    // The buffer as a decimal integer or a floating-point number in C notation (exponent allowed); 0 when it
    // is not one. Common forms are converted here, the others as QString::toInt and QString::toDouble do.
    int bufferToInt() const;
    double bufferToDouble() const;

signals:
    void bytesRead(int total);

private:
    void signalProgress();
    void readQuoted(size_t maxLength = size_t(-1));
};
