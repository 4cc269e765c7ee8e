#include "peer/netgeometry.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace {

// The stream with the number of bytes not yet read.
struct CheckedStream
{
    explicit CheckedStream(const QByteArray &block) : stream(block), total(block.size()) {}

    qint64 left() const { return total - stream.device()->pos(); }
    bool ok() const { return stream.status() == QDataStream::Ok; }
    void fail() { stream.setStatus(QDataStream::ReadCorruptData); }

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
        if (length == 0xffffffffu || length == 0)
            return out;
        if (qint64(length) > left()) {
            fail();
            return out;
        }
        out.resize(qsizetype(length));
        if (stream.readRawData(out.data(), int(length)) != int(length)) {
            out.clear();
            fail();
        }
        return out;
    }

    // The outline, built again from its elements through QPainterPath's own calls, so no count or index of
    // the block reaches the path's storage.
    QPainterPath path()
    {
        QPainterPath out;
        if (!ok())
            return out;
        if (left() < 4) {
            stream.setStatus(QDataStream::ReadPastEnd);
            return out;
        }
        qint32 count = 0;
        stream >> count;
        if (count == 0)
            return out;
        // Each element is a 32-bit type and two doubles; the start index and fill rule follow.
        constexpr qint64 elementBytes = 4 + 8 + 8;
        if (count < 0 || qint64(count) * elementBytes + 8 > left()) {
            fail();
            return out;
        }
        struct Element
        {
            qint32 type;
            double x, y;
        };
        QList<Element> elements;
        elements.reserve(count);
        bool finite = true;
        for (qint32 i = 0; i < count; ++i) {
            Element e{};
            stream >> e.type >> e.x >> e.y;
            finite = finite && std::isfinite(e.x) && std::isfinite(e.y);
            elements.append(e);
        }
        qint32 start = 0;
        qint32 fillRule = 0;
        stream >> start >> fillRule;
        if (!ok())
            return {};
        if (!finite)
            return out; // the whole outline is dropped, as QPainterPath's own reader does
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const Element &e = elements.at(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                out.moveTo(e.x, e.y);
                break;
            case QPainterPath::LineToElement:
                out.lineTo(e.x, e.y);
                break;
            case QPainterPath::CurveToElement:
                if (i + 2 < elements.size() && elements.at(i + 1).type == QPainterPath::CurveToDataElement &&
                    elements.at(i + 2).type == QPainterPath::CurveToDataElement) {
                    const Element &c2 = elements.at(i + 1);
                    const Element &end = elements.at(i + 2);
                    out.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                    i += 2;
                    break;
                }
                return {}; // a curve without its two data points: no usable outline
            default:
                return {};
            }
        }
        out.setFillRule(fillRule == Qt::WindingFill ? Qt::WindingFill : Qt::OddEvenFill);
        return out;
    }

    QDataStream stream;
    qint64 total;
};

} // namespace

QList<NetGeometryRecord> readNetGeometries(const QByteArray &block)
{
    QList<NetGeometryRecord> records;
    CheckedStream in(block);
    while (in.ok() && !in.stream.atEnd()) {
        NetGeometryRecord record;
        record.itemName = QString::fromUtf8(in.bytes());
        record.colour = QString::fromUtf8(in.bytes());
        quint16 layer = 0;
        if (in.ok()) {
            if (in.left() >= 2)
                in.stream >> layer;
            else
                in.stream.setStatus(QDataStream::ReadPastEnd);
        }
        record.layerNumber = layer;
        record.layerName = QString::fromUtf8(in.bytes());
        record.outline = in.path();
        records.append(record);
    }
    return records;
}

QByteArray writeNetGeometries(const QList<NetGeometryRecord> &records)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    for (const NetGeometryRecord &record : records) {
        out << record.itemName.toUtf8() << record.colour.toUtf8() << quint16(record.layerNumber)
            << record.layerName.toUtf8() << record.outline;
    }
    return block;
}
