/*
 * Keeps a game-server session usable for one fixed user id and runs RPCs with it. Both an
 * approaching expiry and a rejected call lead to sharedRefresh, so overlapping callers wait for a
 * single refresh. A refresh result replaces the bound session only if it names the same user. Once
 * invalidated or disposed, the binding does not become valid again, and resolve and callJsonRpc
 * fail with a StateError.
 */
#include "app/account/subject_bound_nakama_session.h"

#include "app/account/nakama_server_error.h"
#include "app/account/nakama_session_refresh_refused.h"
#include "app/account/nakama_session_superseded.h"
#include "app/platform/errors.h"

namespace velmora {
namespace {

constexpr int kUnauthenticated = 16;
constexpr char kNoLongerValid[] = "The Nakama authority session is no longer valid";

} // namespace

// Members are initialised in the order the class declares them, so _userId must be declared ahead
// of _bound, whose initialiser moves session away.
SubjectBoundNakamaSession::SubjectBoundNakamaSession(std::shared_ptr<NakamaSessionService> service,
                                                     InvalidationCallback onInvalidated,
                                                     NakamaSession session)
    : _service(std::move(service)), _userId(session.userId()),
      _onInvalidated(std::move(onInvalidated)), _bound(std::move(session)) {}

std::shared_ptr<SubjectBoundNakamaSession>
SubjectBoundNakamaSession::create(std::shared_ptr<NakamaSessionService> service,
                                  InvalidationCallback onInvalidated, NakamaSession session) {
    // The user id is what later refreshes are compared with, so an empty one is refused here.
    // Returning a shared_ptr matters too: the coroutines call shared_from_this.
    if (session.userId().isEmpty()) {
        throw ArgumentError("session.userId", "A bound Nakama session needs a user id");
    }
    return std::shared_ptr<SubjectBoundNakamaSession>(new SubjectBoundNakamaSession(
        std::move(service), std::move(onInvalidated), std::move(session)));
}

// Rethrows the failure to sort it by type. A refused refresh or server code 16 means the session
// is over; other failures leave the binding in place for a later try.
bool SubjectBoundNakamaSession::confirmsSessionEnded(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const NakamaSessionRefreshRefused&) {
        return true;
    } catch (const NakamaServerError& error) {
        return error.code() == kUnauthenticated;
    } catch (...) {
        return false;
    }
}

void SubjectBoundNakamaSession::requireValid(quint64 generation) const {
    if (_invalidated || _generation != generation) {
        throw StateError(kNoLongerValid);
    }
}

QCoro::Task<NakamaSession> SubjectBoundNakamaSession::sharedRefresh() {
    // Keeps this object alive until the refresh has ended, because the attempt's end callback
    // empties the _refresh slot stored in it.
    const auto self = shared_from_this();
    const SharedTask<NakamaSession> refresh =
        _refresh.joinOrStart([this] { return refreshBoundSession(); });
    co_return co_await refresh.result();
}

QCoro::Task<NakamaSession> SubjectBoundNakamaSession::resolve() {
    const auto self = shared_from_this();
    if (_invalidated) {
        throw StateError(kNoLongerValid);
    }
    if (NakamaSessionService::expiresWithin(_bound, NakamaSessionService::kRefreshMargin)) {
        co_return co_await sharedRefresh();
    }
    co_return NakamaSession(_bound);
}

QCoro::Task<NakamaSession> SubjectBoundNakamaSession::refreshOnce(NakamaSession failed) {
    const auto self = shared_from_this();
    // Refreshes only if the failed session is still the bound one. If two calls fail with token A
    // and the first refresh brings B, the second caller finds B bound and gets it without another
    // refresh.
    if (failed.token() == _bound.token() && failed.refreshToken() == _bound.refreshToken()) {
        co_return co_await sharedRefresh();
    }
    co_return NakamaSession(_bound);
}

// Takes over the session that the service now holds after it replaced the one being refreshed.
// With no current session the superseded failure passes on; another user's session raises a
// refusal, which refreshBoundSession treats as the end of this binding.
NakamaSession SubjectBoundNakamaSession::adoptSuperseding() {
    const std::optional<NakamaSession>& current = _service->currentSession();
    if (!current) {
        throw NakamaSessionSuperseded();
    }
    if (current->userId() != _userId) {
        throw NakamaSessionRefreshRefused(
            "Nakama session belongs to a subject this device has replaced");
    }
    if (_invalidated) {
        throw StateError(kNoLongerValid);
    }
    _bound = *current;
    return _bound;
}

QCoro::Task<NakamaSession> SubjectBoundNakamaSession::refreshBoundSession() {
    const auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        if (_invalidated) {
            throw StateError(kNoLongerValid);
        }
        std::optional<NakamaSession> refreshed;
        bool superseded = false;
        try {
            refreshed = co_await _service->refreshSession(_bound);
        } catch (const NakamaSessionSuperseded&) {
            superseded = true;
        }
        if (superseded) {
            co_return adoptSuperseding();
        }
        if (refreshed->userId() != _userId) {
            throw NakamaSessionRefreshRefused("Nakama refresh changed the bound subject");
        }
        // The binding can be invalidated or disposed while the refresh is awaited, so the check is
        // repeated before the new session is adopted.
        if (_invalidated) {
            throw StateError(kNoLongerValid);
        }
        _bound = *refreshed;
        co_return NakamaSession(_bound);
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after the handler for every failure above, including those from adoptSuperseding. The
    // owner's callback is therefore called before the waiting callers receive the failure.
    if (confirmsSessionEnded(failure)) {
        invalidate();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<nlohmann::ordered_json>
SubjectBoundNakamaSession::callJsonRpc(QString id, std::optional<nlohmann::ordered_json> payload) {
    const auto self = shared_from_this();
    // Remembered before the first wait, so a binding that ends during any later wait is noticed
    // before the next request goes out.
    const quint64 generation = _generation;
    const NakamaSession session = co_await resolve();
    requireValid(generation);
    try {
        co_return co_await _service->callJsonRpc(id, session, payload);
    } catch (const NakamaServerError& error) {
        // Only code 16 reaches the retry below, which runs once. A second failure goes to the
        // caller as it is, without invalidating the binding.
        if (error.code() != kUnauthenticated) {
            throw;
        }
    }
    requireValid(generation);
    const NakamaSession refreshed = co_await refreshOnce(session);
    requireValid(generation);
    co_return co_await _service->callJsonRpc(id, refreshed, payload);
}

void SubjectBoundNakamaSession::invalidate() {
    if (_invalidated) {
        return;
    }
    // The flag is set before the callback runs, so a callback that calls invalidate or dispose
    // again returns at once and is not repeated.
    _invalidated = true;
    ++_generation;
    if (_onInvalidated) {
        _onInvalidated();
    }
}

// Ends the binding as invalidate does but without calling the owner back. A later invalidate then
// does nothing, so the callback stays silent.
void SubjectBoundNakamaSession::dispose() {
    if (_invalidated) {
        return;
    }
    _invalidated = true;
    ++_generation;
}

} // namespace velmora
