#include "base/childprocess.h"

#include <QProcess>

#include <csignal>

namespace childProcess {

void restoreFileSizeSignal(QProcess &process)
{
#ifdef Q_OS_UNIX
    // Runs in the started process between fork and exec: only calls safe in a signal handler.
    process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
#else
    Q_UNUSED(process);
#endif
}

} // namespace childProcess
