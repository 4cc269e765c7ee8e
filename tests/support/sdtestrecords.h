#pragma once

// Small schematic records for tests and benchmarks, one meaning each; a test sets what else it needs on
// the returned record.
#include "model/sdsheet.h"

#include <QList>
#include <QString>
#include <QStringList>

// A property with the given lines; its line count is the number of lines.
SDProperty sdProperty(const QString &name, const QStringList &lines);
// A property with one line.
SDProperty sdProperty(const QString &name, const QString &value);
// Inserts a property into a record's table under its name.
template <class Record> void sdSetProperty(Record &record, const QString &name, const QStringList &lines)
{
    record.properties.insert(name, sdProperty(name, lines));
}

// A visible view of the named property at (x, y) in the given font.
SDView sdView(int id, const QString &name, double x = 0, double y = 0, int font = 1);

// A wire vertex at (x, y).
SDSignalPoint sdVertex(double x, double y, int connectinfo = 0, int rippertype = 0, int ripperdir = 0);

// A wire of one path per list of vertices.
SDWire sdWire(const QList<QList<SDSignalPoint>> &paths);

// A net of one wire per list of vertices, each wire of one path; a non-empty label becomes "netLabel".
SDNet sdNet(int id, const QList<QList<SDSignalPoint>> &wires, const QString &label = QString());

// A component pin with "pinNumber".
SDCompPin sdPin(int id, const QString &number, double x, double y);

// A component of the symbol file at (x, y); a non-empty reference becomes "reference"; the pins by id.
SDComponent sdComponent(int id, const QString &reference, const QList<SDCompPin> &pins = {},
                        const QString &symbol = QString(), double x = 0, double y = 0);

// An empty sheet of the given number.
SDSheet sdSheet(int sheetnr);
