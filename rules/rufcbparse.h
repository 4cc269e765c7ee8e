#pragma once

#include "base/sddiagnostic.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

// Tokeniser of a ".ruf" design-rule file: nested parenthesised keyword lists read byte by byte from an open C
// stream (not owned, not closed). Each byte is taken as the Latin-1 character of the same value.
//
// Every section reader follows the same loop: `while (parser->nextKeyword())` dispatches on `token`, reads a
// known sub-list with one of the forms below or with its record's parse, and skips any other with skipList();
// the loop ends at the list's ")" or at the end of the file.
class rufCbParse : public QObject
{
    Q_OBJECT

public:
    // Kinds returned by nextToken().
    enum TokenKind
    {
        KeywordToken = 1,    // "(" and a keyword, lower-cased; the text holds the keyword only
        CloseToken = 2,      // ")"
        UnexpectedToken = 3, // a control character or a byte above 126 outside any token; text unchanged
        AtomToken = 4,
        StringToken = 5,   // a quoted string (isString) or a comment (isComment)
        EndOfFileToken = 6 // text unchanged
    };

    rufCbParse();
    explicit rufCbParse(FILE *file);
    ~rufCbParse() override;

    // Reads the next character into currentChar (-1 at the end of the file), counting characters and lines.
    void readChar()
    {
        currentChar = file ? getc_unlocked(file) : -1;
        if (currentChar == EOF)
            currentChar = -1;
        ++charCount;
        if (currentChar == '\n')
            ++lineNumber;
        if (++charsSinceSignal >= 10000)
            signalProgress();
    }
    int nextToken();
    // Reads tokens up to the next keyword (true), ")" (false) or the end of the file (false).
    bool nextKeyword();
    // Reads the first list's keyword of a file (true). A rule file is a text of lists: only white space,
    // comments and a byte-order mark may stand before its first, and a keyword begins with a letter. A file
    // that starts otherwise (another kind of file, random bytes) is no rule file: the error is set at once,
    // with a diagnostic, rather than the file read to its end (false). An empty file gives false alone.
    bool firstKeyword();
    // Skips the rest of the list whose keyword is the current token, up to and including its ")".
    void skipList();
    // Returns the raw text of the rest of the current list and consumes its ")".
    QString readListText();

    // Sub-list forms of the section readers; each consumes the sub-list up to and including its ")".
    // "(name VALUE)": the text of VALUE (the token after it is taken as the ")"); empty for "(name)".
    QString readValueText();
    // "(name NUMBER)": the number, 0 when it is none.
    double readValueDouble();
    // "(name ON)": sets flag when the value is exactly "ON", leaves it otherwise.
    void readSwitch(bool &flag);
    // "(name A B C)": appends the names up to the ")".
    void readNameList(QStringList &names);

    bool endOfFile = false;
    bool isKeyword = false;
    bool isClose = false;
    bool isAtom = false;
    bool isString = false;
    bool isComment = false;
    int currentChar = ' '; // look-ahead; -1 after the end of the file
    FILE *file = nullptr;
    int lineNumber = 1;
    QString token; // text of the last token, owned by this tokeniser
    int charCount = 0;
    int charsSinceSignal = 0;
    // Set when the file ends while lists are still open (a truncated file). Readers stop when it is set.
    bool error = false;
    // The file's path, for the diagnostics (set by whoever opened the file).
    QString fileName;
    // What the tokeniser met: a file that ends inside open lists (with the line it ends on), tokens cut at
    // MaxTokenLength (with the line they end on).
    SDDiagnostics diagnostics;
    // Lists opened and not yet closed: +1 per keyword, -1 per ")".
    int depth = 0;

    // The longest token or list text kept, in characters: no rule file comes near it (names, values and
    // comments are short). A longer one, from a damaged file, is read to its end and cut at this length with
    // a warning, so that a run of line ends in a quoted text (two characters each) takes no more memory than
    // a few times this length.
    static constexpr size_t MaxTokenLength = 1024 * 1024;

    // A token as it is shown in a debug line: its first 80 characters and, when it is longer, "..." and its
    // length, so that a huge token from a damaged file is not copied whole into the log.
    static QString debugText(const QString &text);

    // True when readers must stop: end of file or error.
    bool atEnd() const { return endOfFile || error; }

signals:
    void bytesRead(int total);

private:
    // Appends c to the token being read, unless the token has reached its longest length: the rest of it
    // is read and dropped.
    void keep(char c)
    {
        if (buffer.size() < MaxTokenLength)
            buffer.push_back(c);
        else
            tokenCut = true;
    }
    void readQuoted(bool keepQuotes);
    void takeBuffer();
    void reportCut();
    void releaseLargeBuffers();
    void signalProgress();

    // The storage the buffer and the token keep from token to token; more (after a huge token) is given back.
    static constexpr size_t KeptBuffer = 64 * 1024;

    std::string buffer;    // the text of the token being read
    bool tokenCut = false; // the token being read has passed MaxTokenLength
};
