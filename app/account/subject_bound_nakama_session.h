#pragma once

#include "app/account/nakama_session.h"
#include "app/account/nakama_session_service.h"
#include "app/account/shared_attempt.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// The session of one player (the subject) as the account runtime uses it:
// refreshed shortly before it expires, refreshed once more and retried once
// when the server answers "unauthenticated", never continued with another
// player's session, and reported through the callback when it has ended for
// good. Owned by a shared pointer so running calls keep it alive.
class SubjectBoundNakamaSession : public std::enable_shared_from_this<SubjectBoundNakamaSession> {
public:
    using InvalidationCallback = std::function<void()>;

    // ArgumentError "session.userId" for a session without user id.
    static std::shared_ptr<SubjectBoundNakamaSession>
    create(std::shared_ptr<NakamaSessionService> service, InvalidationCallback onInvalidated,
           NakamaSession session);

    QCoro::Task<NakamaSession> resolve();
    QCoro::Task<nlohmann::ordered_json>
    callJsonRpc(QString id, std::optional<nlohmann::ordered_json> payload = std::nullopt);
    // Ends the binding without calling the callback.
    void dispose();

    // A refusal to refresh, or the server's "unauthenticated" (code 16).
    static bool confirmsSessionEnded(const std::exception_ptr& failure);

    const QString& userId() const { return _userId; }
    bool isInvalidated() const { return _invalidated; }

private:
    SubjectBoundNakamaSession(std::shared_ptr<NakamaSessionService> service,
                              InvalidationCallback onInvalidated, NakamaSession session);

    QCoro::Task<NakamaSession> sharedRefresh();
    QCoro::Task<NakamaSession> refreshOnce(NakamaSession failed);
    QCoro::Task<NakamaSession> refreshBoundSession();
    NakamaSession adoptSuperseding();
    void invalidate();
    void requireValid(quint64 generation) const;

    std::shared_ptr<NakamaSessionService> _service;
    QString _userId;
    InvalidationCallback _onInvalidated;
    NakamaSession _bound;
    SharedAttempt<NakamaSession> _refresh;
    bool _invalidated = false;
    quint64 _generation = 0;
};

} // namespace velmora
