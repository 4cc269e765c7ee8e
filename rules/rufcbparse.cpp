#include "rules/rufcbparse.h"

#include <QChar>

#include <charconv>

namespace {

// ASCII classes, independent of the locale.
inline bool isSpace(int c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

inline bool isAlnum(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Lower case of a Latin-1 character; the lower case of every Latin-1 letter is again Latin-1.
inline char lowerLatin1(int c)
{
    if (c < 128)
        return char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return char(QChar(char16_t(c)).toLower().unicode());
}

// QString::toDouble of a token. A plain decimal "-?D+(.D+)?" of at most 15 digits, whose correctly rounded
// value both conversions give, is converted without Qt's general number parser.
double tokenToDouble(const QString &text)
{
    const qsizetype size = text.size();
    if (size == 0 || size > 17)
        return text.toDouble();
    char bytes[17];
    const QChar *in = text.constData();
    qsizetype i = 0;
    int digits = 0;
    int dots = 0;
    bool plain = true;
    for (; i < size && plain; ++i) {
        const char16_t c = in[i].unicode();
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            // a dot needs digits on both sides
            plain = ++dots == 1 && i > 0 && in[i - 1].unicode() >= '0' && in[i - 1].unicode() <= '9' &&
                    i + 1 < size;
        } else if (c == '-') {
            plain = i == 0 && size > 1;
        } else {
            plain = false;
        }
        bytes[i] = char(c);
    }
    if (!plain || digits == 0 || digits > 15)
        return text.toDouble();
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(bytes, bytes + size, value);
    if (result.ec != std::errc() || result.ptr != bytes + size || value == 0.0)
        return text.toDouble(); // the sign of a zero is left to Qt
    return value;
}

} // namespace

rufCbParse::rufCbParse() = default;

rufCbParse::rufCbParse(FILE *stream) : file(stream) {}

rufCbParse::~rufCbParse() = default;

// Moves the buffer into token, reusing the token's storage when no reader holds a copy of it. A token shared
// with a reader gets new storage rather than a copy of the old text that is overwritten at once.
void rufCbParse::takeBuffer()
{
    const qsizetype size = qsizetype(buffer.size());
    if (size == 0 || (token.isDetached() && token.capacity() >= size))
        token.resize(size);
    else
        token = QString(size, Qt::Uninitialized);
    QChar *out = token.data();
    const char *in = buffer.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(uchar(in[i]));
    if (tokenCut)
        reportCut();
    if (buffer.capacity() > KeptBuffer || size_t(token.capacity()) > KeptBuffer)
        releaseLargeBuffers();
}

void rufCbParse::reportCut()
{
    if (!tokenCut)
        return;
    tokenCut = false;
    diagnostics.append(
        {fileName, lineNumber, SDDiagnostic::Warning,
         QStringLiteral("a token longer than %1 characters is cut there").arg(MaxTokenLength)});
}

// A huge token (a damaged file) leaves neither the buffer nor the token holding its storage afterwards.
void rufCbParse::releaseLargeBuffers()
{
    if (buffer.capacity() > KeptBuffer)
        std::string().swap(buffer);
    if (size_t(token.capacity()) > KeptBuffer && size_t(token.capacity()) > 2 * size_t(token.size()))
        token.squeeze();
}

QString rufCbParse::debugText(const QString &text)
{
    constexpr qsizetype shown = 80;
    if (text.size() <= shown)
        return text;
    return text.left(shown) + QStringLiteral("... (%1 characters)").arg(text.size());
}

void rufCbParse::signalProgress()
{
    charsSinceSignal = 0;
    emit bytesRead(charCount);
}

// Reads a quoted run starting at the current double quote into the token. A backslash hides the character
// after it (both are kept), a line end is kept as backslash and "n". Ends at the closing quote (consumed), a
// NUL (not consumed) or the end of the file.
void rufCbParse::readQuoted(bool keepQuotes)
{
    if (keepQuotes)
        keep('"');
    readChar();
    while (currentChar > 0 && currentChar != '"') {
        if (currentChar == '\\') {
            // An escape cut off by the end of the file adds nothing.
            readChar();
            if (currentChar < 0)
                break;
            keep('\\');
            keep(char(currentChar));
            readChar();
        } else if (currentChar == '\n') {
            keep('\\');
            keep('n');
            readChar();
        } else if (currentChar == '\r') {
            keep('\\');
            keep('n');
            readChar();
            if (currentChar == '\n')
                readChar();
        } else {
            keep(char(currentChar));
            readChar();
        }
    }
    if (currentChar == '"') {
        if (keepQuotes)
            keep('"');
        readChar();
    }
}

int rufCbParse::nextToken()
{
    isKeyword = isClose = isAtom = isString = isComment = false;
    while (isSpace(currentChar))
        readChar();

    const int c = currentChar;
    if (c < 0) {
        endOfFile = true;
        if (depth > 0 && !error) {
            error = true;
            diagnostics.append({fileName, lineNumber, SDDiagnostic::Error,
                                QStringLiteral("the file ends inside %1 open list(s)").arg(depth)});
        }
        return EndOfFileToken;
    }
    if (c == ';') {
        buffer.clear();
        do {
            readChar();
            if (currentChar < 0)
                break;
            keep(char(currentChar));
        } while (currentChar != '\n');
        takeBuffer();
        isComment = true;
        return StringToken;
    }
    if (c == '"') {
        buffer.clear();
        readQuoted(false);
        takeBuffer();
        isString = true;
        return StringToken;
    }
    if (c == '(') {
        buffer.clear();
        readChar();
        while (isSpace(currentChar))
            readChar();
        // "()" and "(" at the end of the file give an empty keyword; the ")" stays to close the list.
        if (currentChar >= 0 && currentChar != ')') {
            keep(lowerLatin1(currentChar));
            readChar();
            while (isAlnum(currentChar)) {
                keep(lowerLatin1(currentChar));
                readChar();
            }
        }
        takeBuffer();
        ++depth;
        isKeyword = true;
        return KeywordToken;
    }
    if (c == ')') {
        readChar();
        token = QStringLiteral(")");
        --depth;
        isClose = true;
        return CloseToken;
    }
    if (c > 32 && c < 127) {
        // A NUL ends an atom as it ends a quoted string: a run of them (a hole in a damaged file) is passed
        // over one by one rather than taken into the token.
        buffer.clear();
        do {
            keep(char(currentChar));
            readChar();
        } while (currentChar > 0 && currentChar != ')' && !isSpace(currentChar));
        takeBuffer();
        isAtom = true;
        return AtomToken;
    }
    readChar();
    return UnexpectedToken;
}

bool rufCbParse::nextKeyword()
{
    while (!atEnd()) {
        const int kind = nextToken();
        if (kind == KeywordToken)
            return true;
        if (kind == CloseToken)
            return false;
    }
    return false;
}

bool rufCbParse::firstKeyword()
{
    // Farther than any header comment of a rule file goes.
    constexpr int MaxLead = 1024 * 1024;
    int unexpected = 0;
    while (charCount <= MaxLead) {
        if (currentChar < 0)
            return false;
        if (currentChar == '(') {
            if (nextToken() == KeywordToken && !token.isEmpty() && token.at(0).isLetter())
                return true;
            break;
        }
        if (currentChar == ';') {
            while (currentChar >= 0 && currentChar != '\n' && charCount <= MaxLead)
                readChar();
        } else if (isSpace(currentChar) || (currentChar > 126 && ++unexpected <= 3)) {
            readChar();
        } else {
            break;
        }
    }
    error = true;
    diagnostics.append({fileName, lineNumber, SDDiagnostic::Error,
                        QStringLiteral("no rule file: it does not begin with a list")});
    return false;
}

void rufCbParse::skipList()
{
    // Counted over the tokens themselves, so comments, quoted strings and atoms hide their parentheses
    // exactly as they do for the readers.
    int level = 1;
    while (level > 0) {
        const int kind = nextToken();
        if (kind == KeywordToken)
            ++level;
        else if (kind == CloseToken)
            --level;
        else if (kind == EndOfFileToken)
            return;
    }
}

QString rufCbParse::readListText()
{
    buffer.clear();
    // The character that ended the keyword: a separating blank or line end is not part of the text, a ")"
    // ends the list.
    if (currentChar == '\r') {
        readChar();
        if (currentChar == '\n')
            readChar();
    } else if (isSpace(currentChar)) {
        readChar();
    }
    while (currentChar >= 0) {
        if (currentChar == '\r') {
            // CR LF reads as LF, as in a file with LF line ends.
            readChar();
            if (currentChar != '\n')
                keep('\r');
            continue;
        }
        if (currentChar == ')') {
            readChar();
            --depth;
            break;
        }
        if (currentChar == '"') {
            readQuoted(true);
            continue;
        }
        keep(char(currentChar));
        readChar();
    }
    QString text = QString::fromLatin1(buffer.data(), qsizetype(buffer.size()));
    reportCut();
    releaseLargeBuffers();
    return text;
}

QString rufCbParse::readValueText()
{
    // "(name)" holds no value; its ")" ends it, and the token after it belongs to the enclosing list.
    if (nextToken() == CloseToken)
        return QString();
    QString text = token;
    nextToken();
    return text;
}

double rufCbParse::readValueDouble()
{
    // As readValueText().toDouble(), without copying the value's text.
    if (nextToken() == CloseToken)
        return 0.0;
    const double value = tokenToDouble(token);
    nextToken();
    return value;
}

void rufCbParse::readSwitch(bool &flag)
{
    if (nextToken() == CloseToken)
        return;
    if (token == QLatin1String("ON"))
        flag = true;
    nextToken();
}

void rufCbParse::readNameList(QStringList &names)
{
    while (!atEnd()) {
        const int kind = nextToken();
        if (kind == CloseToken || kind == EndOfFileToken)
            return;
        // A comment or a stray control character carries no name.
        if (kind == UnexpectedToken || isComment)
            continue;
        names.append(token);
    }
}
