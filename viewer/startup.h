#pragma once

#include <QString>

class Configuration;
class QSplashScreen;

// Shows the splash screen; it closes itself 3000 ms later.
QSplashScreen *showSplash();

// The one command-line argument names a Design Gateway project directory: it becomes the stored project
// directory, and its base name the XML file's and the design's name.
void storeProjectArgument(Configuration &config, const QString &projectDir);
// What is wrong with the one command-line argument, as a message for the user: a path that does not exist, a
// directory that is no Design Gateway project (no "*.sht" sheet files), a file that is no ".xml" file. Empty
// when the argument can be used.
QString commandLineProblem(const QString &argument);
// The design file that the command line names, as an absolute path, when it can be known before the
// application object exists: exactly one argument, no option, an existing ".xml" file. Empty otherwise.
QString designFileArgument(int argc, const char *const *argv);

// Ignores the signal of the process's file-size limit: a write beyond the limit then fails (as on a full
// disk) and is reported by the save that made it, instead of ending the program with everything it has open.
// The programs it starts get the signal's default back (childProcess::restoreFileSizeSignal).
void keepRunningPastFileSizeLimit();
