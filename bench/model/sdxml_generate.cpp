// Writes a synthetic XML schematic: sdxml_generate <file> [sheets components nets texts]
#include "bench/model/sdxmlsynth.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 6) {
        std::fprintf(stderr, "usage: sdxml_generate <file> [sheets components nets texts]\n");
        return 2;
    }
    SDSynthSize size;
    if (args.size() == 6) {
        size.sheets = args.at(2).toInt();
        size.components = args.at(3).toInt();
        size.nets = args.at(4).toInt();
        size.texts = args.at(5).toInt();
    }
    if (!writeSyntheticDesign(args.at(1), size)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
