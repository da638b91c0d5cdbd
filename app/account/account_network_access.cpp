/*
 * Supplies the account layer's shared network manager and its TLS configuration. The manager
 * carries only the redirect policy, so the configuration has to be put on each request separately.
 * Both accessors read process-wide state held in function-local statics.
 */
#include "app/account/account_network_access.h"

#include <QCoreApplication>
#include <QPointer>

namespace velmora {
namespace {

QList<QSslCertificate>& testAuthorities() {
    static QList<QSslCertificate> authorities;
    return authorities;
}

// The manager is deleted with its parent, the application object. QPointer then becomes null, so a
// later call builds a new one instead of using a dangling pointer.
QPointer<QNetworkAccessManager>& sharedManager() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

} // namespace

QNetworkAccessManager& AccountNetworkAccess::manager() {
    QPointer<QNetworkAccessManager>& manager = sharedManager();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are not followed; the caller receives the redirect response itself.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
}

QSslConfiguration AccountNetworkAccess::sslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    if (!testAuthorities().isEmpty()) {
        // Replaces the authority list rather than adding to it, so system authorities are not
        // accepted alongside the test ones.
        configuration.setCaCertificates(testAuthorities());
    }
    return configuration;
}

void AccountNetworkAccess::trustOnlyForTesting(const QList<QSslCertificate>& authorities) {
    testAuthorities() = authorities;
    if (sharedManager()) {
        // Open connections were accepted under the earlier authorities, and reusing one would skip
        // the new check.
        sharedManager()->clearConnectionCache();
    }
}

} // namespace velmora
