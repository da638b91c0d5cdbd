/*
 * Runs the desktop sign-in platform against real loopback sockets and checks both what the browser
 * side receives and how the awaited attempt ends. The fixture tests build the platform with
 * make(), begin an attempt with start(), talk HTTP to the port where needed, and read an Outcome
 * that a detached coroutine fills in. Waiting is done by spinning the Qt event loop, because the
 * attempt can only move on while events are delivered. The final test checks the redirect rule on
 * its own, then two attempts that fail before any callback.
 */
#include "loopback_client.h"

#include "app/account/desktop_loopback_oidc_platform.h"
#include "app/account/desktop_oidc_callback_exception.h"
#include "app/account/desktop_oidc_sign_in_cancelled.h"
#include "app/account/oidc_authorization_request.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTimer>
#include <QCoroTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using velmora::DesktopLoopbackOidcPlatform;
using velmora::DesktopOidcCallbackException;
using velmora::DesktopOidcSignInCancelled;
using velmora::OidcAuthorizationRequest;
using namespace velmora::testing;
using namespace std::chrono_literals;

namespace {

const QUrl kEndpoint("https://id.velmora.test/authorize");

struct Outcome {
    // Set last, after `url` or `error`, so a test that sees it true can read the result. Exactly
    // one of the two is filled by then.
    bool done = false;
    std::optional<QUrl> url;
    std::exception_ptr error;
};

// Both arguments are taken by value so that the coroutine frame owns them: the outcome stays valid
// even if the test lets go of its pointer while the attempt is pending. A QCoro task starts
// running when called and continues after its handle is dropped, so callers can ignore the
// returned task.
QCoro::Task<void> track(QCoro::Task<QUrl> task, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->url = co_await std::move(task);
    } catch (...) {
        // Kept instead of thrown on, because nobody awaits this task; failureMessage() unwraps it
        // later.
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// The condition is tested about every 5 ms, with a nested event loop in between that delivers
// socket, timer and coroutine events. A timeout is not reported, so the caller has to check the
// state afterwards.
void waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Reduces an attempt to one comparable text, with "pending" for one that has neither address nor
// error. An exception of any other type is not caught here and surfaces in the calling test.
QString failureMessage(const Outcome& outcome) {
    try {
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
    } catch (const DesktopOidcCallbackException& error) {
        return error.message();
    } catch (const DesktopOidcSignInCancelled&) {
        return "cancelled";
    }
    return outcome.url ? "succeeded" : "pending";
}

class LoopbackTest : public ::testing::Test {
public:
    // The order of these three members matters: `redirect` is built from `port` and `request` from
    // `redirect`, and members are initialised in declaration order.
    quint16 port = freeLoopbackPort();
    QUrl redirect = QUrl(QStringLiteral("http://127.0.0.1:%1/callback").arg(port));
    OidcAuthorizationRequest request{"velmora", redirect};
    QList<QUrl> opened;
    bool browserAnswer = true;
    bool browserSilent = false;
    int silentAnswers = 0;
    // Declared last so it is destroyed first, while the fields that the browser callback reaches
    // through `this` still exist.
    std::unique_ptr<DesktopLoopbackOidcPlatform> platform;

    // Can be called repeatedly in one test; each call replaces the platform. The callback is a
    // coroutine lambda, so its captured `this` lives in the closure and not in the coroutine
    // frame: a delayed callback must finish before its closure goes away.
    DesktopLoopbackOidcPlatform& make(std::chrono::milliseconds lifetime = 600s,
                                      std::chrono::milliseconds browserLimit = 10s) {
        platform = std::make_unique<DesktopLoopbackOidcPlatform>(
            [this](QUrl url) -> QCoro::Task<bool> {
                opened << url;
                if (browserSilent) {
                    // Longer than the 100 ms browser limit used below, so the limit expires first
                    // and this answer arrives roughly 300 ms too late.
                    co_await QCoro::sleepFor(std::chrono::milliseconds(400));
                    ++silentAnswers;
                }
                co_return browserAnswer;
            },
            lifetime, browserLimit);
        return *platform;
    }

    // Needs make() first. The attempt runs up to its first suspension before this returns, which
    // is why a test can look at `opened` straight away.
    std::shared_ptr<Outcome> start(const OidcAuthorizationRequest& attemptRequest) {
        auto outcome = std::make_shared<Outcome>();
        track(platform->getAuthorizationResponse(kEndpoint, attemptRequest), outcome);
        return outcome;
    }

    QByteArray callback(const QByteArray& query) {
        return getRequest(port, "/callback?" + query);
    }

    // Carries the state of the fixture's own `request`. An attempt started with another request
    // does not match it.
    QByteArray stateParam() const { return "state=" + request.state().toLatin1(); }
};

bool listening(quint16 port) {
    auto socket = openConnection(port);
    return socket->state() == QAbstractSocket::ConnectedState;
}

} // namespace

TEST_F(LoopbackTest, OtherRequestsWaitAndTheFirstCallbackEndsTheAttempt) {
    make();
    const auto outcome = start(request);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrlQuery(opened.first()).queryItemValue("state"), request.state());

