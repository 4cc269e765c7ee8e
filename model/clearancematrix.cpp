#include "model/clearancematrix.h"

#include "model/sdtextlines.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

namespace {

// The cells of one line: split at every comma, each cell's first and last character (its quotes) cut.
QStringList csvCells(const QByteArray &line)
{
    QStringList cells;
    const QByteArrayList raw = line.simplified().split(',');
    cells.reserve(raw.size());
    for (const QByteArray &cell : raw) {
        const QByteArray inner = cell.size() > 2 ? cell.mid(1, cell.size() - 2) : QByteArray();
        cells.append(QString::fromUtf8(inner.simplified()));
    }
    return cells;
}

} // namespace

ClearanceMatrix::ClearanceMatrix(const QString &path, bool csvMode, QString *errorText)
{
    Q_UNUSED(csvMode)
    if (QFileInfo(path).baseName() == QLatin1String("external"))
        readCsv(path, external, errorText);
}

void ClearanceMatrix::readCsv(const QString &path, ClearanceTable &table, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Far longer than the header of a table between thousands of net groups.
    SDTextLines lines(file, 1024 * 1024);
    QByteArray line;
    const auto finish = qScopeGuard([&] {
        if (errorText)
            *errorText = lines.errorText();
    });
    if (!lines.next(line))
        return;
    QStringList columns = csvCells(line);
    columns.removeFirst(); // the corner cell
    while (lines.next(line)) {
        const QStringList cells = csvCells(line);
        const QString &row = cells.first();
        // A short row (a blank line included) has no cells for the remaining columns; they are skipped.
        const qsizetype count = qMin(columns.size(), cells.size() - 1);
        for (qsizetype i = 0; i < count; ++i)
            table.insert(columns.at(i), std::make_pair(row, cells.at(i + 1)));
        if (count > 0)
            lines.found();
    }
}
