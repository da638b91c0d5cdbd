#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>

namespace velmora::testing {

// A small game server for the tests: HTTPS on 127.0.0.1 with a certificate of
// the test authority, speaking the REST shapes of Nakama that the account
// layer uses (device and custom authentication, session refresh and logout,
// account read and delete, RPC) plus the identity service's ticket endpoint.
// Fault switches make chosen paths refuse with code 16, stall, drop the
// connection, answer malformed JSON or change the subject on refresh.
class FakeNakamaServer : public QObject {
public:
    enum class Fault { Refuse16, Slow, Drop, Malformed, WrongSubject };

    struct Request {
        QByteArray method;
        QString path;
        QString query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // The client key this server expects (a test value, 64 hex digits).
    static inline const QString kServerKey =
        QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

    // `stranger`: serve a certificate the account layer does not trust.
    explicit FakeNakamaServer(bool stranger = false);
    ~FakeNakamaServer() override;

    quint16 port() const;
    QString origin() const;

    // The next `times` requests whose path starts with `pathPrefix` get the
    // fault. Dropping lasts until clearFaults(), since Qt resends a request
    // whose connection closed.
    void setFault(const QString& pathPrefix, Fault fault, int times = 1);
    void clearFaults() { _faults.clear(); }
    int count(const QString& path) const;
    QList<Request> requests;
    // Every token, ticket and credential the server saw or issued.
    QStringList secretsSeen;

    qint64 accessLifetimeSeconds = 3600;
    qint64 refreshLifetimeSeconds = 86400;
    std::optional<QString> displayName = QStringLiteral("Player");
    int deleteStatus = 200;
    // A stalled request is answered after this many milliseconds; never when negative.
    int slowReplyMs = -1;
    // The reply payload text of an RPC, or none for a reply without payload;
    // by default {"echo": <payload>}.
    std::function<std::optional<std::string>(const QString& id, const nlohmann::json& payload)>
        rpcHandler;
    // When set and giving a code and message, the RPC fails with that server error.
    std::function<std::optional<std::pair<int, std::string>>(const QString& id)> rpcFailure;
    // When set and giving bytes, they are written as the whole raw response.
    std::function<std::optional<QByteArray>(const Request&)> rawHandler;

private:
    struct Grant {
        QString uid;
        QString tid;
        nlohmann::json vars;
    };
    struct FaultRule {
        QString prefix;
        Fault fault;
        int remaining;
    };

    void serve(QSslSocket* socket);
    void handle(QSslSocket* socket, const Request& request);
    void respond(QSslSocket* socket, const Request& request);
    std::optional<Fault> takeFault(const QString& path);
    nlohmann::json issue(const Grant& grant);
    std::optional<Grant> bearer(const Request& request) const;

    QSslServer _server;
    QHash<QSslSocket*, QByteArray> _buffers;
    QList<QPointer<QSslSocket>> _stalled;
    QList<FaultRule> _faults;
    QHash<QString, Grant> _accessTokens;
    QHash<QString, Grant> _refreshTokens;
    QHash<QString, QString> _users;
    int _serial = 0;
};

} // namespace velmora::testing