    // These three requests get an error answer yet leave the attempt open: a wrong path, a wrong
    // method and a malformed header block.
    const QByteArray icon = sendRaw(port, getRequest(port, "/favicon.ico"));
    EXPECT_EQ(statusOf(icon), 404);
    EXPECT_TRUE(icon.contains("Sign-in could not continue. Return to Velmora and try again."));
    EXPECT_EQ(statusOf(sendRaw(port, "POST /callback HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                         "\r\nContent-Length: 0\r\n\r\n")),
              405);
    // The X-A line ends in a bare LF instead of CRLF. Such a request is refused without ending the
    // attempt, unlike a well-formed callback with a wrong host or state.
    EXPECT_EQ(statusOf(sendRaw(port, "GET /callback HTTP/1.1\r\nX-A: 1\nHost: 127.0.0.1\r\n\r\n")), 400);
    EXPECT_FALSE(outcome->done);

    // Must be connected before the callback is sent, since the listener closes once the attempt
    // ends and a later connection would not get in.
    auto spare = openConnection(port);
    const QByteArray answer = sendRaw(port, callback("code=the-code&" + stateParam() + "&iss=https%3A%2F%2Fid.test"));
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_TRUE(answer.contains("<p>You are signed in. Return to Velmora.</p>"));
    for (const char* header : {"Content-Type: text/html; charset=utf-8", "Cache-Control: no-store",
                               "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'; "
                               "base-uri 'none'; form-action 'none'",
                               "Referrer-Policy: no-referrer", "X-Content-Type-Options: nosniff"}) {
        EXPECT_TRUE(answer.contains(header)) << header;
    }
    // A request that was already connected gets 409 and nothing else.
    const QByteArray late = sendOn(*spare, callback("code=other&" + stateParam()));
    EXPECT_EQ(statusOf(late), 409);
    EXPECT_FALSE(late.contains("<p>"));

    waitUntil([&] { return outcome->done; });
    ASSERT_TRUE(outcome->url) << failureMessage(*outcome).toStdString();
    EXPECT_EQ(outcome->url->toString(QUrl::RemoveQuery), redirect.toString());
    EXPECT_EQ(QUrlQuery(*outcome->url).queryItemValue("code"), "the-code");
    EXPECT_FALSE(listening(port));
}

TEST_F(LoopbackTest, RefusedCallbacksEndTheAttemptWithTheirOutcome) {
    // Columns: case name, request builder, HTTP status, text expected in the page, final outcome.
    // A refusal by the user counts as a cancel only with the right state; with a wrong one it is a
    // refused callback like the others.
    const std::vector<std::tuple<const char*, std::function<QByteArray(LoopbackTest&)>, int, QString, QString>> cases = {
        {"host localhost",
         [](LoopbackTest& t) {
             return "GET /callback?code=c&" + t.stateParam() + " HTTP/1.1\r\nHost: localhost:" +
                    QByteArray::number(t.port) + "\r\n\r\n";
         },
         400, "Sign-in could not continue.", "Desktop sign-in callback was refused. Try again."},
        {"wrong state", [](LoopbackTest& t) { return t.callback("code=c&state=guess"); }, 400,
         "Sign-in could not continue.", "Desktop sign-in callback was refused. Try again."},
        {"extra parameter", [](LoopbackTest& t) { return t.callback("code=c&foo=1&" + t.stateParam()); }, 400,
         "Sign-in could not continue.", "Desktop sign-in callback was refused. Try again."},
        {"user refused", [](LoopbackTest& t) { return t.callback("error=access_denied&" + t.stateParam()); }, 200,
         "Sign-in was canceled. Return to Velmora.", "cancelled"},
        {"refusal with the wrong state", [](LoopbackTest& t) { return t.callback("error=access_denied&state=x"); },
         400, "Sign-in could not continue.", "Desktop sign-in callback was refused. Try again."},
    };
    // Every round reuses the same port and state with a new platform, so the closing check that
    // nothing listens also guards the next round's bind.
    for (const auto& [name, makeRequest, status, page, failure] : cases) {
        make();
        const auto outcome = start(request);
        const QByteArray answer = sendRaw(port, makeRequest(*this));
        EXPECT_EQ(statusOf(answer), status) << name;
        EXPECT_TRUE(answer.contains(page.toUtf8())) << name;
        waitUntil([&] { return outcome->done; });
        EXPECT_EQ(failureMessage(*outcome), failure) << name;
        EXPECT_FALSE(listening(port)) << name;
    }
}

TEST_F(LoopbackTest, ListensOnlyOnIpv4Loopback) {
    make();
    const auto outcome = start(request);
    ASSERT_TRUE(listening(port));
    QTcpSocket v6;
    v6.connectToHost(QHostAddress::LocalHostIPv6, port);
    EXPECT_FALSE(v6.waitForConnected(500));
    // Tries each non-loopback IPv4 address of this machine. Where there is none, the loop has
    // nothing to check.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol) {
            continue;
        }
        QTcpSocket outside;
        outside.connectToHost(address, port);
        EXPECT_FALSE(outside.waitForConnected(500)) << address.toString().toStdString();
    }
    platform->cancel();
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(failureMessage(*outcome), "cancelled");
}

