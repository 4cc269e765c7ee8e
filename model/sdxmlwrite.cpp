#include "model/sdxmlwrite.h"

#include "base/xmltext.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sdxml {

// The stream writer's device: what it is given is kept in memory. The bytes are held in a buffer of their
// own length and the count in use, so that the many short pieces are copied in with no more than a bounds
// check each.
class BlockDevice final : public QIODevice
{
public:
    BlockDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // Room for size more bytes at the end; advance() then takes those written.
    char *room(qsizetype size)
    {
        if (used + size > buffer.size()) {
            buffer.resize(std::max(buffer.size() * 2, used + size));
            start = buffer.data();
        }
        return start + used;
    }
    void advance(qsizetype size) { used += size; }
    void append(const char *data, qsizetype size)
    {
        std::memcpy(room(size), data, size_t(size));
        used += size;
    }
    const char *data() const { return start; }
    qsizetype filled() const { return used; }
    void clear() { used = 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        append(data, qsizetype(size));
        return size;
    }

private:
    QByteArray buffer;
    char *start = nullptr;
    qsizetype used = 0;
};

namespace {

thread_local XmlFileOutput *currentOutput = nullptr;
constexpr qsizetype BlockBytes = 1 << 20;

} // namespace

XmlFileOutput::XmlFileOutput(QIODevice *target)
    : device(target), block(std::make_unique<BlockDevice>()), xml(block.get()), previous(currentOutput)
{
    block->room(BlockBytes + BlockBytes / 4);
    currentOutput = this;
}

XmlFileOutput::~XmlFileOutput()
{
    currentOutput = previous;
}

void XmlFileOutput::passOn()
{
    if (block->filled() >= BlockBytes)
        writeBytes();
}

bool XmlFileOutput::finish()
{
    writeBytes();
    return !failed;
}

void XmlFileOutput::writeBytes()
{
    if (!failed && block->filled() > 0)
        failed = device->write(block->data(), block->filled()) != block->filled();
    block->clear();
}

void passOnWritten()
{
    if (currentOutput)
        currentOutput->passOn();
}

// The bytes the current output's writer fills, when xml is that writer.
BlockDevice *directBytes(QXmlStreamWriter &xml)
{
    XmlFileOutput *output = currentOutput;
    return output && &output->xml == &xml ? output->block.get() : nullptr;
}

namespace {

// Appends ' name="' + value + '"' (names are ASCII, the value is given as bytes).
void appendAttribute(BlockDevice &bytes, const QString &name, const char *value, qsizetype size)
{
    char *const start = bytes.room(name.size() + size + 4);
    char *out = start;
    *out++ = ' ';
    for (const QChar c : name)
        *out++ = char(c.unicode());
    *out++ = '=';
    *out++ = '"';
    std::memcpy(out, value, size_t(size));
    out += size;
    *out++ = '"';
    bytes.advance(out - start);
}

// True when value lies exactly halfway between two numbers of six significant digits: Qt rounds such a
// value away from zero, the standard library to the even digit. Its shortest form then holds seven
// significant digits, the last a 5.
bool isSixDigitTie(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    const char *end = std::find(text, result.ptr, 'e');
    char digits[32];
    int count = 0;
    for (const char *c = text; c != end; ++c) {
        if (*c >= '0' && *c <= '9' && (count > 0 || *c != '0'))
            digits[count++] = *c;
    }
    while (count > 0 && digits[count - 1] == '0')
        --count;
    return count == 7 && digits[6] == '5';
}

bool isAsciiName(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void writeIntAttribute(QXmlStreamWriter &xml, const QString &name, int value)
{
    BlockDevice *bytes = directBytes(xml);
    if (!bytes || !isAsciiName(name)) {
        xml.writeAttribute(name, QString::number(value));
        return;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    appendAttribute(*bytes, name, digits, result.ptr - digits);
}

void writeRealAttribute(QXmlStreamWriter &xml, const QString &name, double value)
{
    // The standard library's general form with a precision is C's "%.6g", which is Qt's 'g' form for
    // finite numbers but for exact halves; Qt's texts of infinities, NaN and the negative zero are its own.
    BlockDevice *bytes = directBytes(xml);
    if (!bytes || !isAsciiName(name) || !std::isfinite(value) || (value == 0 && std::signbit(value)) ||
        isSixDigitTie(value)) {
        xml.writeAttribute(name, QString::number(value, 'g', 6));
        return;
    }
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    appendAttribute(*bytes, name, digits, result.ptr - digits);
}

void writeTextAttribute(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    // Texts of characters that are neither escaped nor dropped (and no surrogates) go in as UTF-8 at once;
    // any other text takes the stream writer's way.
    BlockDevice *bytes = directBytes(xml);
    bool plain = bytes != nullptr && isAsciiName(name);
    for (qsizetype i = 0; plain && i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        plain = c >= 0x20 && c < 0xD800 && c != u'<' && c != u'>' && c != u'&' && c != u'"';
    }
    if (!plain) {
        xml.writeAttribute(name, xmlText::isSafeText(value) ? value : xmlText::safeText(value));
        return;
    }
    char *const start = bytes->room(name.size() + value.size() * 3 + 4);
    char *out = start;
    *out++ = ' ';
    for (const QChar c : name)
        *out++ = char(c.unicode());
    *out++ = '=';
    *out++ = '"';
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    *out++ = '"';
    bytes->advance(out - start);
}

} // namespace sdxml
