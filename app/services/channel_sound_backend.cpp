/*
 * Implements the sound players as messages on the sound channel. Each player method becomes a
 * method name and a CBOR map, to which call() adds the player's id before sending; only state()
 * uses the reply. After release() further calls throw StateError, which most AudioService methods
 * swallow and stopCoinFlip() passes on.
 */
#include "app/services/channel_sound_backend.h"

#include "app/platform/channel_client.h"
#include "app/platform/detached_task.h"
#include "app/platform/errors.h"
#include "engine/channel_names.h"

#include <QCborMap>

namespace velmora {
namespace {

const QString kChannel = QString::fromLatin1(engine::channels::kSound);

// Holds just the method's own entry; call() adds the id to the same map.
QCborMap argument(const char* key, QCborValue value) {
    QCborMap map;
    map[QLatin1String(key)] = std::move(value);
    return map;
}

class ChannelSoundPlayer : public SoundPlayer {
public:
    explicit ChannelSoundPlayer(qint64 id) : _id(id) {}

    QCoro::Task<State> state() override {
        const QString text = (co_await call(QStringLiteral("state"))).toString();
        if (text == QStringLiteral("playing")) {
            co_return State::Playing;
        }
        if (text == QStringLiteral("paused")) {
            co_return State::Paused;
        }
        if (text == QStringLiteral("completed")) {
            co_return State::Completed;
        }
        // Any other reply counts as stopped. A reply that is not text becomes an empty string and
        // ends here too, so stopIfActive() sends no stop for it.
        co_return State::Stopped;
    }
    QCoro::Task<void> stop() override { co_await call(QStringLiteral("stop")); }
    QCoro::Task<void> setVolume(double volume) override {
        co_await call(QStringLiteral("setVolume"), argument("volume", volume));
    }
    QCoro::Task<void> setReleaseMode(ReleaseMode mode) override {
        co_await call(QStringLiteral("setReleaseMode"),
                      argument("mode", mode == ReleaseMode::Stop ? QStringLiteral("stop")
                                                                 : QStringLiteral("release")));
    }
    QCoro::Task<void> load(QString assetPath) override {
        co_await call(QStringLiteral("load"), argument("asset", assetPath));
    }
    QCoro::Task<void> play(QString assetPath) override {
        co_await call(QStringLiteral("play"), argument("asset", assetPath));
    }
    QCoro::Task<void> seekToStart() override {
        co_await call(QStringLiteral("seek"), argument("positionMs", 0));
    }
    QCoro::Task<void> resume() override { co_await call(QStringLiteral("resume")); }
    // The flag is set before sending, so a repeated release sends no second message. The send is
    // detached because this method cannot wait; it bypasses call(), which would already refuse.
    void release() override {
        if (!_released) {
            _released = true;
            detach(send(QStringLiteral("dispose"), _id), "Audio");
        }
    }

private:
    // Static, so a release can finish after the player object is gone.
    static QCoro::Task<void> send(QString method, qint64 id) {
        QCborMap args;
        args[QStringLiteral("playerId")] = id;
        co_await invokeChannel(kChannel, method, args);
    }

    // Not a coroutine itself: the check and the throw happen at once, inside the player method
    // that called it, and the error reaches whoever awaits that method's task.
    QCoro::Task<QCborValue> call(const QString& method, QCborMap args = {}) {
        if (_released) {
            // A play still running when the service let go of its players.
            throw StateError("Sound player has been released");
        }
        args[QStringLiteral("playerId")] = _id;
        return invokeChannel(kChannel, method, std::move(args));
    }

    qint64 _id;
    bool _released = false;
};

} // namespace

std::shared_ptr<SoundPlayer> ChannelSoundBackend::createPlayer() {
    // Ids run 1, 2, 3 and are not reused by this backend, so a late dispose message for an old
    // player cannot hit its replacement.
    return std::make_shared<ChannelSoundPlayer>(_nextId++);
}

} // namespace velmora
