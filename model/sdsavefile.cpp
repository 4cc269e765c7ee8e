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

// Moves the file from one name to another in one step (the old file or the new one, never a mix).
bool moveFile(const QString &from, const QString &to)
{
    return finishCalls().rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// Replaces path by its pending file.
bool replaceByPending(const QString &path)
{
    return moveFile(pendingName(path), path);
}

// Follows a chain of symbolic links from path to the file at its end (which need not exist). 0, or ELOOP
// where the chain is longer than the system follows (a loop).
int followLinks(QString &path)
{
    constexpr int mostLinks = 40; // as many as the system follows in one path
    for (int links = 0;; ++links) {
        struct stat status;
        if (::lstat(encoded(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return 0;
        if (links == mostLinks)
            return ELOOP;
        QByteArray to(PATH_MAX, Qt::Uninitialized); // the longest text a link holds
        const ssize_t size = ::readlink(encoded(path).constData(), to.data(), size_t(to.size()));
        if (size <= 0)
            return 0;
        to.truncate(qsizetype(size));
        const QString next = QFile::decodeName(to);
        // A relative link is read from the directory the link stands in.
        path = next.startsWith(QLatin1Char('/')) ? next : QFileInfo(path).path() + QLatin1Char('/') + next;
    }
}

int openUnnamedFile(const char *directory, unsigned mode)
{
#ifdef O_TMPFILE
    return ::open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode));
#else
    (void)directory;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int nameUnnamedFile(int fd, const char *name)
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, open.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    // Without /proc the descriptor itself is linked, where the system allows it.
    return ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH);
}

// A name for a file beside its target: the target's own name with a random ending, its start cut where the
// whole would pass the system's limit of a name.
class TemporaryNames
{
public:
    TemporaryNames(const QString &besideIn, QString besideOf) : directory(besideIn)
    {
        while (QFile::encodeName(besideOf).size() > NAME_MAX - endingSize) {
            besideOf.chop(1);
            if (!besideOf.isEmpty() && besideOf.back().isHighSurrogate())
                besideOf.chop(1);
        }
        start = besideOf;
    }
    QString next() const
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString ending(QLatin1Char('.'));
        for (int i = 1; i < endingSize; ++i)
            ending += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        return directory + QLatin1Char('/') + start + ending;
    }
    // Calls make with new names while the name it was given is taken; make returns 0 or errno.
    template <class Make> int make(QString &name, Make make) const
    {
        int code = EEXIST;
        for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
            name = next();
            code = make(encoded(name).constData());
        }
        if (code != 0)
            name.clear();
        return code;
    }

private:
    static constexpr int endingSize = 7; // ".XXXXXX"
    QString directory;
    QString start;
};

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
    static FinishCalls calls{::fdatasync, ::close, std::rename, openUnnamedFile, nameUnnamedFile};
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
    // Links are followed, so that the file at their end is replaced and the links stay.
    QString written = target;
    if (const int code = followLinks(written))
        return refuse(code);
    const QFileInfo existing(written);
    const QByteArray name = QFile::encodeName(existing.fileName());
    if (name.isEmpty() || existing.isDir())
        return refuse(EISDIR);
    if (name.size() > NAME_MAX)
        return refuse(ENAMETOOLONG);
    if (existing.exists() && !existing.isWritable())
        return refuse(EACCES);
    const QString dir = existing.absolutePath();
    handle = finishCalls().openUnnamed(encoded(dir).constData(), 0666);
    if (handle < 0 && !openNamed(dir, existing.fileName()))
        return false;
    struct stat old;
    if (::stat(encoded(written).constData(), &old) == 0)
        (void)::fchmod(handle, old.st_mode & 07777);
    destination = written;
    if (!temporary.isEmpty())
        QFile::setFileName(temporary);
    if (!QFile::open(handle, mode, DontCloseHandle)) {
        const QString reason = QFile::errorString();
        cancelWriting();
        setErrorString(reason);
        return false;
    }
    return true;
}

// Where the file system has no files without a name, the file is written under a temporary name from the
// start.
bool SaveFile::openNamed(const QString &directory, const QString &start)
{
    const int code = TemporaryNames(directory, start).make(temporary, [this](const char *name) {
        handle = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return handle < 0 ? errno : 0;
    });
    if (code == 0)
        return true;
    setErrorString(qt_error_string(code));
    return false;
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
    // A file without a name takes one only now that its content is on the disk.
    if (temporary.isEmpty()) {
        const QFileInfo final(destination);
        const int code =
            TemporaryNames(final.absolutePath(), final.fileName()).make(temporary, [this](const char *name) {
                return finishCalls().nameUnnamed(handle, name) == 0 ? 0 : errno;
            });
        if (code != 0)
            return fail(qt_error_string(code), error);
    }
    QFile::close();
    const int finished = std::exchange(handle, -1);
    if (finishCalls().close(finished) != 0)
        return fail(qt_error_string(errno), error);
    if (!moveFile(temporary, destination))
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
        ::unlink(encoded(std::exchange(temporary, QString())).constData());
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
        ::unlink(encoded(keptName(path)).constData());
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
    // one cannot be kept (a file system without links) the switch goes on, and only a finish can make the set
    // whole again should a replacement fail.
    QList<bool> kept;
    bool allKept = true;
    for (const QString &path : paths) {
        ::unlink(encoded(keptName(path)).constData());
        const bool old = exists(path);
        kept.append(old && ::link(encoded(path).constData(), encoded(keptName(path)).constData()) == 0);
        allKept = allKept && kept.last() == old;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (replaceByPending(paths.at(i)))
            continue;
        const QString failure = qt_error_string(errno);
        if (allKept && putBack(paths, i, kept)) {
            QFile::remove(recordName(last));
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
    QFile::remove(recordName(last));
    return true;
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
        QStringList paths;
        bool finished = true;
        for (const QString &name : std::as_const(names)) {
            paths.append(QDir(dir).filePath(name));
            if (exists(pendingName(paths.last())) && !replaceByPending(paths.last()))
                finished = false;
        }
        // A file that still cannot be replaced leaves the record for the next try.
        if (!finished)
            return;
        removeKept(paths);
    }
    record.remove();
}

} // namespace sdsave
