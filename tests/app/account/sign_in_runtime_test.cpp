/*
 * Drives the account runtime end to end against a local game server and a test identity provider,
 * with a coroutine in place of the browser that sends the redirect to the loopback port. The RPC
 * handler records claims and deletions while answering them, so tests can compare what was sent
 * with the state the runtime reports. A test makes a runtime, initializes it to get a guest, and
 * then signs in, signs out or deletes. Server, provider and recorded lists belong to the fixture,
 * so a second runtime meets what the first one left behind.
 */
#include "account_server_fixture.h"
#include "captured_log.h"
#include "loopback_client.h"
#include "test_identity_provider.h"

#include "app/account/app_platform_account_action.h"
#include "app/account/native_account_exceptions.h"
#include "app/account/native_app_platform_runtime.h"

#include <QTimer>
#include <QUrlQuery>

using namespace velmora;
using velmora::testing::TestIdentityProvider;
using velmora::testing::runTask;

namespace {

// The whole road: a guest on the local game server, sign-in with our own
// identity provider through the real loopback redirect, the ticket exchange
// and RPCs over TLS, the guest claimed, the account restored after a restart,
// and sign-out back to a fresh guest; then both deletions of the account.
class SignInRuntimeTest : public velmora::testing::AccountServerFixture {
protected:
    void SetUp() override {
        AccountServerFixture::SetUp();
        idp.issuer = server.origin();
        server.rpcHandler = [this](const QString& id, const nlohmann::json& payload) -> std::optional<std::string> {
            rpcs << id;
            if (id == "app_platform_prepare_guest_claim") {
                const QString expiry = QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate);
                return nlohmann::json{{"claim_token", "claim-token-0123456789abcdefghijklmnopqrstuvwxyz"},
                                      {"expires_at", expiry.toStdString()}}
                    .dump();
            }
            if (id == "app_platform_claim_guest") {
                claimPayloads << payload;
                return nlohmann::json{{"claimed", true}, {"duplicate", false}, {"merge_result_hash", std::string(64, 'b')}}
                    .dump();
            }
            if (id == "app_platform_complete_account_deletion") {
                deletionPayloads << payload;
                return deletionReply;
            }
            if (id == "app_platform_account") {
                return nlohmann::json{{"contract_version", 1}, {"app_id", "velmora"}, {"account_kind", "oidc"},
                                      {"recoverable", true}}
                    .dump();
            }
            return std::nullopt;
        };
    }

    // The closures handed to the runtime hold this, so a runtime must not outlive the fixture. A
    // second call gives a new runtime on the same port, provider and server, which is how a
    // restart is played.
    NativeAppPlatformRuntime makeRuntime() {
        AccountBuildSettings settings;
        settings.issuer = server.origin();
        settings.clientId = "velmora";
        settings.ticketEndpoint = server.origin() + "/nakama/ticket";
        settings.deletionPage = server.origin() + "/account/delete";
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/callback").arg(port);
        NativeAppPlatformRuntime::SignInSeams seams;
        seams.config = [settings, redirect] { return AppPlatformAccountConfig::parse(settings, redirect); };
        seams.http = idp.httpFactory();
        seams.browser = [this](QUrl address) -> QCoro::Task<bool> {
            // The zero timer moves the redirect to a later turn of the event loop, so the browser
            // call reports success before the redirect arrives, as with a real browser. The
            // address is copied because the coroutine's parameter may be gone by then.
            QTimer::singleShot(0, [this, address] {
                const QUrl back = idp.authorizeAndRedirect(address);
                // Removing scheme and authority leaves the request target, such as /callback with
                // its query. Full encoding keeps it ASCII, so toLatin1 loses nothing.
                pages << velmora::testing::sendRaw(
                    port, velmora::testing::getRequest(
                              port, back.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded)
                                        .toLatin1()));
            });
            co_return true;
        };
        const auto configured = endpoint();
        return NativeAppPlatformRuntime([configured] { return configured; },
                                        [this](const NakamaEndpoint&) { return makeService(); }, seams);
    }

    // The secure store holds nothing of `session` (it was the deleted account's).
    void expectNothingStoredOf(const NakamaSession& session) {
        // Both tokens are looked for as parts of each stored value, so a copy under another key or
        // inside a larger JSON text is found too.
        for (const auto& value : storage.values) {
            EXPECT_FALSE(value.toString().contains(session.token()));
            EXPECT_FALSE(value.toString().contains(session.refreshToken()));
        }
    }

    TestIdentityProvider idp;
    // Read at the time of the RPC, so a test can change it between calls. This exact object is the
    // confirmed form; the refused-deletion test shows that an extra member or a text value makes
    // the deletion fail.
    std::string deletionReply = R"({"deleted":true})";
    QList<nlohmann::json> deletionPayloads;
    quint16 port = velmora::testing::freeLoopbackPort();
    QList<QByteArray> pages;
    QStringList rpcs;
    QList<nlohmann::json> claimPayloads;
    velmora::testing::CapturedLog log;
};

