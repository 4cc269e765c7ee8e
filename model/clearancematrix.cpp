#include "model/clearancematrix.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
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

ClearanceMatrix::ClearanceMatrix(const QString &path, bool csvMode)
{
    Q_UNUSED(csvMode)
    if (QFileInfo(path).baseName() == QLatin1String("external"))
        readCsv(path, external);
}

void ClearanceMatrix::readCsv(const QString &path, ClearanceTable &table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    if (file.atEnd())
        return;
    QStringList columns = csvCells(file.readLine());
    columns.removeFirst(); // the corner cell
    while (!file.atEnd()) {
        const QStringList cells = csvCells(file.readLine());
        const QString &row = cells.first();
        // A short row (a blank line included) has no cells for the remaining columns; they are skipped.
        const qsizetype count = qMin(columns.size(), cells.size() - 1);
        for (qsizetype i = 0; i < count; ++i)
            table.insert(columns.at(i), std::make_pair(row, cells.at(i + 1)));
    }
}
