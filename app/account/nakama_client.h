#pragma once

#include "app/account/nakama_endpoint.h"
#include "app/account/nakama_session.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

// The game-server client over Nakama's REST interface. Authentication calls
// carry HTTP Basic authentication with the client server key as user name
// and an empty password; account, logout and RPC calls carry the session's
// access token as a bearer token. A server error becomes NakamaServerError
// with the server's numeric code and message; time-outs and transport
// failures pass through as the account HTTP errors.
class NakamaClient {
public:
    explicit NakamaClient(const NakamaEndpoint& endpoint);

    // The process-wide client under `name`: the first caller creates it from
    // its endpoint, later callers get the same instance back.
    static std::shared_ptr<NakamaClient> registered(const QString& name,
                                                    const NakamaEndpoint& endpoint);
    // Forgets every registered client (tests that start a server per case).
    static void clearRegistryForTesting();

    QUrl baseUrl() const { return _baseUrl; }

    QCoro::Task<NakamaSession> authenticateDevice(QString id, bool create, NakamaSession::Vars vars,
                                                  std::chrono::milliseconds timeout);
    QCoro::Task<NakamaSession> authenticateCustom(QString id, bool create,
                                                  std::chrono::milliseconds timeout);
    QCoro::Task<NakamaSession> sessionRefresh(NakamaSession session,
                                              std::chrono::milliseconds timeout);
    QCoro::Task<void> sessionLogout(NakamaSession session, std::chrono::milliseconds timeout);
    // The user's display name, or none when the account has none.
    QCoro::Task<std::optional<QString>> readDisplayName(NakamaSession session,
                                                        std::chrono::milliseconds timeout);
    // Posts the wire payload (already a JSON string) to the RPC and returns
    // the reply payload text, or none when the reply carries none. The reply
    // body is capped to what a payload of `maxPayloadBytes` can need.
    QCoro::Task<std::optional<QString>> rpc(QString id, QByteArray wirePayload,
                                            NakamaSession session,
                                            std::chrono::milliseconds timeout,
                                            qsizetype maxPayloadBytes);

private:
    QByteArray basicAuthorization() const;

    QUrl _baseUrl;
    QString _serverKey;
};

} // namespace velmora
