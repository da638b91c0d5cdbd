#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace velmora::testing {

// A certificate authority made with the openssl tool when the test program
// first asks for it, and a server certificate it signed for localhost and
// 127.0.0.1. Only the test program trusts it (through the account layer's
// test seam); nothing is written outside a temporary folder.
struct TestCertificateAuthority {
    QSslCertificate authority;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
    // A second, unrelated authority and a server certificate it signed: a
    // server the account layer must refuse.
    QSslCertificate strangerCertificate;
    QSslKey strangerKey;

    // Generated once per process; an empty authority when openssl failed.
    static const TestCertificateAuthority& instance();
};

} // namespace velmora::testing
