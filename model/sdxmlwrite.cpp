#include "model/sdxmlwrite.h"

#include "base/xmltext.h"

#include <QIODevice>
#include <QList>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>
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
    ~BlockDevice() override { textWriter.reset(); }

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
    // Takes storage's memory for the bytes from here on, dropping what is held; take() gives it back
    // with the bytes held (filled() of them), so that the memory serves again without fresh pages.
    void adopt(QByteArray &&storage)
    {
        buffer = std::move(storage);
        buffer.resize(std::max(buffer.size(), buffer.capacity()));
        start = buffer.data();
        used = 0;
    }
    QByteArray take()
    {
        QByteArray taken = std::move(buffer);
        buffer = QByteArray();
        start = nullptr;
        used = 0;
        return taken;
    }

    // A stream writer of its own, past a start tag, that writes texts here as the document's writer would.
    QXmlStreamWriter &texts()
    {
        if (!textWriter) {
            textWriter = std::make_unique<QXmlStreamWriter>(this);
            muted = true;
            textWriter->writeStartElement(QStringLiteral("t"));
            textWriter->writeCharacters(QString());
            muted = false;
        }
        return *textWriter;
    }
    bool textsFailed() const { return textWriter && textWriter->hasError(); }

    // While muted, what the stream writer gives is dropped: it only catches up with what was written here.
    bool muted = false;

    // The elements inside the one the stream writer began (the root): their names, the root's indent, and
    // the stream writer's own state kept as it would keep it. The stream writer meanwhile holds the root's
    // start tag as open.
    bool treeActive = false;
    // Nesting inside a root the stream writer writes alone (its indent could not be seen).
    int qtOnlyDepth = 0;
    QString rootName;
    int rootSpaces = 0;
    int indentSpaces = 0;
    QList<QString> elements;
    bool inStart = false;
    bool inEmpty = false;
    bool lastWasStart = false;
    bool wroteSomething = false;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!muted)
            append(data, qsizetype(size));
        return size;
    }

private:
    std::unique_ptr<QXmlStreamWriter> textWriter;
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
    if (device)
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
    return !failed && !block->textsFailed();
}

void XmlFileOutput::writeBytes()
{
    if (!device) {
        if (keepBlock && block->filled() > 0) {
            const qsizetype size = block->filled();
            keepBlock(block->take(), size);
        }
        return;
    }
    given += block->filled();
    if (!failed && block->filled() > 0)
        failed = device->write(block->data(), block->filled()) != block->filled();
    block->clear();
}

