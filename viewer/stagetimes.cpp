#include "viewer/stagetimes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace stagetimes {
namespace {

struct Clock
{
    bool on = false;
    QElapsedTimer timer;
    qint64 last = 0;
    QList<std::pair<const char *, qint64>> stages; // nanoseconds, in the order the stages first end
};

Clock &clock()
{
    static Clock instance;
    return instance;
}

// window: the size of the main window the sheet was painted in, which the times and the memory depend on.
void printAndEnd(const QSize &window)
{
    lap("paint");
    const Clock &c = clock();
    for (const auto &[name, ns] : c.stages)
        std::printf("stage %s %.3f ms\n", name, ns / 1e6);
    std::printf("first painted sheet %.3f ms\n", c.timer.nsecsElapsed() / 1e6);
    std::printf("window %d x %d\n", window.width(), window.height());
    // The memory in use now and at most so far, as the kernel counts it.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:") || line.startsWith("VmHWM:"))
                std::printf("memory %s\n", line.simplified().constData());
        }
    }
    std::fflush(stdout);
    // Nothing after the first paint is measured: no settings are written, no windows torn down.
    std::_Exit(0);
}

// Ends the program right after the first paint of the view's viewport that shows a scene.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QGraphicsView *watched) : QObject(watched), view(watched) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && view && view->scene() && !seen) {
            seen = true;
            // Runs once the paint event has been handled.
            const QSize window = view->window()->size();
            QTimer::singleShot(0, this, [window] { printAndEnd(window); });
        }
        return false;
    }

private:
    QPointer<QGraphicsView> view;
    bool seen = false;
};

} // namespace

void start()
{
    Clock &c = clock();
    c.on = qEnvironmentVariableIsSet("QB_STAGE_TIMES");
    c.timer.start();
    c.last = 0;
}

bool on()
{
    return clock().on;
}

void lap(const char *stage)
{
    Clock &c = clock();
    if (!c.on)
        return;
    const qint64 now = c.timer.nsecsElapsed();
    const qint64 spent = now - c.last;
    c.last = now;
    for (auto &entry : c.stages) {
        if (qstrcmp(entry.first, stage) == 0) {
            entry.second += spent;
            return;
        }
    }
    c.stages.append({stage, spent});
}

void watch(QGraphicsView *view)
{
    if (!on() || !view)
        return;
    view->viewport()->installEventFilter(new PaintWatch(view));
}

} // namespace stagetimes
