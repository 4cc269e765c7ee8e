#include "model/sdxmlwrite.h"

#include "rules/rufxml.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace sdxml {

// The stream writer's device: what it is given is kept in memory.
class BlockDevice final : public QIODevice
{
public:
    BlockDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QByteArray bytes;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        bytes.append(data, qsizetype(size));
        return size;
    }
};

namespace {

thread_local XmlFileOutput *currentOutput = nullptr;
constexpr qsizetype BlockBytes = 1 << 20;

} // namespace

XmlFileOutput::XmlFileOutput(QIODevice *target)
    : device(target), block(std::make_unique<BlockDevice>()), xml(block.get()), previous(currentOutput)
{
    block->bytes.reserve(BlockBytes + BlockBytes / 4);
    currentOutput = this;
}

XmlFileOutput::~XmlFileOutput()
{
    currentOutput = previous;
}

void XmlFileOutput::passOn()
{
    if (block->bytes.size() >= BlockBytes)
        writeBytes();
}

bool XmlFileOutput::finish()
{
    writeBytes();
    return !failed;
}

void XmlFileOutput::writeBytes()
{
    QByteArray &bytes = block->bytes;
    if (!failed && !bytes.isEmpty())
        failed = device->write(bytes) != bytes.size();
    bytes.resize(0);
}

void passOnWritten()
{
    if (currentOutput)
        currentOutput->passOn();
}

// The bytes the current output's writer fills, when xml is that writer.
QByteArray *directBytes(QXmlStreamWriter &xml)
{
    XmlFileOutput *output = currentOutput;
    return output && &output->xml == &xml ? &output->block->bytes : nullptr;
}

namespace {

// Appends ' name="' (names are ASCII).
void appendName(QByteArray &bytes, const QString &name)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + name.size() + 3);
    char *out = bytes.data() + at;
    *out++ = ' ';
    for (const QChar c : name)
        *out++ = char(c.unicode());
    *out++ = '=';
    *out = '"';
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
    QByteArray *bytes = directBytes(xml);
    if (!bytes || !isAsciiName(name)) {
        xml.writeAttribute(name, QString::number(value));
        return;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    appendName(*bytes, name);
    bytes->append(digits, result.ptr - digits);
    bytes->append('"');
}

void writeRealAttribute(QXmlStreamWriter &xml, const QString &name, double value)
{
    // The standard library's general form with a precision is C's "%.6g", which is Qt's 'g' form for
    // finite numbers but for exact halves; Qt's texts of infinities, NaN and the negative zero are its own.
    QByteArray *bytes = directBytes(xml);
    if (!bytes || !isAsciiName(name) || !std::isfinite(value) || (value == 0 && std::signbit(value)) ||
        isSixDigitTie(value)) {
        xml.writeAttribute(name, QString::number(value, 'g', 6));
        return;
    }
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    appendName(*bytes, name);
    bytes->append(digits, result.ptr - digits);
    bytes->append('"');
}

void writeTextAttribute(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    // Texts of characters that are neither escaped nor dropped (and no surrogates) go in as UTF-8 at once;
    // any other text takes the stream writer's way.
    QByteArray *bytes = directBytes(xml);
    bool plain = bytes != nullptr && isAsciiName(name);
    for (qsizetype i = 0; plain && i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        plain = c >= 0x20 && c < 0xD800 && c != u'<' && c != u'>' && c != u'&' && c != u'"';
    }
    if (!plain) {
        xml.writeAttribute(name, rufXml::isSafeText(value) ? value : rufXml::safeText(value));
        return;
    }
    appendName(*bytes, name);
    const qsizetype at = bytes->size();
    bytes->resize(at + value.size() * 3 + 1);
    char *const start = bytes->data() + at;
    char *out = start;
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
    bytes->resize(at + (out - start));
}

} // namespace sdxml
