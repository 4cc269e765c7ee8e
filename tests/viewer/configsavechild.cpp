// Writes large settings over the settings file in the directory given; tst_configuration kills it part way.
#include "viewer/configuration.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    Configuration config;
    config.dataPath = QStringLiteral("/new");
    for (int i = 0; i < 100000; ++i)
        config.compAttribs.append(QStringLiteral("attribute number %1 of the new settings").arg(i));
    // The test times the save from this line on.
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    return config.writeFile(arguments.at(1)) ? 0 : 1;
}
