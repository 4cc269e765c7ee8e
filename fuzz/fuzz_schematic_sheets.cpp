// The XML schematic file with sheet files beside the master: the input holds the master and up to three
// sheet files ("sht001.xml" ...), separated by lines "--8<--". A design read without error round-trips in
// the same layout.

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
    const QList<QByteArray> parts =
        fuzz::splitParts(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), 4);
    const QString path = dir + QStringLiteral("/master.xml");
    fuzz::writeBytes(path, parts.at(0));
    for (int sheet = 1; sheet < parts.size(); ++sheet) {
        if (!parts.at(sheet).isEmpty())
            fuzz::writeBytes(SDSchematic::sheetFileName(path, sheet), parts.at(sheet));
    }
    SDSchematic design;
    fuzz::readWholeDesign(design, path);
    if (design.readErrorMessage.isEmpty())
        fuzz::checkSchematicRoundTripExact(design, false);
    return 0;
}
