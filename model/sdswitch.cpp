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

#include <dirent.h>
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
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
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

// A failure as the switch tells it: the file's name, then the reason.
QString failureOf(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
}

bool removeName(const QString &path)
{
    return systemCalls().unlink(encoded(path).constData()) == 0;
}

bool linkName(const QString &from, const QString &to)
{
    return systemCalls().link(encoded(from).constData(), encoded(to).constData()) == 0;
}

// The record holds one line per file, in the order of the switch: the file's name, with a backslash, a line
// feed and a carriage return written as "\\", "\n" and "\r", so that every name a file may have reads back as
// it is (a line may also end with a carriage return, as where it passed through a system with such line
// ends).
QByteArray recordLine(const QString &name)
{
    QByteArray line;
    for (const char c : encoded(name)) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line + '\n';
}

// The names of a record; false when it is no whole record (one is written whole or not at all, so a cut or
// altered one is not trusted).
bool readRecord(const QByteArray &content, QStringList &names)
{
    if (!content.endsWith('\n'))
        return false;
    for (QByteArray line : content.chopped(1).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QByteArray name;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) != '\\') {
                name += line.at(i);
                continue;
            }
            const char escaped = ++i < line.size() ? line.at(i) : '\0';
            if (escaped != '\\' && escaped != 'n' && escaped != 'r')
                return false;
            name += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : '\\';
        }
        names.append(QFile::decodeName(name));
        if (!isPlainName(names.last()))
            return false;
    }
    return !names.isEmpty();
}

// Whether the file open at descriptor still has the name path: a record removed, or replaced by the next
// save's, while its lock was waited for is not the one there now.
bool isNamed(int descriptor, const QByteArray &path)
{
    struct stat open;
    struct stat named;
    return ::fstat(descriptor, &open) == 0 && open.st_nlink > 0 && ::stat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The record at path, locked exclusively: the lock is taken again on the record now there where the one
// locked was replaced or removed meanwhile. Not open, with errno set, where there is none or it cannot be
// opened.
HeldLock lockedRecord(const QString &path)
{
    const QByteArray name = encoded(path);
    for (;;) {
        // A lock needs only a descriptor open for reading, where the file system's locks are its own; a
        // network file system gives an exclusive one only through a descriptor open for writing, and to a
        // reader who may not write the record a shared one, which still waits for a save switching the set.
        int descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        HeldLock record(descriptor);
        if (!record.isOpen() || !(record.lock(false) || record.lock(true)) ||
            isNamed(record.descriptor(), name))
            return record;
    }
}

// Whether any file of the folder stands under a pending name (or the folder cannot be read): without a
// readable record, only a folder without one holds a set whole under its names.
bool pendingIn(const QString &folder)
{
    DIR *entries = ::opendir(encoded(folder).constData());
    if (!entries)
        return true;
    bool found = false;
    const QByteArray ending = encoded(pendingName(QString()));
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name.size() > ending.size() && name.endsWith(ending)) {
            found = true;
            break;
        }
    }
    ::closedir(entries);
    return found;
}

} // namespace

HeldLock::HeldLock(HeldLock &&other) noexcept : handle(std::exchange(other.handle, -1)) {}

HeldLock &HeldLock::operator=(HeldLock &&other) noexcept
{
    if (this != &other) {
        release();
        handle = std::exchange(other.handle, -1);
    }
    return *this;
}

HeldLock::~HeldLock()
{
    release();
}

