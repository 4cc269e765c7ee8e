// Writes the large "new" design over the design at the path given, in sheet files; a test kills it part way.
// With "--open" before the path it opens the design instead and writes what it read to its standard output:
// the design's name, the names of its sheets (each read as the viewer reads it when shown) and why its last
// save was not finished, if it was not, separated by "|".
#include "tests/model/sdxmlbigdesign.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--open")) {
        SDSchematic design;
        QString path = arguments.at(2);
        design.readXml(path);
        QStringList sheets;
        for (const int number : std::as_const(design.sheetNumbers)) {
            SDSchematic fetched;
            QString fetchedPath = arguments.at(2);
            fetched.readXml(fetchedPath, nullptr, number, true);
            sheets.append(fetched.sheets.value(number).name);
        }
        const QStringList read = {design.name, sheets.join(QLatin1Char(',')), design.unfinishedSave};
        std::fputs(qPrintable(read.join(QLatin1Char('|'))), stdout);
        return 0;
    }
    if (arguments.size() != 2)
        return 2;
    return save(bigDesign(QStringLiteral("new"), kNewSheets, kNewCopies), arguments.at(1), false) ? 0 : 1;
}
