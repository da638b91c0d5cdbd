/*
 * Drives the sign-in service through a scripted session and scripted collaborators, with no
 * browser, server or real waiting. A sign-in takes the browser's token, exchanges it for a ticket,
 * authenticates a candidate session, claims the guest for it, confirms the account, and then
 * commits and binds it. The fakes record these steps, and completion gates can hold an attempt in
 * the browser or in the claim while a test starts a competing one. After starting work or opening
 * a gate, a test has to run the event loop before it looks at the results.
 */
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "test_tokens.h"

#include "app/account/account_completion.h"
#include "app/account/native_account_exceptions.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/account/native_account_service.h"
#include "app/platform/detached_task.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using velmora::AccountCompletion;
using velmora::NakamaSession;
using velmora::NativeAccountService;
using Json = nlohmann::ordered_json;

namespace {

// 48 characters, longer than the 40 that the claim parser accepts and well short of the 97 it
// refuses.
const std::string kClaimToken = "claim-token-0123456789abcdefghijklmnopqrstuvwxyz";

// The result of restore is dereferenced unchecked, so the tokens built here must be restorable.
// The identity ends up in the access token and sets guest and account sessions apart.
NakamaSession sessionFor(const std::string& uid, const char* identity) {
    const QString token = velmora::testing::accessToken(std::string(R"({"identity":")") + identity + "\"}", uid);
    return *NakamaSession::restore(token, velmora::testing::refreshToken());
}

// Runs the event loop for five short turns, each ended by a zero timer. One turn may not be
// enough, because a resumed coroutine can queue the continuation of the next.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Acts as both session store and server. The member guest is the current session, and a commit
// overwrites it, so a second sign-in on the same fake starts from the account rather than from the
// guest.
struct FakeSession : velmora::AccountSignInSession {
    std::optional<NakamaSession> guest = sessionFor("guest-1", "guest");
    NakamaSession candidate = sessionFor("account-1", "oidc");
    // Answers any RPC that is not one of the two claim calls. It is a function so that a test can
    // swap the reply after the service has been created.
    std::function<Json()> confirmation = [] {
        return Json{{"contract_version", 1}, {"app_id", "velmora"}, {"account_kind", "oidc"}, {"recoverable", true}};
    };
    // Number of claims still to be refused: with 2, the first two calls throw and the third
    // succeeds.
    int claimFailures = 0;
    std::shared_ptr<AccountCompletion> claimGate; // when set, the claim waits for it
    // Entries have the form id@user, which shows under whose session a call was made.
    QStringList rpcs;
    QList<Json> claimPayloads;
    QStringList tickets;
    QList<QString> committed;
    QList<QString> loggedOut;

    QCoro::Task<std::optional<NakamaSession>> ensureSessionForSignIn() override {
        std::optional<NakamaSession> copy = guest; // GCC 12 moves from a member named in co_return
        co_return copy;
    }
    QCoro::Task<Json> callJsonRpc(QString id, NakamaSession session, std::optional<Json> payload) override {
        rpcs << id + "@" + session.userId();
        if (id == "app_platform_prepare_guest_claim") {
            // Uses the real clock, unlike the protocol tests, and stays well inside the 660 s that
            // the parser allows.
            const QString expiry = QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate);
            co_return Json{{"claim_token", kClaimToken}, {"expires_at", expiry.toStdString()}};
        }
        if (id == "app_platform_claim_guest") {
            // Recorded before the gate, so a test can tell that the claim has been reached while
            // it is still held. The payload is required here: it is dereferenced without a check.
            claimPayloads << *payload;
            if (claimGate) {
                co_await claimGate->wait();
            }
            if (claimFailures-- > 0) {
                throw std::runtime_error("claim refused");
            }
            co_return Json{{"claimed", true}, {"duplicate", false}, {"merge_result_hash", std::string(64, 'a')}};
        }
        co_return confirmation();
    }
    QCoro::Task<NakamaSession> authenticateTicketDetached(QString ticket) override {
        tickets << ticket;
        // Returning a copy leaves the candidate intact for a later sign-in on the same fake.
        NakamaSession copy = candidate;
        co_return copy;
    }
    QCoro::Task<NakamaSession> commitSession(NakamaSession session) override {
        committed << session.userId();
        guest = session;
        co_return session;
    }
    QCoro::Task<void> logoutBestEffort(NakamaSession session) override {
        loggedOut << session.userId();
        co_return;
    }
    std::optional<QString> currentUserId() const override {
        return guest ? std::optional<QString>(guest->userId()) : std::nullopt;
    }
};

