#pragma once

#include <QList>
#include <QMultiHash>
#include <QString>
#include <utility>

namespace sdxml {
class XmlReader;
}
class QXmlStreamWriter;

// One no-connection-pin entry of the clearance matrix.
struct NoConnectionPin
{
    QString dummy;
    QString netGroup;
    QString pin;
    QString componentName;
};

// Clearances on one kind of layer: group1 -> (group2, clearance text); a key's newest entry comes first.
using ClearanceTable = QMultiHash<QString, std::pair<QString, QString>>;

// Clearances between net groups on external and internal layers, and the no-connection pins
// (element "clearancematrix").
class ClearanceMatrix
{
public:
    ClearanceTable external;
    ClearanceTable internal;
    QList<NoConnectionPin> noConnectionPins; // insertion order

    ClearanceMatrix() = default;
    // Reads the file into the external table when its base name is "external" (exact case); otherwise the
    // matrix stays empty. csvMode is accepted for callers that pass it; the file is always read as CSV.
    // errorText as for readCsv.
    explicit ClearanceMatrix(const QString &path, bool csvMode = true, QString *errorText = nullptr);

    // Adds the cells of a comma-separated clearance table (quoted cells; column groups along the first line
    // after a corner cell, a row group and its clearances on every further line) to the table:
    // column group -> (row group, clearance). A file that cannot be opened changes nothing. A file that
    // plainly is no table (a NUL byte, a line far too long, no clearance in its first megabyte) is read no
    // further, with the reason in errorText (empty when the file was read to its end).
    static void readCsv(const QString &path, ClearanceTable &table, QString *errorText = nullptr);

    // Writes the element "clearancematrix" when the matrix holds anything (group keys in ascending order,
    // each key's entries newest first).
    void writeXml(QXmlStreamWriter &xml) const;
    // Adds the children of a "clearancematrix" element; entered on its start tag, returns on its end tag.
    void readXml(sdxml::XmlReader &xml);
};
