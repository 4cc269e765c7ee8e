// The ".laf" directory reader of the import: the input holds up to three ".laf" files separated by lines
// "--8<--". Any input is read without a crash, and the design read writes a schematic file that reads back
// into a design writing the same file (read, write, read, write: the first files again).

#include "dgimport/sdlafreader.h"
#include "fuzz/schematicroundtrip.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    fuzz::quietMessages();
    installLafReader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::chooseReadThreads(size);
    static const char *const names[] = {"design_1.laf", "design_2.laf", "lib.laf"};
    const QString dir = fuzz::scratchPath(QStringLiteral("laf"));
    fuzz::freshDirectory(dir);
    const QList<QByteArray> parts =
        fuzz::splitParts(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), 3);
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty())
            fuzz::writeBytes(dir + QLatin1Char('/') + QLatin1String(names[i]), parts.at(i));
    }
    SDSchematic design(dir, true);
    fuzz::checkSchematicRoundTripExact(design, true);
    return 0;
}
