/*
 * Runs an account through RPC faults, a ticket sign-in, a logout and a deletion against a fake
 * server while the log is captured, then searches the captured text for secrets. The secrets are
 * those the server recorded, those made here and the values in the preferences store. The lines
 * are read before the capture ends, and the search comes last, when the list of secrets is
 * complete.
 */
#include "account_server_fixture.h"
#include "captured_log.h"

#include "app/account/app_platform_account_config.h"
#include "app/account/http_nakama_ticket_client.h"
#include "app/account/native_app_platform_runtime.h"
#include "app/account/subject_bound_nakama_session.h"

#include <QLoggingCategory>

using namespace velmora;
using velmora::testing::FakeNakamaServer;
using velmora::testing::runTask;
using Fault = FakeNakamaServer::Fault;

namespace {

class AccountLogSecrecyTest : public velmora::testing::AccountServerFixture {};

} // namespace

// Every log line of a full account round trip, failures included, is free of
// tokens, tickets, credentials and the client key.
TEST_F(AccountLogSecrecyTest, NoSecretReachesALogLine) {
    std::optional<velmora::testing::CapturedLog> capturing(std::in_place);
    // Turns on debug output for all categories, since a leak in a line that is filtered out would
    // go unnoticed.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));

    server.accessLifetimeSeconds = 60;
    NativeAppPlatformRuntime runtime([this] { return std::optional(endpoint()); },
                                     [this](const NakamaEndpoint&) { return makeService(); });
    runTask(runtime.initialize());
    ASSERT_TRUE(runtime.boundSession());
    auto service = runtime.sessionService();
    auto bound = runtime.boundSession();

    // Refuse16 must still end in a normal return, while Slow and Malformed must surface as
    // exceptions.
    server.setFault("/v2/rpc/", Fault::Refuse16);
    runTask(bound->callJsonRpc("app_platform_account", nlohmann::ordered_json{{"k", "v"}}));
    server.setFault("/v2/rpc/", Fault::Slow);
    EXPECT_ANY_THROW(runTask(bound->callJsonRpc("app_platform_account")));
    server.setFault("/v2/rpc/", Fault::Malformed);
    EXPECT_ANY_THROW(runTask(bound->callJsonRpc("app_platform_account")));
    runTask(service->readDisplayName(*service->currentSession()));

    AccountBuildSettings settings;
    settings.issuer = server.origin();
    settings.clientId = "velmora";
    settings.ticketEndpoint = server.origin() + "/nakama/ticket";
    settings.deletionPage = server.origin() + "/account/delete";
    HttpNakamaTicketClient tickets(
        AppPlatformAccountConfig::parse(settings, AppPlatformAccountConfig::kLoopbackRedirect));
    const QString accessToken = "oidc-access-token-secret-0123456789";
    const QString ticket = runTask(tickets.exchange(accessToken));
    // Copied before commitSession replaces the current session, so the logout still has the
    // earlier one.
    const NakamaSession guest = *service->currentSession();
    runTask(service->commitSession(runTask(service->authenticateTicketDetached(ticket))));
    runTask(service->logoutBestEffort(guest));
    server.setFault("/v2/account", Fault::Drop);
    EXPECT_ANY_THROW(runTask(service->deleteAccount(*service->currentSession())));
    server.clearFaults();
    runTask(service->deleteAccount(*service->currentSession()));
    runTask(service->endSession());

    const QStringList captured = velmora::testing::CapturedLog::lines();
    capturing.reset();
    QLoggingCategory::setFilterRules(QString());

    QStringList secrets = server.secretsSeen;
    // The base64 of the key plus a colon is its HTTP Basic form, which a search for the plain key
    // would miss.
    secrets << FakeNakamaServer::kServerKey << accessToken
            << (FakeNakamaServer::kServerKey + ':').toUtf8().toBase64();
    for (const QCborValue& value : preferences.values) {
        secrets << value.toString();
    }
    // An empty log or a short list of secrets would let the search pass without proving anything.
    ASSERT_GE(secrets.size(), 10);
    ASSERT_FALSE(captured.isEmpty());
    const QString log = captured.join('\n');
    EXPECT_TRUE(log.contains("[NakamaSession]"));
    for (const QString& secret : secrets) {
        // An empty secret would match any log, and a very short one could match ordinary text.
        ASSERT_GE(secret.size(), 16);
        EXPECT_FALSE(log.contains(secret)) << "a secret was logged";
        // Nor a recognisable piece of one (the signature or payload part of a token).
        for (const QString& part : secret.split('.')) {
            if (part.size() >= 12) {
                EXPECT_FALSE(log.contains(part)) << "part of a secret was logged";
            }
        }
    }
}
