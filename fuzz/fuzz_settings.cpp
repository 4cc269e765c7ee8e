// The settings file "quorbeline.cfg": any input is read without a crash; the settings read write a file
// that reads back into settings writing the same bytes.

#include "fuzz/fuzzcommon.h"
#include "viewer/configuration.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzz::scratchPath(QStringLiteral("input"));
    const QString first = fuzz::scratchPath(QStringLiteral("first"));
    const QString second = fuzz::scratchPath(QStringLiteral("second"));
    QDir().mkpath(input);
    fuzz::writeBytes(input + QLatin1Char('/') + Configuration::fileName(),
                     QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    Configuration settings;
    settings.readFile(input);
    if (!settings.writeFile(first))
        fuzz::fail("the settings could not be written");
    Configuration reread;
    reread.readFile(first);
    if (!reread.writeFile(second))
        fuzz::fail("the reread settings could not be written");
    const QByteArray a = fuzz::readBytes(first + QLatin1Char('/') + Configuration::fileName());
    const QByteArray b = fuzz::readBytes(second + QLatin1Char('/') + Configuration::fileName());
    if (a != b)
        fuzz::fail("the reread settings write other bytes", a, b);
    return 0;
}
