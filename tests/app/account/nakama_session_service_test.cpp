/*
 * Drives the session service against a fake server whose replies, faults and request log the tests
 * control. ensureSession restores a stored session, refreshes it near expiry or logs in as a
 * guest; a ticket login stays detached until commitSession makes it current and stores it. Storage
 * and preferences belong to the fixture, so restart() gives a new service that sees what the
 * previous one saved. Request counts show whether a step reached the network, which the returned
 * session alone cannot tell. Later tests cover logout, RPC limits and error classes, display names
 * and account deletion.
 */
#include "account_server_fixture.h"

#include "app/account/account_http_errors.h"
#include "app/account/app_platform_rpc_error.h"
#include "app/account/nakama_account_deletion_failed.h"
#include "app/account/nakama_server_error.h"
#include "app/account/nakama_session_reauthentication_required.h"
#include "app/account/nakama_session_refresh_refused.h"
#include "app/account/nakama_session_superseded.h"
#include "app/account/secure_nakama_session_store.h"
#include "app/platform/errors.h"
#include "support/qstring_printer.h"
#include "test_tokens.h"

using namespace velmora;
using velmora::testing::FakeNakamaServer;
using velmora::testing::runTask;
using Fault = FakeNakamaServer::Fault;

namespace {

// Used both to count requests and to aim a fault at one endpoint.
const QString kDevice = "/v2/account/authenticate/device";
const QString kRefresh = "/v2/account/session/refresh";
const QString kLogout = "/v2/session/logout";

class NakamaSessionServiceTest : public velmora::testing::AccountServerFixture {};

// Error comes first because callers name it, while T is deduced from the task. The text is
// returned bare just for the expected type; another exception gets a prefix, so a comparison fails
// and still shows what happened.
template <typename Error, typename T> std::string failureOf(QCoro::Task<T>&& task) {
    try {
        runTask(std::move(task));
    } catch (const Error& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("unexpected: ") + error.what();
    }
    return "no failure";
}

} // namespace

TEST_F(NakamaSessionServiceTest, GuestSignsUpOnceAndIsRestoredAfterARestart) {
    auto service = makeService();
    const NakamaSession first = runTask(service->ensureSession());
    EXPECT_EQ(first.vars().value("identity"), "guest");
    ASSERT_EQ(server.count(kDevice), 1);
    const auto& login = server.requests.front();
    // The server is asked to create the account if the device is new.
    EXPECT_EQ(login.query, "create=true");
    // Basic authentication with the server key as the user name and an empty password, hence the
    // trailing colon before encoding.
    EXPECT_EQ(login.headers.value("authorization"),
              "Basic " + (FakeNakamaServer::kServerKey.toUtf8() + ':').toBase64());
    // The guest credential is the device id until the first rotation.
    EXPECT_TRUE(preferences.values.contains("device_id_v1"));
    EXPECT_FALSE(preferences.values.contains("nakama_guest_device_credential_v2"));
    EXPECT_NE(login.body.indexOf(preferences.values.value("device_id_v1").toString().toUtf8()), -1);
    EXPECT_TRUE(storage.values.contains(SecureNakamaSessionStore::kSessionKey));

    auto restarted = restart();
    const NakamaSession restored = runTask(restarted->ensureSession());
    EXPECT_EQ(restored.token(), first.token());
    EXPECT_EQ(restored.userId(), first.userId());
    EXPECT_EQ(restored.vars().value("identity"), "guest");
    // Still one login: the restarted service took the session from storage.
    EXPECT_EQ(server.count(kDevice), 1);
}

