/*
 * Runs the secure storage plugin against the session's keyring, both through the session store the
 * app uses and through raw method calls. Each test begins with a new registry and plugin that
 * answer on the secure storage channel. A restart is played by calling install() again under the
 * same service name, so what is read afterwards cannot come from the old plugin object. Store
 * tasks go through runTask, while raw calls wait in a local event loop.
 */
#include "app/account/nakama_session_envelope.h"
#include "app/account/secure_nakama_session_store.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/secure_storage_plugin.h"
#include "support/run_task.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// Against the real Secret Service: scripts/test.sh and the CI run the tests in
// a D-Bus session with an unlocked gnome-keyring.
namespace velmora {
namespace {

// Builds the three dot-separated parts of a token in URL-safe base64 without padding, the form JWT
// prescribes. The last part is fixed text, with no HMAC computed, so these tokens suit code that
// reads the claims without checking the signature.
QString jwt(const QByteArray& payload) {
    const auto part = [](const QByteArray& bytes) {
        return QString::fromLatin1(
            bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(payload) + '.' +
           part("keyring-test-signature");
}

class SecureStoragePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            // GTEST_SKIP returns from SetUp, so no plugin is made and the test body does not run.
            GTEST_SKIP() << "no D-Bus session: run through scripts/test.sh";
        }
        install();
    }
    // A fresh plugin object, as after a restart of the program.
    void install() {
        // The assignment destroys the previous registry before the next plugin is built, so the
        // new plugin registers last.
        registry = std::make_unique<engine::PluginRegistry>();
        auto& registrar = registry->registrarForPlugin(QStringLiteral("SecureStoragePlugin"));
        registrar.addPlugin(std::make_unique<shell::SecureStoragePlugin>(registrar, serviceName));
    }
    // Turns the callback reply into a return value. Without a reply within ten seconds the test is
    // marked failed and a default MethodReply comes back.
    engine::MethodReply call(const QString& method, const QCborMap& args) {
        engine::MethodReply result;
        QEventLoop loop;
        bool done = false;
        engine::Messenger::instance().invokeMethod(
            QString::fromLatin1(engine::channels::kSecureStorage), method, args,
            [&](engine::MethodReply reply) {
                result = std::move(reply);
                done = true;
                loop.quit();
            });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // The reply may arrive inside invokeMethod. A quit() sent before exec() has no effect, so
        // entering the loop then would wait for the full timeout.
        if (!done) {
            loop.exec();
        }
        EXPECT_TRUE(done) << "no reply to " << method.toStdString();
        return result;
    }

    // The process id keeps parallel runs out of each other's entries. The name stays the same
    // across install(), which is what lets the second plugin find the first one's entry.
    const QString serviceName =
        QStringLiteral("velmora-test-%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<engine::PluginRegistry> registry;
};

} // namespace

TEST_F(SecureStoragePluginTest, SessionSurvivesARestartInTheKeyringAndNowhereElse) {
    const QString token =
        jwt(R"({"tid":"t1","uid":"keyring-user","exp":4102444800,"vrs":{"identity":"guest"}})");
    // The refresh token expires 2592000 seconds, or 30 days, after the session token.
    const QString refresh = jwt(R"({"tid":"t1","uid":"keyring-user","exp":4105036800})");
    const NakamaSession session = *NakamaSession::restore(token, refresh);

    SecureNakamaSessionStore store;
    // Clearing must succeed even when nothing is stored, and it makes the empty read below
    // independent of earlier runs.
    ASSERT_NO_THROW(testing::runTask(store.clear()));
    EXPECT_FALSE(testing::runTask(store.read()));
    ASSERT_NO_THROW(testing::runTask(store.write(session)));

    install();
    const std::optional<NakamaSession> restored = testing::runTask(store.read());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->token(), token);
    EXPECT_EQ(restored->refreshToken(), refresh);
    // The variable comes from the vrs claim inside the token, so this checks that the restored
    // session was parsed again and not just carried as text.
    EXPECT_EQ(restored->vars().value(QStringLiteral("identity")), QStringLiteral("guest"));

    // No plain-text copy anywhere under the test's home folder.
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // Files of 10 MiB or more and files that cannot be opened are passed over, which keeps the
        // scan from loading huge files into memory.
        if (file.size() < 10 * 1024 * 1024 && file.open(QIODevice::ReadOnly)) {
            // The token is plain ASCII, so its Latin-1 bytes are exactly what an unencrypted copy
            // would contain.
            EXPECT_FALSE(file.readAll().contains(refresh.toLatin1()))
                << "secret in clear text: " << file.fileName().toStdString();
        }
    }

    ASSERT_NO_THROW(testing::runTask(store.clear()));
    install();
    EXPECT_FALSE(testing::runTask(store.read()));
}

// An absent entry is a normal answer: read succeeds with null and delete succeeds too. Malformed
// arguments give bad_arguments, and an unknown method is reported as not implemented rather than
// as an error.
TEST_F(SecureStoragePluginTest, MissingEntriesAndBadArguments) {
    QCborMap missing;
    missing[QStringLiteral("key")] = QStringLiteral("velmora.test.missing");
    const engine::MethodReply read = call(QStringLiteral("read"), missing);
    ASSERT_TRUE(read.isSuccess()) << read.errorMessage().toStdString();
    EXPECT_TRUE(read.value().isNull());
    EXPECT_TRUE(call(QStringLiteral("delete"), missing).isSuccess());

    EXPECT_EQ(call(QStringLiteral("read"), {}).errorCode(), QStringLiteral("bad_arguments"));
    QCborMap notText = missing;
    // The key is valid here, so the refusal can come only from the value being a number.
    notText[QStringLiteral("value")] = 42;
    EXPECT_EQ(call(QStringLiteral("write"), notText).errorCode(), QStringLiteral("bad_arguments"));
    QCborMap tooLarge = missing;
    // One character more than 65536, so the value is text but too long.
    tooLarge[QStringLiteral("value")] = QString(65537, QLatin1Char('x'));
    EXPECT_EQ(call(QStringLiteral("write"), tooLarge).errorCode(), QStringLiteral("bad_arguments"));
    EXPECT_EQ(call(QStringLiteral("list"), missing).kind(),
              engine::MethodReply::Kind::NotImplemented);
}

} // namespace velmora
