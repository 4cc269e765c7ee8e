/*
 * Reads a design on a worker thread that the constructor starts. The worker appends progress
 * reports to a list under the mutex, then sets done and wakes the waiter. take(), on the calling
 * thread, hands the reports on without holding the lock and waits until done. It then joins the
 * thread and gives the design away.
 */
#include "viewer/designread.h"

#include "model/sdschematic.h"

#include <QMutexLocker>
#include <QThread>

#include <utility>

DesignRead::DesignRead(const QString &path)
    : asked(path), readPath(path), design(std::make_unique<SDSchematic>())
{
    thread.reset(QThread::create([this] {
        const SDProgress progress = [this](int step, int total, const QString &name) {
            QMutexLocker lock(&mutex);
            reports.append({step, total, name});
            changed.wakeAll();
        };
        const int first = design->readXml(readPath, progress, 0, true);
        QMutexLocker lock(&mutex);
        firstSheet = first;
        done = true;
        changed.wakeAll();
    }));
    thread->start();
}

DesignRead::~DesignRead()
{
    if (thread)
        thread->wait();
}

std::unique_ptr<SDSchematic> DesignRead::take(QString &path, int &first, const SDProgress &progress)
{
    if (!thread)
        return nullptr;
    QMutexLocker lock(&mutex);
    for (;;) {
        while (!reports.isEmpty()) {
            // Swapping the list out lets the reader add reports while these are handed on; the
            // inner loop takes those too before done is tested.
            const QList<SDProgressStep> made = std::exchange(reports, {});
            lock.unlock();
            if (progress) {
                for (const SDProgressStep &report : made)
                    progress(report.done, report.total, report.file);
            }
            lock.relock();
        }
        if (done)
            break;
        changed.wait(&mutex);
    }
    lock.unlock();
    // The worker may still be leaving its lambda after setting done; waiting keeps the thread
    // alive until then.
    thread->wait();
    thread.reset();
    path = readPath;
    first = firstSheet;
    return std::move(design);
}
