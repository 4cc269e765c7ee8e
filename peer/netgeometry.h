#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QString>

// One shape of the layout viewer's net-geometry reply: an item name, a colour, a layer number (0 to 65535),
// a layer name and an outline. The three texts are held one after another in one string, so that a record
// takes 48 bytes besides its texts and outline (three strings of their own took 88), and a text keeps
// whether it was null or empty, as the stream does.
class NetGeometryRecord
{
public:
    NetGeometryRecord() = default;
    NetGeometryRecord(const QString &itemName, const QString &colour, int layerNumber,
                      const QString &layerName, const QPainterPath &outline);

    QString itemName() const { return text(0); }
    QString colour() const { return text(1); }
    int layerNumber() const { return layer; }
    QString layerName() const { return text(2); }
    const QPainterPath &outline() const { return outlinePath; }

private:
    QString text(int index) const;

    QString joinedTexts; // item name, colour and layer name
    QPainterPath outlinePath;
    qint32 textLengths[3] = {-1, -1, -1}; // of each text in joinedTexts; -1 for a null text
    qint32 layer = 0;
};

// Reads the records of a net-geometry block: QDataStream records (item name, colour, layer number, layer
// name as UTF-8 byte arrays and a 16-bit number, then the outline) until the block ends. A record cut off by
// the end of the block, or one whose counts exceed the bytes left, is the last one read; its missing fields
// are empty. Outlines read back element for element as written. Counts of the block are checked against the
// bytes left before anything is made of them: the record list is made once at its size, at most
// sizeof(NetGeometryRecord) / 18 (under 3) times the block, as a record of empty fields takes 18 bytes there;
// what the records hold besides (texts, outlines) stays within a few times their own bytes of the block.
QList<NetGeometryRecord> readNetGeometries(const QByteArray &block);

// Writes records in the same form (for the layout viewer's side and tests).
QByteArray writeNetGeometries(const QList<NetGeometryRecord> &records);
