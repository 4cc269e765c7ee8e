#include "viewer/reporttables.h"

#include "model/sdsavefile.h"
#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"
#include "viewer/sheetnotes.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// How near a pin must lie to a wire's "T" vertex to be on the net.
constexpr double pinReach = 0.01;

// The pins of a sheet's components by the unit square they lie in, so that the pins near a vertex are found
// without scanning every pin of the sheet. Made when the first "T" vertex asks for it.
class SheetPinIndex
{
public:
    explicit SheetPinIndex(const SDSheet &pinSheet) : sheet(pinSheet) {}

    // Appends the pins on the net's "T" vertices to pins; returns the part name of the last net-naming
    // symbol met. Each vertex takes the pins within reach in the order of a scan of the whole sheet
    // (components by ascending id, each one's pins in its table order): net-naming symbols give their part
    // name and the scan goes on, the first pin of any other component ends it.
    QString collectNetPins(QMap<QString, QStringList> &pins, const SDNet &net)
    {
        QString partName;
        QList<Entry> candidates;
        for (const SDWire &wire : net.wires) {
            for (const SDNetPath &path : wire.paths) {
                for (const SDSignalPoint &vertex : path.signalPoints) {
                    if (vertex.connectinfo != 3)
                        continue;
                    pinsNear(vertex.x, vertex.y, candidates);
                    for (const Entry &entry : std::as_const(candidates)) {
                        if (entry.component->isLabelComponent()) {
                            partName = getPartName(entry.component->properties);
                            continue;
                        }
                        const QString number =
                            getProperty(entry.pin->properties, QStringLiteral("pinNumber"));
                        const QString reference = getReference(entry.component->properties);
                        if (!number.isEmpty() && !reference.isEmpty())
                            pins[reference].append(number);
                        break;
                    }
                }
            }
        }
        return partName;
    }

private:
    struct Entry
    {
        qsizetype order; // place in the scan of the whole sheet
        const SDComponent *component;
        const SDCompPin *pin;
    };
    using Cell = std::pair<double, double>;

    static Cell cellOf(double x, double y) { return {std::floor(x), std::floor(y)}; }

    void build()
    {
        built = true;
        qsizetype order = 0;
        for (const int id : sortedKeys(sheet.components)) {
            const SDComponent &component = *sheet.components.constFind(id);
            for (const SDCompPin &pin : component.pins) {
                // A pin off the plane is within reach of nothing.
                if (std::isfinite(pin.x) && std::isfinite(pin.y))
                    cells[cellOf(pin.x, pin.y)].append(Entry{order, &component, &pin});
                ++order;
            }
        }
    }

    // The pins within reach of the point, in scan order.
    void pinsNear(double x, double y, QList<Entry> &found)
    {
        found.clear();
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!built)
            build();
        // The squares the reach can touch, with room for rounding at their edges.
        const double margin = 2 * pinReach;
        const double xs[] = {std::floor(x - margin), std::floor(x + margin)};
        const double ys[] = {std::floor(y - margin), std::floor(y + margin)};
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && xs[1] == xs[0])
                break;
            for (int j = 0; j < 2; ++j) {
                if (j == 1 && ys[1] == ys[0])
                    break;
                const auto cell = cells.constFind(Cell{xs[i], ys[j]});
                if (cell == cells.cend())
                    continue;
                for (const Entry &entry : *cell) {
                    if (std::hypot(entry.pin->x - x, entry.pin->y - y) < pinReach)
                        found.append(entry);
                }
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const Entry &a, const Entry &b) { return a.order < b.order; });
    }

    const SDSheet &sheet;
    bool built = false;
    QHash<Cell, QList<Entry>> cells;
};

