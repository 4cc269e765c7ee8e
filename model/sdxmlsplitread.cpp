#include "model/sdxmlsplitread.h"

#include "model/sdlogging.h"
#include "model/sdpinsignals.h"
#include "model/sdschematic.h"
#include "model/sdxmlcodec.h"
#include "rules/rufdesignrules.h"

#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QXmlStreamReader>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string.h>
#include <unistd.h>
#include <utility>

namespace sdxml {

namespace {

std::atomic<ReadStepHook> readStepHook{nullptr};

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

void setReadStepHook(ReadStepHook hook)
{
    readStepHook = hook;
}

void readStep(const QString &path, ReadStep step)
{
    if (const ReadStepHook hook = readStepHook)
        hook(path, step);
}

namespace {

// A sheet is found by its start tag ("<CIR" and a blank) and ends at the first end tag "</CIR>" after it: the
// writer neither nests sheets nor writes their tags otherwise. Searching for these longer patterns rather
// than every "<" or the name alone keeps the scan near the speed of memory; the readers of the spans find out
// when a span is not one whole sheet.
constexpr char sheetStart[] = "<CIR ";
constexpr char sheetEnd[] = "</CIR>";
constexpr qint64 sheetStartSize = sizeof sheetStart - 1;
constexpr qint64 sheetEndSize = sizeof sheetEnd - 1;

// The places of the sheet start and end tags that begin in [from, to), in file order.
struct SheetTags
{
    QList<qint64> starts;
    // For each start tag, the place of its ">" and whether it is an empty-element tag, as far as the searcher
    // saw it; -1 where the tag went on past what it saw.
    QList<std::pair<qint64, bool>> startEnds;
    QList<qint64> ends;
    bool utf8 = true; // the part is well-formed UTF-8
};

// Adds the places (plus offset) of the sheet start and end tags beginning in [from, to) of data. One pass
// from "<" to "<" costs less than a search for each pattern: a "<" stands every fifty bytes or so.
void findTagPlaces(const uchar *data, qint64 size, qint64 from, qint64 to, qint64 offset, SheetTags &tags)
{
    for (qint64 i = from; i < to;) {
        const void *hit = std::memchr(data + i, '<', std::size_t(to - i));
        if (!hit)
            break;
        const qint64 at = static_cast<const uchar *>(hit) - data;
        if (at + sheetStartSize <= size && std::memcmp(data + at, sheetStart, sheetStartSize) == 0)
            tags.starts.append(at + offset);
        else if (at + sheetEndSize <= size && std::memcmp(data + at, sheetEnd, sheetEndSize) == 0)
            tags.ends.append(at + offset);
        i = at + 1;
    }
}

void findSheetTags(const uchar *data, qint64 size, qint64 from, qint64 to, qint64 offset, SheetTags &tags)
{
    tags.utf8 = tags.utf8 && isUtf8(data, size, from, to);
    qsizetype found = tags.starts.size();
    findTagPlaces(data, size, from, to, offset, tags);
    // The ends of the start tags while their bytes are at hand: the thread that puts the sheets together
    // then need not look at these places of a file just mapped.
    for (; found < tags.starts.size(); ++found) {
        const qint64 end = tagEnd(data, size, tags.starts.at(found) - offset);
        tags.startEnds.append(end < 0 ? std::pair<qint64, bool>(-1, false)
                                      : std::pair<qint64, bool>(end + offset, data[end - 1] == '/'));
    }
}

// Reads size bytes at the position; false when the file ends before or cannot be read.
bool readFully(int descriptor, char *data, qint64 size, qint64 position)
{
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, data, size_t(size), off_t(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= got;
        position += got;
    }
    return true;
}

// The tags of the part [from, to) of the file, read in blocks through the descriptor: a file's pages mapped
// into memory cost most when they are first looked at, and a block read into the same buffer again and again
// costs only its copy. The block is small, so that the buffer is taken from the heap rather than from fresh
// pages of the system, each of which costs more than the calls of a small block.
void findSheetTags(int descriptor, qint64 size, qint64 from, qint64 to, SheetTags &tags)
{
    constexpr qint64 block = qint64(1) << 16;
    constexpr qint64 before = 3; // the lead byte of a UTF-8 sequence going on into the block
    // The rest of a sequence or tag beginning near the block's end (a sheet's start tag, with its attributes,
    // is mostly shorter).
    constexpr qint64 after = 4096;
    QByteArray buffer(block + before + after, Qt::Uninitialized);
    const uchar *bytes = reinterpret_cast<const uchar *>(buffer.constData());
    for (qint64 at = from; at < to && tags.utf8; at += block) {
        const qint64 end = std::min(to, at + block);
        const qint64 first = std::max<qint64>(0, at - before);
        const qint64 last = std::min(size, end + after);
        if (!readFully(descriptor, buffer.data(), last - first, first)) {
            tags.utf8 = false; // not read: the file is not taken as plain
            return;
        }
        findSheetTags(bytes, last - first, at - first, end - first, first, tags);
    }
}

} // namespace

bool findSheetSpans(const uchar *data, qint64 size, QList<SheetSpan> &spans,
                    const std::function<void(const SheetSpan &)> &found, bool checkMarkup, QThreadPool *pool,
                    int parts, int descriptor)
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

