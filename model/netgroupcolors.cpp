#include "model/netgroupcolors.h"

#include <QFile>

NetGroupColors *readNetGroupFile(const QString &path)
{
    auto *table = new NetGroupColors;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QChar quote = QLatin1Char('"');
    while (!file.atEnd()) {
        // simplified() also drops the line end, CR LF included.
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        if (!line.startsWith(quote))
            continue;
        const qsizetype close = line.indexOf(quote, 1);
        if (close < 0)
            continue;
        table->insert(line.mid(1, close - 1), QColor());
    }
    return table;
}