// The note of a report on the design: "This report is incomplete:" followed by what the block's names lack
// and the notes of the sheets not read whole (gaps: every sheet in ascending order, runs told once), or where
// the read of the design file stopped after every sheet it lists; empty for a design read whole.
QString readNote(const ReportSheets &sheets, const QList<sheetnote::Gap> &gaps)
{
    QStringList lines;
    if (sheets.namesCutAtLine > 0) {
        lines << (sheets.namesCutInside
                      ? QCoreApplication::translate("MainWindow",
                                                    "The names of this block's components and nets are "
                                                    "incomplete: the file of the design above could be read "
                                                    "only up to line %1.")
                      : QCoreApplication::translate(
                            "MainWindow", "The names of this block's components and nets were not "
                                          "reached: the file of the design above could be read only "
                                          "up to line %1."))
                     .arg(sheets.namesCutAtLine);
    }
    const QStringList sheetNotes = sheetnote::notesOfRuns(gaps);
    lines += sheetNotes;
    const SDSchematic &design = *sheets.design;
    if (sheetNotes.isEmpty() && !design.readErrorMessage.isEmpty()) {
        const QString stopped = sheetnote::stoppedAfterEverySheet(design, sheets.ofBlock);
        if (lines.isEmpty())
            return stopped;
        lines << stopped;
    }
    if (lines.isEmpty())
        return QString();
    return QCoreApplication::translate("MainWindow", "This report is incomplete:") + QLatin1Char('\n') +
           lines.join(QLatin1Char('\n'));
}

} // namespace

QString forEachDesignSheet(const ReportSheets &sheets, const std::function<void(const SDSheet &)> &visit)
{
    const SDSchematic *design = sheets.design;
    if (!design)
        return QString();
    QList<sheetnote::Gap> gaps;
    if (design->loaded) {
        if (!design->readErrorMessage.isEmpty()) {
            QList<int> listed = design->sheetNumbers;
            std::sort(listed.begin(), listed.end());
            for (const int number : std::as_const(listed))
                gaps << sheetnote::gapInMemory(number, *design, sheets.ofBlock);
        }
        for (const int number : sortedKeys(design->sheets))
            visit(*design->sheets.constFind(number));
        return readNote(sheets, gaps);
    }
    // Sheets are otherwise read from their files only when shown: every one is read into a design of its
    // own for the table.
    SDSchematic sheetFiles;
    for (const QString &number : sheets.sheetNumbers) {
        QString path = sheets.designFile;
        const int page = number.toInt();
        sheetFiles.readXml(path, SDProgress(), page, false);
        gaps << sheetnote::gapOfSheetFile(page, *design, sheets.designFile, sheetFiles, sheets.ofBlock);
    }
    for (const int number : sortedKeys(sheetFiles.sheets))
        visit(*sheetFiles.sheets.constFind(number));
    return readNote(sheets, gaps);
}

void buildComponentTable(ComponentTable &table, const ReportSheets &sheets, const ReportColumns &columns,
                         const CompPositions &positions, QString *note)
{
    const QString missing = QStringLiteral("-");
    const QString reportNote = forEachDesignSheet(sheets, [&](const SDSheet &sheet) {
        const QString page = QString::number(sheet.sheetnr);
        for (const int id : sortedKeys(sheet.components)) {
            const SDComponent &component = *sheet.components.constFind(id);
            const QString reference = getReference(component.properties);
            if (reference.isEmpty() || table.contains(reference))
                continue;
            ComponentRow row;
            row.reference = reference;
            row.page = page;
            row.symbolName = component.filename;
            for (const QString &attribute : columns.attributes) {
                if (attribute == columns.page) {
                    row.values.insert(attribute, row.page);
                } else if (attribute == columns.symbolName) {
                    row.values.insert(attribute, row.symbolName);
                } else if (attribute == columns.coordinate) {
                    const auto position = positions.constFind(reference);
                    if (position != positions.cend())
                        row.values.insert(attribute, QStringLiteral("%1 %2")
                                                         .arg(position->second.x(), 0, 'f', 2)
                                                         .arg(position->second.y(), 0, 'f', 2));
                } else if (attribute == columns.side) {
                    const auto position = positions.constFind(reference);
                    if (position != positions.cend())
                        row.values.insert(attribute,
                                          position->first ? QStringLiteral("TOP") : QStringLiteral("BOTTOM"));
                } else {
                    const QString value = getProperty(component.properties, attribute);
                    row.values.insert(attribute, value.isEmpty() ? missing : value);
                }
            }
            table.insert(reference, row);
        }
    });
    if (note)
        *note = reportNote;
}