// The callbacks capture the fixture and read its members when they run, so a test may change the
// browser result or gate after SetUp. The session pointer is copied instead; replacing it takes
// another SetUp.
class SignInServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>();
    int authorizations = 0;
    std::shared_ptr<AccountCompletion> browser; // when set, the browser waits for it
    // An empty value stands for a browser sign-in that the user cancelled.
    std::optional<QString> browserResult = QString("provider-access-token");
    QList<std::pair<QString, bool>> bound;
    QList<int> delays;
    int keys = 0;
    std::shared_ptr<NativeAccountService> service;

    void SetUp() override {
        NativeAccountService::Collaborators c;
        c.session = session;
        c.authorize = [this]() -> QCoro::Task<std::optional<QString>> {
            ++authorizations;
            // The local copy keeps the gate alive during the wait even if the test resets the
            // member meanwhile.
            auto gate = browser;
            if (gate) {
                co_await gate->wait();
            }
            co_return browserResult;
        };
        c.exchangeTicket = [](QString token) -> QCoro::Task<QString> { co_return "ticket-for-" + token; };
        c.bind = [this](NakamaSession s, bool didClaimGuest) -> QCoro::Task<void> {
            bound << std::pair{s.userId(), didClaimGuest};
            co_return;
        };
        // The counter goes up first, so the first key starts with key-1.
        c.idempotencyKey = [this] { return QString("key-%1-abcdefghijklmnop").arg(++keys); };
        // Notes the attempt number and returns at once, so retries cost no real time.
        c.claimRetryDelay = [this](int n) -> QCoro::Task<void> {
            delays << n;
            co_return;
        };
        service = NativeAccountService::create(std::move(c));
    }

    struct Outcome {
        bool done = false;
        std::optional<NakamaSession> session;
        QString failure;
    };
    // Starts a sign-in without waiting for it, so that several can overlap. The outcome is shared
    // between the test and the detached task, and an exception becomes text in it instead of
    // reaching detach.
    std::shared_ptr<Outcome> start(bool restart) {
        auto outcome = std::make_shared<Outcome>();
        // Everything is passed as a parameter because parameters are copied into the coroutine
        // frame, while captures would vanish with the lambda when start returns.
        auto task = [](std::shared_ptr<NativeAccountService> s, bool r, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
            try {
                o->session = co_await s->signIn(r);
            } catch (const std::exception& error) {
                o->failure = error.what();
            }
            o->done = true;
        };
        velmora::detach(task(service, restart, outcome), "test");
        return outcome;
    }
};

const QString kSuperseded = "A newer account sign-in replaced this one.";

} // namespace

