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

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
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

// The folder a path names its file in, as written: not cleaned as text, since the system reads a ".." that
// follows a link to a folder from the folder the link leads to.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// path with its folder as the system reaches it where it is reached through "..": cleaned as text, a ".."
// after a link to a folder would lead to another folder, on another file system perhaps. A folder that is
// not there is left as written.
QString withFolderReached(const QString &path)
{
    const QString folder = folderOf(path);
    if (!(QLatin1Char('/') + folder + QLatin1Char('/')).contains(QLatin1String("/../")))
        return path;
    char reached[PATH_MAX];
    if (!::realpath(encoded(folder).constData(), reached))
        return path;
    QString resolved = QFile::decodeName(reached);
    if (!resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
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

int followLinks(QString &path)
{
    constexpr int mostLinks = 40; // as many as the system follows in one path
    for (int links = 0;; ++links) {
        struct stat status;
        if (::lstat(encoded(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            path = withFolderReached(path);
            return 0;
        }
        if (links == mostLinks)
            return ELOOP;
        QByteArray to(PATH_MAX, Qt::Uninitialized); // the longest text a link holds
        const ssize_t size = ::readlink(encoded(path).constData(), to.data(), size_t(to.size()));
        if (size <= 0) {
            path = withFolderReached(path);
            return 0;
        }
        to.truncate(qsizetype(size));
        const QString next = QFile::decodeName(to);
        // A relative link is read from the directory the link stands in.
        path = next.startsWith(QLatin1Char('/')) ? next : folderOf(path) + QLatin1Char('/') + next;
    }
}

bool moveFile(const QString &from, const QString &to)
{
    return systemCalls().rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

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

SystemCalls &systemCalls()
{
    static SystemCalls calls{::fdatasync,     ::close, std::rename, openUnnamedFile,
                             nameUnnamedFile, ::link,  ::unlink};
    return calls;
}

SaveFile::SaveFile(const QString &targetName, const QString &modeOf) : target(targetName), modeSource(modeOf)
{
}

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
    // The file is made in the folder that holds the file it replaces, as the system reaches it, so that the
    // rename stays within one file system. An existing file's permissions are kept: until it has them the
    // file gives no one else a right, since a file with a name may be opened by anyone its mode lets in,
    // who keeps what was opened. A new file takes the mode the umask leaves, as any new file does.
    const QString dir = folderOf(written);
    struct stat old;
    const bool keepMode = ::stat(encoded(modeSource.isEmpty() ? written : modeSource).constData(), &old) == 0;
    const unsigned made = keepMode ? 0600 : 0666;
    handle = systemCalls().openUnnamed(encoded(dir).constData(), made);
    if (handle < 0 && !openNamed(dir, existing.fileName(), made))
        return false;
    if (keepMode)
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
bool SaveFile::openNamed(const QString &directory, const QString &start, unsigned mode)
{
    const int code = TemporaryNames(directory, start).make(temporary, [this, mode](const char *name) {
        handle = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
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
    if (systemCalls().sync(handle) != 0)
        return fail(qt_error_string(errno), error);
    // A file without a name takes one only now that its content is on the disk.
    if (temporary.isEmpty()) {
        const TemporaryNames names(folderOf(destination), QFileInfo(destination).fileName());
        const int code = names.make(temporary, [this](const char *name) {
            return systemCalls().nameUnnamed(handle, name) == 0 ? 0 : errno;
        });
        if (code != 0)
            return fail(qt_error_string(code), error);
    }
    QFile::close();
    const int finished = std::exchange(handle, -1);
    if (systemCalls().close(finished) != 0)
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

} // namespace sdsave