TEST_F(LoopbackTest, ATakenPortFailsAtOnceWithThePortMessage) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, port));
    make();
    QElapsedTimer clock;
    clock.start();
    const auto outcome = start(request);
    waitUntil([&] { return outcome->done; });
    // Far below the 10 s browser limit and the 600 s lifetime, so neither of those can be what
    // ended the attempt.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(failureMessage(*outcome),
              QStringLiteral("Desktop sign-in could not open port %1. Close the other sign-in and try again.").arg(port));
    // No browser page was opened, which shows that the port is bound before the browser is asked.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(LoopbackTest, ANewerAttemptCancelsTheOlderBeforeBinding) {
    make();
    const auto first = start(request);
    // Same redirect and therefore the same port, but its own state. Unless the first listener is
    // gone before this one binds, the newer attempt would fail with the port message.
    const OidcAuthorizationRequest second{"velmora", redirect};
    const auto newer = start(second);
    waitUntil([&] { return first->done; });
    EXPECT_EQ(failureMessage(*first), "cancelled");
    EXPECT_FALSE(newer->done);
    // The first attempt's state no longer opens anything.
    EXPECT_EQ(statusOf(sendRaw(port, callback("code=c&" + stateParam()))), 400);
    waitUntil([&] { return newer->done; });
    EXPECT_EQ(failureMessage(*newer), "Desktop sign-in callback was refused. Try again.");
}

