#include "model/sdxmlsplitread.h"

#include "model/sdlogging.h"
#include "model/sdschematic.h"
#include "model/sdxmlcodec.h"
#include "rules/rufdesignrules.h"

#include <QFile>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string.h>
#include <unistd.h>

namespace sdxml {

namespace {

bool isBlank(uchar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name at `at` is `name`, ended by a blank, "/" or ">".
template <std::size_t N> bool nameAt(const uchar *data, qint64 size, qint64 at, const char (&name)[N])
{
    constexpr qint64 length = N - 1;
    if (at + length >= size || std::memcmp(data + at, name, length) != 0)
        return false;
    const uchar after = data[at + length];
    return isBlank(after) || after == '/' || after == '>';
}

// The ">" that ends the tag starting at `at`, past quoted values; -1 when there is none.
qint64 tagEnd(const uchar *data, qint64 size, qint64 at)
{
    uchar quote = 0;
    for (qint64 i = at + 1; i < size; ++i) {
        const uchar c = data[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return -1;
}

constexpr char standInAttribute[] = "span";

} // namespace

bool findSheetSpans(const uchar *data, qint64 size, QList<SheetSpan> &spans,
                    const std::function<void(const SheetSpan &)> &found, bool checkMarkup)
{
    spans.clear();
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    constexpr qint64 declarationSize = sizeof declaration - 1;
    qint64 at = 0;
    if (size >= declarationSize && std::memcmp(data, declaration, declarationSize) == 0)
        at = declarationSize;
    while (at < size && isBlank(data[at]))
        ++at;
    if (at >= size || data[at] != '<' || !nameAt(data, size, at + 1, "SDSCM"))
        return false;
    // Every "<" but those checked below starts a tag: the sheet elements are found by their name.
    int depth = 0; // sheet elements open, 0 outside any
    qint64 start = 0;
    static const char name[] = "CIR";
    for (qint64 i = at; i < size;) {
        const void *hit0 = memmem(data + i, std::size_t(size - i), name, 3);
        if (!hit0)
            break;
        const qint64 hit = static_cast<const uchar *>(hit0) - data;
        i = hit + 3;
        if (!nameAt(data, size, hit, name))
            continue;
        if (data[hit - 1] == '/' && data[hit - 2] == '<') {
            if (depth > 0 && --depth == 0) {
                const void *close = std::memchr(data + hit, '>', std::size_t(size - hit));
                if (!close) {
                    spans.clear();
                    return false;
                }
                i = static_cast<const uchar *>(close) - data + 1;
                spans.append({start, i});
                if (found)
                    found(spans.last());
            }
            continue;
        }
        if (data[hit - 1] != '<')
            continue;
        const qint64 end = tagEnd(data, size, hit - 1);
        if (end < 0) {
            spans.clear();
            return false;
        }
        const bool empty = data[end - 1] == '/';
        if (depth == 0) {
            start = hit - 1;
            if (empty) {
                spans.append({start, end + 1});
                if (found)
                    found(spans.last());
            } else {
                depth = 1;
            }
        } else if (!empty) {
            ++depth;
        }
        i = end + 1;
    }
    if (depth != 0) {
        spans.clear();
        return false;
    }
    // No comments, CDATA sections, processing instructions or DTD: a "<" followed by "!" or "?".
    if (!checkMarkup)
        return true;
    for (const char mark : {'!', '?'}) {
        for (qint64 i = at; i < size;) {
            const void *place = std::memchr(data + i, mark, std::size_t(size - i));
            if (!place)
                break;
            i = static_cast<const uchar *>(place) - data;
            if (data[i - 1] == '<') {
                spans.clear();
                return false;
            }
            ++i;
        }
    }
    return true;
}

QByteArray sheetStandIn(qsizetype index)
{
    return "<CIR " + QByteArray(standInAttribute) + "=\"" + QByteArray::number(index) + "\"/>";
}

qsizetype standInIndex(QStringView value)
{
    bool ok = false;
    const qsizetype index = value.toLongLong(&ok);
    return ok && index >= 0 ? index : -1;
}

namespace {

// Reads up to size bytes at the position; -1 on a failure.
qint64 readAt(int descriptor, char *data, qint64 size, qint64 position)
{
    for (;;) {
        const ssize_t got = ::pread(descriptor, data, size_t(size), off_t(position));
        if (got >= 0 || errno != EINTR)
            return qint64(got);
    }
}

} // namespace

bool DescriptorDevice::open(OpenMode mode)
{
    return descriptor >= 0 && QIODevice::open(mode | QIODevice::Unbuffered);
}

FileWindowDevice::FileWindowDevice(int fileDescriptor, qint64 from, qint64 to)
    : DescriptorDevice(fileDescriptor), position(from), left(to - from)
{
}

qint64 FileWindowDevice::readData(char *data, qint64 maxSize)
{
    if (left <= 0)
        return 0;
    const qint64 got = readAt(descriptor, data, std::min(maxSize, left), position);
    if (got > 0) {
        left -= got;
        position += got;
    }
    return got;
}

SheetlessDevice::SheetlessDevice(int fileDescriptor, const QList<SheetSpan> &sheetSpans)
    : DescriptorDevice(fileDescriptor), spans(sheetSpans)
{
}

qint64 SheetlessDevice::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize) {
        if (!standIn.isEmpty()) {
            const qint64 n = std::min(maxSize - done, qint64(standIn.size()));
            std::memcpy(data + done, standIn.constData(), std::size_t(n));
            standIn.remove(0, n);
            done += n;
            continue;
        }
        if (next < spans.size() && position == spans.at(next).from) {
            standIn = sheetStandIn(next);
            position = spans.at(next).to;
            ++next;
            continue;
        }
        qint64 want = maxSize - done;
        if (next < spans.size())
            want = std::min(want, spans.at(next).from - position);
        const qint64 got = readAt(descriptor, data + done, want, position);
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break;
        position += got;
        done += got;
    }
    return done;
}

} // namespace sdxml

using namespace sdxml;

namespace {

std::atomic<int> readThreadSetting{0};

// A sheet read apart, handed from its worker to the reading thread.
struct SheetResult
{
    SDSheet sheet;
    bool done = false;
    bool ok = false;
};

void toFirstStartTag(XmlReader &xml)
{
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
}

} // namespace

void SDSchematic::setReadThreads(int count)
{
    readThreadSetting = std::max(0, count);
}

int SDSchematic::readThreads()
{
    const int setting = readThreadSetting;
    return setting > 0 ? setting : std::max(1, QThread::idealThreadCount());
}

bool SDSchematic::readSheetsApart(const QString &path, const SDProgress &reportTo,
                                  QList<SDProgressStep> &given, bool &refused)
{
    refused = false;
    const int threads = readThreads();
    // Only a design that holds nothing yet, so that a read given up leaves it as it was.
    if (threads < 2 || !holdsNothing())
        return false;

    // The file in memory for the scan and every reader; it outlives the workers.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    if (!data)
        return false;

    // Each sheet goes to a worker as soon as the scan has found it. The workers and the reader of the rest
    // read the plain form themselves; a sheet or a rest that is not plain gives the whole read up.
    QList<SheetSpan> spans;
    QList<SheetResult> results;
    QMutex mutex;
    QWaitCondition finished;
    std::atomic<bool> cancel{false};
    std::atomic<bool> notPlain{false};
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    const auto readSheet = [&](const SheetSpan &span) {
        qsizetype index = 0;
        {
            QMutexLocker lock(&mutex);
            index = results.size();
            results.append(SheetResult());
        }
        pool.start([&, span, index] {
            TextPool texts;
            SDSheet sheet;
            bool ok = false;
            if (!cancel) {
                XmlReader xml(reinterpret_cast<const char *>(data) + span.from, span.to - span.from);
                toFirstStartTag(xml);
                if (xml.isStartElement() && is(xml.name(), u"CIR")) {
                    readCir(xml, sheet);
                    while (!xml.atEnd())
                        xml.readNext();
                }
                ok = xml.tokenType() == QXmlStreamReader::EndDocument;
                if (xml.refused())
                    notPlain = true;
            }
            QMutexLocker lock(&mutex);
            SheetResult &result = results[index];
            result.sheet = std::move(sheet);
            result.ok = ok;
            result.done = true;
            finished.wakeAll();
        });
    };
    const bool plain = findSheetSpans(data, size, spans, readSheet, false);
    if (!plain || spans.size() < 2) {
        cancel = true;
        pool.clear();
        pool.waitForDone();
        return false;
    }

    qCDebug(lcModel) << "sheets read apart:" << spans.size();
    SDProgress progress;
    if (reportTo) {
        progress = [&](int done, int total, const QString &fileName) {
            given.append({done, total, fileName});
            reportTo(done, total, fileName);
        };
    }
    const QString savedName = name;
    const int savedSheetCount = sheetCount;
    const SDInstance savedInstance = instance;

    // The rest of the file, each sheet taken from its worker where it stood.
    bool ok = false;
    {
        TextPool texts;
        XmlReader xml(reinterpret_cast<const char *>(data), size);
        xml.leaveOut(spans);
        toFirstStartTag(xml);
        if (xml.isStartElement() && is(xml.name(), u"SDSCM")) {
            const int total = readRootAttributes(xml, path, progress);
            ok = readRootElements(xml, total, progress, [&](XmlReader &standIn, SDSheet &sheet) {
                const qsizetype index = standInIndex(standIn.attribute(u"span"));
                QMutexLocker lock(&mutex);
                if (index < 0 || index >= results.size())
                    return false;
                while (!results.at(index).done)
                    finished.wait(&mutex);
                SheetResult &result = results[index];
                if (!result.ok)
                    return false;
                sheet = std::move(result.sheet);
                return true;
            });
            ok = ok && xml.tokenType() == QXmlStreamReader::EndDocument;
        }
        if (xml.refused())
            notPlain = true;
    }
    if (!ok) {
        cancel = true;
        pool.clear();
    }
    pool.waitForDone();
    file.unmap(const_cast<uchar *>(data));
    for (const SheetResult &result : std::as_const(results))
        ok = ok && result.ok;
    if (ok)
        return true;

    // Given up: the design goes back to what it held, and the file is read in one pass.
    refused = notPlain;
    forgetRead(savedName, savedSheetCount, savedInstance);
    return false;
}
