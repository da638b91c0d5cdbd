/*
 * Runs complete desktop sign-ins inside the test process, against a provider that answers without
 * a network. The client under test is given the provider's HTTP factory and a callback that plays
 * the browser: it passes the authorization address to the provider, optionally alters the
 * redirect, and delivers it to the client's loopback port as a raw HTTP request. Tests set
 * switches on the provider or the redirect before an attempt, then compare the outcome, the page
 * the browser got and the provider's records. Those records and switches last for a whole test, so
 * several attempts in one test share them.
 */
#include "loopback_client.h"
#include "support/run_task.h"
#include "test_identity_provider.h"

#include "app/account/desktop_oidc_callback_exception.h"
#include "app/account/native_account_configuration_exception.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/account/system_browser_oidc_authorization_client.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using velmora::AccountBuildSettings;
using velmora::AppPlatformAccountConfig;
using velmora::SystemBrowserOidcAuthorizationClient;
using velmora::testing::TestIdentityProvider;
using namespace velmora::testing;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry a fixture. It
// outlives each test, so SetUp clears it before installing the handler.
QStringList capturedLog;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) { capturedLog << message; }

class OidcSignInTest : public ::testing::Test {
protected:
    TestIdentityProvider idp;
    // Picked once per fixture and used three times: in the configured redirect address, as the
    // port playBrowser connects to, and in the expected redirect_uri. All three must agree or the
    // callback never reaches the client.
    quint16 port = freeLoopbackPort();
    QList<QByteArray> pages;
    int browserOpens = 0;
    // Changes the redirect the browser is sent back with.
    std::function<QUrl(QUrl)> tamperRedirect;
    // Declared after idp so that it is destroyed first. The HTTP factory it was given holds a
    // plain pointer to idp.
    std::unique_ptr<SystemBrowserOidcAuthorizationClient> client;

    void SetUp() override {
        AccountBuildSettings settings;
        settings.issuer = TestIdentityProvider::kIssuer;
        settings.clientId = "velmora";
        settings.ticketEndpoint = TestIdentityProvider::kIssuer + "/nakama/ticket";
        settings.deletionPage = TestIdentityProvider::kIssuer + "/account/delete";
        const auto config =
            AppPlatformAccountConfig::parse(settings, QStringLiteral("http://127.0.0.1:%1/callback").arg(port));
        client = std::make_unique<SystemBrowserOidcAuthorizationClient>(
            config, idp.httpFactory(), [this](QUrl address) -> QCoro::Task<bool> {
                ++browserOpens;
                // The browser works on after telling the app it opened.
                QTimer::singleShot(0, [this, address] { playBrowser(address); });
                co_return true;
            });
        capturedLog.clear();
        qInstallMessageHandler(capture);
    }
    // Passing nullptr restores Qt's default handler, so messages logged between tests are not
    // collected.
    void TearDown() override { qInstallMessageHandler(nullptr); }

    void playBrowser(const QUrl& address) {
        QUrl back = idp.authorizeAndRedirect(address);
        if (tamperRedirect) {
            back = tamperRedirect(back);
        }
        // Dropping the scheme and authority leaves the request target, such as
        // /callback?code=...&state=..., which is what an HTTP request line carries. It stays fully
        // encoded so that the percent-encoded iss value arrives unchanged. The reply is the page
        // the user would see.
        pages << sendRaw(port, getRequest(port, back.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                              QUrl::FullyEncoded)
                                                    .toLatin1()));
    }

    // Turns one sign-in attempt into a string, so that success, cancellation and failure can share
    // one expectation. An empty result means cancelled, and the three account exceptions give
    // their own message. Another exception type is not caught here and fails the test.
    QString failureOf() {
        try {
            const auto token = runTask(client->authorize());
            return token ? "signed in" : "cancelled";
        } catch (const velmora::NativeAccountProtocolException& error) {
            return error.message();
        } catch (const velmora::NativeAccountConfigurationException& error) {
            return error.message();
        } catch (const velmora::DesktopOidcCallbackException& error) {
            return error.message();
        }
    }
};

// Compared word for word with the exception messages, so a change of wording in the account layer
// must be repeated here.
const QString kNotVerified = "The account response did not establish a verified sign-in.";
const QString kBadClaims = "The verified identity response has invalid account or time claims.";
const QString kBadAccessToken = "The identity provider returned an invalid access token.";

} // namespace

