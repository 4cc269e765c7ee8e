// Writes the bundled sample design: makesample <directory> (normally samples/).
#include "tests/viewer/sampledesign.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: makesample <directory>\n";
        return 2;
    }
    return writeSampleDesign(arguments.at(1)) ? 0 : 1;
}
