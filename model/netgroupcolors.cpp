#include "model/netgroupcolors.h"

#include "model/sdtextlines.h"

#include <QFile>

NetGroupColors *readNetGroupFile(const QString &path, QString *errorText)
{
    auto *table = new NetGroupColors;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QChar quote = QLatin1Char('"');
    // Far longer than a line naming one net group.
    SDTextLines lines(file, 64 * 1024);
    QByteArray bytes;
    while (lines.next(bytes)) {
        // simplified() also drops the line end, CR LF included.
        const QString line = QString::fromUtf8(bytes).simplified();
        if (!line.startsWith(quote))
            continue;
        const qsizetype close = line.indexOf(quote, 1);
        if (close < 0)
            continue;
        table->insert(line.mid(1, close - 1), QColor());
        lines.found();
    }
    if (errorText)
        *errorText = lines.errorText();
    return table;
}
