#include "app/account/account_network_access.h"

namespace velmora {
namespace {

QList<QSslCertificate>& testAuthorities() {
    static QList<QSslCertificate> authorities;
    return authorities;
}

} // namespace

QSslConfiguration AccountNetworkAccess::sslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    if (!testAuthorities().isEmpty()) {
        configuration.setCaCertificates(testAuthorities());
    }
    return configuration;
}

void AccountNetworkAccess::trustOnlyForTesting(const QList<QSslCertificate>& authorities) {
    testAuthorities() = authorities;
}

} // namespace velmora
