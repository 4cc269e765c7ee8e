#pragma once

#include <QString>

#include <functional>

// Tells a caller how far a long pass (reading or writing a schematic file) has come, so that it can show it
// and keep its interface alive; the model itself shows nothing and runs no events.
//   done   steps finished; -1: the pass has just started and nothing is done yet
//   total  steps in all; -1: not known (yet), keep what was shown
//   file   name of the file now being worked on; empty: unchanged
using SDProgress = std::function<void(int done, int total, const QString &file)>;

// One report of a progress callback.
struct SDProgressStep
{
    int done = 0;
    int total = 0;
    QString file;
    bool operator==(const SDProgressStep &other) const
    {
        return done == other.done && total == other.total && file == other.file;
    }
};
