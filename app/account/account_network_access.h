#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace velmora {

// The TLS settings of every account request: the system's certificate
// authorities, peer verification on, TLS 1.2 or newer. Tests that run their
// own server hand in their certificate authority here; the product never does.
class AccountNetworkAccess {
public:
    static QSslConfiguration sslConfiguration();

    // Replaces the trusted authorities for this process (an empty list goes
    // back to the system's). For test programs only.
    static void trustOnlyForTesting(const QList<QSslCertificate>& authorities);
};

} // namespace velmora
