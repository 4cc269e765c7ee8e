#pragma once

// Save failures for tests: a small file system that fills up, and a file-size limit that makes writes fail.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A 200 KB tmpfs mounted on a temporary directory while the object lives; ok() is false where the machine
// does not allow mounting (not root, no tmpfs).
class SmallFileSystem
{
public:
    SmallFileSystem()
    {
        if (!dir.isValid() || geteuid() != 0)
            return;
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=200k") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted)
            ::umount(QFile::encodeName(dir.path()).constData());
    }
    bool ok() const { return mounted; }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    // Fills the file system until fewer than keep bytes are left.
    void fill(qint64 keep)
    {
        QFile filler(dir.filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
            if (keep > 0 && freeBytes() < keep + 4096)
                break;
        }
        // Writes of single bytes close the last gap when nothing is to be kept.
        if (keep == 0) {
            filler.unsetError();
            while (filler.write("f", 1) == 1 && filler.flush()) {
            }
        }
    }
    qint64 freeBytes() const
    {
        QStorageInfo info(dir.path());
        info.refresh();
        return info.bytesAvailable();
    }

private:
    QTemporaryDir dir;
    bool mounted = false;
};

// Makes every write beyond limit bytes of any file fail (EFBIG) while the object lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};
