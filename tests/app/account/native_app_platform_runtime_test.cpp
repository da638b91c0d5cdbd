/*
 * Starts the platform runtime against a fake Nakama server and checks what is left afterwards: a
 * bound session, a stored account without a binding, or an offline runtime with a log line.
 * Starting takes an endpoint from one callback and a session service from another, then tries to
 * bind the current session. Failures are expected to stay inside initialize, so the tests read the
 * runtime's state and the captured log instead of catching exceptions.
 */
#include "account_server_fixture.h"
#include "captured_log.h"

#include "app/account/native_app_platform_runtime.h"

using namespace velmora;
using velmora::testing::FakeNakamaServer;
using velmora::testing::runTask;
using Fault = FakeNakamaServer::Fault;

namespace {

QStringList& captured() {
    return velmora::testing::CapturedLog::lines();
}

class NativeAppPlatformRuntimeTest : public velmora::testing::AccountServerFixture {
protected:
    velmora::testing::CapturedLog log;
    // The endpoint is captured by value because the callback outlives this call. The service
    // factory ignores the endpoint it is given and uses the fixture's own service, so the runtime
    // must not outlive the fixture.
    NativeAppPlatformRuntime runtimeFor(std::optional<NakamaEndpoint> configured) {
        return NativeAppPlatformRuntime([configured] { return configured; },
                                        [this](const NakamaEndpoint&) { return makeService(); });
    }
};

} // namespace

TEST_F(NativeAppPlatformRuntimeTest, StartBindsTheGuestSessionOnceForAllCallers) {
    NativeAppPlatformRuntime runtime = runtimeFor(endpoint());
    // Two starts are requested before either is awaited, and a third follows once they are done. A
    // single device authentication on the server shows that they share one start.
    auto first = runtime.initialize();
    auto second = runtime.initialize();
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(runtime.initialize());
    EXPECT_TRUE(runtime.started());
    ASSERT_TRUE(runtime.boundSession());
    EXPECT_EQ(runtime.boundSession()->userId(),
              runtime.sessionService()->currentSession()->userId());
    EXPECT_FALSE(runtime.hasStoredAccount());
    EXPECT_EQ(server.count("/v2/account/authenticate/device"), 1);
}

TEST_F(NativeAppPlatformRuntimeTest, AnUnconfiguredBuildDoesNothing) {
    // No endpoint is a normal state and leaves no log line, unlike an endpoint that is present but
    // invalid.
    NativeAppPlatformRuntime runtime = runtimeFor(std::nullopt);
    runTask(runtime.initialize());
    EXPECT_FALSE(runtime.started());
    EXPECT_FALSE(runtime.sessionService());
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(captured().isEmpty());
}

TEST_F(NativeAppPlatformRuntimeTest, AFailedStartStaysOfflineUntilALaterStartSucceeds) {
    NativeAppPlatformRuntime runtime = runtimeFor(endpoint());
    // The failed start is logged but not thrown. Nor is it remembered: once the fault is gone, the
    // next initialize tries again and binds.
    server.setFault("/v2/account/authenticate/device", Fault::Drop);
    EXPECT_NO_THROW(runTask(runtime.initialize()));
    EXPECT_FALSE(runtime.started());
    EXPECT_FALSE(runtime.boundSession());
    EXPECT_TRUE(captured().contains("[AppPlatform] Native session unavailable."));

    server.clearFaults();
    runTask(runtime.initialize());
    EXPECT_TRUE(runtime.started());
    EXPECT_TRUE(runtime.boundSession());
}

TEST_F(NativeAppPlatformRuntimeTest, AnAccountThatNeedsANewSignInIsStoredButNotBound) {
    server.accessLifetimeSeconds = 60;
    {
        // Commits an account through a service that is gone before the runtime starts, so the
        // runtime has to work from what was stored.
        auto service = makeService();
        runTask(service->commitSession(
            runTask(service->authenticateTicketDetached("ticket-0123456789abcdefghij"))));
    }
    NakamaClient::clearRegistryForTesting();
    // The refused refresh leaves the session unusable, yet the start itself counts as done and the
    // account stays on record, which tells this case from being offline.
    server.setFault("/v2/account/session/refresh", Fault::Refuse16);
    NativeAppPlatformRuntime runtime = runtimeFor(endpoint());
    runTask(runtime.initialize());
    EXPECT_TRUE(runtime.started());
    EXPECT_FALSE(runtime.boundSession());
    EXPECT_TRUE(runtime.hasStoredAccount());
}

TEST_F(NativeAppPlatformRuntimeTest, InvalidatedBindingClearsTheRuntime) {
    server.accessLifetimeSeconds = 60;
    NativeAppPlatformRuntime runtime = runtimeFor(endpoint());
    runTask(runtime.initialize());
    // Keeps its own handle, so the binding can still be examined after the runtime has let go of
    // it.
    auto bound = runtime.boundSession();
    ASSERT_TRUE(bound);
    server.setFault("/v2/account/session/refresh", Fault::Refuse16);
    // The refused refresh makes resolve throw and invalidates the binding, and the runtime then
    // stops offering it.
    EXPECT_ANY_THROW(runTask(bound->resolve()));
    EXPECT_TRUE(bound->isInvalidated());
    EXPECT_FALSE(runtime.boundSession());
}

TEST_F(NativeAppPlatformRuntimeTest, AnInvalidEndpointLeavesTheAccountOfflineWithItsReason) {
    NativeAppPlatformRuntime runtime(
        []() -> std::optional<NakamaEndpoint> {
            // Plain http is refused while the endpoint is parsed, inside the callback, so no
            // request is sent. The log gets the specific reason as well as the general line.
            return NakamaEndpoint::parse("http://localhost:1", FakeNakamaServer::kServerKey);
        },
        [this](const NakamaEndpoint&) { return makeService(); });
    EXPECT_NO_THROW(runTask(runtime.initialize()));
    EXPECT_FALSE(runtime.started());
    EXPECT_TRUE(captured().contains("[AppPlatform] The account build configuration is invalid: "
                                    "Release Nakama endpoint must use HTTPS"));
    EXPECT_TRUE(captured().contains("[AppPlatform] Native session unavailable."));
    EXPECT_TRUE(server.requests.isEmpty());
}
