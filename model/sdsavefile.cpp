#include "model/sdsavefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace sdsave {

namespace {

QString recordName(const QString &path)
{
    return path + QStringLiteral(".switch");
}

// A name the switch record may hold: a plain file name in the record's own directory.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// Replaces path by its pending file in one step (the old file or the new one, never a mix).
bool replaceByPending(const QString &path)
{
    return std::rename(QFile::encodeName(pendingName(path)).constData(),
                       QFile::encodeName(path).constData()) == 0;
}

} // namespace

QString writeFailure(const QFileDevice &file, qint64 given)
{
    // A device without a reason of its own says "Unknown error", as a new one does.
    if (file.error() != QFileDevice::NoError && file.errorString() != QFile().errorString())
        return file.errorString();
    return QCoreApplication::translate("sdsave", "only %1 of %2 bytes could be written (no room left, or the "
                                                 "file would be too large)")
        .arg(std::clamp<qint64>(file.pos() - file.bytesToWrite(), 0, given))
        .arg(given);
}

bool commit(QSaveFile &file, QString *error)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = writeFailure(file, file.pos());
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool mayReplace(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isWritable() && (file.permissions() & anyWrite);
}

QString pendingName(const QString &path)
{
    return path + QStringLiteral(".new");
}

void discardPending(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(pendingName(path));
}

bool switchFiles(const QStringList &paths, QString *error)
{
    const auto tell = [error](const QString &path, const QString &reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
    };
    if (paths.isEmpty())
        return true;
    // A file that cannot be replaced (a directory in its place) is found before anything is switched.
    for (const QString &path : paths) {
        const QFileInfo target(path);
        const bool pending = QFileInfo(pendingName(path)).isFile();
        if (!pending || (target.exists() && !target.isFile())) {
            tell(pending ? path : pendingName(path), qt_error_string(pending ? EISDIR : ENOENT));
            discardPending(paths);
            return false;
        }
    }
    const QString last = paths.last();
    QSaveFile record(recordName(last));
    if (!record.open(QIODevice::WriteOnly)) {
        tell(record.fileName(), record.errorString());
        discardPending(paths);
        return false;
    }
    for (const QString &path : paths)
        record.write(QFile::encodeName(QFileInfo(path).fileName()) + '\n');
    QString reason;
    if (!commit(record, &reason)) {
        tell(record.fileName(), reason);
        discardPending(paths);
        return false;
    }
    bool complete = true;
    for (const QString &path : paths) {
        if (!replaceByPending(path)) {
            if (complete)
                tell(path, qt_error_string(errno));
            complete = false;
        }
    }
    QFile::remove(recordName(last));
    return complete;
}

void finishSwitch(const QString &path)
{
    // Without a record no switch had started: the files from before are whole. What a stopped save left under
    // temporary names is not touched here (path may be a sheet file whose pending file belongs to the switch
    // of its master); the next save writes over it.
    QFile record(recordName(path));
    if (!record.open(QIODevice::ReadOnly))
        return;
    const QString dir = QFileInfo(path).path();
    QStringList names;
    bool whole = false;
    while (!record.atEnd()) {
        QByteArray line = record.readLine();
        if (!line.endsWith('\n'))
            break; // the record is written whole or not at all; a cut line is not trusted
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString name = QFile::decodeName(line);
        if (!isPlainName(name))
            break;
        names.append(name);
        whole = record.atEnd();
    }
    record.close();
    // The record names its own set: the file it stands beside comes last.
    if (whole && !names.isEmpty() && names.last() == QFileInfo(path).fileName()) {
        for (const QString &name : std::as_const(names)) {
            const QString target = QDir(dir).filePath(name);
            if (QFileInfo::exists(pendingName(target)))
                replaceByPending(target);
        }
    }
    record.remove();
}

} // namespace sdsave
