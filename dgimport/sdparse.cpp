#include "dgimport/sdparse.h"

SDParse::SDParse() = default;

SDParse::SDParse(FILE *file) : input(file)
{
    buffer.reserve(256);
}

void SDParse::takeBuffer()
{
    const qsizetype size = qsizetype(buffer.size());
    // A text shared with a reader gets new storage rather than a copy of the old text that is overwritten at
    // once, and the storage of a huge earlier token is let go rather than kept for a small one.
    if (!text.isDetached() || (size_t(text.capacity()) > kKeptCapacity && text.capacity() > 2 * size))
        text = QString(size, Qt::Uninitialized);
    else
        text.resize(size);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    const unsigned char *from = reinterpret_cast<const unsigned char *>(buffer.data());
    for (qsizetype i = 0; i < size; ++i)
        to[i] = from[i];
    // A huge token (a damaged file) is held once, as text, from here on.
    if (size_t(size) > kKeptCapacity)
        std::string().swap(buffer);
}

QString SDParse::textValue() const
{
    if (size_t(text.size()) > kKeptCapacity)
        return text;
    return QString::fromLatin1(buffer.data(), qsizetype(buffer.size()));
}

int SDParse::bufferToInt() const
{
    const char *p = buffer.data();
    const char *end = p + buffer.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    // Up to nine digits cannot overflow; anything else goes the general way.
    if (p == end || end - p > 9)
        return text.toInt(nullptr, 10);
    int value = 0;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9')
            return text.toInt(nullptr, 10);
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

double SDParse::bufferToDouble() const
{
    // Digits, an optional point and more digits, at most 15 digits in all: the digits as an integer and a
    // power of ten are both exact doubles, so one division gives the correctly rounded value.
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char *p = buffer.data();
    const char *end = p + buffer.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1; // -1: no point met yet
    for (; p != end; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + (*p - '0');
            if (++count > 15)
                return text.toDouble();
            if (decimals >= 0)
                ++decimals;
        } else if (*p == '.' && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return text.toDouble();
        }
    }
    if (count == 0 || decimals == 0)
        return text.toDouble();
    double value = double(digits);
    if (decimals > 0)
        value /= powers[decimals];
    return negative ? -value : value;
}

SDParse::~SDParse() = default;

void SDParse::startBuffer()
{
    // A huge value line (a damaged file) does not leave its storage to the tokens after it.
    if (buffer.capacity() > kKeptCapacity) {
        std::string().swap(buffer);
        buffer.reserve(256);
    } else {
        buffer.clear();
    }
}

void SDParse::signalProgress()
{
    charsSinceSignal = 0;
    emit bytesRead(int(charCount));
}

int SDParse::nextToken()
{
    isWord = false;
    isString = false;
    while (isWhiteSpace(currentChar))
        readChar();
    if (currentChar == EOF) {
        endOfFile = true;
        return EndOfFileToken;
    }
    if (currentChar == '"') {
        readQuoted();
        takeBuffer();
        isString = true;
        return StringToken;
    }
    if (isWordStart(currentChar)) {
        startBuffer();
        do {
            buffer.push_back(char(currentChar));
            readChar();
        } while (currentChar != EOF && !isWhiteSpace(currentChar));
        takeBuffer();
        isWord = true;
        return WordToken;
    }
    return OtherToken;
}

int SDParse::firstToken(qint64 maxLead, size_t maxLength)
{
    isWord = false;
    isString = false;
    while (isWhiteSpace(currentChar) && charCount < maxLead)
        readChar();
    if (currentChar == EOF)
        return nextToken();
    if (currentChar == '"') {
        readQuoted(maxLength);
        takeBuffer();
        isString = true;
        return StringToken;
    }
    if (!isWordStart(currentChar))
        return OtherToken;
    startBuffer();
    do {
        buffer.push_back(char(currentChar));
        readChar();
    } while (currentChar != EOF && !isWhiteSpace(currentChar) && buffer.size() <= maxLength);
    takeBuffer();
    isWord = true;
    return WordToken;
}

// Collects a quoted string into buffer: the quotes are dropped, a backslash keeps the character after it
// (so an escaped quote does not end the string), and each line end (LF, CR or CR LF) becomes backslash-n.
// A NUL ends the string without being consumed.
void SDParse::readQuoted(size_t maxLength)
{
    startBuffer();
    readChar();
    while (buffer.size() <= maxLength) {
        const int c = currentChar;
        if (c == '"') {
            readChar();
            return;
        }
        if (c == EOF || c == 0)
            return;
        if (c == '\\') {
            buffer.push_back('\\');
            readChar();
            if (currentChar == EOF)
                return;
            buffer.push_back(char(currentChar));
            readChar();
        } else if (c == '\n') {
            buffer.append("\\n", 2);
            readChar();
        } else if (c == '\r') {
            buffer.append("\\n", 2);
            readChar();
            if (currentChar == '\n')
                readChar();
        } else {
            buffer.push_back(char(c));
            readChar();
        }
    }
}