// The limit is 120 seconds. A lifetime of 121 lies just outside it and is used as it is, while 119
// lies inside and needs a refresh.
TEST_F(NakamaSessionServiceTest, RefreshesOnlyWithinTwoMinutesOfExpiry) {
    server.accessLifetimeSeconds = 121;
    auto service = makeService();
    runTask(service->ensureSession());
    runTask(restart()->ensureSession());
    EXPECT_EQ(server.count(kRefresh), 0);

    server.accessLifetimeSeconds = 119;
    auto nearExpiry = restart();
    // With the store emptied there is nothing to restore, so the next call logs in again and
    // receives a token with the new 119-second lifetime.
    storage.values.clear();
    const NakamaSession guest = runTask(nearExpiry->ensureSession());
    // The current session expires within two minutes: one shared refresh for
    // both callers, sent with the client key.
    auto a = nearExpiry->ensureSession();
    // QCoro tasks start when called, so both are under way before either is awaited. Waiting for
    // the first before starting the second would not test the sharing.
    auto b = nearExpiry->ensureSession();
    const NakamaSession fromA = runTask(std::move(a));
    const NakamaSession fromB = runTask(std::move(b));
    EXPECT_EQ(server.count(kRefresh), 1);
    EXPECT_EQ(fromA.token(), fromB.token());
    // The refresh brings a new token for the same user.
    EXPECT_NE(fromA.token(), guest.token());
    EXPECT_EQ(fromA.userId(), guest.userId());
    EXPECT_TRUE(server.requests.back().headers.value("authorization").startsWith("Basic "));
}

