/*
 * Creates short-lived TLS certificates by running the openssl command-line tool in a temporary
 * folder. Two unrelated authorities are made, each with a localhost server certificate, and the
 * files are loaded into Qt objects before the folder is deleted. The result is built on first use
 * and shared for the rest of the process.
 */
#include "test_certificate_authority.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace velmora::testing {
namespace {

// Runs one command inside the folder, so the file names in the arguments can be relative. False
// covers a tool that cannot be started, a run over 30 seconds, a crash and a non-zero exit code.
bool openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An authority and a localhost server certificate signed by it, under `name`.
bool makePair(const QString& folder, const QString& name) {
    QFile extensions(QDir(folder).filePath(name + "-server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) {
        return false;
    }
    extensions.write("basicConstraints=critical,CA:FALSE\n"
                     "keyUsage=critical,digitalSignature\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    // Closing flushes the text to disk before the separate openssl process reads it.
    extensions.close();
    // The order is fixed: the authority's key and certificate, then the server's key and request,
    // then the signature that needs both. The && chain stops at the first failure.
    return openssl(folder,
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-days", "2", "-subj", "/CN=Velmora " + name + " test authority",
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign", "-keyout", name + "-ca.key", "-out",
                    name + "-ca.pem"}) &&
           openssl(folder, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                            "-nodes", "-subj", "/CN=localhost", "-keyout", name + "-server.key",
                            "-out", name + "-server.csr"}) &&
           openssl(folder, {"x509", "-req", "-in", name + "-server.csr", "-CA", name + "-ca.pem",
                            "-CAkey", name + "-ca.key", "-CAcreateserial", "-days", "2", "-extfile",
                            name + "-server.ext", "-out", name + "-server.pem"});
}

TestCertificateAuthority generate() {
    TestCertificateAuthority result;
    // The folder is removed when this function returns, so everything must be read into memory
    // before that.
    QTemporaryDir dir;
    if (!dir.isValid() || !makePair(dir.path(), "trusted") || !makePair(dir.path(), "stranger")) {
        // Null certificates and keys are how callers learn that generation failed.
        return result;
    }
    const QDir folder(dir.path());
    result.authority = QSslCertificate(readAll(folder.filePath("trusted-ca.pem")));
    result.serverCertificate = QSslCertificate(readAll(folder.filePath("trusted-server.pem")));
    result.serverKey = QSslKey(readAll(folder.filePath("trusted-server.key")), QSsl::Ec);
    result.strangerCertificate = QSslCertificate(readAll(folder.filePath("stranger-server.pem")));
    result.strangerKey = QSslKey(readAll(folder.filePath("stranger-server.key")), QSsl::Ec);
    return result;
}

} // namespace

const TestCertificateAuthority& TestCertificateAuthority::instance() {
    // Initialised once, even with several threads. A failed result is kept as well, so openssl is
    // not tried again in this process.
    static const TestCertificateAuthority authority = generate();
    return authority;
}

} // namespace velmora::testing
