#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// One component of the component table: the cells of the report attributes and where it stands.
struct ComponentRow
{
    QHash<QString, QString> values; // report attribute -> cell text; a missing attribute is shown as "-"
    QString reference;
    QString page;       // sheet number as decimal text
    QString symbolName; // the component's symbol file
};

// The component table, ordered by reference.
using ComponentTable = QMap<QString, ComponentRow>;

// One net name of the net table: the pins of every component on it.
struct NetRow
{
    QMap<QString, QStringList> pins; // reference -> pin numbers on the net, in the order found
    QString netLabel;                // the name the row is filed under
};

// The net table, ordered by net name.
using NetTable = QMap<QString, NetRow>;

// Appends the pins of a map to a row: each component's numbers go after those the row holds already.
inline void mergeNetPins(NetRow &row, const QMap<QString, QStringList> &pins)
{
    for (auto it = pins.cbegin(); it != pins.cend(); ++it)
        row.pins[it.key()] += it.value();
}

// Writes the lines into a text file, each ended by a line feed; the file is replaced only when every byte
// was written. False with the reason in error otherwise.
bool writeReportLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The file a save dialog proposes for a report of a design: "<documents>/<design name><suffix>". The name
// comes from the design file, so separators in it are replaced: the proposal never leaves the documents
// folder.
QString proposedReportPath(const QString &designName, const QString &suffix);
