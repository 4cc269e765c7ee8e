#pragma once

#include <QByteArray>
#include <QString>

// ".laf" record text of a generated design, shared by the Design Gateway benchmarks: sheets of a realistic
// record mix (components with pins, nets with wires, texts, lines, filled figures, circles) and small
// symbols.
namespace lafsynth {

// Writes a sheet file of at least bytes bytes: the "CIR" header, the land data and blocks of records, each
// numbered from record + 1 on (record is advanced). Returns the file's size, -1 when it cannot be written.
qint64 writeSheet(const QString &path, int sheetNumber, qint64 bytes, int &record);

// Writes the symbol file of a "LIB" named name. Returns the file's size, -1 when it cannot be written.
qint64 writeSymbol(const QString &path, const QByteArray &name);

} // namespace lafsynth
