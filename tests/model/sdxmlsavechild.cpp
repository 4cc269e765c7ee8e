// Writes the large "new" design over the design at the path given, in sheet files; a test kills it part way.
#include "tests/model/sdxmlbigdesign.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    return save(bigDesign(QStringLiteral("new"), kNewSheets, kNewCopies), arguments.at(1), false) ? 0 : 1;
}
