// The XML schematic file with its sheets inline: any input is read without a crash; one read without error
// round-trips.

#include "fuzz/schematicroundtrip.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::chooseReadThreads(size);
    const QString dir = fuzz::scratchPath(QStringLiteral("input"));
    fuzz::freshDirectory(dir);
    const QString path = dir + QStringLiteral("/master.xml");
    fuzz::writeBytes(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    SDSchematic design;
    fuzz::readWholeDesign(design, path);
    if (design.readErrorMessage.isEmpty())
        fuzz::checkSchematicRoundTripExact(design, true);
    return 0;
}
