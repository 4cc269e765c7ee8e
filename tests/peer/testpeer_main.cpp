// A stand-in layout viewer for trying the link by hand: connects to the program's node, reports itself
// connected, identifies itself and prints every message it receives. Ends when the program says goodbye.
//   qb_testpeer [identification]
#include "tests/peer/testpeer.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString id = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Naltrovexmund");
    QTextStream out(stdout);
    TestPeer peer;
    if (!peer.waitForSource(30000)) {
        out << "no program on local:replica" << Qt::endl;
        return 1;
    }
    out << "acquired, currState " << peer->currState() << Qt::endl;
    QObject::connect(peer.operator->(), &ScmPcbSwitchReplica::currStateChanged,
                     [&out](bool on) { out << "currState " << on << Qt::endl; });
    QObject::connect(peer.operator->(), &ScmPcbSwitchReplica::connected,
                     [&out](bool on) { out << "connected " << on << Qt::endl; });
    QObject::connect(peer.operator->(), &ScmPcbSwitchReplica::sendStringToKorbalinth,
                     [&out](const QString &text) { out << "string " << text << Qt::endl; });
    QObject::connect(peer.operator->(), &ScmPcbSwitchReplica::terminated, [&out, &app] {
        out << "terminated" << Qt::endl;
        app.quit();
    });
    peer->server_slot(true);
    peer->sendKennungToMordrax(id);
    out << "identified as " << id << Qt::endl;
    return app.exec();
}
