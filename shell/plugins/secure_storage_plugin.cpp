/*
 * Turns read, write and delete requests on one channel into asynchronous QtKeychain jobs. The
 * handler validates the arguments, prepares a job for the service name and key, connects its
 * finished signal and starts it, then returns. The reply is sent later from that signal, so
 * requests do not block the calling thread while the credential store works. Argument errors and
 * unknown methods are answered at once, without a job.
 */
#include "shell/plugins/secure_storage_plugin.h"

#include "engine/channel_names.h"

#include <QCborMap>

#include <qt6keychain/keychain.h>

#include <memory>

namespace velmora::shell {
namespace {

// A secret larger than this is no session envelope; refuse it before D-Bus.
constexpr qsizetype kMaxValueBytes = 65536;

// Only the numeric error code goes into the message, not the job's own error text.
engine::MethodReply failure(const QKeychain::Job& job) {
    return engine::MethodReply::error(
        QStringLiteral("keychain"),
        QStringLiteral("Secure storage is unavailable (%1)").arg(static_cast<int>(job.error())));
}

// Builds a job that deletes itself after finishing, so callers must not delete it. The context is
// its parent and destroys it if the plugin goes first. Callers still have to connect to finished
// and call start.
template <typename JobType>
JobType* prepared(const QString& serviceName, const QString& key, QObject* context) {
    auto* job = new JobType(serviceName, context);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

SecureStoragePlugin::SecureStoragePlugin(engine::PluginRegistrar& registrar, QString serviceName)
    : _serviceName(std::move(serviceName)) {
    const QString channel = QString::fromLatin1(engine::channels::kSecureStorage);
    registrar.messenger().setMethodHandler(
        channel,
        [this, channel](const engine::MethodCall& call, engine::ReplyHandler reply) {
            const QCborMap args = call.arguments.toMap();
            const QCborValue keyValue = args.value(QStringLiteral("key"));
            const QString key = keyValue.toString();
            // Comes before the method check, so every request needs a non-empty text key, even one
            // with an unknown method.
            if (!keyValue.isString() || key.isEmpty()) {
                reply(
                    engine::MethodReply::error(QStringLiteral("bad_arguments"),
                                               QStringLiteral("A secure-storage key is required")));
                return;
            }
            if (call.method == QStringLiteral("read")) {
                auto* job = prepared<QKeychain::ReadPasswordJob>(_serviceName, key, this);
                // The plugin is the receiver, so once it is destroyed the lambda no longer runs.
                // The reply is copied into the lambda because it outlives this call.
                connect(job, &QKeychain::Job::finished, this, [reply](QKeychain::Job* done) {
                    // An absent entry is a normal answer, null, which lets the caller tell it from
                    // a stored empty text and from a failing store.
                    if (done->error() == QKeychain::EntryNotFound) {
                        reply(engine::MethodReply::success(QCborValue(QCborValue::Null)));
                    } else if (done->error() != QKeychain::NoError) {
                        reply(failure(*done));
                    } else {
                        // The cast holds because this lambda is connected to a ReadPasswordJob
                        // alone.
                        reply(engine::MethodReply::success(
                            static_cast<QKeychain::ReadPasswordJob*>(done)->textData()));
                    }
                });
                job->start();
                return;
            }
            if (call.method == QStringLiteral("write")) {
                const QCborValue value = args.value(QStringLiteral("value"));
                // The limit counts UTF-8 bytes, not characters: 30000 characters of three bytes
                // each make 90000 bytes and are refused, while exactly 65536 bytes pass.
                if (!value.isString() || value.toString().toUtf8().size() > kMaxValueBytes) {
                    reply(engine::MethodReply::error(
                        QStringLiteral("bad_arguments"),
                        QStringLiteral("A secure-storage value is a text of at most 64 KiB")));
                    return;
                }
                auto* job = prepared<QKeychain::WritePasswordJob>(_serviceName, key, this);
                // The text has to be set before start, as the job carries it to the store.
                job->setTextData(value.toString());
                connect(job, &QKeychain::Job::finished, this, [reply](QKeychain::Job* done) {
                    reply(done->error() == QKeychain::NoError ? engine::MethodReply::success(true)
                                                              : failure(*done));
                });
                job->start();
                return;
            }
            if (call.method == QStringLiteral("delete")) {
                auto* job = prepared<QKeychain::DeletePasswordJob>(_serviceName, key, this);
                connect(job, &QKeychain::Job::finished, this, [reply](QKeychain::Job* done) {
                    // Deleting an entry that does not exist counts as success, so a repeated
                    // delete is harmless.
                    const bool gone = done->error() == QKeychain::NoError ||
                                      done->error() == QKeychain::EntryNotFound;
                    reply(gone ? engine::MethodReply::success(true) : failure(*done));
                });
                job->start();
                return;
            }
            reply(engine::MethodReply::notImplemented(channel, call.method));
        },
        this);
}

SecureStoragePlugin::~SecureStoragePlugin() = default;

void SecureStoragePlugin::registerWith(engine::PluginRegistrar& registrar) {
    // Entries are looked up by service name and key together, so changing the default name would
    // leave stored entries out of reach.
    registrar.addPlugin(std::make_unique<SecureStoragePlugin>(registrar, kDefaultServiceName));
}

} // namespace velmora::shell