TEST_F(OidcSignInTest, SignsInWithEachKeyTypeAndLeavesNoSecretBehind) {
    // HOME and the XDG folders point into an empty temporary folder before the first sign-in, so a
    // file stored under the usual user locations shows up in the scan at the end.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
    for (const auto signing : {TestIdentityProvider::Signing::Rs256, TestIdentityProvider::Signing::Ps256,
                               TestIdentityProvider::Signing::Es256}) {
        idp.signing = signing;
        const auto token = runTask(client->authorize());
        ASSERT_TRUE(token);
        // The returned token must be one the provider issued. The provider records tokens before
        // sending them, so this also shows that the client passed the value on unchanged.
        EXPECT_TRUE(idp.secretsSeen.contains(*token));
        EXPECT_TRUE(pages.last().contains("You are signed in. Return to Velmora."));
    }
    EXPECT_EQ(browserOpens, 3);
    // The count returns to zero only if each HTTP client opened during the three attempts was
    // closed or destroyed.
    EXPECT_EQ(idp.liveClients(), 0);
    for (const QString& origin : idp.requestedOrigins) {
        EXPECT_TRUE(origin.startsWith(TestIdentityProvider::kIssuer + "/")) << origin.toStdString();
    }

    const auto& exchange = idp.tokenRequestLog.last();
    // Finds a header by its exact, case-sensitive name and gives an empty value when it is absent,
    // which then fails the comparison.
    const auto header = [&](const QByteArray& name) {
        for (const auto& [key, value] : exchange.headers) {
            if (key == name) {
                return value;
            }
        }
        return QByteArray();
    };
    EXPECT_EQ(header("Cache-Control"), "no-store");
    EXPECT_EQ(header("Pragma"), "no-cache");
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
    const QUrlQuery form(QString::fromLatin1(exchange.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "authorization_code");
    EXPECT_EQ(form.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              QStringLiteral("http://127.0.0.1:%1/callback").arg(port));
    // 32 bytes in unpadded base64url give 43 characters: 256 bits at 6 bits each is 42.67, rounded
    // up.
    EXPECT_EQ(form.queryItemValue("code_verifier").size(), 43);

    // Codes, verifiers and tokens reach neither the console nor the disk.
    const QString log = capturedLog.join('\n');
    for (const QString& secret : idp.secretsSeen) {
        EXPECT_FALSE(log.contains(secret));
    }
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The streamed text is evaluated only when the expectation fails, so next() is called only if
    // a file exists.
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

TEST_F(OidcSignInTest, RefusesBrokenIdentityResponsesWithTheirMessages) {
    using Signing = TestIdentityProvider::Signing;
    // One row of the table: fault sets the provider's switches, and failure is the string
    // failureOf() must return.
    struct Case {
        const char* name;
        std::function<void(TestIdentityProvider&)> fault;
        QString failure;
    };
    // The time cases change iat first and derive exp from the new value. With now = 1000,
    // "expired" gives iat 100 and exp 400, and "issued in the future" gives iat 1120 and exp 1420.
    // The access token rows pin the length limit from both sides: 16384 characters sign in and
    // 16385 do not.
    const std::vector<Case> cases = {
        {"wrong issuer", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["iss"] = "https://evil.test"; }; }, kNotVerified},
        {"wrong audience", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["aud"] = "someone-else"; }; }, kNotVerified},
        {"wrong nonce", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["nonce"] = "0000"; }; }, kNotVerified},
        {"expired", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["iat"] = c["iat"].get<qint64>() - 900; c["exp"] = c["iat"].get<qint64>() + 300; }; }, kNotVerified},
        {"alg none", [](auto& p) { p.signing = Signing::None; }, kNotVerified},
        {"HMAC with the public key", [](auto& p) { p.signing = Signing::Hs256WithPublicKey; }, kNotVerified},
        {"tampered signature", [](auto& p) { p.signing = Signing::Tampered; }, kNotVerified},
        {"unknown key", [](auto& p) { p.signing = Signing::UnknownKey; }, kNotVerified},
        {"no ID token", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b.erase("id_token"); }; }, kNotVerified},
        {"not a bearer token", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b["token_type"] = "DPoP"; }; }, kNotVerified},
        {"subject of 256 characters", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["sub"] = std::string(256, 'a'); }; }, kBadClaims},
        {"second audience", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["aud"] = {"velmora", "other"}; }; }, kBadClaims},
        {"issued in the future", [](auto& p) { p.patchClaims = [](nlohmann::json& c) { c["iat"] = c["iat"].get<qint64>() + 120; c["exp"] = c["iat"].get<qint64>() + 300; }; }, kBadClaims},
        {"access token of 16385 characters", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b["access_token"] = std::string(16385, 'a'); }; }, kBadAccessToken},
        {"access token with a line feed", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b["access_token"] = std::string(40, 'a') + "\n"; }; }, kBadAccessToken},
        {"access token of 15 characters", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b["access_token"] = std::string(15, 'a'); }; }, kBadAccessToken},
        {"no access token", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b.erase("access_token"); }; }, kBadAccessToken},
        {"access token of 16384 characters", [](auto& p) { p.patchTokenResponse = [](nlohmann::json& b) { b["access_token"] = std::string(16384, 'a'); }; }, "signed in"},
        {"keys not answered", [](auto& p) { p.jwksStatus = 500; }, "The identity provider signing keys are unavailable."},
        {"no keys", [](auto& p) { p.emptyKeySet = true; }, "The identity provider returned no signing keys."},
        {"wrong state in the redirect", [](auto& p) { p.wrongState = true; }, "Desktop sign-in callback was refused. Try again."},
    };
    for (const auto& testCase : cases) {
        TestIdentityProvider& provider = idp;
        // The provider is shared by all rows, so each switch a row can set goes back to its
        // default first. A new switch used in the table must be reset here too, or it leaks into
        // later rows.
        provider.patchClaims = {};
        provider.patchTokenResponse = {};
        provider.signing = Signing::Rs256;
        provider.jwksStatus = 200;
        provider.emptyKeySet = false;
        provider.wrongState = false;
        testCase.fault(provider);
        EXPECT_EQ(failureOf(), testCase.failure) << testCase.name;
        // A failed attempt must release its HTTP clients just as a successful one does.
        EXPECT_EQ(idp.liveClients(), 0) << testCase.name;
    }
}

