#pragma once

class QProcess;

// Programs this program starts (the converter, the help viewer).
namespace childProcess {

// A program the process starts with start() begins with the file-size signal's default action (one started
// with startDetached() keeps the ignored signal: the setting does not reach it). This program ignores the
// signal for itself, and an ignored signal would stay ignored in a started program: a converter that does not
// check its writes would then end with cut output and report success instead of being ended by the signal.
// Call it before the process is started.
void restoreFileSizeSignal(QProcess &process);

} // namespace childProcess
