// A stand-in layout viewer for trying the link by hand: connects to the program's node, reports itself
// connected, identifies itself and prints every message it receives. Ends when the program says goodbye.
//   qb_testpeer [identification] [--answer | --malformed] [--send-geometry]
// --answer answers component-position, net-length, net-geometry and skew-report requests as a layout viewer
// does; --malformed answers them with broken replies; --send-geometry sends a net-geometry reply on two
// layers right after identifying itself.
#include "tests/peer/testpeer.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool answer = args.removeAll("--answer") > 0;
    const bool malformed = args.removeAll("--malformed") > 0;
    const bool sendGeometry = args.removeAll("--send-geometry") > 0;
    const QString id = args.isEmpty() ? QStringLiteral("Naltrovexmund") : args.first();
    QTextStream out(stdout);
    TestPeer peer;
    peer.answers = malformed ? TestPeer::Malformed : answer ? TestPeer::Proper : TestPeer::Silent;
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
    if (sendGeometry)
        peer->sendNetGeometriesToMordrax(TestPeer::geometryBlock({"SIG_IN", "AMP_OUT", "VCC"}), 1);
    return app.exec();
}