TEST_F(OidcSignInTest, DiscoveryOffTheIssuerOriginNeverOpensTheBrowser) {
    // Each entry breaks one part of the discovery document: another port, a query on an endpoint,
    // another host, a missing S256 method, and a different issuer. They need no reset because
    // patchDiscovery is replaced on each pass and always starts from a fresh document.
    const std::vector<std::function<void(nlohmann::json&)>> faults = {
        [](auto& d) { d["token_endpoint"] = "https://id.velmora.test:8443/token"; },
        [](auto& d) { d["token_endpoint"] = "https://id.velmora.test/token?tenant=1"; },
        [](auto& d) { d["jwks_uri"] = "https://keys.example/jwks"; },
        [](auto& d) { d["code_challenge_methods_supported"] = {"plain"}; },
        [](auto& d) { d["issuer"] = "https://other.test"; },
    };
    for (const auto& fault : faults) {
        idp.patchDiscovery = fault;
        EXPECT_EQ(failureOf(), "The identity provider does not satisfy the endpoint and S256 PKCE contract.");
    }
    // Zero after all the faults shows that discovery is checked before the user is sent anywhere.
    EXPECT_EQ(browserOpens, 0);
    EXPECT_EQ(idp.tokenRequests, 0);
}

TEST_F(OidcSignInTest, ACancelledOrReplayedSignInNeverCompletes) {
    tamperRedirect = [](QUrl back) {
        QUrlQuery query(back);
        // The genuine state is kept, because a callback with another state is refused with an
        // error instead of being read as a cancellation.
        const QString state = query.queryItemValue("state");
        back.setQuery("error=access_denied&state=" + state);
        return back;
    };
    EXPECT_EQ(failureOf(), "cancelled");
    EXPECT_TRUE(pages.last().contains("Sign-in was canceled. Return to Velmora."));
    // The redirect carried no code, so there was nothing to exchange.
    EXPECT_EQ(idp.tokenRequests, 0);
    EXPECT_EQ(idp.liveClients(), 0);

    // A code that was already exchanged, replayed with the next attempt's state.
    tamperRedirect = {};
    // Must succeed before going on, since the lookup below relies on the four entries a completed
    // sign-in leaves in secretsSeen.
    ASSERT_EQ(failureOf(), "signed in");
    // A sign-in appends code, verifier, access token and ID token in that order, so the code is
    // fourth from the end. Here the cancelled attempt left one code, making five entries, and
    // index 5 - 4 = 1 is the code just used.
    const QString usedCode = idp.secretsSeen.at(idp.secretsSeen.size() - 4);
    // Only the code is swapped. The new state still matches, so the callback is accepted and the
    // refusal comes from the token endpoint, which finds the grant already used.
    tamperRedirect = [usedCode](QUrl back) {
        QUrlQuery query(back);
        query.removeQueryItem("code");
        query.addQueryItem("code", usedCode);
        back.setQuery(query);
        return back;
    };
    EXPECT_EQ(failureOf(), kNotVerified);
}
