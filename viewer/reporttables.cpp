#include "viewer/reporttables.h"

#include "model/sdsavefile.h"

#include <QSaveFile>
#include <QStandardPaths>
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

QString proposedReportPath(const QString &designName, const QString &suffix)
{
    QString name = designName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("%1/%2%3").arg(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                         name, suffix);
}
