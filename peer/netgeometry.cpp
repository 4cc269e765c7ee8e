#include "peer/netgeometry.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

NetGeometryRecord::NetGeometryRecord(const QString &itemName, const QString &colour, int layerNumber,
                                     const QString &layerName, const QPainterPath &outline)
    : outlinePath(outline), layer(layerNumber)
{
    const QString *texts[3] = {&itemName, &colour, &layerName};
    qsizetype total = 0;
    for (const QString *text : texts)
        total += text->size();
    if (total > 0) {
        joinedTexts.reserve(total);
        for (const QString *text : texts)
            joinedTexts.append(*text);
    }
    for (int i = 0; i < 3; ++i)
        textLengths[i] = texts[i]->isNull() ? -1 : qint32(texts[i]->size());
}

QString NetGeometryRecord::text(int index) const
{
    const qint32 length = textLengths[index];
    if (length < 0)
        return QString();
    if (length == 0)
        return QString(0, Qt::Uninitialized); // empty, not null
    if (length == joinedTexts.size())
        return joinedTexts; // shared
    qsizetype start = 0;
    for (int i = 0; i < index; ++i)
        start += std::max<qint32>(textLengths[i], 0);
    return joinedTexts.mid(start, length);
}

namespace {

// The stream with the number of bytes not yet read.
struct CheckedStream
{
    // A skipping stream passes over texts and outlines, giving them empty.
    CheckedStream(const QByteArray &block, bool skipping) : stream(block), total(block.size()), skip(skipping)
    {
    }

    qint64 left() const { return total - stream.device()->pos(); }
    bool ok() const { return stream.status() == QDataStream::Ok; }
    void fail() { stream.setStatus(QDataStream::ReadCorruptData); }

    void skipBytes(qint64 n)
    {
        for (; n > 0; n -= 1 << 30)
            stream.skipRawData(int(std::min<qint64>(n, 1 << 30)));
    }

    // A byte array whose length exceeds the bytes left reads as empty and ends the reading.
    QByteArray bytes()
    {
        QByteArray out;
        if (!ok())
            return out;
        if (left() < 4) {
            stream.setStatus(QDataStream::ReadPastEnd);
            return out;
        }
        quint32 length = 0;
        stream >> length;
        if (length == 0xffffffffu)
            return out; // a null text
        if (length == 0)
            return QByteArray(0, Qt::Uninitialized); // an empty one, which is written back as such
        if (qint64(length) > left()) {
            fail();
            return out;
        }
        if (skip) {
            skipBytes(length);
            return out;
        }
        out.resize(qsizetype(length));
        if (stream.readRawData(out.data(), int(length)) != int(length)) {
            out.clear();
            fail();
        }
        return out;
    }

    // The outline. Its elements are checked (known types, a curve followed by its two data points, finite
    // coordinates) and written again into a stream of their own, with the subpath start and the fill rule
    // taken from the elements rather than from the block, which QPainterPath's reader then reads: no count or
    // index of the block reaches the path's storage, and the elements come back as they were written,
    // repeated points included (the path's building calls would drop those).
    QPainterPath path()
    {
        if (!ok())
            return {};
        if (left() < 4) {
            stream.setStatus(QDataStream::ReadPastEnd);
            return {};
        }
        qint32 count = 0;
        stream >> count;
        if (count == 0)
            return {};
        // Each element is a 32-bit type and two doubles; the start index and fill rule follow.
        constexpr qint64 elementBytes = 4 + 8 + 8;
        if (count < 0 || qint64(count) * elementBytes + 8 > left()) {
            fail();
            return {};
        }
        if (skip) {
            skipBytes(qint64(count) * elementBytes + 8);
            return {};
        }
        QByteArray clean;
        clean.reserve(qsizetype((count + 1) * elementBytes + 12));
        QDataStream out(&clean, QIODevice::WriteOnly);
        out << qint32(0); // the element count, set at the end
        qint32 written = 0;
        qint32 subpathStart = 0;
        bool usable = true;
        bool finite = true;
        int curveData = 0; // data points still owed to the last curve element
        qint32 lastType = -1;
        for (qint32 i = 0; i < count; ++i) {
            qint32 type = 0;
            double x = 0, y = 0;
            stream >> type >> x >> y;
            finite = finite && std::isfinite(x) && std::isfinite(y);
            if (curveData > 0) {
                usable = usable && type == QPainterPath::CurveToDataElement;
                --curveData;
            } else if (type == QPainterPath::CurveToElement) {
                curveData = 2;
            } else if (type != QPainterPath::MoveToElement && type != QPainterPath::LineToElement) {
                usable = false;
            }
            if (!usable)
                continue;
            if (written == 0 && type != QPainterPath::MoveToElement) {
                // A path starts at a move; one without it starts at the origin, as a drawing call would.
                out << qint32(QPainterPath::MoveToElement) << 0.0 << 0.0;
                ++written;
                lastType = QPainterPath::MoveToElement;
            }
            if (type == QPainterPath::MoveToElement && lastType == QPainterPath::MoveToElement) {
                // A move right after a move replaces it, as QPainterPath::moveTo does.
                out.device()->seek(out.device()->pos() - elementBytes);
                --written;
            }
            if (type == QPainterPath::MoveToElement)
                subpathStart = written;
            out << type << x << y;
            ++written;
            lastType = type;
        }
        qint32 start = 0;
        qint32 fillRule = 0;
        stream >> start >> fillRule;
        if (!ok())
            return {};
        if (!finite || !usable || curveData > 0)
            return {}; // no usable outline: a non-finite one is dropped whole, as QPainterPath's own reader
                       // does
        out << subpathStart << qint32(fillRule == Qt::WindingFill ? Qt::WindingFill : Qt::OddEvenFill);
        out.device()->seek(0);
        out << written;
        QPainterPath path;
        QDataStream in(clean);
        in >> path;
        return path;
    }

    QDataStream stream;
    qint64 total;
    bool skip;
};

// Reads the records of the block into records or, with records null, only counts them.
qsizetype readRecords(const QByteArray &block, QList<NetGeometryRecord> *records)
{
    CheckedStream in(block, !records);
    qsizetype count = 0;
    while (in.ok() && !in.stream.atEnd()) {
        const QString itemName = QString::fromUtf8(in.bytes());
        const QString colour = QString::fromUtf8(in.bytes());
        quint16 layer = 0;
        if (in.ok()) {
            if (in.left() >= 2)
                in.stream >> layer;
            else
                in.stream.setStatus(QDataStream::ReadPastEnd);
        }
        const QString layerName = QString::fromUtf8(in.bytes());
        const QPainterPath outline = in.path();
        ++count;
        if (records)
            records->append(NetGeometryRecord(itemName, colour, layer, layerName, outline));
    }
    return count;
}

} // namespace

QList<NetGeometryRecord> readNetGeometries(const QByteArray &block)
{
    // Counted first, so that the list is made once at its size: grown record by record, a block of small
    // records left the list up to twice the room it needs.
    QList<NetGeometryRecord> records;
    records.reserve(readRecords(block, nullptr));
    readRecords(block, &records);
    return records;
}

QByteArray writeNetGeometries(const QList<NetGeometryRecord> &records)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    for (const NetGeometryRecord &record : records) {
        out << record.itemName().toUtf8() << record.colour().toUtf8() << quint16(record.layerNumber())
            << record.layerName().toUtf8() << record.outline();
    }
    return block;
}
