#pragma once

#include <QHash>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class SDSchematic;
struct SDNet;
struct SDSheet;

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

// The sheets a report is made of: those of a design that holds them all, else each read from its sheet file.
struct ReportSheets
{
    const SDSchematic *design = nullptr; // null: there is nothing to report on
    QString designFile;                  // the design's XML file, for sheets kept in sheet files
    QStringList sheetNumbers;            // the sheets to read from their files, in this order
    // Inside a block: where the read of the file above stopped when that left out the instance data that
    // name the block's components and nets (0: nothing of them is missing); namesCutInside tells whether
    // the read stopped inside them rather than before them.
    qint64 namesCutAtLine = 0;
    bool namesCutInside = false;
    // The design is a block's rather than the design opened: the notes of its read name its file.
    bool ofBlock = false;
};

// The columns of the component table: the report attributes in their order and the names of the four that
// are not properties of the component.
struct ReportColumns
{
    QStringList attributes;
    QString page;       // the sheet number
    QString symbolName; // the component's symbol file
    QString coordinate; // its position on the board, "x y"
    QString side;       // its side of the board, "TOP" or "BOTTOM"
};

// The board positions of the layout viewer by reference: (on the top side, position).
using CompPositions = QMap<QString, std::pair<bool, QPointF>>;

// Visits every sheet of the design in ascending number. Sheets of a design that does not hold them all are
// read from their files one after the other into a design of the visit's own; a sheet that cannot be read is
// left out. Returns the note that a report made of the sheets carries: empty when the design, every sheet
// and, inside a block, the instance data naming it were read whole; otherwise "This report is incomplete:"
// followed, one a line, by what the block's names lack and the notes of the sheets not read whole (a run of
// sheets numbered one after the other with the same gap in one line), or, when every sheet the file lists
// was read, where the read of the design file stopped.
QString forEachDesignSheet(const ReportSheets &sheets, const std::function<void(const SDSheet &)> &visit);

// Fills the component table: one row per reference, from the first sheet that holds it; the position cells
// from positions, left out for a component without one. note, when given, receives the report's note.
void buildComponentTable(ComponentTable &table, const ReportSheets &sheets, const ReportColumns &columns,
                         const CompPositions &positions = {}, QString *note = nullptr);

// Appends the pins on the net (those within reach of the net's "T" vertices) to pins, by reference; returns
// the part name of the last net-naming symbol met on the net, empty when there is none.
QString collectNetPins(QMap<QString, QStringList> &pins, const SDNet &net, const SDSheet &sheet);

// Fills the net table: the pins of every net by its label; the nets that touch a net-naming symbol, with
// every other net of their label, under the symbol's part name. note, when given, receives the report's
// note.
void buildNetTable(NetTable &table, const ReportSheets &sheets, QString *note = nullptr);

// The text of the one-pin-nets report on a net table: the nets with exactly one pin of one component. A
// report's note (forEachDesignSheet) comes first, followed by an empty line.
QString onePinNetsText(const NetTable &table, const QString &note = QString());

// Writes the lines into a text file, each ended by a line feed; the file is replaced only when every byte
// was written. False with the reason in error otherwise.
bool writeReportLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The file a save dialog proposes for a report of a design: "<documents>/<design name><suffix>". The name
// comes from the design file, so separators in it are replaced: the proposal never leaves the documents
// folder.
QString proposedReportPath(const QString &designName, const QString &suffix);
