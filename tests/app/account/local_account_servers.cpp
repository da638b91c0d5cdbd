/*
 * Joins a fake game server and a fake identity provider under one TLS origin and plays the user's
 * browser against them. The constructor hangs three hooks on the server: one passes the provider's
 * paths on, one answers the RPCs, and one refuses to complete an account deletion that was not
 * confirmed. Tests then take the settings from environment, start the program with them, and hand
 * the address it opens to signInAsTheUser. Hooks, server and client share one process, so waits
 * run an event loop instead of blocking.
 */
#include "local_account_servers.h"

#include "test_certificate_authority.h"

#include "app/account/secure_nakama_session_store.h"
#include "shell/plugins/secure_storage_plugin.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>

#include <qt6keychain/keychain.h>

#include <memory>

namespace velmora::testing {
namespace {

// Builds the raw response bytes. The connection stays open, so the length is what tells the client
// where the body ends; the response's own headers must not carry a second one.
QByteArray wire(const AccountHttpResponse& response) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    return out + "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: keep-alive\r\n\r\n" +
           response.body;
}

} // namespace

LocalAccountServers::LocalAccountServers() {
    // The program is given the same origin as its issuer in environment, so both sides name one
    // issuer.
    idp.issuer = server.origin();
    server.rawHandler = [this](const FakeNakamaServer::Request& request) -> std::optional<QByteArray> {
        const QString& path = request.path;
        // Two groups match by prefix because their paths have a varying tail, the others must
        // match exactly. Anything else gives no bytes here and falls through to the game server's
        // own answers.
        if (!path.startsWith(QLatin1String("/.well-known/")) && path != QLatin1String("/jwks") &&
            path != QLatin1String("/token") && path != QLatin1String("/authorize") &&
            !path.startsWith(QLatin1String("/interaction/")) && path != QLatin1String("/account/delete")) {
            return std::nullopt;
        }
        // Only method, address and body are passed on, so the provider never sees the request's
        // headers.
        AccountHttpRequest forwarded;
        forwarded.method = request.method;
        forwarded.url = QUrl(server.origin() + path);
        // Strict mode skips the repairs of tolerant mode, which would rewrite a stray percent sign
        // and show the provider a query the client did not send.
        forwarded.url.setQuery(request.query, QUrl::StrictMode);
        forwarded.body = request.body;
        return wire(idp.handle(forwarded));
    };
    server.rpcHandler = [this](const QString& id, const nlohmann::json&) -> std::optional<std::string> {
        if (id == "app_platform_prepare_guest_claim") {
            // Counted from the moment of the call, so the claim has five minutes left however long
            // the test has been running.
            const QString expiry = QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate);
            return nlohmann::json{{"claim_token", "claim-token-0123456789abcdefghijklmnopqrstuvwxyz"},
                                  {"expires_at", expiry.toStdString()}}
                .dump();
        }
        if (id == "app_platform_claim_guest") {
            return nlohmann::json{{"claimed", true}, {"duplicate", false}, {"merge_result_hash", std::string(64, 'b')}}
                .dump();
        }
        if (id == "app_platform_account") {
            return nlohmann::json{{"contract_version", 1}, {"app_id", "velmora"}, {"account_kind", "oidc"},
                                  {"recoverable", true}}
                .dump();
        }
        if (id == "app_platform_complete_account_deletion") {
            return std::string(R"({"deleted":true})");
        }
        // Other RPC ids get a reply without payload.
        return std::nullopt;
    };
    server.rpcFailure = [this](const QString& id) -> std::optional<std::pair<int, std::string>> {
        // Confirmed only for a request whose deletion page the browser visited.
        if (id == "app_platform_complete_account_deletion") {
            // The hook is told only the id, so the payload is read back from the last recorded
            // request. That must already be the request being answered.
            const auto& last = server.requests.last();
            const auto body = nlohmann::json::parse(last.body.toStdString(), nullptr, false);
            // The payload is JSON text inside a JSON string, hence two parses:
            // "{\"request\":\"r1\"}" first gives a string, then an object whose request is r1.
            // Parsing doesn't throw; a malformed body leaves the request empty, and it is then
            // looked up like any other.
            const auto payload = body.is_string()
                                     ? nlohmann::json::parse(body.get<std::string>(), nullptr, false)
                                     : nlohmann::json();
            const QString request =
                payload.is_object() && payload.contains("request") && payload["request"].is_string()
                    ? QString::fromStdString(payload["request"].get<std::string>())
                    : QString();
            if (!idp.deletionsConfirmed.contains(request)) {
                return std::pair{7, std::string(R"({"cause":"identity_rejected","detail":"no deletion"})")};
            }
        }
        return std::nullopt;
    };
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // This replaces the system's authorities, so the client trusts nothing but the test authority.
    // It is applied per request in send and leaves the process default alone.
    tls.setCaCertificates({velmora::testing::TestCertificateAuthority::instance().authority});
    _tls = tls;
}

