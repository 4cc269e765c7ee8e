#pragma once

#include <QByteArray>
#include <QString>

// ".laf" record text of a generated design, shared by the Design Gateway benchmarks: sheets of a realistic
// record mix (components with pins, nets with wires, texts, lines, filled figures, circles) and small
// symbols.
namespace lafsynth {

// The record kinds of a sheet's blocks, in the order a block holds them.
enum RecordKind
{
    Component, // with two pins
    Net,       // with a wire of two paths
    Text,
    Line,
    Hatch,
    Circle,
    RecordKinds
};

// Writes a sheet file of at least bytes bytes: the "CIR" header, the land data and blocks of records, each
// numbered from record + 1 on (record is advanced). Returns the file's size, -1 when it cannot be written.
qint64 writeSheet(const QString &path, int sheetNumber, qint64 bytes, int &record);

// Writes a sheet file that holds count records of the one kind, numbered from 1. Returns the file's size, -1
// when it cannot be written.
qint64 writeRecordSheet(const QString &path, RecordKind kind, int count);
const char *recordKindName(RecordKind kind);

// Writes the symbol file of a "LIB" named name. Returns the file's size, -1 when it cannot be written.
qint64 writeSymbol(const QString &path, const QByteArray &name);

} // namespace lafsynth
