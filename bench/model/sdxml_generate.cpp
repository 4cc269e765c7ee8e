// Writes a synthetic XML schematic: sdxml_generate [--sheet-files] <file> [sheets components nets texts]
// (inline sheets unless --sheet-files is given)
#include "bench/model/sdxmlsynth.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // removeAll drops the flag wherever it stands, so the remaining arguments are counted as if it
    // were absent.
    const bool sheetFiles = args.removeAll(QStringLiteral("--sheet-files")) > 0;
    // Two entries are the program and the file; six add the four counts.
    if (args.size() != 2 && args.size() != 6) {
        std::fprintf(stderr, "usage: sdxml_generate [--sheet-files] <file> [sheets components nets texts]\n");
        return 2;
    }
    SDSynthSize size;
    if (args.size() == 6) {
        // toInt gives 0 for text that is not a number.
        size.sheets = args.at(2).toInt();
        size.components = args.at(3).toInt();
        size.nets = args.at(4).toInt();
        size.texts = args.at(5).toInt();
    }
    // The last argument asks for inline sheets unless the flag was given.
    if (!writeSyntheticDesign(args.at(1), size, !sheetFiles)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
