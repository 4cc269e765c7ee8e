#pragma once

// Helpers shared by the fuzz harnesses: the readers under test take paths or C streams, so an input is
// written to a scratch directory of this process first.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace fuzz {

// The process's scratch directory, made on first use: under TMPDIR when it is set, else in memory
// (/dev/shm) where the machine has it, else under /tmp. Saves sync their files to the device, which on a
// disk costs more than the whole reading and writing of an input.
inline const QString &scratchDir()
{
    static const QString dir = [] {
        QString base = qEnvironmentVariable("TMPDIR");
        if (base.isEmpty())
            base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                      : QStringLiteral("/tmp");
        const QString path = QStringLiteral("%1/qb-fuzz-%2").arg(base).arg(qint64(getpid()));
        QDir().mkpath(path);
        // Removed at a normal exit; a run stopped by a finding keeps it, with the texts compared.
        static char removed[4096];
        const QByteArray name = QFile::encodeName(path);
        if (name.size() < qsizetype(sizeof removed)) {
            std::memcpy(removed, name.constData(), size_t(name.size()) + 1);
            std::atexit([] { QDir(QFile::decodeName(removed)).removeRecursively(); });
        }
        return path;
    }();
    return dir;
}

inline QString scratchPath(const QString &name)
{
    return scratchDir() + QLatin1Char('/') + name;
}

// Writes bytes to the file at path, replacing it.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A read-only C stream over the bytes (which must outlive it); an empty input reads as an empty file.
inline FILE *openMemory(QByteArray &bytes)
{
    return bytes.isEmpty() ? std::fopen("/dev/null", "r") : fmemopen(bytes.data(), size_t(bytes.size()), "r");
}

// Splits an input holding several files at each separator line "--8<--".
inline QList<QByteArray> splitParts(const QByteArray &input, int maxParts)
{
    static const QByteArray separator("\n--8<--\n");
    QList<QByteArray> parts;
    qsizetype from = 0;
    while (parts.size() + 1 < maxParts) {
        const qsizetype at = input.indexOf(separator, from);
        if (at < 0)
            break;
        parts.append(input.mid(from, at - from));
        from = at + separator.size();
    }
    parts.append(input.mid(from));
    while (parts.size() < maxParts)
        parts.append(QByteArray());
    return parts;
}

inline QString scratchPath(const QString &name);
inline void writeBytes(const QString &path, const QByteArray &bytes);

// Stops the run on a broken invariant; libFuzzer keeps the input as a crash. The two texts compared are
// shown in part and kept whole in the scratch directory ("broken-first", "broken-second").
[[noreturn]] inline void fail(const char *what, const QByteArray &first = {}, const QByteArray &second = {})
{
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
    if (!first.isNull() || !second.isNull()) {
        writeBytes(scratchPath(QStringLiteral("broken-first")), first);
        writeBytes(scratchPath(QStringLiteral("broken-second")), second);
        std::fprintf(stderr, "--- first (%lld bytes, %s)\n%.*s\n--- second (%lld bytes)\n%.*s\n",
                     qlonglong(first.size()), qPrintable(scratchPath(QStringLiteral("broken-first"))),
                     int(qMin<qsizetype>(first.size(), 4000)), first.constData(), qlonglong(second.size()),
                     int(qMin<qsizetype>(second.size(), 4000)), second.constData());
    }
    std::abort();
}

// Silences the readers' debug lines, which would slow the run down.
inline void quietMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
}

} // namespace fuzz

#include "base/sdxmlreader.h"
#include "rules/rufxmlin.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <type_traits>

namespace fuzz {

template <class Record, class = void> struct ReadsThroughXmlReader : std::false_type
{
};
template <class Record>
struct ReadsThroughXmlReader<
    Record, std::void_t<decltype(std::declval<Record &>().readXml(std::declval<sdxml::XmlReader &>()))>>
    : std::true_type
{
};

// Reads the element the stream reader stands on into record, through an XmlReader over the stream reader
// for a record that reads with one, through the rules' reader for a rule record.
template <class Record> void readElement(QXmlStreamReader &xml, Record &record)
{
    if constexpr (ReadsThroughXmlReader<Record>::value) {
        sdxml::XmlReader reader(xml);
        record.readXml(reader);
    } else {
        rufXmlRead::element(xml, record);
    }
}

template <class Record> QString xmlOf(const Record &record)
{
    QString text;
    QXmlStreamWriter xml(&text);
    record.writeXml(xml);
    return text;
}

// What record writes reads back without error into a record that writes the same text again: read, write,
// read, write gives the text of the first write. A record writing nothing has nothing to read back.
template <class Record> void checkXmlRoundTripExact(const Record &record, const char *what)
{
    const QString first = xmlOf(record);
    if (first.isEmpty())
        return;
    Record reread;
    QXmlStreamReader xml(first);
    if (!xml.readNextStartElement())
        fail(what, first.toUtf8());
    readElement(xml, reread);
    if (xml.hasError()) {
        std::fprintf(stderr, "fuzz: %s: %s\n", what, qPrintable(xml.errorString()));
        fail("the XML written reads back with an error", first.toUtf8());
    }
    const QString second = xmlOf(reread);
    if (second != first) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        fail("the record read back writes another text", first.toUtf8(), second.toUtf8());
    }
}

// Reads the first element of the input into record.
template <class Record> void readXmlInput(const uint8_t *data, size_t size, Record &record)
{
    QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (xml.readNextStartElement())
        readElement(xml, record);
}

} // namespace fuzz