// Runs the change to its end and turns a thrown failure into the code changeResultFor gives it, so
// tests can compare refusals with EXPECT_EQ. The exception has to be fetched inside the catch
// block, where it is still the current one; completed means that nothing was thrown.
AppPlatformAccountChangeResult resultOf(QCoro::Task<void> change) {
    try {
        runTask(std::move(change));
    } catch (...) {
        return changeResultFor(std::current_exception());
    }
    return AppPlatformAccountChangeResult::completed;
}

} // namespace

TEST_F(SignInRuntimeTest, SignInClaimsTheGuestSurvivesARestartAndSignsOutToANewGuest) {
    QString guestId;
    QString accountId;
    {
        NativeAppPlatformRuntime runtime = makeRuntime();
        runTask(runtime.initialize());
        ASSERT_TRUE(runtime.isSignInAvailable());
        EXPECT_FALSE(runtime.hasStoredAccount());
        guestId = runtime.sessionService()->currentSession()->userId();

        runTask(runtime.signIn(false));
        EXPECT_TRUE(pages.last().contains("You are signed in. Return to Velmora."));
        // Compares the whole list: the claim is prepared first, sent after the first account call
        // and followed by a second account call, with no other RPC in between.
        EXPECT_EQ(rpcs, (QStringList{"app_platform_prepare_guest_claim", "app_platform_account",
                                     "app_platform_claim_guest", "app_platform_account"}));
        ASSERT_EQ(claimPayloads.size(), 1);
        EXPECT_EQ(claimPayloads.first()["idempotency_key"].get<std::string>().size(), 43u);
        EXPECT_TRUE(runtime.hasStoredAccount());
        EXPECT_TRUE(runtime.hasLiveAccount());
        accountId = runtime.sessionService()->currentSession()->userId();
        EXPECT_NE(accountId, guestId);
        EXPECT_EQ(runtime.boundSession()->userId(), accountId);
    }
    {
        // As after a restart: the stored account session comes back and is live.
        NakamaClient::clearRegistryForTesting();
        NativeAppPlatformRuntime runtime = makeRuntime();
        runTask(runtime.initialize());
        EXPECT_TRUE(runtime.hasStoredAccount());
        EXPECT_TRUE(runtime.hasLiveAccount());
        EXPECT_EQ(runtime.sessionService()->currentSession()->userId(), accountId);

        runTask(runtime.signOut());
        EXPECT_FALSE(runtime.hasStoredAccount());
        ASSERT_TRUE(runtime.sessionService()->currentSession());
        const QString newGuest = runtime.sessionService()->currentSession()->userId();
        EXPECT_NE(newGuest, guestId);
        EXPECT_NE(newGuest, accountId);
        // By now a guest is signed in, and signing out a guest has to fail instead of making yet
        // another one.
        EXPECT_THROW(runTask(runtime.signOut()), std::exception);
    }
    // Neither the console nor the secure store saw a secret in the clear.
    const QString console = velmora::testing::CapturedLog::lines().join('\n');
    for (const QString& secret : idp.secretsSeen + server.secretsSeen) {
        EXPECT_FALSE(console.contains(secret));
    }
    // The server's list is left out here: the store does keep game session tokens, which it needs
    // to bring an account back.
    for (const QString& secret : idp.secretsSeen) {
        for (const auto& value : storage.values) {
            EXPECT_FALSE(value.toString().contains(secret));
        }
    }
}

