#pragma once

#include "model/sdprogress.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <memory>

class QThread;
class SDSchematic;

// A design file read on a thread of its own, so that reading goes on while the program sets its window up
// (the design named on the command line). The design object is made on the thread that starts the read and
// belongs to it; the read leaves it as SDSchematic::readXml() does.
class DesignRead
{
public:
    // Starts reading the file at once.
    explicit DesignRead(const QString &path);
    // Waits for a read not taken, and drops its design.
    ~DesignRead();
    DesignRead(const DesignRead &) = delete;
    DesignRead &operator=(const DesignRead &) = delete;

    // The path the read was started with.
    const QString &file() const { return asked; }
    // Waits for the read to end, meanwhile handing the reader's reports to progress on this thread in the
    // order they were made (those made so far first). Gives the design, the path as the reader left it (the
    // master of a sheet file) and the sheet the read proposes to show (0: nothing usable was read). Once
    // only.
    std::unique_ptr<SDSchematic> take(QString &path, int &first, const SDProgress &progress = {});

private:
    const QString asked;
    QString readPath;
    int firstSheet = 0;
    std::unique_ptr<SDSchematic> design;
    std::unique_ptr<QThread> thread;
    QMutex mutex;
    QWaitCondition changed;
    QList<SDProgressStep> reports; // made and not yet handed on
    bool done = false;
};
