#pragma once

#include <QApplication>

// The override cursor of a step, set when the guard is made and taken back on every way out. release() takes
// it back early (before a message box, say) and acquire() sets it again; each guard pops only what it pushed.
class WaitCursor
{
public:
    explicit WaitCursor(Qt::CursorShape cursorShape = Qt::WaitCursor) : shape(cursorShape) { acquire(); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void acquire()
    {
        if (held)
            return;
        QApplication::setOverrideCursor(shape);
        held = true;
    }

    void release()
    {
        if (!held)
            return;
        QApplication::restoreOverrideCursor();
        held = false;
    }

private:
    Qt::CursorShape shape;
    bool held = false;
};