    // The tags, searched for in parts of the file at once when a pool is given: the first look at each part
    // of a file just mapped is what costs most.
    if (!pool || size - at < (qint64(1) << 20))
        parts = 1;
    QList<SheetTags> tags(std::max(1, parts));
    if (tags.size() == 1) {
        findSheetTags(data, size, at, size, 0, tags[0]);
    } else {
        QSemaphore done;
        const qint64 partSize = (size - at) / tags.size() + 1;
        for (qsizetype part = 0; part < tags.size(); ++part) {
            const qint64 from = at + part * partSize;
            const qint64 to = std::min(size, from + partSize);
            pool->start([&, part, from, to] {
                if (descriptor >= 0)
                    findSheetTags(descriptor, size, from, to, tags[part]);
                else
                    findSheetTags(data, size, from, to, 0, tags[part]);
                done.release();
            });
        }
        done.acquire(int(tags.size()));
    }

    for (const SheetTags &part : std::as_const(tags)) {
        if (!part.utf8)
            return false;
    }
    if (!isUtf8(data, size, 0, at))
        return false;

    // Each sheet from a start tag after the sheet before to the first end tag after its start tag.
    qsizetype endPart = 0;
    qsizetype endIndex = 0;
    const auto nextEnd = [&](qint64 after) -> qint64 {
        for (; endPart < tags.size(); ++endPart, endIndex = 0) {
            const QList<qint64> &ends = tags.at(endPart).ends;
            while (endIndex < ends.size() && ends.at(endIndex) < after)
                ++endIndex;
            if (endIndex < ends.size())
                return ends.at(endIndex);
        }
        return -1;
    };
    qint64 next = at; // where the next sheet may start
    for (const SheetTags &part : std::as_const(tags)) {
        for (qsizetype i = 0; i < part.starts.size(); ++i) {
            const qint64 start = part.starts.at(i);
            if (start < next)
                continue;
            auto [end, empty] = part.startEnds.at(i);
            if (end < 0) {
                end = tagEnd(data, size, start);
                empty = end > 0 && data[end - 1] == '/';
            }
            if (end < 0) {
                spans.clear();
                return false;
            }
            if (empty) {
                next = end + 1;
            } else {
                const qint64 close = nextEnd(end);
                if (close < 0) {
                    spans.clear();
                    return false;
                }
                next = close + sheetEndSize;
            }
            spans.append({start, next});
            if (found)
                found(spans.last());
        }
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

SheetSpan findRootPart(const uchar *data, qint64 size, const QList<SheetSpan> &sheets, const char *name)
{
    const QByteArray start = QByteArray("<") + name;
    const QByteArray end = QByteArray("</") + name + '>';
    // Every start tag of the name outside the sheets.
    QList<qint64> starts;
    qint64 from = 0;
    for (qsizetype i = 0; i <= sheets.size() && starts.size() < 2; ++i) {
        const qint64 to = i < sheets.size() ? sheets.at(i).from : size;
        for (qint64 at = from; at < to && starts.size() < 2;) {
            const void *hit =
                memmem(data + at, std::size_t(to - at), start.constData(), std::size_t(start.size()));
            if (!hit)
                break;
            at = static_cast<const uchar *>(hit) - data;
            const qint64 after = at + start.size();
            if (after < size && (isBlank(data[after]) || data[after] == '/' || data[after] == '>'))
                starts.append(at);
            at = after;
        }
        if (i < sheets.size())
            from = sheets.at(i).to;
    }
    if (starts.size() != 1)
        return {};
    const qint64 tag = tagEnd(data, size, starts.first());
    if (tag < 0 || data[tag - 1] == '/')
        return {};
    const void *close = memmem(data + tag, std::size_t(size - tag), end.constData(), std::size_t(end.size()));
    if (!close)
        return {};
    return {starts.first(), static_cast<const uchar *>(close) - data + end.size()};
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

FileRoot findRoot(int fileDescriptor)
{
    FileRoot root;
    FileWindowDevice window(fileDescriptor, 0, rootSearchSize);
    if (!window.open(QIODevice::ReadOnly))
        return root;
    QXmlStreamReader reader(&window);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    root.line = reader.lineNumber();
    if (reader.isStartElement()) {
        root.name = reader.name().toString();
    } else if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError &&
               FileStamp::of(fileDescriptor).size > rootSearchSize) {
        root.error =
            QStringLiteral("no schematic file: no root element in its first %1 bytes").arg(rootSearchSize);
    } else {
        root.error = reader.errorString();
    }
    return root;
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
    bool signalsSet = false; // its pins and nets have their signals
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

SDSchematic::ReadWay SDSchematic::readSheetsApart(const QString &path, const SDProgress &reportTo,
                                                  QList<SDProgressStep> &given)
{
    const int threads = readThreads();
    // Only a design that holds nothing yet, so that a read given up leaves it as it was.
    if (threads < 2 || !holdsNothing() || !ownReading())
        return ReadWay::NotTaken;

    // The file in memory for the scan and every reader; it outlives the workers.
    QFile file(readFrom(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return ReadWay::NotTaken;
    const int descriptor = file.handle();
    FileBytes fileBytes(file);
    readStep(path, ReadStep::BytesTaken);
    const qint64 size = fileBytes.size();
    const uchar *data = fileBytes.data();
    const auto notTaken = [&] { return fileBytes.changed() ? ReadWay::FileChanged : ReadWay::NotTaken; };
    if (!data)
        return notTaken();

    // Once the scan has found every sheet, each goes to a worker. The workers and the reader of the rest
    // read the plain form themselves; a span that is no whole sheet in that form, or a rest that is not in
    // it, gives the whole read up.
    QList<SheetSpan> spans;
    QList<SheetResult> results;
    QMutex mutex;
    QWaitCondition finished;
    std::atomic<bool> cancel{false};
    // The sheets found and not yet taken up by a worker, and whether the scan is over: a worker that finds
    // nothing left to read gives its buffer back, so that the buffers do not stay beside the sheets read.
    std::atomic<qsizetype> waiting{0};
    std::atomic<bool> scanned{false};
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    // The signal list and the page indexes, each held once beside the sheets, are read apart as well: they
    // make most of the rest of the file. Each fills members of its own.
    static const char *const partNames[] = {"signallist", "comppages", "netpages"};
    struct Part
    {
        SheetSpan span;
        int kind = 0; // in partNames
        bool ok = false;
    };
    QList<Part> parts;
    // Made from the signal list by the worker that read it, as soon as it is read: the sheets read after
    // that get their pins' and nets' signals from it in their own workers.
    std::unique_ptr<SDPinSignalIndex> pinSignals;
    std::atomic<const SDPinSignalIndex *> pinSignalsMade{nullptr};
    const auto readPart = [this](XmlReader &xml, int kind) {
        if (kind == 0)
            readSignalList(xml);
        else if (kind == 1)
            readCompPages(xml);
        else
            readNetPages(xml);
    };
    // Reads piece i: sheet i, or past the sheets, a part; pieces of a higher priority are taken up first.
    const auto readPiece = [&](qsizetype piece, int priority) {
        const SheetSpan span = piece < spans.size() ? spans.at(piece) : parts.at(piece - spans.size()).span;
        ++waiting;
        const auto work = [&, span, piece] {
            --waiting;
            // One pool for every sheet the worker reads, so that equal texts and tables of different
            // sheets (a net's label, a part name) are held once, as in a read in one pass; it ends with
            // the thread.
            thread_local TextPool texts;
            SDSheet sheet;
            bool ok = false;
            bool signalsSet = false;
            const qint64 length = span.to - span.from;
            const auto readAll = [&ok](XmlReader &xml) {
                while (!xml.atEnd())
                    xml.readNext();
                ok = xml.tokenType() == QXmlStreamReader::EndDocument;
            };
            if (cancel) {
                // Not read: the read is given up.
            } else if (piece >= spans.size()) {
                // A part is read where the file's bytes lie, its pages handed back as it goes on: it
                // takes no buffer beside the sheets'.
                // A pool of its own, so that its texts and the sheets' do not crowd each other out.
                TextPool partTexts;
                XmlReader xml(reinterpret_cast<const char *>(data) + span.from, length);
                if (fileBytes.isMapped())
                    xml.releaseReadPages();
                toFirstStartTag(xml);
                const int kind = parts.at(piece - spans.size()).kind;
                if (xml.isStartElement() && xml.name() == QLatin1String(partNames[kind]))
                    readPart(xml, kind);
                readAll(xml);
                if (ok && kind == 0 && !cancel && !signalsById.isEmpty()) {
                    pinSignals = std::make_unique<SDPinSignalIndex>(signalsById);
                    pinSignalsMade = pinSignals.get();
                }
            } else {
                // The span in a buffer the worker keeps for the next: see findSheetTags.
                thread_local QByteArray bytes;
                if (bytes.size() < length)
                    bytes.resize(length);
                if (readFully(descriptor, bytes.data(), length, span.from)) {
                    XmlReader xml(bytes.constData(), length);
                    toFirstStartTag(xml);
                    if (xml.isStartElement() && is(xml.name(), u"CIR"))
                        readCir(xml, sheet);
                    readAll(xml);
                }
                if (ok) {
                    if (const SDPinSignalIndex *index = pinSignalsMade.load()) {
                        index->assign(sheet);
                        signalsSet = true;
                    }
                }
                if (scanned && waiting == 0)
                    bytes = QByteArray();
            }
            QMutexLocker lock(&mutex);
            if (piece >= spans.size()) {
                parts[piece - spans.size()].ok = ok;
                return;
            }
            SheetResult &result = results[piece];
            result.sheet = std::move(sheet);
            result.ok = ok;
            result.signalsSet = signalsSet;
            result.done = true;
            finished.wakeAll();
        };
        pool.start(work, priority);
    };
    // What the reader of the rest leaves out: the sheets and the parts, in file order; for each the sheet
    // it is, or -1 for a part.
    QList<SheetSpan> leftOut;
    QList<qsizetype> leftOutSheet;
    const bool plain = findSheetSpans(data, size, spans, {}, false, &pool, threads, descriptor);
    if (plain && spans.size() >= 2) {
        // The sheets go to the workers at once, the largest first, so that no thread is left with a large one
        // when the others are done; the parts are looked for meanwhile and go before the sheets still
        // waiting.
        QList<qsizetype> order(spans.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&spans](qsizetype a, qsizetype b) {
            return spans.at(a).to - spans.at(a).from > spans.at(b).to - spans.at(b).from;
        });
        results.resize(spans.size());
        for (const qsizetype piece : std::as_const(order))
            readPiece(piece, 0);

        for (int kind = 0; kind < int(std::size(partNames)); ++kind) {
            const SheetSpan span = findRootPart(data, size, spans, partNames[kind]);
            if (span.to > span.from)
                parts.append({span, kind, false});
        }
        QList<std::pair<SheetSpan, qsizetype>> all;
        for (qsizetype i = 0; i < spans.size(); ++i)
            all.append({spans.at(i), i});
        for (const Part &part : std::as_const(parts))
            all.append({part.span, -1});
        std::sort(all.begin(), all.end(),
                  [](const auto &a, const auto &b) { return a.first.from < b.first.from; });
        // A part around or within another piece is read with the rest after all.
        for (qsizetype i = 1; i < all.size(); ++i) {
            if (all.at(i).first.from < all.at(i - 1).first.to)
                parts.clear();
        }
        for (const auto &[span, sheet] : std::as_const(all)) {
            if (sheet >= 0 || !parts.isEmpty()) {
                leftOut.append(span);
                leftOutSheet.append(sheet);
            }
        }
        for (qsizetype part = 0; part < parts.size(); ++part)
            readPiece(spans.size() + part, 1);
    }
    scanned = true;
    readStep(path, ReadStep::SheetsFound);
    if (!plain || spans.size() < 2) {
        cancel = true;
        pool.clear();
        pool.waitForDone();
        return notTaken();
    }

    qCDebug(lcModel) << "sheets read apart:" << spans.size();
    const SDProgress progress = keepingReports(reportTo, given);
    const QString savedName = name;
    const int savedSheetCount = sheetCount;
    const SDInstance savedInstance = instance;

    // The rest of the file is read on a thread of its own, which notes where each sheet stood; this thread
    // meanwhile reports each sheet, in that order, as soon as its worker is done, so that progress shows
    // while the file is read. The sheets are taken from their workers once everything is read.
    QList<qsizetype> taken; // the sheets in the order the rest holds them
    bool restDone = false;
    bool ok = false;
    XmlReader xml(reinterpret_cast<const char *>(data), size);
    xml.leaveOut(leftOut);
    if (fileBytes.isMapped())
        xml.releaseReadPages();
    toFirstStartTag(xml);
    if (xml.isStartElement() && is(xml.name(), u"SDSCM")) {
        const int total = readRootAttributes(xml, path, progress);
        const std::unique_ptr<QThread> rest(QThread::create([&] {
            TextPool texts;
            bool read = readRootElements(xml, total, {}, [&](qsizetype index) {
                QMutexLocker lock(&mutex);
                if (index < 0 || index >= leftOutSheet.size())
                    return false;
                if (leftOutSheet.at(index) < 0)
                    return true; // a part, read apart
                taken.append(leftOutSheet.at(index));
                finished.wakeAll();
                return true;
            });
            read = read && xml.tokenType() == QXmlStreamReader::EndDocument;
            readStep(path, ReadStep::RestRead);
            QMutexLocker lock(&mutex);
            ok = read;
            restDone = true;
            finished.wakeAll();
        }));
        rest->start();
        bool failed = false;
        qsizetype reported = 0;
        QMutexLocker lock(&mutex);
        for (;;) {
            if (!failed && reported < taken.size() && results.at(taken.at(reported)).done) {
                const SheetResult &result = results.at(taken.at(reported++));
                if (!result.ok) {
                    // The read is given up: the sheets still waiting need not be read.
                    failed = true;
                    cancel = true;
                    continue;
                }
                if (progress && !result.sheet.name.isEmpty()) {
                    const int number = result.sheet.sheetnr;
                    lock.unlock();
                    progress(number, total, QString());
                    lock.relock();
                }
                continue;
            }
            if (restDone && (failed || !ok || reported == taken.size()))
                break;
            finished.wait(&mutex);
        }
        lock.unlock();
        rest->wait();
        ok = ok && !failed;
    }
    if (!ok) {
        cancel = true;
        pool.clear();
    }
    pool.waitForDone();
    for (const SheetResult &result : std::as_const(results))
        ok = ok && result.ok;
    for (const Part &part : std::as_const(parts))
        ok = ok && part.ok;
    if (ok && !signalsById.isEmpty()) {
        // The sheets read before the signal list (or all, when it was read with the rest) get their signals
        // now, on the workers.
        if (!pinSignals)
            pinSignals = std::make_unique<SDPinSignalIndex>(signalsById);
        for (SheetResult &result : results) {
            if (!result.signalsSet)
                pool.start([&index = *pinSignals, &result] { index.assign(result.sheet); });
        }
        pool.waitForDone();
    }
    if (ok) {
        for (const qsizetype index : std::as_const(taken)) {
            SDSheet &sheet = results[index].sheet;
            if (!sheet.name.isEmpty()) {
                const int number = sheet.sheetnr;
                sheets.emplace(number, std::move(sheet));
            }
        }
    }
    const ReadWay way = ok && !fileBytes.changed() ? ReadWay::Read : notTaken();
    fileBytes.release();
    if (way == ReadWay::Read)
        return way;

    // Given up: the design goes back to what it held, and the file is read in one pass (unless it changed).
    forgetRead(savedName, savedSheetCount, savedInstance);
    return way;
}