TEST_F(SignInRuntimeTest, ARefusedIdentityLeavesTheGuestInPlace) {
    NativeAppPlatformRuntime runtime = makeRuntime();
    runTask(runtime.initialize());
    const QString guestId = runtime.sessionService()->currentSession()->userId();
    idp.signing = TestIdentityProvider::Signing::None;
    EXPECT_THROW(runTask(runtime.signIn(false)), std::exception);
    EXPECT_FALSE(runtime.hasStoredAccount());
    EXPECT_EQ(runtime.sessionService()->currentSession()->userId(), guestId);
    // Preparing a claim is left open here; what must not happen is the claim itself going out,
    // since it would hand the guest to an account that was not accepted.
    EXPECT_FALSE(rpcs.contains("app_platform_claim_guest"));
}

TEST_F(SignInRuntimeTest, AConfirmedDeletionLeavesNoStoredAccountSession) {
    NativeAppPlatformRuntime runtime = makeRuntime();
    runTask(runtime.initialize());
    const QString guestId = runtime.sessionService()->currentSession()->userId();
    // Without a signed-in account: the bare page, and nothing to confirm here.
    const std::optional<QUrl> bare = runtime.accountDeletionPage();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->query(), "app=velmora");
    // A guest gets unavailable, while an account whose deletion page was not opened gets
    // notConfirmed further down.
    EXPECT_EQ(resultOf(runtime.completeAccountDeletion()), AppPlatformAccountChangeResult::unavailable);

    runTask(runtime.signIn(false));
    const NakamaSession account = *runtime.sessionService()->currentSession();
    EXPECT_EQ(resultOf(runtime.completeAccountDeletion()), AppPlatformAccountChangeResult::notConfirmed);
    EXPECT_TRUE(deletionPayloads.isEmpty());

    const std::optional<QUrl> page = runtime.accountDeletionPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->path(), "/account/delete");
    const QUrlQuery query(*page);
    EXPECT_EQ(query.queryItemValue("app"), "velmora");
    const QString request = query.queryItemValue("request");
    EXPECT_EQ(request.size(), 43);
    // Asking again gives the same page and so the same request, which keeps a page already open in
    // the browser usable.
    EXPECT_EQ(runtime.accountDeletionPage(), page);
    EXPECT_TRUE(runtime.hasPendingAccountDeletion());

    EXPECT_EQ(resultOf(runtime.completeAccountDeletion()), AppPlatformAccountChangeResult::completed);
    ASSERT_EQ(deletionPayloads.size(), 1);
    EXPECT_EQ(deletionPayloads.first(), (nlohmann::json{{"request", request.toStdString()}}));
    EXPECT_FALSE(runtime.hasStoredAccount());
    EXPECT_FALSE(runtime.hasPendingAccountDeletion());
    ASSERT_TRUE(runtime.boundSession());
    const QString newGuest = runtime.sessionService()->currentSession()->userId();
    EXPECT_NE(newGuest, account.userId());
    EXPECT_NE(newGuest, guestId);
    expectNothingStoredOf(account);

    // A restart finds a guest, not the deleted account.
    NakamaClient::clearRegistryForTesting();
    NativeAppPlatformRuntime restarted = makeRuntime();
    runTask(restarted.initialize());
    EXPECT_FALSE(restarted.hasStoredAccount());
    EXPECT_EQ(restarted.sessionService()->currentSession()->userId(), newGuest);
}

