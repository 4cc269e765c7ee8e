// The layout viewer's net-geometry block: records read back as written, and broken or hostile blocks end the
// reading with what was read, never reading or allocating past the block.
#include "peer/netgeometry.h"

#include <QDataStream>
#include <QtTest>

#include <limits>

namespace {

QList<NetGeometryRecord> sampleRecords()
{
    QPainterPath frame;
    frame.addRect(0, 0, 100, 50);
    QPainterPath trace;
    trace.moveTo(1, 2);
    trace.lineTo(30, 2);
    trace.cubicTo(40, 2, 45, 10, 45, 20);
    trace.closeSubpath();
    // A pad of no width, and a trace that comes back to a point it has just reached: the repeated points are
    // part of what is written.
    QPainterPath pad;
    pad.addRect(5, 5, 0, 10);
    QPainterPath stub;
    stub.moveTo(0, 0);
    stub.lineTo(10, 0);
    stub.cubicTo(10, 0, 10, 0, 10, 0);
    return {{"BOARD", "white", 0, "Boardfigure", frame},
            {"N\u00e4t1", "#ff0000", 65535, "Wiring1", trace},
            {"", "", 7, "", QPainterPath()},
            {"PAD", "blue", 2, "Pad", pad},
            {"STUB", "blue", 2, "Wiring2", stub}};
}

// The start of a block: the four text and number fields of one record, then what follows.
QByteArray recordHead(QByteArray name = "N", quint16 layer = 1)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out << name << QByteArray("red") << layer << QByteArray("Wiring1");
    return block;
}

QByteArray withInts(QByteArray block, std::initializer_list<qint32> values)
{
    QDataStream out(&block, QIODevice::WriteOnly | QIODevice::Append);
    for (qint32 v : values)
        out << v;
    return block;
}

} // namespace

class TestNetGeometry : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        const QList<NetGeometryRecord> written = sampleRecords();
        const QList<NetGeometryRecord> read = readNetGeometries(writeNetGeometries(written));
        QCOMPARE(read.size(), written.size());
        for (int i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].itemName(), written[i].itemName());
            QCOMPARE(read[i].colour(), written[i].colour());
            QCOMPARE(read[i].layerNumber(), written[i].layerNumber());
            QCOMPARE(read[i].layerName(), written[i].layerName());
            QCOMPARE(read[i].outline(), written[i].outline());
            QCOMPARE(read[i].outline().elementCount(), written[i].outline().elementCount());
            QCOMPARE(read[i].outline().fillRule(), written[i].outline().fillRule());
        }
        QCOMPARE(read[3].outline().elementCount(), 5);
        QCOMPARE(writeNetGeometries(read), writeNetGeometries(written));
        QVERIFY(readNetGeometries(QByteArray()).isEmpty());
    }

    // Every cut of a valid block reads at most the records it holds; the record cut off comes last, with
    // its missing fields empty.
    void everyTruncation()
    {
        const QByteArray block = writeNetGeometries(sampleRecords());
        const int firstEnd = writeNetGeometries(sampleRecords().mid(0, 1)).size();
        for (int cut = 1; cut < block.size(); ++cut) {
            const QList<NetGeometryRecord> read = readNetGeometries(block.left(cut));
            QVERIFY(!read.isEmpty());
            QVERIFY(read.size() <= sampleRecords().size());
            if (cut < firstEnd) {
                QCOMPARE(read.size(), 1);
                QVERIFY(read[0].outline().isEmpty());
            }
        }
    }

    // A block of records with nothing in them (18 bytes each): the list is made once at its size, within
    // four times the block, and its null texts are written back as null ones.
    void smallRecordsList()
    {
        QByteArray block;
        {
            QDataStream out(&block, QIODevice::WriteOnly);
            for (int i = 0; i < 100000; ++i)
                out << QByteArray() << QByteArray() << quint16(1) << QByteArray() << qint32(0);
        }
        QCOMPARE(block.size(), 100000 * 18);
        const QList<NetGeometryRecord> read = readNetGeometries(block);
        QCOMPARE(read.size(), 100000);
        QCOMPARE(read.capacity(), read.size());
        QVERIFY(read.capacity() * qsizetype(sizeof(NetGeometryRecord)) <= 4 * block.size());
        QCOMPARE(writeNetGeometries(read), block);
    }

    void hostileCounts_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("firstHasOutline");

        const QByteArray huge = withInts(recordHead(), {0x7fffffff});
        QTest::newRow("2^31 path elements in 29 bytes") << huge << 1 << false;
        QTest::newRow("negative element count") << withInts(recordHead(), {-5, 0, 0}) << 1 << false;
        QByteArray longName;
        QDataStream(&longName, QIODevice::WriteOnly) << quint32(0xfffffff0) << quint32(1);
        QTest::newRow("name longer than the block") << longName << 1 << false;
        QTest::newRow("one stray byte") << QByteArray(1, '\x01') << 1 << false;

        // A curve element without its two data points, and an unknown element type.
        QByteArray curve = recordHead();
        {
            QDataStream out(&curve, QIODevice::WriteOnly | QIODevice::Append);
            out << qint32(2) << qint32(0) << 0.0 << 0.0 << qint32(2) << 1.0 << 1.0 << qint32(0) << qint32(0);
        }
        QTest::newRow("curve without data") << curve << 1 << false;
        QByteArray unknownType = recordHead();
        {
            QDataStream out(&unknownType, QIODevice::WriteOnly | QIODevice::Append);
            out << qint32(1) << qint32(9) << 0.0 << 0.0 << qint32(0) << qint32(0);
        }
        QTest::newRow("unknown element type") << unknownType << 1 << false;

        // A non-finite coordinate drops the outline; the next record is still read.
        QByteArray nan = recordHead();
        {
            QDataStream out(&nan, QIODevice::WriteOnly | QIODevice::Append);
            out << qint32(2) << qint32(0) << 0.0 << 0.0 << qint32(1)
                << std::numeric_limits<double>::quiet_NaN() << 1.0 << qint32(0) << qint32(0);
        }
        nan += writeNetGeometries(sampleRecords().mid(0, 1));
        QTest::newRow("non-finite coordinate") << nan << 2 << false;
    }

    void hostileCounts()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, records);
        QFETCH(bool, firstHasOutline);
        const QList<NetGeometryRecord> read = readNetGeometries(block);
        QCOMPARE(read.size(), records);
        QCOMPARE(!read[0].outline().isEmpty(), firstHasOutline);
        if (records == 2)
            QCOMPARE(read[1].itemName(), QString("BOARD"));
    }
};

QTEST_GUILESS_MAIN(TestNetGeometry)
#include "tst_netgeometry.moc"
