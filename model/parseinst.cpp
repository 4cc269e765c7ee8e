/*
 * Splits an instance file, read byte by byte from a C stream, into tokens: line ends, braces,
 * keywords, words and raw rest-of-line values, with a running line number and a list of problems.
 * readChar sets currentChar for every other method, counts lines and turns CR LF into one newline.
 * nextToken classifies the token from the character already current, and readRawValue takes the
 * rest of a line as one value. Before keywordFound is set, input that runs a megabyte without a
 * keyword, or holds too many characters that begin no token, is refused. Refusing sets currentChar
 * to EOF, so every reading loop stops. The seen flags describe only the last token.
 */
#include "model/parseinst.h"

#include <QStringList>

#include <cstring>

namespace {

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Letters, digits and the printable ASCII punctuation other than the double quote, the semicolon and the
// backslash.
bool canBeginToken(int c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    static const char punctuation[] = "!#$%&'()*+,-./:<=>?@[]^_`{|}~";
    // c > 0 matters because strchr would find the terminating NUL for c == 0; EOF (-1) and bytes
    // of 128 and up begin no token either.
    return c > 0 && c < 128 && std::strchr(punctuation, c) != nullptr;
}

int keywordCode(const QString &word)
{
    static const char *const keywords[] = {
        "Database",  "Version",   "SheetList", "Sheet",        "SheetInfo", "BlockList",
        "Block",     "PinList",   "Pin",       "PropertyList", "Property",  "ComponentList",
        "Component", "PointList", "NetList",   "Net",          "NetCons"};
    for (int i = 0; i < int(sizeof keywords / sizeof *keywords); ++i) {
        // Exact comparison, so "Sheet" maps to KwDatabase + 3 and "SheetList" to KwDatabase + 2; 0
        // stands for no keyword.
        if (word == QLatin1String(keywords[i]))
            return ParseInst::KwDatabase + i;
    }
    return 0;
}

} // namespace

namespace {

// A file of another kind would list each of its bytes; a few show what is wrong.
constexpr int MaxUnexpectedReported = 20;
// An instance file names its first keyword well within this many bytes.
constexpr qint64 MaxLead = 1024 * 1024;
// Far longer than any word or property value of an instance file.
constexpr qsizetype MaxTokenLength = 1024 * 1024;

} // namespace

ParseInst::ParseInst(FILE *file, const QString &path) : stream(file), fileName(path) {}

void ParseInst::addProblem(const QString &message, SDDiagnostic::Severity severity)
{
    problems.append({fileName, lineNumber, severity, message});
}

void ParseInst::clearFlags()
{
    eofSeen = openSeen = closeSeen = wordSeen = dollarSeen = false;
}

void ParseInst::refuse(const QString &message)
{
    addProblem(QStringLiteral("no instance file: %1").arg(message), SDDiagnostic::Error);
    refused = true;
    // Setting EOF ends every loop that reads, so a refused file yields EndOfFile from then on.
    currentChar = EOF;
}

bool ParseInst::tooLong(const QString &text)
{
    if (text.size() <= MaxTokenLength)
        return false;
    refuse(QStringLiteral("a word or value longer than %1 characters").arg(MaxTokenLength));
    return true;
}

void ParseInst::readChar()
{
    dropCurrent = false;
    if (refused)
        return;
    if (!keywordFound) {
        // Checked before the read, so at most MaxLead bytes are read while no keyword has been
        // seen.
        if (bytesRead >= MaxLead)
            return refuse(QStringLiteral("no keyword in its first %1 bytes").arg(MaxLead));
        if (nulBytes + unexpectedChars > MaxUnexpectedReported)
            return refuse(
                QStringLiteral("more than %1 characters that begin no token before its first keyword")
                    .arg(MaxUnexpectedReported));
    }
    ++bytesRead;
    currentChar = std::fgetc(stream);
    if (currentChar == 0)
        ++nulBytes;
    // A lone CR is pushed back and stays a space character without counting as a line end.
    if (currentChar == '\r') {
        const int next = std::fgetc(stream);
        if (next == '\n')
            currentChar = '\n';
        else if (next != EOF)
            std::ungetc(next, stream);
    }
    if (currentChar == '\n')
        ++lineNumber;
}

int ParseInst::nextToken()
{
    clearFlags();
    // An Unexpected token left its character current; it is read past only now.
    if (dropCurrent)
        readChar();
    // LineEnd is returned with the newline still current; the next call reads past it.
    while (isSpace(currentChar)) {
        readChar();
        if (currentChar == '\n')
            return LineEnd;
    }
    if (currentChar == EOF) {
        eofSeen = true;
        return EndOfFile;
    }
    if (!canBeginToken(currentChar)) {
        // The first 20 such characters are reported one by one, the 21st adds a single summary
        // line, and later ones are silent.
        if (++unexpectedChars <= MaxUnexpectedReported)
            addProblem(QStringLiteral("unexpected character 0x%1 passed over")
                           .arg(currentChar, 2, 16, QLatin1Char('0')));
        else if (unexpectedChars == MaxUnexpectedReported + 1)
            addProblem(QStringLiteral("further unexpected characters passed over"));
        dropCurrent = true;
        return Unexpected;
    }
    QString word;
    if (currentChar == '{') {
        openSeen = true;
        readChar();
        return OpenBrace;
    }
    if (currentChar == '}') {
        closeSeen = true;
        readChar();
        return CloseBrace;
    }
    if (currentChar == '$') {
        dollarSeen = true;
        readChar();
        if (currentChar == EOF) {
            // A lone "$" at the very end: an empty word.
            tokenText = word;
            wordSeen = true;
            return Word;
        }
    }
    do {
        // Each byte becomes one Latin-1 character.
        word.append(QChar(uchar(currentChar)));
        readChar();
    } while (currentChar != EOF && !isSpace(currentChar) && !tooLong(word));
    tokenText = word;
    if (const int code = keywordCode(word))
        return code;
    wordSeen = true;
    return Word;
}

bool ParseInst::readRawValue(QStringList &values)
{
    // Only spaces up to a newline give an empty value; spaces followed by the end of the file give
    // no value and false.
    if (isSpace(currentChar)) {
        do {
            readChar();
            if (currentChar == '\n') {
                values.append(QString());
                return true;
            }
        } while (isSpace(currentChar));
    }
    if (currentChar == EOF)
        return false;
    QString value;
    while (currentChar != '\n' && currentChar != EOF && currentChar != 0) {
        value.append(QChar(uchar(currentChar)));
        // The backslash and the character after it are both kept, so an escaped newline continues
        // the value onto the next line.
        if (currentChar == '\\') {
            readChar();
            if (currentChar == EOF)
                break;
            value.append(QChar(uchar(currentChar)));
        }
        readChar();
        if (tooLong(value))
            break;
    }
    // A NUL ends the value and is dropped, so the next value does not stop on it again.
    if (currentChar == 0)
        readChar();
    tokenText = value;
    wordSeen = true;
    values.append(value);
    return true;
}
