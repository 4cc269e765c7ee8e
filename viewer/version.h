#pragma once

#include <QString>

// The program's version numbers, set once by main() from the version text.
extern int versionMajor;
extern int versionMinor;
extern int versionPatch;

// The resource folder in front of image names.
extern const QString resourcePath;

// Splits a version text "major.minor.patch" into the three numbers above.
void setVersionNumbers(const QString &versionText);
