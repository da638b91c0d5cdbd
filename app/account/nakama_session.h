#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace velmora {

// A game-server session: the two tokens and what the access token says about
// its user and lifetime.
class NakamaSession {
public:
    using Vars = QMap<QString, QString>;

    NakamaSession(QString token, QString refreshToken, QString userId, Vars vars,
                  QDateTime expiresAt, QDateTime refreshExpiresAt);

    // Rebuilds a session from its token texts as the game-server client does;
    // none when either text is empty, a format error when a token is no
    // readable JSON Web Token or lacks its "uid" or "exp" claims.
    static std::optional<NakamaSession> restore(const QString& token, const QString& refreshToken);

    const QString& token() const { return _token; }
    const QString& refreshToken() const { return _refreshToken; }
    const QString& userId() const { return _userId; }
    const Vars& vars() const { return _vars; }
    const QDateTime& expiresAt() const { return _expiresAt; }
    const QDateTime& refreshExpiresAt() const { return _refreshExpiresAt; }

    bool isExpired(const QDateTime& now) const { return now >= _expiresAt; }
    bool isRefreshExpired(const QDateTime& now) const { return now >= _refreshExpiresAt; }

    NakamaSession withVars(Vars vars) const;

private:
    QString _token;
    QString _refreshToken;
    QString _userId;
    Vars _vars;
    QDateTime _expiresAt;
    QDateTime _refreshExpiresAt;
};

} // namespace velmora
