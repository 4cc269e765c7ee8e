#pragma once

#include <QString>

class Configuration;
class QSplashScreen;

// Shows the splash screen; it closes itself 3000 ms later.
QSplashScreen *showSplash();

// The one command-line argument names a Design Gateway project directory: it becomes the stored project
// directory, and its base name the XML file's and the design's name.
void storeProjectArgument(Configuration &config, const QString &projectDir);
