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
    return c > 0 && c < 128 && std::strchr(punctuation, c) != nullptr;
}

int keywordCode(const QString &word)
{
    static const char *const keywords[] = {
        "Database",  "Version",   "SheetList", "Sheet",        "SheetInfo", "BlockList",
        "Block",     "PinList",   "Pin",       "PropertyList", "Property",  "ComponentList",
        "Component", "PointList", "NetList",   "Net",          "NetCons"};
    for (int i = 0; i < int(sizeof keywords / sizeof *keywords); ++i) {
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

ParseInst::ParseInst(FILE *file, const QString &path) : m_file(file), m_path(path) {}

void ParseInst::addProblem(const QString &message, SDDiagnostic::Severity severity)
{
    m_diagnostics.append({m_path, m_line, severity, message});
}

void ParseInst::clearFlags()
{
    m_eof = m_open = m_close = m_word = m_dollar = false;
}

void ParseInst::refuse(const QString &message)
{
    addProblem(QStringLiteral("no instance file: %1").arg(message), SDDiagnostic::Error);
    m_refused = true;
    m_current = EOF;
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
    m_dropCurrent = false;
    if (m_refused)
        return;
    if (!m_found) {
        if (m_bytes >= MaxLead)
            return refuse(QStringLiteral("no keyword in its first %1 bytes").arg(MaxLead));
        if (m_nuls + m_unexpected > MaxUnexpectedReported)
            return refuse(
                QStringLiteral("more than %1 characters that begin no token before its first keyword")
                    .arg(MaxUnexpectedReported));
    }
    ++m_bytes;
    m_current = std::fgetc(m_file);
    if (m_current == 0)
        ++m_nuls;
    if (m_current == '\r') {
        const int next = std::fgetc(m_file);
        if (next == '\n')
            m_current = '\n';
        else if (next != EOF)
            std::ungetc(next, m_file);
    }
    if (m_current == '\n')
        ++m_line;
}

int ParseInst::nextToken()
{
    clearFlags();
    if (m_dropCurrent)
        readChar();
    while (isSpace(m_current)) {
        readChar();
        if (m_current == '\n')
            return LineEnd;
    }
    if (m_current == EOF) {
        m_eof = true;
        return EndOfFile;
    }
    if (!canBeginToken(m_current)) {
        if (++m_unexpected <= MaxUnexpectedReported)
            addProblem(QStringLiteral("unexpected character 0x%1 passed over")
                           .arg(m_current, 2, 16, QLatin1Char('0')));
        else if (m_unexpected == MaxUnexpectedReported + 1)
            addProblem(QStringLiteral("further unexpected characters passed over"));
        m_dropCurrent = true;
        return Unexpected;
    }
    QString word;
    if (m_current == '{') {
        m_open = true;
        readChar();
        return OpenBrace;
    }
    if (m_current == '}') {
        m_close = true;
        readChar();
        return CloseBrace;
    }
    if (m_current == '$') {
        m_dollar = true;
        readChar();
        if (m_current == EOF) {
            // A lone "$" at the very end: an empty word.
            m_text = word;
            m_word = true;
            return Word;
        }
    }
    do {
        word.append(QChar(uchar(m_current)));
        readChar();
    } while (m_current != EOF && !isSpace(m_current) && !tooLong(word));
    m_text = word;
    if (const int code = keywordCode(word))
        return code;
    m_word = true;
    return Word;
}

bool ParseInst::readRawValue(QStringList &values)
{
    if (isSpace(m_current)) {
        do {
            readChar();
            if (m_current == '\n') {
                values.append(QString());
                return true;
            }
        } while (isSpace(m_current));
    }
    if (m_current == EOF)
        return false;
    QString value;
    while (m_current != '\n' && m_current != EOF && m_current != 0) {
        value.append(QChar(uchar(m_current)));
        if (m_current == '\\') {
            readChar();
            if (m_current == EOF)
                break;
            value.append(QChar(uchar(m_current)));
        }
        readChar();
        if (tooLong(value))
            break;
    }
    // A NUL ends the value and is dropped, so the next value does not stop on it again.
    if (m_current == 0)
        readChar();
    m_text = value;
    m_word = true;
    values.append(value);
    return true;
}
