/*
 * Holds the version numbers and resource folder, and fills the numbers from a dotted version text.
 */
#include "viewer/version.h"

#include <QStringList>

int versionMajor = 0;
int versionMinor = 0;
int versionPatch = 0;

const QString resourcePath = QStringLiteral(":/Resources");

void setVersionNumbers(const QString &versionText)
{
    const QStringList parts = versionText.split('.');
    // A missing or non-numeric part reads as 0.
    versionMajor = parts.value(0).toInt();
    versionMinor = parts.value(1).toInt();
    versionPatch = parts.value(2).toInt();
}