void XmlFileOutput::writeApart(const QString &name, int depth, qsizetype count, int threads,
                               const std::function<void(QXmlStreamWriter &, qsizetype)> &write,
                               const std::function<void(qsizetype)> &written)
{
    // Inside an element begun by startElement the writer's state is kept here, not in the stream writer
    // that the elements formatted apart mirror: those are written here one by one.
    if (threads < 2 || count < 2 || !device || block->treeActive || block->qtOnlyDepth != 0) {
        for (qsizetype i = 0; i < count; ++i) {
            write(xml, i);
            passOn();
            written(i);
        }
        return;
    }

    // An element's bytes lie in the blocks its worker filled, in order; the first begins with what comes
    // before the element's name.
    struct Formatted
    {
        QList<QByteArray> blocks;
        QList<qsizetype> sizes;
        qsizetype from = 0; // in the first block, just past the element's name
        bool ready = false;
        bool ok = false;
    };
    QList<Formatted> formatted(count);
    // Blocks whose bytes have gone to the device serve the next elements: the memory of a few elements
    // is taken once, not that of every element.
    QList<QByteArray> spare;
    QMutex mutex;
    QWaitCondition readyOne;
    const bool autoFormatting = xml.autoFormatting();
    const int indent = xml.autoFormattingIndent();
    const QByteArray startTag = '<' + name.toUtf8();
    const auto spareBlock = [&] {
        QMutexLocker lock(&mutex);
        return spare.isEmpty() ? QByteArray(BlockBytes + BlockBytes / 4, Qt::Uninitialized)
                               : spare.takeLast();
    };

    // A worker writes its element through an output of its own, whose stream writer stands where this one
    // does: past the document's start, depth elements open. What it writes before the element's name (the
    // open start tag's end, the indent) is this writer's to write.
    const auto format = [&](qsizetype i) {
        Formatted element;
        XmlFileOutput apart(nullptr);
        apart.block->adopt(spareBlock());
        apart.keepBlock = [&](QByteArray &&bytes, qsizetype size) {
            element.blocks.append(std::move(bytes));
            element.sizes.append(size);
            apart.block->adopt(spareBlock());
        };
        QXmlStreamWriter &writer = apart.xml;
        writer.setAutoFormatting(autoFormatting);
        writer.setAutoFormattingIndent(indent);
        apart.block->muted = true;
        writer.writeStartDocument();
        for (int level = 0; level < depth; ++level)
            writer.writeStartElement(QStringLiteral("x"));
        apart.block->muted = false;
        write(writer, i);
        element.ok = !apart.block->textsFailed() && !writer.hasError() && !apart.block->treeActive &&
                     apart.block->qtOnlyDepth == 0;
        apart.writeBytes();
        apart.keepBlock = nullptr;
        QByteArray rest = apart.block->take();
        const QByteArrayView first =
            element.blocks.isEmpty()
                ? QByteArrayView()
                : QByteArrayView(element.blocks.constFirst().constData(), element.sizes.constFirst());
        const qsizetype tag = first.indexOf('<');
        element.ok = element.ok && tag >= 0 && first.sliced(tag).startsWith(startTag);
        element.from = tag + startTag.size();
        element.ready = true;
        QMutexLocker lock(&mutex);
        spare.append(std::move(rest));
        formatted[i] = std::move(element);
        readyOne.wakeAll();
    };

    // A few more elements than threads are formatted ahead, so that the workers need not wait for the
    // device, and the memory held stays that of those few.
    const qsizetype ahead = qsizetype(threads) + 1;
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    for (qsizetype i = 0; i < std::min(count, ahead); ++i)
        pool.start([&format, i] { format(i); });
    for (qsizetype i = 0; i < count; ++i) {
        Formatted done;
        {
            QMutexLocker lock(&mutex);
            while (!formatted.at(i).ready)
                readyOne.wait(&mutex);
            done = std::move(formatted[i]);
        }
        if (i + ahead < count)
            pool.start([&format, next = i + ahead] { format(next); });
        if (done.ok) {
            // The stream writer writes the start tag's beginning and learns of the element's end muted, as
            // it does for an element begun by startElement (see closeRoot).
            xml.writeStartElement(name);
            for (qsizetype b = 0; b < done.blocks.size(); ++b) {
                const qsizetype from = b == 0 ? done.from : 0;
                writeThrough(done.blocks.at(b).constData() + from, done.sizes.at(b) - from);
            }
            block->muted = true;
            xml.writeEndElement();
            block->muted = false;
        } else {
            write(xml, i);
            passOn();
        }
        {
            QMutexLocker lock(&mutex);
            for (QByteArray &bytes : done.blocks)
                spare.append(std::move(bytes));
        }
        written(i);
    }
    pool.waitForDone();
}

void XmlFileOutput::writeThrough(const char *data, qsizetype size)
{
    // Short pieces join the bytes held; a block goes to the device as it is, after them.
    if (size < BlockBytes / 4) {
        block->append(data, size);
        passOn();
        return;
    }
    writeBytes();
    given += size;
    if (!failed)
        failed = device->write(data, size) != size;
}

void passOnWritten()
{
    if (currentOutput)
        currentOutput->passOn();
}

void writeApart(QXmlStreamWriter &xml, const QString &name, int depth, qsizetype count, int threads,
                const std::function<void(QXmlStreamWriter &, qsizetype)> &write,
                const std::function<void(qsizetype)> &written)
{
    if (currentOutput && &currentOutput->writer() == &xml) {
        currentOutput->writeApart(name, depth, count, threads, write, written);
        return;
    }
    for (qsizetype i = 0; i < count; ++i) {
        write(xml, i);
        written(i);
    }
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

// True when no character of the text is escaped or dropped by the stream writer, and none is a surrogate.
bool isPlainText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0xD800 || u == u'<' || u == u'>' || u == u'&' || u == u'"')
            return false;
    }
    return true;
}

