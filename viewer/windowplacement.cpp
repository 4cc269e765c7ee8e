// Where the program's top-level windows open.
#include "viewer/windowplacement.h"

#include "viewer/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

// The room left for the window manager's frame where it is not known yet: a title bar and borders somewhat
// larger than most window managers draw, so that a window sized with it fits with the frame it gets.
constexpr QMargins frameAllowance(8, 40, 8, 8);

// The frame the window manager puts around a window on screen; none is known for one that is not.
QMargins frameMargins(const QWidget *anchor)
{
    if (!anchor || !anchor->isVisible())
        return QMargins();
    const QRect frame = anchor->frameGeometry();
    const QRect inner = anchor->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return QMargins();
    return margins;
}

// The value of [low, high] nearest to value; low wins when the range is empty.
int clampInto(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// The corner nearest to corner at which a rectangle of that size lies inside the area; where it is larger
// than the area, its top-left corner stays in it.
QPoint keptInside(const QPoint &corner, const QSize &size, const QRect &area)
{
    return QPoint(clampInto(corner.x(), area.left(), area.right() + 1 - size.width()),
                  clampInto(corner.y(), area.top(), area.bottom() + 1 - size.height()));
}

// The program's main window on screen, for a window opened without one.
const QWidget *shownMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *widget : windows) {
        if (qobject_cast<const MainWindow *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Whether another window of the program on screen has its top-left corner closer to the point than the step
// both across and down, so that a window put there would hide that window's title bar. The window manager may
// have moved a window by a few pixels from where it was put, so an exact match would miss it.
bool cornerTaken(const QWidget *window, const QPoint &corner, int step)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *widget : windows) {
        if (widget == window || !widget->isVisible())
            continue;
        // Menus, tool tips and the splash screen are not windows a user moves aside.
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        const QPoint distance = widget->geometry().topLeft() - corner;
        if (std::abs(distance.x()) < step && std::abs(distance.y()) < step)
            return true;
    }
    return false;
}

// The size nearest to the wanted one that fits inside the available area with the frame around it, never
// below the window's minimum size.
QSize fittedSize(const QWidget *window, const QSize &wanted, const QRect &available, const QMargins &frame)
{
    return wanted.boundedTo(available.marginsRemoved(frame).size()).expandedTo(window->minimumSize());
}

// Fits a window sized by startInsideScreen once more when it is first exposed, by which time the window
// manager has put its frame around it: to the wanted size as far as it fits with that frame, and moved in
// where the frame crosses the available area's edge. Without a frame (no window manager), or once the window
// is maximised or full screen, the first fit stands.
class FrameFit : public QObject
{
public:
    FrameFit(QWidget *fitted, const QSize &wantedSize) : QObject(fitted), window(fitted), wanted(wantedSize)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *handle = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && handle && handle->isExposed()) {
            watched->removeEventFilter(this);
            // The window is moved and resized once the exposure has been handled, not from within it.
            QTimer::singleShot(0, this, [this] {
                fit();
                deleteLater();
            });
        }
        return false;
    }

private:
    void fit()
    {
        const QMargins frame = frameMargins(window);
        QScreen *screen = window->screen();
        if (frame.isNull() || !screen || window->windowState() != Qt::WindowNoState)
            return;
        const QRect available = screen->availableGeometry();
        const QSize size = fittedSize(window, wanted, available, frame);
        const QSize framed = size.grownBy(frame);
        const QPoint corner = window->frameGeometry().topLeft();
        // The frame's top-left corner stays in the area first, so that the title bar can be reached.
        const QPoint inside = keptInside(corner, framed, available);
        if (size != window->size())
            window->resize(size);
        if (inside != corner)
            window->move(inside);
    }

    QWidget *window;
    QSize wanted;
};

} // namespace

void startInsideScreen(QWidget *window, const QSize &wanted)
{
    QScreen *screen = window->screen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize size = fittedSize(window, wanted, available, frameAllowance);
    window->resize(size);
    if (size != wanted) {
        // Made smaller, the window is not left to the window manager's placement, which may put it where part
        // of it is off the screen: its frame goes in the middle of the area (a move places the frame).
        const QSize framed = size.grownBy(frameAllowance);
        const QPoint centred(available.center().x() - framed.width() / 2,
                             available.center().y() - framed.height() / 2);
        window->move(keptInside(centred, framed, available));
    }
    // The native window is made now (asking for its id makes it), so that its first exposure is seen.
    window->winId();
    window->windowHandle()->installEventFilter(new FrameFit(window, wanted));
}

void showInsideScreen(QWidget *window, const QWidget *mainWindow)
{
    const QWidget *anchor = mainWindow ? mainWindow->window() : shownMainWindow();
    if (anchor == window)
        anchor = nullptr;

    if (!window->isVisible()) {
        QScreen *screen = anchor ? anchor->screen() : window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            // The main window's frame is the one this window will get; without a main window on screen, room
            // is left for one.
            const QMargins frame = anchor && anchor->isVisible() ? frameMargins(anchor) : frameAllowance;
            const QRect available = screen->availableGeometry();
            const QRect area = available.marginsRemoved(frame);
            // A window nobody sized gets the size its layout asks for, as showing it would give it.
            if (!window->testAttribute(Qt::WA_Resized))
                window->adjustSize();
            // A window that does not fit inside the area with its frame is made smaller until it does, so
            // that its title bar stays on the screen; one whose minimum size is larger keeps that.
            const QSize size = fittedSize(window, window->size(), available, frame);
            const QPoint centre = anchor ? anchor->geometry().center() : area.center();
            const QPoint centred(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
            // The window goes inside the area with its frame; one larger than the area keeps its title bar in
            // it.
            const auto inside = [&](const QPoint &corner) { return keptInside(corner, size, area); };
            // A further window of the same kind (another clearance table, say) is not laid over the one
            // before: it moves down and right by a title bar until no window of the program has its corner
            // within a title bar of its own, up and left once the area ends there.
            const int step = std::max(24, frame.top());
            const QPoint first = inside(centred);
            QPoint corner = first;
            for (int turn = 1; turn <= 16 && cornerTaken(window, corner, step); ++turn) {
                const int steps = turn <= 8 ? turn : 8 - turn;
                corner = inside(first + QPoint(step, step) * steps);
            }
            window->setGeometry(QRect(corner, size));
        }
        window->show();
    }
    window->raise();
    window->activateWindow();
}
