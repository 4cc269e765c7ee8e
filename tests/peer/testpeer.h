#pragma once

#include "rep_scmpcbswitch_replica.h"

#include <QDir>
#include <QList>
#include <QRemoteObjectNode>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

// A stand-in for the layout viewer: acquires the ScmPcbSwitch replica from the local node and records what
// the program sends it.
class TestPeer : public QObject
{
public:
    explicit TestPeer(const QString &address = QStringLiteral("local:replica"))
    {
        node.connectToNode(QUrl(address));
        replica.reset(node.acquire<ScmPcbSwitchReplica>());
        connect(replica.get(), &ScmPcbSwitchReplica::terminated, this, [this] { ++terminatedCount; });
        connect(replica.get(), &ScmPcbSwitchReplica::connected, this,
                [this](bool on) { connectedValues << on; });
        connect(replica.get(), &ScmPcbSwitchReplica::sendStringToKorbalinth, this,
                [this](const QString &text) { strings << text; });
    }

    bool waitForSource(int ms = 5000) { return replica->waitForSource(ms); }
    ScmPcbSwitchReplica *operator->() const { return replica.get(); }

    int terminatedCount = 0;
    QList<bool> connectedValues;
    QStringList strings;

private:
    QRemoteObjectNode node;
    std::unique_ptr<ScmPcbSwitchReplica> replica;
};

// Runs a test with its own TMPDIR (which holds the "local:replica" socket) and its own HOME, so parallel test
// runs and the user's settings are never touched.
#define QB_ISOLATED_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir sandbox(QDir::tempPath() + "/qbtest-XXXXXX");                                          \
        if (!sandbox.isValid())                                                                              \
            return 2;                                                                                        \
        QDir(sandbox.path()).mkpath("tmp");                                                                  \
        QDir(sandbox.path()).mkpath("home");                                                                 \
        qputenv("TMPDIR", QFile::encodeName(sandbox.path() + "/tmp"));                                       \
        qputenv("HOME", QFile::encodeName(sandbox.path() + "/home"));                                        \
        QDir(sandbox.path()).mkpath("run");                                                                  \
        QFile::setPermissions(sandbox.path() + "/run",                                                       \
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);                       \
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sandbox.path() + "/run"));                              \
        for (const char *var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})                       \
            qunsetenv(var);                                                                                  \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
