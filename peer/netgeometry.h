#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QString>

// One shape of the layout viewer's net-geometry reply.
struct NetGeometryRecord
{
    QString itemName;
    QString colour;
    int layerNumber = 0; // 0 to 65535
    QString layerName;
    QPainterPath outline;
};

// Reads the records of a net-geometry block: QDataStream records (item name, colour, layer number, layer
// name as UTF-8 byte arrays and a 16-bit number, then the outline) until the block ends. A record cut off by
// the end of the block, or one whose counts exceed the bytes left, is the last one read; its missing fields
// are empty. Outlines read back element for element as written. Counts of the block are checked against the
// bytes left before anything is made of them: the record list is made once at its size, at most
// sizeof(NetGeometryRecord) / 18 (about 5) times the block, as a record of empty fields takes 18 bytes there;
// what the records hold besides (texts, outlines) stays within a few times their own bytes of the block.
QList<NetGeometryRecord> readNetGeometries(const QByteArray &block);

// Writes records in the same form (for the layout viewer's side and tests).
QByteArray writeNetGeometries(const QList<NetGeometryRecord> &records);
