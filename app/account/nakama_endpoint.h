#pragma once

#include <QString>

#include <optional>

namespace velmora {

// Where the game server is and the client key of this build. The key goes to
// the game-server client only; nothing logs, shows or persists it.
class NakamaEndpoint {
public:
    // The endpoint of the build settings; none when the build names no game
    // server, a format error when the settings are invalid.
    static std::optional<NakamaEndpoint> fromEnvironment();

    static NakamaEndpoint parse();
    static NakamaEndpoint parse(const QString& origin, const QString& serverKey);

    const QString& host() const { return _host; }
    int port() const { return _port; }
    bool ssl() const { return _ssl; }
    const QString& serverKey() const { return _serverKey; }

private:
    NakamaEndpoint(QString host, int port, bool ssl, QString serverKey);

    QString _host;
    int _port = 0;
    bool _ssl = false;
    QString _serverKey;
};

} // namespace velmora