TEST_F(SignInServiceTest, ClaimsTheGuestAndCommitsTheConfirmedAccount) {
    const NakamaSession result = velmora::testing::runTask(service->signIn(false));
    EXPECT_EQ(result.userId(), "account-1");
    EXPECT_EQ(session->tickets, QStringList{"ticket-for-provider-access-token"});
    // The guest prepares the claim and the account redeems it. The account is confirmed before the
    // claim and again after it, ahead of the commit.
    EXPECT_EQ(session->rpcs, (QStringList{"app_platform_prepare_guest_claim@guest-1", "app_platform_account@account-1",
                                          "app_platform_claim_guest@account-1", "app_platform_account@account-1"}));
    ASSERT_EQ(session->claimPayloads.size(), 1);
    EXPECT_EQ(session->claimPayloads.first(),
              (Json{{"claim_token", kClaimToken}, {"idempotency_key", "key-1-abcdefghijklmnop"}}));
    EXPECT_EQ(session->committed, QList<QString>{"account-1"});
    EXPECT_TRUE(session->loggedOut.isEmpty());
    EXPECT_EQ(bound, (QList<std::pair<QString, bool>>{{"account-1", true}}));
    EXPECT_TRUE(service->isRecoverable());

    // Signed in already as this account: nothing to claim.
    session->rpcs.clear();
    velmora::testing::runTask(service->signIn(false));
    // The first sign-in committed the account as the current session, so both claim calls are
    // skipped, but the account is still confirmed twice.
    EXPECT_EQ(session->rpcs, (QStringList{"app_platform_account@account-1", "app_platform_account@account-1"}));
    EXPECT_EQ(bound.last(), (std::pair<QString, bool>{"account-1", false}));
}

TEST_F(SignInServiceTest, JoinsOrSupersedesAttemptsInFlight) {
    // One gate holds both browser runs. The second call joins the first, leaving the count at 1;
    // the restart opens another browser and makes it 2. Opening the gate wakes both, and the older
    // attempt fails together with the caller that joined it.
    browser = std::make_shared<AccountCompletion>();
    const auto first = start(false);
    const auto joined = start(false);
    settle();
    EXPECT_EQ(authorizations, 1);
    const auto restarted = start(true);
    settle();
    EXPECT_EQ(authorizations, 2);
    browser->complete();
    settle();
    ASSERT_TRUE(first->done && joined->done && restarted->done);
    EXPECT_EQ(first->failure, kSuperseded);
    EXPECT_EQ(joined->failure, kSuperseded);
    ASSERT_TRUE(restarted->session) << restarted->failure.toStdString();
    EXPECT_EQ(session->committed.size(), 1);
    // The superseded attempt never authenticated a candidate.
    EXPECT_EQ(session->tickets.size(), 1);
}

TEST_F(SignInServiceTest, ACommittingAttemptCanNoLongerBeReplaced) {
    // Holds the attempt inside the claim, past the point where it can be replaced.
    session->claimGate = std::make_shared<AccountCompletion>();
    const auto first = start(false);
    settle();
    ASSERT_EQ(session->claimPayloads.size(), 1);
    // Even a restart now joins the running attempt: no second browser opens, and both callers
    // receive its session. The account change waits as well, until the sign-in has finished.
    const auto restarted = start(true);
    bool changed = false;
    auto change = service->changeAccount([&]() -> QCoro::Task<void> {
        changed = true;
        co_return;
    });
    settle();
    EXPECT_EQ(authorizations, 1);
    EXPECT_FALSE(changed);
    session->claimGate->complete();
    settle();
    ASSERT_TRUE(first->session) << first->failure.toStdString();
    ASSERT_TRUE(restarted->session);
    EXPECT_EQ(session->committed, QList<QString>{"account-1"});
    EXPECT_TRUE(changed);
}

