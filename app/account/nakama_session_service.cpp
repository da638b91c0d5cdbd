/*
 * Holds the device's one current session and decides when to restore, refresh, replace or drop it.
 * Work that waits on the network or the store first notes _revision; saves, ends and discards
 * raise it, so late work can tell that it was overtaken. Saves, ends and logouts run as steps of
 * _chain, which puts them in one order. A logout also records the lineage, and saveSession checks
 * that record before it writes. Account deletion and RPC calls use the session they are given and
 * leave this state alone.
 */
#include "app/account/nakama_session_service.h"

#include "app/account/account_http_errors.h"
#include "app/account/bounded_account_http_client.h"
#include "app/account/nakama_account_deletion_failed.h"
#include "app/account/nakama_rpc.h"
#include "app/account/nakama_session_claims.h"
#include "app/account/nakama_session_reauthentication_required.h"
#include "app/account/nakama_session_refresh_refused.h"
#include "app/account/nakama_session_storage_exception.h"
#include "app/account/nakama_session_superseded.h"
#include "app/account/revocation_identity.h"
#include "app/platform/errors.h"
#include "app/services/device_id_service.h"

#include <QDebug>
#include <QRegularExpression>

namespace velmora {
namespace {

constexpr qsizetype kMaxDeletionReplyBytes = 8192;
constexpr qsizetype kMaxDisplayNameCodePoints = 32;

bool sameSession(const NakamaSession& a, const NakamaSession& b) {
    return a.userId() == b.userId() && a.token() == b.token() &&
           a.refreshToken() == b.refreshToken();
}

bool isGuest(const NakamaSession& session) {
    // A session without an identity var yields an empty string here and so counts as no guest,
    // which means discardStored will not clear it.
    return session.vars().value(QStringLiteral("identity")) == QLatin1String("guest");
}

// The reason a deletion failed: the kind of failure, never its text.
QString failureKind(const std::exception_ptr& failure) {
    try {
        // Rethrowing is the way to get the type back from a stored exception pointer, so that the
        // handlers can sort it.
        std::rethrow_exception(failure);
    } catch (const AccountHttpTimeout&) {
        return QStringLiteral("AccountHttpTimeout");
    } catch (const AccountHttpAborted&) {
        return QStringLiteral("AccountHttpAborted");
    } catch (const AccountHttpTransportError&) {
        return QStringLiteral("AccountHttpTransportError");
    } catch (const FormatError&) {
        return QStringLiteral("FormatError");
    } catch (const StateError&) {
        return QStringLiteral("StateError");
    } catch (...) {
        return QStringLiteral("Exception");
    }
}

NakamaSession::Vars guestVars() {
    return {{QStringLiteral("identity"), QStringLiteral("guest")}};
}

// Whether `held` is a session of the same user whose lineage is unknown or
// the same: then that lineage is still in use on this device.
bool lineageInUse(const std::optional<NakamaSession>& held, const NakamaSession& session,
                  const RevocationIdentity& identity) {
    if (!held || held->userId() != session.userId()) {
        return false;
    }
    const std::optional<RevocationIdentity> heldIdentity = RevocationIdentity::of(*held);
    // When the held session's lineage cannot be read, the answer is yes, so logoutBestEffort
    // leaves the session alone in case of doubt.
    return !heldIdentity || heldIdentity->lineageKey == identity.lineageKey;
}

AccountHttpRequest deletionRequest(QUrl url, const NakamaSession& session) {
    // This replaces any path in the base URL and keeps its scheme, host and port.
    url.setPath(QStringLiteral("/v2/account"));
    AccountHttpRequest request;
    request.method = "DELETE";
    request.url = url;
    request.headers.append(
        qMakePair(QByteArray("Authorization"), "Bearer " + session.token().toUtf8()));
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    request.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    return request;
}

NakamaGuestCredential makeGuestCredential() {
    // The callback shares ownership of the id service, which therefore lives as long as the
    // credential keeps the callback.
    auto deviceIds = std::make_shared<DeviceIdService>();
    return NakamaGuestCredential([deviceIds] { return deviceIds->get(); }, makeUuid4);
}

} // namespace

NakamaSessionService::NakamaSessionService(const NakamaEndpoint& endpoint, Timeouts timeouts)
    : _endpoint(endpoint), _timeouts(timeouts), _guestCredential(makeGuestCredential()),
      _client(NakamaClient::registered(kClientName, endpoint)) {}

std::shared_ptr<NakamaSessionService> NakamaSessionService::create(const NakamaEndpoint& endpoint) {
    return create(endpoint, Timeouts());
}

std::shared_ptr<NakamaSessionService> NakamaSessionService::create(const NakamaEndpoint& endpoint,
                                                                   Timeouts timeouts) {
    return std::shared_ptr<NakamaSessionService>(new NakamaSessionService(endpoint, timeouts));
}

bool NakamaSessionService::expiresWithin(const NakamaSession& session,
                                         std::chrono::seconds margin) {
    // The comparison is strict. With a margin of 120 seconds at 12:00:00, a session that expires
    // at 12:02:00 is still outside the margin, while one that expires a moment earlier is within
    // it.
    return session.expiresAt() < QDateTime::currentDateTimeUtc().addSecs(margin.count());
}

QCoro::Task<NakamaSession> NakamaSessionService::ensureSession() {
    const auto self = shared_from_this();
    if (_current && !expiresWithin(*_current, kRefreshMargin)) {
        co_return NakamaSession(*_current);
    }
    // Callers that arrive during a running attempt wait for its result, so they do not each
    // refresh or start a guest of their own.
    const SharedTask<NakamaSession> attempt =
        _ensureAttempt.joinOrStart([this] { return restoreRefreshOrAuthenticate(); });
    co_return co_await attempt.result();
}

QCoro::Task<NakamaSession> NakamaSessionService::restoreRefreshOrAuthenticate() {
    const auto self = shared_from_this();
    // Read before the first wait, so that a save or an end during the store read shows up as a
    // changed number. discardStored updates this copy when it raises the revision itself.
    quint64 revision = _revision;
    std::optional<NakamaSession> stored = _current;
    if (!stored) {
        stored = co_await _store.read();
    }
    // Tells whether other work changed the session since the copy was taken. No change gives none;
    // a change with a current session gives that session; a change that left no session throws, so
    // that an ended session is not followed by an unasked guest login.
    const auto replaced = [&]() -> std::optional<NakamaSession> {
        if (_revision == revision) {
            return std::nullopt;
        }
        if (_current) {
            return _current;
        }
        throw NakamaSessionSuperseded();
    };
    if (auto newer = replaced()) {
        co_return *newer;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (stored && !stored->isRefreshExpired(now)) {
        // The language forbids co_await inside a catch handler, so the handler only sets this flag
        // and the recovery, which has to wait, follows after it.
        bool failed = false;
        try {
            if (expiresWithin(*stored, kRefreshMargin)) {
                // _current may still be empty here. refreshSession allows that and sets _current
                // itself once the new session is saved.
                co_return co_await refreshSession(*stored);
            }
            _current = stored;
            qInfo().noquote() << "[NakamaSession] Restored the stored session.";
            co_return NakamaSession(*stored);
        } catch (...) {
            failed = true;
        }
        if (failed) {
            // Another caller may have committed a different session while the refresh ran. That
            // one is returned, and the stored one is not discarded over it.
            if (_current && !sameSession(*_current, *stored)) {
                co_return NakamaSession(*_current);
            }
            if (auto newer = replaced()) {
                co_return *newer;
            }
            co_await discardStored(*stored, revision);
        }
    } else if (stored) {
        co_await discardStored(*stored, revision);
    }
    // Clearing the store also waits, so the check is repeated. Since discardStored moved the copy
    // along, only a change by someone else counts here.
    if (auto newer = replaced()) {
        co_return *newer;
    }
    co_return co_await authenticateGuest();
}

// Throws for an account session, so the caller never goes on to a guest login in its place. It
// returns normally only for a guest. The revision is a reference into the caller's frame, which
// stays alive because the caller awaits this task.
QCoro::Task<void> NakamaSessionService::discardStored(NakamaSession stored, quint64& revision) {
    if (!isGuest(stored)) {
        _current = stored;
        qInfo().noquote() << "[NakamaSession] The stored account session needs a new sign-in.";
        throw NakamaSessionReauthenticationRequired();
    }
    // Memory and revision change before the wait, so work that runs while the store is being
    // cleared already sees that the guest is gone.
    _current.reset();
    revision = ++_revision;
    co_await _store.clear();
}

QCoro::Task<NakamaSession> NakamaSessionService::authenticateGuest() {
    const auto self = shared_from_this();
    // Taken before the credential read and the network call. If a sign-in is saved during either,
    // saveSession refuses this guest instead of overwriting the account.
    const quint64 revision = _revision;
    const QString credential = co_await _guestCredential.get();
    NakamaSession::Vars vars = guestVars();
    const NakamaSession session =
        co_await _client->authenticateDevice(credential, true, std::move(vars), _timeouts.call);
    // The identity is read from the token that the server returned, not assumed from the vars that
    // were sent.
    NakamaSession withIdentity = NakamaSessionClaims::restoreIdentityVars(session);
    NakamaSession saved = co_await saveSession(std::move(withIdentity), revision);
    qInfo().noquote() << "[NakamaSession] Guest session started.";
    co_return saved;
}

QCoro::Task<NakamaSession> NakamaSessionService::refreshSession(NakamaSession session) {
    const auto self = shared_from_this();
    if (session.refreshToken().isEmpty() ||
        session.isRefreshExpired(QDateTime::currentDateTimeUtc())) {
        throw NakamaSessionRefreshRefused("Nakama session cannot be refreshed");
    }
    // An empty _current is accepted, because restoring refreshes a stored session before it
    // becomes current. A different user means that this session was replaced on the device.
    if (_current && _current->userId() != session.userId()) {
        throw NakamaSessionRefreshRefused(
            "Nakama session belongs to a subject this device has replaced");
    }
    const quint64 revision = _revision;
    const NakamaSession refreshed = NakamaSessionClaims::restoreIdentityVars(
        co_await _client->sessionRefresh(session, _timeouts.call));
    // Checked before saving, so an answer for another user never reaches the store or _current.
    if (refreshed.userId() != session.userId()) {
        throw NakamaSessionRefreshRefused("Nakama refresh changed the session subject");
    }
    // The noted revision keeps a late refresh from undoing an end. If it was 5 and endSession
    // raised it to 6 meanwhile, the save throws before it writes anything.
    NakamaSession saved = co_await saveSession(refreshed, revision);
    qInfo().noquote() << "[NakamaSession] Session refreshed.";
    co_return saved;
}

QCoro::Task<NakamaSession>
NakamaSessionService::saveSession(NakamaSession session, std::optional<quint64> expectedRevision) {
    const auto self = shared_from_this();
    if (session.token().isEmpty() || session.refreshToken().isEmpty()) {
        throw FormatError("Nakama returned an invalid session");
    }
    // The step holds its own copy of the session, because it may run only after earlier steps of
    // the chain have finished.
    auto step = [this, session, expectedRevision]() -> QCoro::Task<NakamaSession> {
        // Tested inside the step, not before queueing, since a step ahead in the chain can still
        // raise the revision. Without an expected revision the save goes ahead whatever happened
        // before.
        if (expectedRevision && _revision != *expectedRevision) {
            throw NakamaSessionSuperseded();
        }
        refuseRevokedSession(session);
        // Raised before the write, so that other pending work is outdated from this moment.
        // _current follows only after the write: if the store fails, the exception leaves the
        // previous session current.
        ++_revision;
        co_await _store.write(session);
        _current = session;
        co_return NakamaSession(session);
    };
    co_return co_await _chain.append<NakamaSession>(std::move(step));
}

void NakamaSessionService::refuseRevokedSession(const NakamaSession& session) const {
    // A readable lineage is judged by its own key, so another lineage of the same user can still
    // be saved. Without one, the user key decides, and a single logged-out lineage is enough to
    // refuse the session.
    const std::optional<RevocationIdentity> identity = RevocationIdentity::of(session);
    const bool revoked =
        identity ? _revokedLineageKeys.contains(identity->lineageKey)
                 : _revokedUserKeys.contains(RevocationIdentity::userKeyOf(session.userId()));
    if (revoked) {
        throw NakamaSessionSuperseded();
    }
}

QCoro::Task<NakamaSession> NakamaSessionService::commitSession(NakamaSession candidate) {
    const auto self = shared_from_this();
    NakamaSession withIdentity = NakamaSessionClaims::restoreIdentityVars(candidate);
    // No revision is passed: a commit replaces whatever session is there, but a revoked lineage is
    // still refused.
    co_return co_await saveSession(std::move(withIdentity), std::nullopt);
}

QCoro::Task<NakamaSession> NakamaSessionService::authenticateTicketDetached(QString ticket) {
    const auto self = shared_from_this();
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{24,512}$"));
    if (!pattern.match(ticket).hasMatch()) {
        throw FormatError("Invalid one-use Nakama ticket");
    }
    // The result becomes this device's session only if the caller hands it to commitSession. Until
    // then a failed sign-in leaves the old session in place.
    const NakamaSession session =
        co_await _client->authenticateCustom(ticket, true, _timeouts.call);
    co_return NakamaSessionClaims::restoreIdentityVars(session);
}

QCoro::Task<void> NakamaSessionService::logoutBestEffort(NakamaSession session) {
    const auto self = shared_from_this();
    try {
        // Running as a chain step lets saves queued earlier finish first, so the comparison below
        // sees their result and not a half-done change.
        auto step = [this, session]() -> QCoro::Task<void> {
            const std::optional<RevocationIdentity> identity = RevocationIdentity::of(session);
            if (!identity) {
                co_return;
            }
            std::optional<NakamaSession> stored;
            try {
                const SharedTask<std::optional<NakamaSession>> read =
                    SharedTask<std::optional<NakamaSession>>::start(_store.read());
                // The outer optional is empty when the store did not answer in time, the inner one
                // when it holds no session. The deadline matters because this step holds up the
                // chain. Without an answer nothing is logged out, as the stored session might
                // share the lineage.
                const std::optional<std::optional<NakamaSession>> answer =
                    co_await read.resultWithin(_timeouts.storeRead);
                if (!answer) {
                    co_return;
                }
                stored = *answer;
            } catch (...) {
                co_return;
            }
            if (lineageInUse(_current, session, *identity) ||
                lineageInUse(stored, session, *identity)) {
                co_return;
            }
            // With 256 lineages recorded, a new one is neither recorded nor logged out, while a
            // known one may be logged out again. So no lineage is logged out here without a record
            // that blocks its return.
            if (_revokedLineageKeys.size() >= kMaxRevokedLineages &&
                !_revokedLineageKeys.contains(identity->lineageKey)) {
                co_return;
            }
            // Recorded before the server call, so later saves of this lineage are refused even if
            // the call fails or times out.
            _revokedLineageKeys.insert(identity->lineageKey);
            _revokedUserKeys.insert(identity->userKey);
            try {
                co_await _client->sessionLogout(session, _timeouts.logout);
                qInfo().noquote() << "[NakamaSession] A superseded session was logged out.";
            } catch (...) {
            }
        };
        co_await _chain.append<void>(std::move(step));
    } catch (...) {
    }
}

QCoro::Task<void> NakamaSessionService::endSession() {
    const auto self = shared_from_this();
    auto step = [this]() -> QCoro::Task<void> {
        // The raised revision makes running work fail its next check, and forgetting the attempt
        // lets the next ensureSession start afresh instead of joining the old one. Memory is
        // emptied before the store, so a store failure reaches the caller with no session current.
        ++_revision;
        _ensureAttempt.forget();
        _current.reset();
        co_await _store.clear();
    };
    co_await _chain.append<void>(std::move(step));
}

QCoro::Task<void> NakamaSessionService::retireGuest() {
    const auto self = shared_from_this();
    // Affects later guest logins only; the current session and the store stay as they are.
    co_await _guestCredential.rotate();
}

std::optional<QString> NakamaSessionService::safeDisplayName(const std::optional<QString>& name) {
    if (!name) {
        return std::nullopt;
    }
    QString text = name->trimmed();
    text.removeIf([](QChar c) { return c.unicode() <= 0x1F || c.unicode() == 0x7F; });
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Counting and cutting by code point keeps surrogate pairs whole. A name of 33 emoji outside
    // the basic plane has 66 UTF-16 units and is cut to 32 emoji, or 64 units.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() <= kMaxDisplayNameCodePoints) {
        return text;
    }
    const QList<uint> kept = codePoints.first(kMaxDisplayNameCodePoints);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

QCoro::Task<std::optional<QString>> NakamaSessionService::readDisplayName(NakamaSession session) {
    const auto self = shared_from_this();
    try {
        const std::optional<QString> name =
            co_await _client->readDisplayName(session, _timeouts.call);
        co_return safeDisplayName(name);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<void> NakamaSessionService::deleteAccount(NakamaSession session) {
    const auto self = shared_from_this();
    if (session.token().isEmpty()) {
        throw NakamaAccountDeletionFailed(QString::fromLatin1("no signed-in session"),
                                          std::nullopt);
    }
    BoundedAccountHttpClient http(kMaxDeletionReplyBytes, _timeouts.call);
    AccountHttpRequest request = deletionRequest(_client->baseUrl(), session);
    int status = 0;
    // The exception is kept so that the client is closed on both paths before the failure is
    // reported.
    std::exception_ptr failure;
    try {
        status = (co_await http.send(std::move(request))).status;
    } catch (...) {
        failure = std::current_exception();
    }
    http.close();
    if (failure) {
        throw NakamaAccountDeletionFailed(failureKind(failure), std::nullopt);
    }
    // Only 200 counts as deleted. A 401 is reported as "HTTP 401" with its status, whereas a
    // request that got no usable answer carries no status. Success does not end the local session;
    // that is left to endSession.
    if (status != 200) {
        throw NakamaAccountDeletionFailed(QString::fromLatin1("HTTP %1").arg(status), status);
    }
    qInfo().noquote() << "[NakamaSession] The player account was deleted.";
}

QCoro::Task<nlohmann::ordered_json>
NakamaSessionService::callJsonRpc(QString id, NakamaSession session,
                                  std::optional<nlohmann::ordered_json> payload) {
    const auto self = shared_from_this();
    if (session.token().isEmpty()) {
        throw StateError("Cannot call a Nakama RPC without a session");
    }
    if (!validNakamaRpcId(id)) {
        throw FormatError("Invalid Nakama RPC identifier");
    }
    if (nakamaRpcPayloadText(payload).size() > kMaxNakamaRpcRequestBytes) {
        throw FormatError("Nakama RPC request is too large");
    }
    // The same limit goes to the client for receiving and to the parser for checking the reply.
    const qsizetype limit = nakamaRpcReplyLimit(id);
    QByteArray wire = nakamaRpcWirePayload(payload);
    const std::optional<QString> reply =
        co_await _client->rpc(id, std::move(wire), session, _timeouts.call, limit);
    co_return parseNakamaRpcReply(reply, limit);
}

} // namespace velmora