QProcessEnvironment LocalAccountServers::environment(const QString& folder) const {
    QFile authority(QDir(folder).filePath(QStringLiteral("authority.pem")));
    if (!authority.open(QIODevice::WriteOnly)) {
        return {};
    }
    authority.write(velmora::testing::TestCertificateAuthority::instance().authority.toPem());
    authority.close();
    QFile browser(QDir(folder).filePath(QStringLiteral("browser.sh")));
    if (!browser.open(QIODevice::WriteOnly)) {
        return {};
    }
    // The test's browser: it only notes the address it was asked to open.
    browser.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + QDir(folder).filePath("opened.txt").toUtf8() + "\"\n");
    // Closing writes the script out, and Linux refuses to execute a file that is still open for
    // writing.
    browser.close();
    browser.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Starts empty and doesn't include the system's variables; a caller that needs those has to
    // merge them in.
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_TEST_GAME_SERVER_URL"), server.origin());
    env.insert(QStringLiteral("VELMORA_TEST_GAME_SERVER_CLIENT_KEY"), FakeNakamaServer::kServerKey);
    env.insert(QStringLiteral("VELMORA_TEST_OIDC_ISSUER"), server.origin());
    env.insert(QStringLiteral("VELMORA_TEST_ACCOUNT_CA_FILE"), authority.fileName());
    env.insert(QStringLiteral("BROWSER"), browser.fileName());
    env.insert(QStringLiteral("DEFAULT_BROWSER"), browser.fileName());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.account.page.debug=true"));
    return env;
}

QNetworkReply* LocalAccountServers::send(const QUrl& url, const QByteArray& form) {
    QNetworkRequest request(url);
    request.setSslConfiguration(_tls);
    // signInAsTheUser has to read the Location header itself before it goes on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    // Null and empty differ here: no form means GET, while an empty but non-null form is still
    // sent as a POST.
    if (form.isNull()) {
        reply = _network.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = _network.post(request, form);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The server answers from this same process, so the wait must keep events running. A reply
    // that has already finished would not signal again, and the loop would never end.
    if (!reply->isFinished()) {
        loop.exec();
    }
    return reply;
}

QByteArray LocalAccountServers::signInAsTheUser(const QUrl& authorization) {
    std::unique_ptr<QNetworkReply> formPage(send(authorization));
    const QByteArray html = formPage->readAll();
    // The form's target is cut from the page, from this path up to the next quote:
    // action="/interaction/abc" gives /interaction/abc.
    const qsizetype start = html.indexOf("/interaction/");
    if (formPage->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 || start < 0) {
        // Failures come back as text with the page attached, so a test that compares the result
        // shows what the server said.
        return "no sign-in form: " + html;
    }
    const QByteArray action = html.mid(start, html.indexOf('"', start) - start);
    std::unique_ptr<QNetworkReply> consent(
        send(QUrl(server.origin() + QString::fromLatin1(action)), "login=" + TestIdentityProvider::kSubject.toUtf8() +
                                                                      "&consent=allow"));
    // Without a Location header the address is empty, and the scheme check below catches it.
    const QUrl back = QUrl::fromEncoded(consent->rawHeader("Location"));
    if (back.scheme() != QLatin1String("http") || back.host() != QLatin1String("127.0.0.1")) {
        return "no redirect back: " + consent->readAll();
    }
    std::unique_ptr<QNetworkReply> landing(send(back));
    return landing->readAll();
}

bool LocalAccountServers::forgetStoredSession() {
    QKeychain::DeletePasswordJob job(velmora::shell::SecureStoragePlugin::kDefaultServiceName);
    // The job lives on the stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // Without a working keyring the job should fail, not turn to a plain-text store.
    job.setInsecureFallback(false);
    job.setKey(velmora::SecureNakamaSessionStore::kSessionKey);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    // A missing entry counts as success, since the goal is only that no session remains.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace velmora::testing
