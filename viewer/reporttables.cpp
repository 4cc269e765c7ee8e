#include "viewer/reporttables.h"

#include "model/sdsavefile.h"

#include <QSaveFile>
#include <QTextStream>

bool writeReportLines(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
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
    return sdsave::commit(file, error);
}