TEST_F(NakamaSessionServiceTest, EachFaultOfTheGuestLoginKeepsItsFailureAndStaysRetryable) {
    // The expected text is the start of the message; details after it may vary.
    struct Case {
        Fault fault;
        std::string expected;
    };
    const Case cases[] = {
        {Fault::Refuse16, "Nakama server error 16"},
        {Fault::Slow, "Account HTTP deadline exceeded"},
        {Fault::Drop, "Account HTTP transport failed"},
        {Fault::Malformed, "Nakama returned an invalid reply"},
    };
    for (const Case& c : cases) {
        // A new service per row, with the store emptied at the end of the row before, so a login
        // is really attempted.
        auto service = restart();
        server.setFault(kDevice, c.fault);
        std::string failure;
        try {
            runTask(service->ensureSession());
            failure = "no failure";
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // rfind with position 0 returns 0 exactly when the message begins with the expected text.
        EXPECT_EQ(failure.rfind(c.expected, 0), 0u) << failure;
        EXPECT_FALSE(service->currentSession());
        server.clearFaults();
        // Nothing was stored and nothing forces a new identity: the next try works.
        EXPECT_NO_THROW(runTask(service->ensureSession()));
        // Removes the session saved by the successful retry; otherwise the next row would restore
        // it and never meet its fault.
        storage.values.clear();
    }
}

TEST_F(NakamaSessionServiceTest, RefreshThatChangesTheSubjectIsRefused) {
    auto service = makeService();
    const NakamaSession guest = runTask(service->ensureSession());
    // The server answers the refresh with a session for another user. It is discarded, and the
    // current session stays in use.
    server.setFault(kRefresh, Fault::WrongSubject);
    EXPECT_EQ(failureOf<NakamaSessionRefreshRefused>(service->refreshSession(guest)),
              "Nakama refresh changed the session subject");
    EXPECT_EQ(service->currentSession()->token(), guest.token());
}

TEST_F(NakamaSessionServiceTest,
       StoredGuestWhoseRefreshFailsIsReplacedAndAccountSessionsAskForSignIn) {
    // 60 seconds is within the two-minute limit, so a restored session must be refreshed before
    // use.
    server.accessLifetimeSeconds = 60;
    auto service = makeService();
    const NakamaSession guest = runTask(service->ensureSession());

    server.setFault(kRefresh, Fault::Refuse16);
    auto restarted = restart();
    // The refused refresh leads to a new device login: a new token, but no new player.
    const NakamaSession replacement = runTask(restarted->ensureSession());
    EXPECT_NE(replacement.token(), guest.token());
    // Same guest credential, so the same guest player.
    EXPECT_EQ(replacement.userId(), guest.userId());
    // One login for the original guest and one for the replacement.
    EXPECT_EQ(server.count(kDevice), 2);

    // A signed-in session that cannot be refreshed keeps its envelope.
    const NakamaSession account = runTask(restarted->commitSession(
        runTask(restarted->authenticateTicketDetached("ticket-0123456789abcdefghij"))));
    EXPECT_EQ(account.vars().value("identity"), "oidc");
    const QCborValue envelope = storage.values.value(SecureNakamaSessionStore::kSessionKey);
    server.setFault(kRefresh, Fault::Drop);
    auto again = restart();
    // An account session must not fall back to a guest login, which would switch the user to
    // another player. The caller is told to sign in again, while session and envelope stay as they
    // were.
    EXPECT_THROW(runTask(again->ensureSession()), NakamaSessionReauthenticationRequired);
    ASSERT_TRUE(again->currentSession());
    EXPECT_EQ(again->currentSession()->token(), account.token());
    EXPECT_EQ(storage.values.value(SecureNakamaSessionStore::kSessionKey), envelope);
}

TEST_F(NakamaSessionServiceTest, EndSessionDuringAGuestLoginLeavesNothingStored) {
    server.setFault(kDevice, Fault::Slow);
    // Long enough to end the session while the login is pending, and short enough for the reply to
    // arrive and be judged.
    server.slowReplyMs = 300;
    auto service = makeService();
    auto login = service->ensureSession();
    // Waits until the server has the request. Ending the session earlier would not test a reply
    // that is already on its way.
    ASSERT_TRUE(spinUntil([&] { return server.count(kDevice) == 1; }));
    runTask(service->endSession());
    // The server answers after the end: the login's save is superseded.
    EXPECT_THROW(runTask(std::move(login)), NakamaSessionSuperseded);
    EXPECT_FALSE(service->currentSession());
    EXPECT_FALSE(storage.values.contains(SecureNakamaSessionStore::kSessionKey));
}

// A session can be logged out at the server once another one has replaced it, and from then on it
// cannot be committed again.
TEST_F(NakamaSessionServiceTest, LoggedOutLineageIsNeverSavedAgain) {
    auto service = makeService();
    const NakamaSession old = runTask(service->ensureSession());
    // The current session's lineage is still in use: nothing is sent.
    runTask(service->logoutBestEffort(old));
    EXPECT_EQ(server.count(kLogout), 0);

    // The ticket session takes the place of the guest, so the old lineage is no longer in use and
    // may be logged out.
    const NakamaSession account = runTask(service->commitSession(
        runTask(service->authenticateTicketDetached("ticket-0123456789abcdefghij"))));
    runTask(service->logoutBestEffort(old));
    // The logout is sent with the old session's own token, not with the one that is current.
    ASSERT_EQ(server.count(kLogout), 1);
    EXPECT_EQ(server.requests.back().headers.value("authorization"),
              "Bearer " + old.token().toUtf8());
    // The refusal happens before anything is replaced, so the account session remains current.
    EXPECT_EQ(failureOf<NakamaSessionSuperseded>(service->commitSession(old)),
              "The Nakama session changed while this was pending.");
    EXPECT_EQ(service->currentSession()->token(), account.token());
}

TEST_F(NakamaSessionServiceTest, LogoutGivesUpWhenTheStoreDoesNotAnswer) {
    auto service = makeService();
    const NakamaSession old = runTask(service->ensureSession());
    // The guest must first be replaced, since logging out a session still in use sends nothing
    // anyway and would hide the effect of the stall.
    runTask(service->commitSession(
        runTask(service->authenticateTicketDetached("ticket-0123456789abcdefghij"))));
    storage.stallReads = true;
    // Has to return without throwing even though the read gets no answer.
    runTask(service->logoutBestEffort(old));
    EXPECT_EQ(server.count(kLogout), 0);
    // The chain goes on and the old lineage was not revoked; the late failure
    // of the read it gave up on changes nothing.
    storage.stallReads = false;
    // Makes the held reads fail now, after the logout has stopped waiting for them.
    storage.timeOutStalledReads();
    runTask(service->logoutBestEffort(old));
    // The same session can still be logged out, so the abandoned attempt did not mark it as done.
    EXPECT_EQ(server.count(kLogout), 1);
}

TEST_F(NakamaSessionServiceTest, AtMost256LineagesAreRevoked) {
    auto service = makeService();
    // The sessions differ in the tid claim alone, so tid-0 and tid-1 count as separate lineages
    // although the user is the same. The expiry times lie in the future.
    const auto lineage = [](int n) {
        const std::string claims =
            R"({"uid":"someone","tid":"tid-)" + std::to_string(n) + R"(","exp":4102444800})";
        return NakamaSession(velmora::testing::jwt(claims), velmora::testing::jwt(claims),
                             "someone", {}, QDateTime::currentDateTimeUtc().addDays(1),
                             QDateTime::currentDateTimeUtc().addDays(2));
    };
    // Numbers 0 to 255 fill the limit with one logout request each.
    for (int n = 0; n < 256; ++n) {
        runTask(service->logoutBestEffort(lineage(n)));
    }
    EXPECT_EQ(server.count(kLogout), 256);
    // tid-256 is the 257th lineage; nothing is sent for it and the call still returns normally.
    runTask(service->logoutBestEffort(lineage(256)));
    EXPECT_EQ(server.count(kLogout), 256);
    // An already revoked lineage is logged out again, and stays refused.
    runTask(service->logoutBestEffort(lineage(7)));
    EXPECT_EQ(server.count(kLogout), 257);
    EXPECT_THROW(runTask(service->commitSession(lineage(7))), NakamaSessionSuperseded);
}

// A ticket has 24 to 512 characters. The refused ones are one too short, one too long, or of a
// good length with a plus or an equals sign in them.
TEST_F(NakamaSessionServiceTest, TicketsAreCheckedBeforeAnythingIsSent) {
    auto service = makeService();
    for (const QString& ticket : {QString(23, 'a'), QString("a+") + QString(24, 'b'),
                                  QString(24, 'c') + "=", QString(513, 'd')}) {
        EXPECT_EQ(failureOf<FormatError>(service->authenticateTicketDetached(ticket)),
                  "Invalid one-use Nakama ticket");
    }
    // Checked before the valid tickets are tried, because those do send requests.
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_NO_THROW(runTask(service->authenticateTicketDetached(QString(24, 'a'))));
    EXPECT_NO_THROW(runTask(service->authenticateTicketDetached(QString(512, 'b'))));
    // Two successful ticket logins have still not made a session current, as neither was
    // committed.
    EXPECT_FALSE(service->currentSession());
}

TEST_F(NakamaSessionServiceTest, RpcSendsTheDoublyEncodedPayloadAndChecksTheReply) {
    auto service = makeService();
    const NakamaSession session = runTask(service->ensureSession());
    const auto reply = runTask(
        service->callJsonRpc("app_platform_account", session, nlohmann::ordered_json{{"a", 1}}));
    EXPECT_EQ(reply.dump(), R"({"echo":{"a":1}})");
    // The JSON text of the payload travels as a JSON string, so {"a":1} is encoded a second time
    // and its quotes are escaped.
    EXPECT_EQ(server.requests.back().body, R"("{\"a\":1}")");
    EXPECT_EQ(server.requests.back().headers.value("authorization"),
              "Bearer " + session.token().toUtf8());

    // The payload is valid JSON but not an object, so it is refused.
    server.rpcHandler = [](const QString&, const nlohmann::json&) {
        return std::optional<std::string>("[1]");
    };
    EXPECT_EQ(failureOf<FormatError>(service->callJsonRpc("app_platform_account", session)),
              "Nakama RPC returned an invalid response");
    // An empty optional makes the fake reply without a usable payload.
    server.rpcHandler = [](const QString&, const nlohmann::json&) {
        return std::optional<std::string>();
    };
    EXPECT_EQ(failureOf<FormatError>(service->callJsonRpc("app_platform_account", session)),
              "Nakama RPC returned an invalid response");
    server.rpcHandler = [](const QString&, const nlohmann::json&) {
        // 40 nested arrays are refused while parsing. The message differs from that of "[1]", so
        // the depth is checked before the type.
        return std::optional<std::string>(std::string(40, '[') + std::string(40, ']'));
    };
    EXPECT_EQ(failureOf<FormatError>(service->callJsonRpc("app_platform_account", session)),
              "Invalid JSON text");

    // Exactly at the reply limit passes, one byte more fails.
    const auto sized = [](qsizetype bytes) {
        return [bytes](const QString&, const nlohmann::json&) {
            // The frame {"x":""} takes 8 bytes, so 262144 in total means 262136 letters. The limit
            // counts the whole JSON text.
            return std::optional<std::string>("{\"x\":\"" + std::string(bytes - 8, 'x') + "\"}");
        };
    };
    server.rpcHandler = sized(262144);
    EXPECT_NO_THROW(runTask(service->callJsonRpc("app_platform_account", session)));
    server.rpcHandler = sized(262145);
    EXPECT_EQ(failureOf<FormatError>(service->callJsonRpc("app_platform_account", session)),
              "Nakama RPC returned an invalid response");
}

// An identifier has 3 to 64 characters and starts with a letter. "App_x" is refused for its
// capital and "1abc" for its first digit.
TEST_F(NakamaSessionServiceTest, RpcLimitsAreCheckedBeforeSending) {
    auto service = makeService();
    const NakamaSession session = runTask(service->ensureSession());
    // Taken after the guest login, so that request is not mistaken for an RPC.
    const int before = static_cast<int>(server.requests.size());
    for (const QString& id : {QString("ab"), QString("App_x"), QString("1abc"), QString(65, 'a')}) {
        EXPECT_EQ(failureOf<FormatError>(service->callJsonRpc(id, session)),
                  "Invalid Nakama RPC identifier");
    }
    // {"x":"..."} of exactly 307200 bytes passes, one more fails.
    const auto payload = [](qsizetype bytes) {
        return nlohmann::ordered_json{{"x", std::string(bytes - 8, 'x')}};
    };
    EXPECT_EQ(failureOf<FormatError>(service->callJsonRpc("abc", session, payload(307201))),
              "Nakama RPC request is too large");
    // Neither the bad identifiers nor the oversized payload reached the server.
    EXPECT_EQ(static_cast<int>(server.requests.size()), before);
    // The default handler echoes the request. An echo of 307200 bytes would exceed the reply limit
    // of 262144, so a short reply is needed to test the request limit by itself.
    server.rpcHandler = [](const QString&, const nlohmann::json&) {
        return std::optional<std::string>("{}");
    };
    EXPECT_NO_THROW(runTask(service->callJsonRpc("abc", session, payload(307200))));
    EXPECT_NO_THROW(runTask(service->callJsonRpc(QString(64, 'a'), session)));
}

TEST_F(NakamaSessionServiceTest, RpcFailuresClassifyByTheirCause) {
    auto service = makeService();
    const NakamaSession session = runTask(service->ensureSession());
    // Sets one fault for RPC paths and returns the class of what was thrown. The exception is
    // passed on inside the handler, where std::current_exception() still refers to it.
    const auto classify = [&](Fault fault) {
        server.clearFaults();
        server.setFault("/v2/rpc/", fault);
        try {
            runTask(service->callJsonRpc("app_platform_account", session));
        } catch (...) {
            return classifyAppPlatformRpcError(AppPlatformRpcFamily::identity,
                                               std::current_exception())
                .toString();
        }
        return QString("no failure");
    };
    EXPECT_EQ(classify(Fault::Refuse16),
              "AppPlatformRpcFailure(identity, unavailable, code: 16, cause: unknown)");
    // A timeout, a dropped connection and a malformed reply carry no server code, so the code is
    // null and the cause unknown.
    EXPECT_EQ(classify(Fault::Slow),
              "AppPlatformRpcFailure(identity, unavailable, code: null, cause: unknown)");
    EXPECT_EQ(classify(Fault::Drop),
              "AppPlatformRpcFailure(identity, unavailable, code: null, cause: unknown)");
    EXPECT_EQ(classify(Fault::Malformed),
              "AppPlatformRpcFailure(identity, unavailable, code: null, cause: unknown)");
    // Refusals keep the server's code and a cause the family knows for it.
    const auto refusal = [&](int status, int code, const char* cause) {
        // The cause is JSON inside the message string of the error body, so it has to be parsed a
        // second time to be found.
        const std::string message = nlohmann::json{{"cause", cause}, {"detail", "any"}}.dump();
        const QByteArray body = QByteArray::fromStdString(
            nlohmann::json{{"code", code}, {"error", message}, {"message", message}}.dump());
        // The raw reply takes precedence over the fault that classify sets: the expected codes are
        // those passed in here, not 16. Content-Length must match the body, or the client would
        // cut it short or keep waiting.
        server.rawHandler = [status, body](const FakeNakamaServer::Request&) {
            return std::optional<QByteArray>("HTTP/1.1 " + QByteArray::number(status) +
                                             " Refused\r\nContent-Length: " +
                                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
        };
        const QString text = classify(Fault::Refuse16);
        // Removed at once, so later requests get the ordinary replies again.
        server.rawHandler = nullptr;
        return text;
    };
    EXPECT_EQ(refusal(400, 3, "malformed_request"),
              "AppPlatformRpcFailure(identity, refused, code: 3, cause: malformed_request)");
    EXPECT_EQ(refusal(403, 7, "identity_conflict"),
              "AppPlatformRpcFailure(identity, refused, code: 7, cause: identity_conflict)");
    // A cause the family knows does not by itself mean refused: code 14 stays unavailable and
    // keeps its cause.
    EXPECT_EQ(refusal(503, 14, "idp_unavailable"),
              "AppPlatformRpcFailure(identity, unavailable, code: 14, cause: idp_unavailable)");
    server.clearFaults();
    // A transport failure leaves the session as it was.
    EXPECT_EQ(service->currentSession()->token(), session.token());
}

TEST_F(NakamaSessionServiceTest, DisplayNameAndDeletion) {
    auto service = makeService();
    const NakamaSession session = runTask(service->ensureSession());
    // Outer spaces are trimmed and the bell character is removed without leaving a space, which
    // joins the two words.
    server.displayName = "  Ada\aLovelace  ";
    EXPECT_EQ(runTask(service->readDisplayName(session)), std::optional<QString>("AdaLovelace"));
    server.setFault("/v2/account", Fault::Slow);
    // A failed read gives no name instead of throwing, so a missing name cannot stop a caller.
    EXPECT_EQ(runTask(service->readDisplayName(session)), std::nullopt);

    // Deletion counts as done on status 200; another success status such as 204 is reported as a
    // failure with its number.
    server.deleteStatus = 204;
    try {
        runTask(service->deleteAccount(session));
        ADD_FAILURE() << "deletion with status 204 succeeded";
    } catch (const NakamaAccountDeletionFailed& failure) {
        EXPECT_EQ(failure.reason(), "HTTP 204");
        EXPECT_EQ(failure.statusCode(), 204);
    }
    server.setFault("/v2/account", Fault::Drop);
    try {
        runTask(service->deleteAccount(session));
        ADD_FAILURE() << "a dropped deletion succeeded";
    } catch (const NakamaAccountDeletionFailed& failure) {
        // Without a reply there is no status, and the reason is the name of the error type, not
        // its message text.
        EXPECT_EQ(failure.reason(), "AccountHttpTransportError");
        EXPECT_EQ(failure.statusCode(), std::nullopt);
    }
    server.clearFaults();
    server.deleteStatus = 200;
    EXPECT_NO_THROW(runTask(service->deleteAccount(session)));
    EXPECT_EQ(server.requests.back().method, "DELETE");
}

// Names lose control characters and outer spaces. If nothing is left the result is empty, the same
// as for a missing name.
TEST(NakamaSessionServiceNames, SafeDisplayName) {
    struct Case {
        std::optional<QString> name;
        std::optional<QString> expected;
    };
    // Each symbol lies above U+FFFF and takes two UTF-16 units, so 40 of them make 80. The cut at
    // 64 units keeps 32 whole symbols.
    QString emoji;
    for (int i = 0; i < 40; ++i) {
        emoji += QString::fromUcs4(U"\U0001F3B2", 1);
    }
    const Case cases[] = {{std::nullopt, std::nullopt},
                          {"   ", std::nullopt},
                          {"\a\x01\x7f", std::nullopt},
                          {" Ada\aB ", "AdaB"},
                          {emoji, emoji.left(64)}};
    for (const Case& c : cases) {
        EXPECT_EQ(NakamaSessionService::safeDisplayName(c.name), c.expected)
            << c.name.value_or("<none>").toStdString();
    }
}
