/*
 * Tests a binding that carries RPCs for one game session: when it refreshes the tokens, when it
 * retries and when it ends for good. The helper bind() obtains a session from the service and
 * counts the callbacks that report the end; faults set on the fake server then decide how the RPC
 * or the refresh is answered. An RPC refused with code 16 costs a refresh and a retry, whereas a
 * refresh that is refused or changes the subject ends the binding. After that, calls fail without
 * sending a request.
 */
#include "account_server_fixture.h"

#include "app/account/nakama_server_error.h"
#include "app/account/nakama_session_refresh_refused.h"
#include "app/account/subject_bound_nakama_session.h"
#include "app/platform/errors.h"

using namespace velmora;
using velmora::testing::FakeNakamaServer;
using velmora::testing::runTask;
using Fault = FakeNakamaServer::Fault;

namespace {

const QString kRefresh = "/v2/account/session/refresh";
const QString kRpc = "/v2/rpc/app_platform_account";

class SubjectBoundNakamaSessionTest : public velmora::testing::AccountServerFixture {
protected:
    std::shared_ptr<SubjectBoundNakamaSession> bind() {
        service = makeService();
        const NakamaSession session = runTask(service->ensureSession());
        return SubjectBoundNakamaSession::create(
            service, [this] { ++invalidations; }, session);
    }
    std::string rpcFailure(SubjectBoundNakamaSession& bound) {
        try {
            runTask(bound.callJsonRpc("app_platform_account"));
        } catch (const std::exception& error) {
            return error.what();
        }
        // Returned as text so that an unexpected success shows up as a failed comparison.
        return "no failure";
    }

    std::shared_ptr<NakamaSessionService> service;
    int invalidations = 0;
};

} // namespace

TEST_F(SubjectBoundNakamaSessionTest, UnauthenticatedIsRefreshedOnceAndRetriedOnce) {
    auto bound = bind();
    server.setFault(kRpc, Fault::Refuse16);
    EXPECT_EQ(runTask(bound->callJsonRpc("app_platform_account")).dump(), R"({"echo":{}})");
    EXPECT_EQ(server.count(kRpc), 2);
    EXPECT_EQ(server.count(kRefresh), 1);

    // A second code 16 on the retry reaches the caller after exactly two calls.
    server.setFault(kRpc, Fault::Refuse16, 2);
    EXPECT_EQ(rpcFailure(*bound), "Nakama server error 16");
    // Counts run on through the test: 2 calls before plus 2 now make 4, and 1 refresh plus 1 makes
    // 2.
    EXPECT_EQ(server.count(kRpc), 4);
    EXPECT_EQ(server.count(kRefresh), 2);
    EXPECT_FALSE(bound->isInvalidated());
    EXPECT_EQ(invalidations, 0);
}

TEST_F(SubjectBoundNakamaSessionTest, ConcurrentUnauthenticatedCallsShareOneRefresh) {
    auto bound = bind();
    server.setFault(kRpc, Fault::Refuse16, 2);
    // QCoro tasks start at once, so both calls are under way before either is awaited. Two refused
    // calls and two retries make 4 RPCs around one shared refresh.
    auto first = bound->callJsonRpc("app_platform_account");
    auto second = bound->callJsonRpc("app_platform_account");
    EXPECT_NO_THROW(runTask(std::move(first)));
    EXPECT_NO_THROW(runTask(std::move(second)));
    EXPECT_EQ(server.count(kRefresh), 1);
    EXPECT_EQ(server.count(kRpc), 4);
}

TEST_F(SubjectBoundNakamaSessionTest, RefusedRefreshEndsTheBindingOnce) {
    // Has to be set before bind(), which obtains the session. With so short a lifetime the call
    // refreshes before it sends the RPC, so the refresh fault is met without a refused RPC.
    server.accessLifetimeSeconds = 60;
    auto bound = bind();
    server.setFault(kRefresh, Fault::WrongSubject);
    EXPECT_EQ(rpcFailure(*bound), "Nakama refresh changed the session subject");
    EXPECT_TRUE(bound->isInvalidated());
    EXPECT_EQ(invalidations, 1);
    const int sent = static_cast<int>(server.requests.size());
    EXPECT_EQ(rpcFailure(*bound), "The Nakama authority session is no longer valid");
    EXPECT_THROW(runTask(bound->resolve()), StateError);
    EXPECT_EQ(static_cast<int>(server.requests.size()), sent);
    EXPECT_EQ(invalidations, 1);
}

TEST_F(SubjectBoundNakamaSessionTest, RefreshAnsweredUnauthenticatedEndsTheBinding) {
    server.accessLifetimeSeconds = 60;
    auto bound = bind();
    server.setFault(kRefresh, Fault::Refuse16);
    EXPECT_EQ(rpcFailure(*bound), "Nakama server error 16");
    EXPECT_TRUE(bound->isInvalidated());
    EXPECT_EQ(invalidations, 1);
}

TEST_F(SubjectBoundNakamaSessionTest, TransportFailuresKeepTheBinding) {
    auto bound = bind();
    server.setFault(kRpc, Fault::Slow);
    EXPECT_EQ(rpcFailure(*bound), "Account HTTP deadline exceeded");
    server.setFault(kRpc, Fault::Drop);
    // Searching backwards from position 0 is a starts-with test, so the rest of the message may
    // vary.
    EXPECT_EQ(rpcFailure(*bound).rfind("Account HTTP transport failed", 0), 0u);
    server.clearFaults();
    EXPECT_FALSE(bound->isInvalidated());
    EXPECT_NO_THROW(runTask(bound->callJsonRpc("app_platform_account")));
    EXPECT_EQ(invalidations, 0);
}

TEST_F(SubjectBoundNakamaSessionTest, DisposeEndsWithoutTheCallback) {
    auto bound = bind();
    bound->dispose();
    EXPECT_EQ(rpcFailure(*bound), "The Nakama authority session is no longer valid");
    EXPECT_EQ(invalidations, 0);
    EXPECT_THROW(
        SubjectBoundNakamaSession::create(service, {}, NakamaSession("a", "b", {}, {}, {}, {})),
        ArgumentError);
}

TEST(SubjectBoundNakamaSessionEnded, OnlyRefusalsAndUnauthenticatedProveTheEnd) {
    // Takes the error by value in its exact type, since make_exception_ptr stores the static type
    // and a base-class argument would be sliced.
    const auto ended = [](auto error) {
        return SubjectBoundNakamaSession::confirmsSessionEnded(std::make_exception_ptr(error));
    };
    EXPECT_TRUE(ended(NakamaSessionRefreshRefused("Nakama session cannot be refreshed")));
    EXPECT_TRUE(ended(NakamaServerError(16, {})));
    EXPECT_FALSE(ended(NakamaServerError(14, {})));
    // An ended binding throws StateError itself, yet the type alone is not taken as proof that the
    // session has ended.
    EXPECT_FALSE(ended(StateError("x")));
}