TEST_F(SignInRuntimeTest, ARefusedDeletionKeepsTheAccountAndSaysWhy) {
    NativeAppPlatformRuntime runtime = makeRuntime();
    runTask(runtime.initialize());
    runTask(runtime.signIn(false));
    const QString accountId = runtime.sessionService()->currentSession()->userId();
    const std::string rejected = R"({"cause":"identity_rejected","detail":"no deletion"})";
    const std::string conflict = R"({"cause":"identity_conflict","detail":"other subject"})";
    // Shared by reference with the closure below, so changing it in the loop changes what the
    // server answers next.
    std::optional<std::pair<int, std::string>> failure;
    server.rpcFailure = [&](const QString& id) {
        return id == "app_platform_complete_account_deletion" ? failure : std::nullopt;
    };
    struct Case {
        std::optional<std::pair<int, std::string>> failure;
        std::string reply;
        AppPlatformAccountChangeResult expected;
    };
    // Code 7 leads to two outcomes, and the cause in its JSON text decides: identity_rejected
    // gives notConfirmed, identity_conflict gives otherAccount. Rows with nullopt test the reply
    // instead, where an extra member or a text value gives failed. The conflict row has to stay
    // last, because the check after the loop expects its refusal to have dropped the request.
    const std::vector<Case> cases = {
        {std::pair{7, rejected}, R"({"deleted":true})", AppPlatformAccountChangeResult::notConfirmed},
        {std::nullopt, R"({"deleted":true,"extra":1})", AppPlatformAccountChangeResult::failed},
        {std::nullopt, R"({"deleted":"true"})", AppPlatformAccountChangeResult::failed},
        {std::pair{13, std::string("internal")}, R"({"deleted":true})", AppPlatformAccountChangeResult::failed},
        {std::pair{16, std::string("Auth token invalid")}, R"({"deleted":true})",
         AppPlatformAccountChangeResult::signInRequired},
        {std::pair{7, conflict}, R"({"deleted":true})", AppPlatformAccountChangeResult::otherAccount},
    };
    for (const Case& c : cases) {
        // Makes sure a request is pending; without one the call would end in notConfirmed whatever
        // the row sets up.
        ASSERT_TRUE(runtime.accountDeletionPage());
        failure = c.failure;
        deletionReply = c.reply;
        EXPECT_EQ(resultOf(runtime.completeAccountDeletion()), c.expected) << c.reply;
        EXPECT_TRUE(runtime.hasStoredAccount());
        EXPECT_EQ(runtime.sessionService()->currentSession()->userId(), accountId);
    }
    // The other account's refusal forgot the request: nothing left to confirm.
    EXPECT_FALSE(runtime.hasPendingAccountDeletion());
    // With the failure gone and the last row's reply still {"deleted":true}, a call that reached
    // the server would complete. A result of notConfirmed therefore shows that no request was left
    // to send.
    failure.reset();
    EXPECT_EQ(resultOf(runtime.completeAccountDeletion()), AppPlatformAccountChangeResult::notConfirmed);
    EXPECT_TRUE(runtime.hasLiveAccount());
}

TEST_F(SignInRuntimeTest, ThePlayerOnlyDeletionReportsWhatTheServerDid) {
    NativeAppPlatformRuntime runtime = makeRuntime();
    runTask(runtime.initialize());
    EXPECT_EQ(resultOf(runtime.deletePlayerAccountOnly()), AppPlatformAccountChangeResult::unavailable);
    runTask(runtime.signIn(false));
    const NakamaSession account = *runtime.sessionService()->currentSession();

    // Of the statuses tried, 200 alone completes the deletion; 204, though a success in HTTP,
    // gives failed.
    for (const auto& [status, expected] : std::vector<std::pair<int, AppPlatformAccountChangeResult>>{
             {401, AppPlatformAccountChangeResult::signInRequired},
             {500, AppPlatformAccountChangeResult::failed},
             {204, AppPlatformAccountChangeResult::failed}}) {
        server.deleteStatus = status;
        EXPECT_EQ(resultOf(runtime.deletePlayerAccountOnly()), expected) << status;
        EXPECT_TRUE(runtime.hasLiveAccount());
        EXPECT_EQ(runtime.sessionService()->currentSession()->userId(), account.userId());
    }
    server.deleteStatus = 200;
    // Leaves a request pending, so the check below can show that this deletion clears it too.
    ASSERT_TRUE(runtime.accountDeletionPage());
    EXPECT_EQ(resultOf(runtime.deletePlayerAccountOnly()), AppPlatformAccountChangeResult::completed);
    const QByteArray bearer = "Bearer " + account.token().toUtf8();
    const auto deletes = std::count_if(server.requests.begin(), server.requests.end(), [&](const auto& r) {
        return r.method == "DELETE" && r.path == "/v2/account" && r.headers.value("authorization") == bearer;
    });
    // Three failed statuses plus the final 200 make 4, so no attempt was repeated, not even after
    // 401.
    EXPECT_EQ(deletes, 4);
    EXPECT_FALSE(runtime.hasStoredAccount());
    EXPECT_FALSE(runtime.hasPendingAccountDeletion());
    EXPECT_NE(runtime.sessionService()->currentSession()->userId(), account.userId());
    expectNothingStoredOf(account);
}
