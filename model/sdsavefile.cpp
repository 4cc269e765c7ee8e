#include "model/sdsavefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

FinishCalls &finishCalls()
{
    static FinishCalls calls{::fdatasync, ::close};
    return calls;
}

SaveFile::SaveFile(const QString &targetName) : target(targetName) {}

SaveFile::~SaveFile()
{
    cancelWriting();
}

bool SaveFile::open(OpenMode mode)
{
    const auto refuse = [this](int code) {
        setErrorString(qt_error_string(code));
        return false;
    };
    if (isOpen() || handle >= 0 || !mode.testFlag(WriteOnly) || mode.testFlag(ReadOnly) ||
        mode.testFlag(Append))
        return refuse(EINVAL);
    // A link is followed, so that the file it points to is replaced and the link stays.
    QString written = target;
    const QFileInfo link(target);
    if (link.isSymLink())
        written = link.symLinkTarget();
    const QFileInfo existing(written);
    const QByteArray name = QFile::encodeName(existing.fileName());
    if (name.isEmpty() || existing.isDir())
        return refuse(EISDIR);
    if (name.size() > NAME_MAX)
        return refuse(ENAMETOOLONG);
    if (existing.exists() && !existing.isWritable())
        return refuse(EACCES);
    // The temporary name is the target's with a random ending, its start cut where the whole would pass the
    // system's limit of a name.
    constexpr int endingSize = 7; // ".XXXXXX"
    QString start = existing.fileName();
    while (QFile::encodeName(start).size() > NAME_MAX - endingSize) {
        start.chop(1);
        if (!start.isEmpty() && start.back().isHighSurrogate())
            start.chop(1);
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QString dir = existing.absolutePath();
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        QString ending(QLatin1Char('.'));
        for (int i = 1; i < endingSize; ++i)
            ending += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        temporary = dir + QLatin1Char('/') + start + ending;
        handle =
            ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        code = handle < 0 ? errno : 0;
    }
    if (handle < 0) {
        temporary.clear();
        return refuse(code);
    }
    struct stat old;
    if (::stat(QFile::encodeName(written).constData(), &old) == 0)
        (void)::fchmod(handle, old.st_mode & 07777);
    destination = written;
    QFile::setFileName(temporary);
    if (!QFile::open(handle, mode, DontCloseHandle)) {
        const QString reason = QFile::errorString();
        cancelWriting();
        setErrorString(reason);
        return false;
    }
    return true;
}

bool SaveFile::fail(const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    cancelWriting();
    return false;
}

bool SaveFile::commit(QString *error)
{
    if (!isOpen() || handle < 0)
        return fail(qt_error_string(EBADF), error);
    if (!flush() || QFile::error() != NoError)
        return fail(writeFailure(*this, pos()), error);
    // What the system could not put on the disk shows at the sync or the close, not at the write.
    if (finishCalls().sync(handle) != 0)
        return fail(qt_error_string(errno), error);
    QFile::close();
    const int finished = std::exchange(handle, -1);
    if (finishCalls().close(finished) != 0)
        return fail(qt_error_string(errno), error);
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) !=
        0)
        return fail(qt_error_string(errno), error);
    temporary.clear();
    return true;
}

void SaveFile::cancelWriting()
{
    if (isOpen())
        QFile::close();
    if (handle >= 0)
        ::close(std::exchange(handle, -1));
    if (!temporary.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(temporary, QString())).constData());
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
    SaveFile record(recordName(last));
    if (!record.open(QIODevice::WriteOnly)) {
        tell(record.fileName(), record.errorString());
        discardPending(paths);
        return false;
    }
    for (const QString &path : paths)
        record.write(QFile::encodeName(QFileInfo(path).fileName()) + '\n');
    QString reason;
    if (!record.commit(&reason)) {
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
