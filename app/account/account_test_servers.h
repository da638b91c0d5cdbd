#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <optional>

namespace velmora {

// Local account servers named by run settings, honoured only by test builds
// (the build setting VELMORA_ACCOUNT_TEST_SERVERS): the end-to-end tests run
// the real program against a game server and an identity provider of their
// own, over TLS with their own certificate authority. A product build never
// reads these settings.
struct AccountTestServers {
    QString gameServerOrigin;
    QString gameServerClientKey;
    // Empty: sign-in stays unconfigured.
    QString issuer;
    QList<QSslCertificate> authorities;

    // None in a product build, or when no test game server is named.
    static const std::optional<AccountTestServers>& fromRunSettings();
    // Trusts the test authority for the account layer once, when test servers are named.
    static void applyTrust();
};

} // namespace velmora