HeldLock HeldLock::onFolder(const QString &folder, bool shared)
{
    HeldLock held(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (held.isOpen() && !held.lock(shared))
        held.release();
    return held;
}

bool HeldLock::lock(bool shared)
{
    if (handle < 0)
        return false;
    int result;
    do
        result = ::flock(handle, shared ? LOCK_SH : LOCK_EX);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void HeldLock::release()
{
    if (handle >= 0)
        ::close(std::exchange(handle, -1));
}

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
    // The set's files are named in the record as they are at the end of their links.
    QString named = file;
    if (followLinks(named) != 0)
        return file;
    return pendingNames.contains(QFileInfo(named).fileName()) ? pendingName(named) : file;
}

namespace {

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

// Whether path names a file; where it does, that file is also kept under its kept name (made anew where a
// put-back gave the kept file its name again, or a stale one stands there), so that it can take its name
// again.
bool keep(const QString &path)
{
    struct stat file;
    struct stat kept;
    if (::lstat(encoded(path).constData(), &file) != 0)
        return false;
    if (::lstat(encoded(keptName(path)).constData(), &kept) == 0) {
        if (kept.st_dev == file.st_dev && kept.st_ino == file.st_ino)
            return true;
        removeName(keptName(path));
    }
    linkName(path, keptName(path));
    return true;
}

// Replaces every file of paths that has a pending file by it. Where a file cannot be replaced, the files
// replaced before it go back under their pending names and the files they replaced under their own again, so
// that the folder is as it was found (as far as the system lets them be put back: what it does not leaves a
// set the record still completes); the file's name and the system's reason go to failure.
bool replaceAll(const QStringList &paths, QString &failure)
{
    QList<std::pair<QString, bool>> moved; // a file replaced, and whether it replaced one
    for (const QString &file : paths) {
        if (!exists(pendingName(file)))
            continue;
        const bool replacing = keep(file);
        if (replaceByPending(file)) {
            moved.append({file, replacing});
            continue;
        }
        failure = failureOf(file, qt_error_string(errno));
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            if (moveFile(it->first, pendingName(it->first)) && it->second)
                linkName(keptName(it->first), it->first);
        }
        return false;
    }
    return true;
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
            *error = failureOf(path, reason);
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
    // The record is as private as the set: it takes the permissions of the last file, or of the file that
    // is to become it.
    SaveFile record(recordName(last), exists(last) ? last : pendingName(last));
    if (!record.open(QIODevice::WriteOnly)) {
        tell(record.fileName(), record.errorString());
        discardPending(paths);
        return false;
    }
    for (const QString &path : paths)
        record.write(recordLine(QFileInfo(path).fileName()));
    // The record is locked before it has its name (nobody else can reach it yet), and stays locked until it
    // is gone: a finish or an open meanwhile waits for the switch to end. The lock is held through a
    // descriptor of its own, closed in a program started meanwhile (which would hold the lock for its life).
    HeldLock switching(::fcntl(record.QFile::handle(), F_DUPFD_CLOEXEC, 0));
    switching.lock(false);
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
        kept.append(old && linkName(path, keptName(path)));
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
    const QString dir = QFileInfo(state.last).path();
    for (;;) {
        // One finish at a time, and none while a save switches the set: the record is locked while its set
        // is switched.
        HeldLock record = lockedRecord(recordPath);
        if (!record.isOpen()) {
            // A record there that cannot be read leaves the set unknown, unless no file waits under a
            // pending name: its switch went through, and it goes as any record of a switch over.
            const int code = errno;
            if (code == ENOENT || !exists(recordPath))
                return state;
            if (pendingIn(dir)) {
                state.unfinished = failureOf(recordPath, qt_error_string(code));
                state.recordUnreadable = true;
            } else if (!removeName(recordPath)) {
                state.recordLeft = failureOf(recordPath, qt_error_string(errno));
            }
            return state;
        }
        QFile content;
        QStringList names;
        // The record names its own set: the file it stands beside comes last.
        const bool ownSet =
            content.open(record.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) &&
            readRecord(content.readAll(), names) && names.last() == QFileInfo(state.last).fileName();
        if (!ownSet) {
            removeName(recordPath);
            return state;
        }
        QStringList paths;
        for (const QString &name : std::as_const(names))
            paths.append(QDir(dir).filePath(name));
        if (replaceAll(paths, state.unfinished)) {
            removeKept(paths);
            if (!removeName(recordPath))
                state.recordLeft = failureOf(recordPath, qt_error_string(errno));
            return state;
        }
        // A file that still cannot be replaced: the files stay as they were found, the record for the next
        // try; meanwhile the new set is read from where the switch left it, under the record's lock held
        // shared, so that no finish moves a file while it is read. Between the two locks another finish may
        // have run: the record is looked at again where it was.
        if (record.lock(true) && !isNamed(record.descriptor(), encoded(recordPath))) {
            state.unfinished.clear();
            continue;
        }
        for (const QString &name : std::as_const(names)) {
            if (exists(pendingName(QDir(dir).filePath(name))))
                state.pendingNames.append(name);
        }
        state.lock = std::move(record);
        return state;
    }
}

} // namespace sdsave