QString collectNetPins(QMap<QString, QStringList> &pins, const SDNet &net, const SDSheet &sheet)
{
    return SheetPinIndex(sheet).collectNetPins(pins, net);
}

void buildNetTable(NetTable &table, const ReportSheets &sheets, QString *note)
{
    // A label whose row went under the part name of a net-naming symbol -> that name, so that the later
    // nets of the label join the row there.
    QHash<QString, QString> renamed;
    const auto rowKey = [&renamed](const QString &label) { return renamed.value(label, label); };
    const auto rename = [&renamed](const QString &from, const QString &to) {
        renamed.remove(to);
        for (auto it = renamed.begin(); it != renamed.end(); ++it) {
            if (it.value() == from)
                it.value() = to;
        }
        renamed.insert(from, to);
    };
    // The rows are gathered by hash and put into the ordered table at the end.
    QHash<QString, NetRow> rows;
    for (auto row = table.cbegin(); row != table.cend(); ++row)
        rows.insert(row.key(), row.value());
    table.clear();
    const auto rowUnder = [&rows](const QString &key) -> NetRow & {
        auto row = rows.find(key);
        if (row == rows.end()) {
            row = rows.insert(key, NetRow());
            row->netLabel = key;
        }
        return *row;
    };
    const QString labelName = QStringLiteral("netLabel");
    const QString reportNote = forEachDesignSheet(sheets, [&](const SDSheet &sheet) {
        SheetPinIndex sheetPins(sheet);
        for (const int id : sortedKeys(sheet.nets)) {
            const SDNet &net = *sheet.nets.constFind(id);
            const QString label = getPropertyText(net, labelName);
            if (label.isEmpty())
                continue;
            const QString key = rowKey(label);
            const auto existing = rows.find(key);
            if (existing != rows.end()) {
                const QString partName = sheetPins.collectNetPins(existing->pins, net);
                if (!partName.isEmpty() && partName != key) {
                    const NetRow moved = rows.take(key);
                    mergeNetPins(rowUnder(partName), moved.pins);
                    rename(key, partName);
                    if (label != key)
                        rename(label, partName);
                }
            } else {
                QMap<QString, QStringList> pins;
                const QString partName = sheetPins.collectNetPins(pins, net);
                const QString target = partName.isEmpty() ? key : partName;
                mergeNetPins(rowUnder(target), pins);
                if (target != label)
                    rename(label, target);
            }
        }
    });
    QStringList keys = rows.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys))
        table.insert(table.cend(), key, rows.take(key));
    if (note)
        *note = reportNote;
}

QString onePinNetsText(const NetTable &table, const QString &note)
{
    const QString rule(80, QLatin1Char('-'));
    QString text = note.isEmpty() ? QString() : note + QStringLiteral("\n\n");
    text += QCoreApplication::translate("MainWindow", "Nets with only one pin") + QLatin1Char('\n') + rule +
            QLatin1Char('\n');
    bool found = false;
    for (auto net = table.cbegin(); net != table.cend(); ++net) {
        if (net->pins.size() != 1 || net->pins.first().size() != 1)
            continue;
        text += net.key() + QLatin1Char('\t') + net->pins.firstKey() + QLatin1Char('\t') +
                net->pins.first().first() + QLatin1Char('\n');
        found = true;
    }
    if (!found)
        text += QCoreApplication::translate("MainWindow", "No one pin nets found") + QLatin1Char('\n');
    return text + rule + QLatin1Char('\n');
}

bool writeReportLines(const QString &path, const QStringList &lines, QString *error)
{
    sdsave::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QTextStream out(&file);
        for (const QString &line : lines)
            out << line << Qt::endl;
    }
    return file.commit(error);
}

QString proposedReportPath(const QString &designName, const QString &suffix)
{
    QString name = designName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("%1/%2%3").arg(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                         name, suffix);
}
