#include "model/sdswitch.h"

#include "model/sdsavefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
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

// The name a file replaced by a switch keeps until the switch is over, so that it can be put back.
QString keptName(const QString &path)
{
    return path + QStringLiteral(".kept");
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool exists(const QString &path)
{
    struct stat status;
    return ::lstat(encoded(path).constData(), &status) == 0;
}

// Replaces path by its pending file.
bool replaceByPending(const QString &path)
{
    return moveFile(pendingName(path), path);
}

} // namespace

QString pendingName(const QString &path)
{
    return path + QStringLiteral(".new");
}

void discardPending(const QStringList &paths)
{
    // While a record names them, the pending files are the new set it completes.
    if (paths.isEmpty() || exists(recordName(paths.last())))
        return;
    for (const QString &path : paths)
        QFile::remove(pendingName(path));
}

QString SwitchState::fileOf(const QString &file) const
{
    if (pendingNames.isEmpty())
        return file;
    const QString named = file == given ? last : file;
    return pendingNames.contains(QFileInfo(named).fileName()) ? pendingName(named) : file;
}

namespace {

bool removeName(const QString &path)
{
    return systemCalls().unlink(encoded(path).constData()) == 0;
}

// Puts back the files a switch replaced before the file at stop: each new file goes back under its pending
// name and the kept one takes its name again, the last switched first. Every step leaves a set that the
// switch record still finishes, so a step that fails leaves the record to complete the new set instead.
bool putBack(const QStringList &paths, qsizetype stop, const QList<bool> &kept)
{
    for (qsizetype i = stop - 1; i >= 0; --i) {
        const QString &path = paths.at(i);
        if (!moveFile(path, pendingName(path)))
            return false;
        if (kept.at(i) && !moveFile(keptName(path), path))
            return false;
    }
    return true;
}

void removeKept(const QStringList &paths)
{
    for (const QString &path : paths)
        removeName(keptName(path));
}

} // namespace

bool fitsSwitch(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (const QString &beside : {pendingName(name), keptName(name), recordName(name)}) {
        if (QFile::encodeName(beside).size() > NAME_MAX)
            return false;
    }
    return true;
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
    // Each file replaced stays under a second name (a second link, no copy) until the switch is over. Where
    // one cannot be kept (a file system without links) the switch goes on: a replacement that fails after it
    // leaves only a finish to make the set whole again.
    QList<bool> kept;
    QList<bool> restorable; // the file from before is kept, or there was none
    for (const QString &path : paths) {
        removeName(keptName(path));
        const bool old = exists(path);
        kept.append(old &&
                    systemCalls().link(encoded(path).constData(), encoded(keptName(path)).constData()) == 0);
        restorable.append(kept.last() == old);
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (replaceByPending(paths.at(i)))
            continue;
        const QString failure = qt_error_string(errno);
        // Nothing switched yet leaves the files from before whole, kept or not.
        const bool restore =
            std::all_of(restorable.cbegin(), restorable.cbegin() + i, [](bool r) { return r; });
        // The pending files go only once the record is gone: a record left would complete the new set with
        // them.
        if (restore && putBack(paths, i, kept) && removeName(recordName(last))) {
            discardPending(paths);
            removeKept(paths);
            tell(paths.at(i),
                 QCoreApplication::translate("sdsave", "%1; the files from before the save were put back")
                     .arg(failure));
        } else {
            tell(paths.at(i),
                 QCoreApplication::translate("sdsave", "%1; the new files are switched over when "
                                                       "the design is next opened or saved")
                     .arg(failure));
        }
        return false;
    }
    removeKept(paths);
    removeName(recordName(last));
    return true;
}

SwitchState finishSwitch(const QString &path)
{
    SwitchState state;
    state.given = path;
    state.last = path;
    if (followLinks(state.last) != 0)
        state.last = path; // a loop: no set lies beside it
    // Without a record no switch had started: the files from before are whole. What a stopped save left under
    // temporary names is not touched here (path may be a sheet file whose pending file belongs to the switch
    // of its master); the next save writes over it.
    const QString recordPath = recordName(state.last);
    const int descriptor = ::open(encoded(recordPath).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // A record there that cannot be read leaves the set unknown.
        const int code = errno;
        if (code != ENOENT && exists(recordPath))
            state.unfinished =
                QStringLiteral("%1: %2").arg(QFileInfo(recordPath).fileName(), qt_error_string(code));
        return state;
    }
    // One finish at a time (threads reading sheets ahead, another window on the design): the record is
    // locked while its set is switched, and one already gone when the lock is had was finished meanwhile.
    (void)::flock(descriptor, LOCK_EX);
    struct stat status;
    QFile record;
    if ((::fstat(descriptor, &status) == 0 && status.st_nlink == 0) ||
        !record.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return state;
    }
    const QString dir = QFileInfo(state.last).path();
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
    // The record names its own set: the file it stands beside comes last. It stays open, and locked, until
    // the switch is finished or left.
    if (whole && !names.isEmpty() && names.last() == QFileInfo(state.last).fileName()) {
        QStringList paths;
        for (const QString &name : std::as_const(names))
            paths.append(QDir(dir).filePath(name));
        QStringList moved;
        for (const QString &file : std::as_const(paths)) {
            if (!exists(pendingName(file)))
                continue;
            if (replaceByPending(file)) {
                moved.append(file);
                continue;
            }
            // A file that still cannot be replaced: the files stay as they were found, the record for the
            // next try; meanwhile the new set is read from where the switch left it.
            const QString failure = qt_error_string(errno);
            state.unfinished = QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), failure);
            for (auto it = moved.crbegin(); it != moved.crend(); ++it)
                moveFile(*it, pendingName(*it));
            for (const QString &name : std::as_const(names)) {
                if (exists(pendingName(QDir(dir).filePath(name))))
                    state.pendingNames.append(name);
            }
            return state;
        }
        removeKept(paths);
    }
    removeName(recordPath);
    return state;
}

} // namespace sdsave