TEST_F(LoopbackTest, BrowserAndLifetimeLimits) {
    browserAnswer = false;
    make();
    auto outcome = start(request);
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(failureMessage(*outcome), "The sign-in browser did not open.");
    EXPECT_FALSE(listening(port));

    browserAnswer = true;
    browserSilent = true;
    make(600s, 100ms);
    outcome = start(request);
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(failureMessage(*outcome), "The sign-in browser did not open.");

    // The late answer changes nothing for the ended attempt.
    waitUntil([&] { return silentAnswers == 1; });
    EXPECT_EQ(failureMessage(*outcome), "The sign-in browser did not open.");

    // The wait above also lets the delayed callback finish before make() replaces the platform it
    // belongs to.
    browserSilent = false;
    // The browser answers at once here and its limit stays at 10 s, so only the 200 ms lifetime
    // can end this attempt.
    make(200ms);
    outcome = start(request);
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(failureMessage(*outcome), "Desktop sign-in timed out. Try again.");
    EXPECT_FALSE(listening(port));
}

TEST_F(LoopbackTest, OversizedOrIdleConnectionsDoNotEndTheAttempt) {
    make();
    const auto outcome = start(request);
    const QByteArray huge = "GET /callback?" + QByteArray(20000, 'a') + " HTTP/1.1\r\n\r\n";
    const QByteArray answer = sendRaw(port, huge);
    // Either result is fine: the connection may be closed before a reply can be read.
    EXPECT_TRUE(answer.isEmpty() || statusOf(answer) == 400);
    // A connection that never finishes its request is dropped after its idle time.
    auto idle = openConnection(port);
    idle->write("GET /callback");
    // Sends no further bytes and waits for the other side to close; no reply is expected.
    EXPECT_TRUE(sendOn(*idle, {}, 4000).isEmpty());
    EXPECT_EQ(idle->state(), QAbstractSocket::UnconnectedState);
    EXPECT_FALSE(outcome->done);
    EXPECT_EQ(statusOf(sendRaw(port, callback("code=c&" + stateParam()))), 200);
    waitUntil([&] { return outcome->done; });
    EXPECT_TRUE(outcome->url);
}

TEST(DesktopLoopbackRedirect, OnlyTheEnrolledForm) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"http://127.0.0.1:17545/callback", true},
        {"http://127.0.0.1:1024/callback", true},
        {"http://127.0.0.1:1023/callback", false},
        {"http://127.0.0.1/callback", false},
        {"http://localhost:17545/callback", false},
        {"http://[::1]:17545/callback", false},
        {"https://127.0.0.1:17545/callback", false},
        {"http://127.0.0.1:17545/callback/", false},
        {"http://127.0.0.1:17545/callback?x=1", false},
        {"http://127.0.0.1:17545/callback?", false},
        {"http://127.0.0.1:17545/callback#f", false},
        {"http://u@127.0.0.1:17545/callback", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DesktopLoopbackOidcPlatform::isDesktopLoopbackRedirect(QUrl(text)), expected) << text;
    }

    DesktopLoopbackOidcPlatform platform([](QUrl) -> QCoro::Task<bool> { co_return true; });
    auto outcome = std::make_shared<Outcome>();
    track(platform.getAuthorizationResponse(kEndpoint, OidcAuthorizationRequest("velmora", QUrl("http://localhost:17545/callback"))),
          outcome);
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(failureMessage(*outcome), "Desktop sign-in redirect is not the enrolled loopback callback.");
    outcome = std::make_shared<Outcome>();
    // The redirect is valid this time, so the empty endpoint is what makes the attempt fail.
    track(platform.getAuthorizationResponse(QUrl(), OidcAuthorizationRequest("velmora", QUrl("http://127.0.0.1:17545/callback"))),
          outcome);
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(failureMessage(*outcome), "The identity provider did not prepare a desktop sign-in.");
}
