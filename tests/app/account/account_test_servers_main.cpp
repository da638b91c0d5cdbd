// Runs the local account servers until it is ended, for tests written outside
// C++ (the accessibility tests): account_test_servers <folder>. It writes the
// test authority, the test browser and <folder>/run_settings.env (one
// NAME=value a line) that point Velmora at the servers, forgets a game-server
// session an earlier test left in the keyring, then prints "ready".
#include "local_account_servers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: account_test_servers <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!velmora::testing::LocalAccountServers::forgetStoredSession()) {
        std::fprintf(stderr, "account_test_servers: the keyring did not answer\n");
        return 1;
    }
    velmora::testing::LocalAccountServers servers;
    if (servers.server.port() == 0) {
        std::fprintf(stderr, "account_test_servers: could not listen\n");
        return 1;
    }
    const QProcessEnvironment env = servers.environment(folder);
    QFile settings(QDir(folder).filePath(QStringLiteral("run_settings.env")));
    if (!settings.open(QIODevice::WriteOnly)) {
        return 1;
    }
    for (const QString& key : env.keys()) {
        settings.write((key + QLatin1Char('=') + env.value(key) + QLatin1Char('\n')).toUtf8());
    }
    settings.close();
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
