#pragma once

// Save failures for tests: a small file system that fills up, a file-size limit that makes writes fail, and a
// writing process killed part way.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSemaphore>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "model/sdsavefile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>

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

// Whether the reason a failed save gives says something: not empty, and neither the text of a device without
// a reason nor that of a save file already cancelled.
inline bool namesReason(const QString &reason)
{
    return !reason.trimmed().isEmpty() && !reason.contains(QLatin1String("Unknown error")) &&
           !reason.contains(QLatin1String("Writing canceled by application"));
}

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

// Makes the sync, the close or the rename that finishes a saved file (or switches a set of files over), or
// the link or the removal of a switch, fail with the system error code while the object lives: times calls
// from the first-th such call of the process on (the calls before it go through): a network share, a quota or
// a failing disk reports there rather than at the write. More windows, of the same step or another, are added
// with alsoFail; each step counts its own calls. A failing close still closes the file, as the system's does.
class FailingFinish
{
public:
    enum Step
    {
        Sync,
        Close,
        Rename,
        Link,
        Unlink,
        Steps
    };
    FailingFinish(Step step, int code, int first = 1, int times = INT_MAX) : previous(sdsave::systemCalls())
    {
        windows.clear();
        std::fill(std::begin(calls), std::end(calls), 0);
        counted = step;
        alsoFail(step, code, first, times);
        sdsave::SystemCalls &system = sdsave::systemCalls();
        system.sync = &sync;
        system.close = &close;
        system.rename = &rename;
        system.link = &link;
        system.unlink = &unlink;
    }
    ~FailingFinish() { sdsave::systemCalls() = previous; }
    FailingFinish(const FailingFinish &) = delete;
    FailingFinish &operator=(const FailingFinish &) = delete;
    // Makes times calls of step fail too, from its first-th call on.
    void alsoFail(Step step, int code, int first, int times = INT_MAX)
    {
        windows.append({step, code, first, times > INT_MAX - first ? INT_MAX : first + times - 1});
    }
    // The calls of the step first given made so far, or of step.
    static int made() { return calls[counted]; }
    static int made(Step step) { return calls[step]; }

private:
    struct Window
    {
        Step step;
        int code;
        int first;
        int last;
    };
    // Counts the call; true, with errno set, when it is to fail.
    static bool fails(Step step)
    {
        const int call = ++calls[step];
        for (const Window &window : std::as_const(windows)) {
            if (window.step == step && call >= window.first && call <= window.last) {
                errno = window.code;
                return true;
            }
        }
        return false;
    }
    static int finish(Step step, int fd, int (*real)(int))
    {
        if (!fails(step))
            return real(fd);
        const int code = errno;
        if (step == Close)
            ::close(fd);
        errno = code;
        return -1;
    }
    static int sync(int fd) { return finish(Sync, fd, ::fdatasync); }
    static int close(int fd) { return finish(Close, fd, ::close); }
    static int rename(const char *from, const char *to) { return fails(Rename) ? -1 : std::rename(from, to); }
    static int link(const char *from, const char *to) { return fails(Link) ? -1 : ::link(from, to); }
    static int unlink(const char *name) { return fails(Unlink) ? -1 : ::unlink(name); }

    sdsave::SystemCalls previous;
    static inline QList<Window> windows;
    static inline Step counted = Sync;
    static inline int calls[Steps] = {};
};

// Stops a save inside its switch while the object lives: the first rename onto a name ending with `at` (or,
// with atRemoval, the first removal of such a name) of any thread waits until resume() (10 s at most), once
// waitStopped() has seen it stop, so that another reader or writer of the set can run meanwhile. Every other
// call goes through.
class StoppedSwitch
{
public:
    StoppedSwitch(const QByteArray &name, bool atRemoval) : previous(sdsave::systemCalls())
    {
        at = name;
        stopped = false;
        reached.tryAcquire(reached.available());
        resumed.tryAcquire(resumed.available());
        if (atRemoval)
            sdsave::systemCalls().unlink = &unlink;
        else
            sdsave::systemCalls().rename = &rename;
    }
    ~StoppedSwitch()
    {
        resume();
        sdsave::systemCalls() = previous;
    }
    StoppedSwitch(const StoppedSwitch &) = delete;
    StoppedSwitch &operator=(const StoppedSwitch &) = delete;
    // Whether the save stopped (within 10 s).
    bool waitStopped() { return reached.tryAcquire(1, 10000); }
    void resume() { resumed.release(); }

private:
    static void stop(const char *name)
    {
        if (!QByteArray(name).endsWith(at) || stopped.exchange(true))
            return;
        reached.release();
        resumed.tryAcquire(1, 10000);
    }
    static int rename(const char *from, const char *to)
    {
        stop(to);
        return std::rename(from, to);
    }
    static int unlink(const char *name)
    {
        stop(name);
        return ::unlink(name);
    }

    sdsave::SystemCalls previous;
    static inline QByteArray at;
    static inline std::atomic<bool> stopped{false};
    static inline QSemaphore reached{0};
    static inline QSemaphore resumed{0};
};

// Makes the file system look as if it had no files without a name while the object lives: saves are written
// under a temporary name from the start.
class NoUnnamedFiles
{
public:
    NoUnnamedFiles() : previous(sdsave::systemCalls().openUnnamed)
    {
        sdsave::systemCalls().openUnnamed = [](const char *, unsigned) {
            errno = EOPNOTSUPP;
            return -1;
        };
    }
    ~NoUnnamedFiles() { sdsave::systemCalls().openUnnamed = previous; }
    NoUnnamedFiles(const NoUnnamedFiles &) = delete;
    NoUnnamedFiles &operator=(const NoUnnamedFiles &) = delete;

private:
    int (*previous)(const char *, unsigned);
};

// Runs program (a child that saves a file and writes a line to its standard output just before the save
// starts) once to the end to learn how long the save takes, then again and again, killing it at moments
// spread evenly over that time, from the start of its save to its end. before() runs ahead of every start
// (it puts the earlier file back), after() once each run is over (it checks what the run left). Returns the
// number of runs killed, or -1 when the program cannot be run or does not save.
inline int killAtMoments(const QString &program, const QStringList &arguments, int moments,
                         const std::function<void()> &before, const std::function<void()> &after)
{
    const auto startSave = [&](QProcess &process) {
        process.start(program, arguments);
        return process.waitForStarted() && process.waitForReadyRead(60000);
    };
    before();
    QProcess whole;
    if (!startSave(whole))
        return -1;
    QElapsedTimer timer;
    timer.start();
    if (!whole.waitForFinished(60000) || whole.exitStatus() != QProcess::NormalExit || whole.exitCode() != 0)
        return -1;
    const qint64 saving = std::max<qint64>(timer.elapsed(), 2);
    after();
    int killed = 0;
    for (int i = 0; i <= moments; ++i) {
        before();
        QProcess process;
        if (!startSave(process))
            return -1;
        QTest::qSleep(int(saving * i / moments));
        if (!process.waitForFinished(0)) {
            process.kill();
            ++killed;
        }
        process.waitForFinished();
        after();
    }
    return killed;
}