TEST_F(SignInServiceTest, RetriesTheClaimWithOneKeyAndLogsOutRefusedCandidates) {
    // Two refusals and a success make three claims with delays 1 and 2. One idempotency key serves
    // all three, so the payloads are identical.
    session->claimFailures = 2;
    velmora::testing::runTask(service->signIn(false));
    EXPECT_EQ(delays, (QList<int>{1, 2}));
    ASSERT_EQ(session->claimPayloads.size(), 3);
    EXPECT_EQ(session->claimPayloads.at(0), session->claimPayloads.at(2));
    EXPECT_EQ(keys, 1);

    // The first case uses up the three claim attempts. The others alter one detail of the
    // confirmation, which must have exactly the expected keys, values and types.
    const std::vector<std::pair<const char*, std::function<void(FakeSession&)>>> refusals = {
        {"claim refused three times", [](FakeSession& s) { s.claimFailures = 3; }},
        {"fifth key", [](FakeSession& s) {
             s.confirmation = [] { return Json{{"contract_version", 1}, {"app_id", "velmora"}, {"account_kind", "oidc"},
                                               {"recoverable", true}, {"extra", 1}}; };
         }},
        {"contract version 2", [](FakeSession& s) {
             s.confirmation = [] { return Json{{"contract_version", 2}, {"app_id", "velmora"}, {"account_kind", "oidc"}, {"recoverable", true}}; };
         }},
        {"version as text", [](FakeSession& s) {
             s.confirmation = [] { return Json{{"contract_version", "1"}, {"app_id", "velmora"}, {"account_kind", "oidc"}, {"recoverable", true}}; };
         }},
        {"not recoverable", [](FakeSession& s) {
             s.confirmation = [] { return Json{{"contract_version", 1}, {"app_id", "velmora"}, {"account_kind", "oidc"}, {"recoverable", false}}; };
         }},
        {"guest account", [](FakeSession& s) {
             s.confirmation = [] { return Json{{"contract_version", 1}, {"app_id", "velmora"}, {"account_kind", "guest"}, {"recoverable", true}}; };
         }},
    };
    for (const auto& [name, fault] : refusals) {
        // The new fake must be in place before SetUp, which hands the pointer to a new service.
        // The fault can follow because the service shares that same object. The bindings are
        // cleared since the successful sign-in above left one.
        session = std::make_shared<FakeSession>();
        bound.clear();
        SetUp();
        fault(*session);
        EXPECT_THROW(velmora::testing::runTask(service->signIn(false)), std::exception) << name;
        EXPECT_TRUE(session->committed.isEmpty()) << name;
        // By this point the candidate has been authenticated, so a refusal has to log it out, and
        // it must be neither committed nor bound.
        EXPECT_EQ(session->loggedOut, QList<QString>{"account-1"}) << name;
        EXPECT_TRUE(bound.isEmpty()) << name;
        EXPECT_FALSE(service->isRecoverable()) << name;
    }
}

TEST_F(SignInServiceTest, ChangesSupersedeSignInsAndRunInOrder) {
    browserResult.reset();
    EXPECT_THROW(velmora::testing::runTask(service->signIn(false)), velmora::NativeAccountSignInCancelledException);

    browserResult = QString("provider-access-token");
    browser = std::make_shared<AccountCompletion>();
    const auto waiting = start(false);
    settle();
    QStringList order;
    auto gate = std::make_shared<AccountCompletion>();
    // Queuing a change supersedes the sign-in waiting in the browser. This one then holds the
    // queue at its gate, so the second must not start yet.
    auto first = service->changeAccount([&]() -> QCoro::Task<void> {
        order << "sign out";
        co_await gate->wait();
    });
    auto second = service->changeAccount([&]() -> QCoro::Task<void> {
        order << "delete";
        co_return;
    });
    // A sign-in asked for while changes are queued fails at once.
    EXPECT_THROW(velmora::testing::runTask(service->signIn(false)), velmora::NativeAccountSignInSupersededException);
    browser->complete();
    settle();
    EXPECT_EQ(waiting->failure, kSuperseded);
    // The superseded attempt stops after the browser returns, before a ticket is used.
    EXPECT_TRUE(session->tickets.isEmpty());
    EXPECT_EQ(order, QStringList{"sign out"});
    gate->complete();
    // Waiting for the second change is enough, since it cannot start until the first has ended.
    velmora::testing::runTask(std::move(second));
    EXPECT_EQ(order, (QStringList{"sign out", "delete"}));

    // With the queue empty, sign-in works again.
    browser.reset();
    EXPECT_EQ(velmora::testing::runTask(service->signIn(false)).userId(), "account-1");
}
