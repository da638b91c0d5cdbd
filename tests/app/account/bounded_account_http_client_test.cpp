/*
 * Runs BoundedAccountHttpClient, and the ticket client in the last test, against the local TLS
 * server of the fixture. Replies are either canned bytes set with answerRaw or the server's own,
 * and outcome turns each result into one string to compare. The server's request list shows
 * whether a refused request was stopped before it was sent.
 */
#include "account_server_fixture.h"

#include "app/account/account_http_errors.h"
#include "app/account/app_platform_account_config.h"
#include "app/account/bounded_account_http_client.h"
#include "app/account/http_nakama_ticket_client.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/platform/errors.h"

using namespace velmora;
using velmora::testing::FakeNakamaServer;
using velmora::testing::runTask;
using namespace std::chrono_literals;

namespace {

class BoundedAccountHttpClientTest : public velmora::testing::AccountServerFixture {
protected:
    AccountHttpRequest get(const QString& path) const {
        AccountHttpRequest request;
        request.method = "GET";
        request.url = QUrl(server.origin() + path);
        return request;
    }
    // The failure text of one request, or "status N".
    std::string outcome(BoundedAccountHttpClient& client, AccountHttpRequest request) {
        try {
            // A redirect or an error status counts as an answer here; only a thrown exception
            // gives a failure text.
            return "status " + std::to_string(runTask(client.send(std::move(request))).status);
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    void answerRaw(QByteArray raw) {
        // Holds its own copy of the bytes, because the handler runs after answerRaw has returned.
        // It ignores the request, so every path gets the same reply until the handler is replaced.
        server.rawHandler = [raw](const FakeNakamaServer::Request&) {
            return std::optional<QByteArray>(raw);
        };
    }
};

QByteArray bodyOf(qsizetype size) {
    return QByteArray(size, 'x');
}

} // namespace

TEST_F(BoundedAccountHttpClientTest, BodiesAreCappedByDeclaredAndReceivedLength) {
    BoundedAccountHttpClient client(8192, 2s);
    // The declared length is one byte over the cap of 8192.
    answerRaw("HTTP/1.1 200 OK\r\nContent-Length: 8193\r\n\r\n" + bodyOf(8193));
    EXPECT_EQ(outcome(client, get("/a")), "Account response body is too large");

    // Without a declared length: chunked bodies of exactly the cap and one more.
    const auto chunked = [](qsizetype size) {
        // Chunk sizes are written in hexadecimal, so 8192 is sent as 2000 and 8193 as 2001. The
        // chunk of size 0 ends the body.
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
               QByteArray::number(size, 16) + "\r\n" + bodyOf(size) + "\r\n0\r\n\r\n";
    };
    answerRaw(chunked(8192));
    EXPECT_EQ(outcome(client, get("/b")), "status 200");
    answerRaw(chunked(8193));
    EXPECT_EQ(outcome(client, get("/c")), "Account response body is too large");
}

TEST_F(BoundedAccountHttpClientTest, AStalledBodyHitsTheDeadline) {
    BoundedAccountHttpClient client(8192, 300ms);
    // Declares 100 bytes but sends 9, so the client keeps waiting for the rest until its 300 ms
    // run out.
    answerRaw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
    try {
        runTask(client.send(get("/stall")));
        ADD_FAILURE() << "a stalled body completed";
    } catch (const AccountHttpTimeout& timeout) {
        EXPECT_STREQ(timeout.what(), "Account HTTP deadline exceeded");
        EXPECT_EQ(timeout.deadline(), 300ms);
    }
}

TEST_F(BoundedAccountHttpClientTest, RedirectsAreAnsweredNotFollowed) {
    BoundedAccountHttpClient client(8192, 2s);
    answerRaw("HTTP/1.1 302 Found\r\nLocation: " + server.origin().toUtf8() +
              "/elsewhere\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(outcome(client, get("/moved")), "status 302");
    // A followed redirect would have shown up as a second request.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(BoundedAccountHttpClientTest, OnlyTheTrustedOriginOverHttpsIsContacted) {
    const QUrl issuer(server.origin());
    BoundedAccountHttpClient pinned(8192, 2s, issuer);
    AccountHttpRequest otherPort = get("/x");
    // A different port on the same host is already another origin.
    otherPort.url.setPort(server.port() + 1);
    EXPECT_EQ(outcome(pinned, otherPort), "Account endpoint is outside the trusted issuer");
    AccountHttpRequest withUser = get("/x");
    withUser.url.setUserInfo("someone");
    EXPECT_EQ(outcome(pinned, withUser), "Account endpoint is outside the trusted issuer");
    AccountHttpRequest plain = get("/x");
    plain.url.setScheme("http");
    // Plain http gets its own message even on a pinned client.
    EXPECT_EQ(outcome(pinned, plain), "Account endpoint must use HTTPS");
    EXPECT_TRUE(server.requests.isEmpty());
    // The same pinned client does reach its own origin: a status can only come from the server.
    EXPECT_EQ(outcome(pinned, get("/v2/account")), "status 401");
}

TEST_F(BoundedAccountHttpClientTest, AServerOutsideTheTrustedAuthoritiesIsRefused) {
    FakeNakamaServer stranger(true);
    BoundedAccountHttpClient client(8192, 2s);
    AccountHttpRequest request = get("/v2/account");
    request.url.setPort(stranger.port());
    // rfind with position 0 tests for a prefix, so the rest of the transport error is not
    // compared.
    EXPECT_EQ(outcome(client, request).rfind("Account HTTP transport failed", 0), 0u);
    // The connection fails during the TLS handshake, before any request is read.
    EXPECT_TRUE(stranger.requests.isEmpty());
}

TEST_F(BoundedAccountHttpClientTest, CloseAbortsOpenRequestsAndIsFinal) {
    auto client = std::make_unique<BoundedAccountHttpClient>(8192, 5s);
    server.setFault("/slow", FakeNakamaServer::Fault::Slow);
    auto pending = client->send(get("/slow"));
    // The request goes out before the task is awaited. Waiting for it to arrive makes sure that
    // close meets an open request and not one still to be sent.
    ASSERT_TRUE(spinUntil([&] { return server.count("/slow") == 1; }));
    client->close();
    try {
        runTask(std::move(pending));
        ADD_FAILURE() << "an aborted request completed";
    } catch (const AccountHttpAborted& aborted) {
        EXPECT_NE(std::string(aborted.what()).find("/slow"), std::string::npos);
    }
    // A second close does no harm, and a later send fails with its own text instead of the abort
    // error.
    client->close();
    EXPECT_EQ(outcome(*client, get("/after")), "Account HTTP client is closed");
}

TEST_F(BoundedAccountHttpClientTest, TicketExchange) {
    AccountBuildSettings settings;
    settings.issuer = server.origin();
    settings.clientId = "velmora";
    settings.ticketEndpoint = server.origin() + "/nakama/ticket";
    settings.deletionPage = server.origin() + "/account/delete";
    const AppPlatformAccountConfig config =
        AppPlatformAccountConfig::parse(settings, AppPlatformAccountConfig::kLoopbackRedirect);
    HttpNakamaTicketClient tickets(config);
    const QString accessToken = "oidc-access-token-0123456789";
    const QString ticket = runTask(tickets.exchange(accessToken));
    EXPECT_TRUE(ticket.startsWith("ticket-"));
    // A reference into the request list, so it is read before further exchanges can add to that
    // list.
    const auto& request = server.requests.back();
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + accessToken.toUtf8());
    EXPECT_EQ(request.headers.value("cache-control"), "no-store");
    EXPECT_EQ(request.headers.value("pragma"), "no-cache");

    // Tokens of 15 or 16385 characters, or with a line break, must be refused before anything is
    // sent, so the count has to stay the same.
    const int sent = static_cast<int>(server.requests.size());
    for (const QString& bad :
         {QString(15, 'a'), QString(16385, 'a'), QString("token\nwith-a-break")}) {
        EXPECT_THROW(runTask(tickets.exchange(bad)), NativeAccountProtocolException);
    }
    EXPECT_EQ(static_cast<int>(server.requests.size()), sent);

    // A redirect is not followed and is no ticket.
    answerRaw("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n");
    EXPECT_THROW(runTask(tickets.exchange(accessToken)), NativeAccountProtocolException);
    tickets.close();
    // After close the error is a StateError, which sets misuse of the client apart from a bad
    // reply.
    EXPECT_THROW(runTask(tickets.exchange(accessToken)), StateError);
}