// Writes a plain text (see isPlainText) as UTF-8; out has room for three bytes a character.
char *appendPlainUtf8(char *out, const QString &text)
{
    for (const QChar c : text) {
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
    return out;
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
    if (!bytes || !isAsciiName(name) || !isPlainText(value)) {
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
    out = appendPlainUtf8(out, value);
    *out++ = '"';
    bytes->advance(out - start);
}

namespace {

void appendName(BlockDevice &bytes, const QString &name)
{
    if (!isAsciiName(name)) {
        const QByteArray utf8 = name.toUtf8();
        bytes.append(utf8.constData(), utf8.size());
        return;
    }
    char *out = bytes.room(name.size());
    for (const QChar c : name)
        *out++ = char(c.unicode());
    bytes.advance(name.size());
}

void appendIndent(BlockDevice &bytes, int spaces)
{
    char *out = bytes.room(spaces + 1);
    *out = '\n';
    std::memset(out + 1, ' ', size_t(spaces));
    bytes.advance(spaces + 1);
}

// Indent of the elements at depth level below the root.
int levelSpaces(const BlockDevice &bytes, qsizetype level)
{
    return bytes.rootSpaces + int(level) * bytes.indentSpaces;
}

// Closes a start tag still open, as the stream writer does; true when characters were the last written.
bool finishStart(BlockDevice &bytes, bool contents)
{
    const bool hadSomethingWritten = bytes.wroteSomething;
    bytes.wroteSomething = contents;
    if (!bytes.inStart)
        return hadSomethingWritten;
    if (bytes.inEmpty) {
        bytes.append("/>", 2);
        bytes.elements.removeLast();
        bytes.lastWasStart = false;
    } else {
        bytes.append(">", 1);
    }
    bytes.inStart = bytes.inEmpty = false;
    return hadSomethingWritten;
}

// The stream writer begins the root and writes the indent before it, which gives the indent of the
// elements inside. Without an indent seen (no automatic formatting, or characters just before) the
// stream writer writes the whole root itself.
void beginTree(BlockDevice &bytes, QXmlStreamWriter &xml, const QString &name)
{
    const qsizetype before = bytes.filled();
    xml.writeStartElement(name);
    const char *const written = bytes.data() + before;
    const qsizetype size = bytes.filled() - before;
    const char *const newline = static_cast<const char *>(std::memchr(written, '\n', size_t(size)));
    const int indent = xml.autoFormattingIndent();
    qsizetype spaces = 0;
    if (newline) {
        while (newline + 1 + spaces < written + size && newline[1 + spaces] == ' ')
            ++spaces;
    }
    if (!newline || !xml.autoFormatting() || indent <= 0 || newline + 1 + spaces == written + size ||
        newline[1 + spaces] != '<') {
        bytes.qtOnlyDepth = 1;
        return;
    }
    bytes.treeActive = true;
    bytes.rootName = name;
    bytes.rootSpaces = int(spaces);
    bytes.indentSpaces = indent;
    bytes.elements.clear();
    bytes.inStart = bytes.lastWasStart = true;
    bytes.inEmpty = bytes.wroteSomething = false;
}

// Writes the root's end tag, and lets the stream writer, muted, close the root too so that it goes on as
// if it had written everything inside.
void closeRoot(BlockDevice &bytes, QXmlStreamWriter &xml)
{
    bytes.treeActive = false;
    bytes.append("</", 2);
    appendName(bytes, bytes.rootName);
    bytes.append(">", 1);
    bytes.muted = true;
    xml.writeEndElement();
    bytes.muted = false;
}

void endTree(BlockDevice &bytes, QXmlStreamWriter &xml)
{
    if (bytes.inStart && !bytes.inEmpty) {
        bytes.treeActive = false;
        xml.writeEndElement();
        return;
    }
    if (!finishStart(bytes, false) && !bytes.lastWasStart)
        appendIndent(bytes, bytes.rootSpaces);
    closeRoot(bytes, xml);
}

// The output's bytes when xml writes inside a root begun there.
BlockDevice *treeBytes(QXmlStreamWriter &xml)
{
    BlockDevice *bytes = directBytes(xml);
    return bytes && bytes->treeActive ? bytes : nullptr;
}

void startInTree(BlockDevice &bytes, const QString &name)
{
    if (!finishStart(bytes, false))
        appendIndent(bytes, levelSpaces(bytes, bytes.elements.size() + 1));
    bytes.elements.append(name);
    bytes.append("<", 1);
    appendName(bytes, name);
    bytes.inStart = bytes.lastWasStart = true;
}

void charactersInTree(BlockDevice &bytes, const QString &text)
{
    finishStart(bytes, true);
    // Characters that are neither escaped nor dropped (and no surrogates) go in as UTF-8; any other text
    // is escaped by a stream writer.
    if (!isPlainText(text)) {
        bytes.texts().writeCharacters(text);
        return;
    }
    char *const begin = bytes.room(text.size() * 3);
    bytes.advance(appendPlainUtf8(begin, text) - begin);
}

void endInTree(BlockDevice &bytes, QXmlStreamWriter &xml)
{
    if (bytes.elements.isEmpty()) {
        endTree(bytes, xml);
        return;
    }
    if (bytes.inStart && !bytes.inEmpty) {
        bytes.append("/>", 2);
        bytes.lastWasStart = bytes.inStart = false;
        bytes.elements.removeLast();
        return;
    }
    if (!finishStart(bytes, false) && !bytes.lastWasStart)
        appendIndent(bytes, levelSpaces(bytes, bytes.elements.size()));
    if (bytes.elements.isEmpty()) {
        closeRoot(bytes, xml);
        return;
    }
    bytes.lastWasStart = false;
    bytes.append("</", 2);
    appendName(bytes, bytes.elements.constLast());
    bytes.append(">", 1);
    bytes.elements.removeLast();
}

} // namespace

void startElement(QXmlStreamWriter &xml, const QString &name)
{
    BlockDevice *bytes = directBytes(xml);
    if (bytes && bytes->treeActive) {
        startInTree(*bytes, name);
    } else if (bytes && bytes->qtOnlyDepth == 0) {
        beginTree(*bytes, xml, name);
    } else {
        if (bytes)
            ++bytes->qtOnlyDepth;
        xml.writeStartElement(name);
    }
}

void emptyElement(QXmlStreamWriter &xml, const QString &name)
{
    if (BlockDevice *bytes = treeBytes(xml)) {
        startInTree(*bytes, name);
        bytes->inEmpty = true;
    } else {
        xml.writeEmptyElement(name);
    }
}

void endElement(QXmlStreamWriter &xml)
{
    BlockDevice *bytes = directBytes(xml);
    if (bytes && bytes->treeActive) {
        endInTree(*bytes, xml);
        return;
    }
    if (bytes && bytes->qtOnlyDepth > 0)
        --bytes->qtOnlyDepth;
    xml.writeEndElement();
}

void textElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    if (BlockDevice *bytes = treeBytes(xml)) {
        startInTree(*bytes, name);
        charactersInTree(*bytes, text);
        endInTree(*bytes, xml);
    } else {
        xml.writeTextElement(name, text);
    }
}

void characters(QXmlStreamWriter &xml, const QString &text)
{
    if (BlockDevice *bytes = treeBytes(xml))
        charactersInTree(*bytes, text);
    else
        xml.writeCharacters(text);
}

void entityReference(QXmlStreamWriter &xml, const QString &name)
{
    if (BlockDevice *bytes = treeBytes(xml)) {
        finishStart(*bytes, true);
        bytes->append("&", 1);
        appendName(*bytes, name);
        bytes->append(";", 1);
    } else {
        xml.writeEntityReference(name);
    }
}

} // namespace sdxml
