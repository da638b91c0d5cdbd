#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace velmora {

// The TLS settings of every account request: the system's certificate
// authorities, peer verification on, TLS 1.2 or newer. Tests that run their
// own server hand in their certificate authority here; the product never does.
class AccountNetworkAccess {
public:
    static QSslConfiguration sslConfiguration();

    // The one network access manager of the account layer (it keeps
    // connections alive between requests); owned by the application object.
    static QNetworkAccessManager& manager();

    // Replaces the trusted authorities for this process (an empty list goes
    // back to the system's) and forgets kept-alive connections. For test
    // programs only.
    static void trustOnlyForTesting(const QList<QSslCertificate>& authorities);
};

} // namespace velmora
