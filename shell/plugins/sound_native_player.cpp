/*
 * Turns the signals of a media player into one reply per waiting call. load, play and resume first
 * settle an older wait as interrupted, then start the player and pass their handler to wait, which
 * arms the deadline and checks at once. Status and state signals repeat that check, while errors
 * and the timer settle directly. The wait state, the handler and the timer belong together and are
 * cleared in settle before the handler runs.
 */
#include "shell/plugins/sound_native_player.h"

namespace velmora::shell {

using engine::MethodReply;

SoundNativePlayer::SoundNativePlayer(QObject* parent) : QObject(parent) {
    _player.setAudioOutput(&_output);
    _deadline.setSingleShot(true);
    connect(&_deadline, &QTimer::timeout, this, [this] {
        settle(MethodReply::error(QStringLiteral("timeout"),
                                  QStringLiteral("The sound did not start in time")));
    });
    connect(&_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia && !_keepLoadedAtEnd) {
                    // Deferred: clearing the source inside its own signal upsets the backend.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            // Looked at again because a new play or load may have run while this
                            // was queued; emptying the source then would cut off the new sound.
                            if (_player.mediaStatus() == QMediaPlayer::EndOfMedia) {
                                _player.setSource(QUrl());
                            }
                        },
                        Qt::QueuedConnection);
                }
                // Also needed at the end of the media: a very short sound can finish while its
                // start is still awaited.
                check();
            });
    connect(&_player, &QMediaPlayer::playbackStateChanged, this, [this] { check(); });
    connect(&_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) {
                // With no call waiting, settle returns at once and the error is dropped.
                settle(MethodReply::error(QStringLiteral("player_error"), message));
            });
}

SoundNativePlayer::~SoundNativePlayer() {
    // A caller still waiting gets its answer before the members go. Signals raised by emptying the
    // source afterwards find nothing awaited.
    settle(
        MethodReply::error(QStringLiteral("disposed"), QStringLiteral("The player was released")));
    // Qt 6.4's GStreamer backend can crash when a player goes while its decoder
    // still changes pads; emptying the source first winds the pipeline down.
    _player.setSource(QUrl());
}

QString SoundNativePlayer::stateName() const {
    switch (_player.playbackState()) {
    case QMediaPlayer::PlayingState:
        return QStringLiteral("playing");
    case QMediaPlayer::PausedState:
        return QStringLiteral("paused");
    case QMediaPlayer::StoppedState:
        break;
    }
    // Qt reports a finished sound as stopped too, so the media status tells them apart. Once the
    // source has been emptied after the end, the answer changes from "completed" to "stopped".
    return _player.mediaStatus() == QMediaPlayer::EndOfMedia ? QStringLiteral("completed")
                                                             : QStringLiteral("stopped");
}

void SoundNativePlayer::stop() {
    // Settled before stopping, because the state change would otherwise run check and answer a
    // waiting play with "not_started".
    settle(
        MethodReply::error(QStringLiteral("interrupted"), QStringLiteral("The sound was stopped")));
    _player.stop();
}

void SoundNativePlayer::setVolume(double volume) {
    _output.setVolume(float(volume));
}

void SoundNativePlayer::load(const QUrl& source, engine::ReplyHandler reply) {
    // The old wait has to end before the source changes, or the new sound's signals could answer
    // the old caller.
    settle(MethodReply::error(QStringLiteral("interrupted"),
                              QStringLiteral("Replaced by a new sound")));
    _player.stop();
    _player.setSource(source);
    wait(Waiting::Loaded, std::move(reply));
}

void SoundNativePlayer::play(const QUrl& source, engine::ReplyHandler reply) {
    settle(MethodReply::error(QStringLiteral("interrupted"),
                              QStringLiteral("Replaced by a new sound")));
    // The same source is not loaded again. If it is playing or paused, stopping rewinds it, so
    // play starts from the beginning instead of carrying on.
    if (_player.source() != source) {
        _player.setSource(source);
    } else if (_player.playbackState() != QMediaPlayer::StoppedState) {
        _player.stop();
    }
    _player.play();
    wait(Waiting::Started, std::move(reply));
}

void SoundNativePlayer::seek(qint64 positionMs) {
    _player.setPosition(positionMs);
}

void SoundNativePlayer::resume(engine::ReplyHandler reply) {
    settle(MethodReply::error(QStringLiteral("interrupted"), QStringLiteral("Resumed again")));
    // Answered directly, since no wait has begun yet and there is nothing to play.
    if (_player.source().isEmpty()) {
        reply(
            MethodReply::error(QStringLiteral("not_loaded"), QStringLiteral("No sound is loaded")));
        return;
    }
    _player.play();
    wait(Waiting::Started, std::move(reply));
}

// Expects that the earlier wait has been settled; otherwise its handler would be overwritten and
// never called.
void SoundNativePlayer::wait(Waiting what, engine::ReplyHandler reply) {
    _waiting = what;
    _reply = std::move(reply);
    _deadline.start(kStartDeadlineMs);
    // The player may have reached its state before the wait was recorded, and no further signal
    // would follow. A player that stayed stopped is also reported now instead of after 2000 ms.
    check();
}

void SoundNativePlayer::check() {
    if (_waiting == Waiting::None) {
        return;
    }
    const auto status = _player.mediaStatus();
    if (status == QMediaPlayer::InvalidMedia) {
        settle(MethodReply::error(QStringLiteral("invalid_media"), _player.errorString()));
        return;
    }
    const bool loaded = status == QMediaPlayer::LoadedMedia ||
                        status == QMediaPlayer::BufferingMedia ||
                        status == QMediaPlayer::BufferedMedia;
    if (_waiting == Waiting::Loaded && loaded) {
        settle(MethodReply::success(true));
        return;
    }
    if (_waiting == Waiting::Started) {
        const auto state = _player.playbackState();
        // The playing state can be reported before the media is ready, so these three statuses
        // keep the call waiting. A paused player matches no branch and is left to later signals or
        // the deadline.
        if (state == QMediaPlayer::PlayingState && status != QMediaPlayer::LoadingMedia &&
            status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::NoMedia) {
            settle(MethodReply::success(true));
        } else if (state == QMediaPlayer::StoppedState && status == QMediaPlayer::EndOfMedia) {
            // Shorter than the start-up: it has played.
            settle(MethodReply::success(true));
        } else if (state == QMediaPlayer::StoppedState) {
            // Stopped without having reached the end, so the sound never got going.
            settle(MethodReply::error(QStringLiteral("not_started"),
                                      QStringLiteral("The sound did not start")));
        }
    }
}

void SoundNativePlayer::settle(MethodReply reply) {
    // Makes late signals and a second settle harmless: only the first outcome reaches the handler.
    if (_waiting == Waiting::None) {
        return;
    }
    // Cleared before the handler is called, because the handler may start another sound, and that
    // new wait must not be wiped afterwards.
    _waiting = Waiting::None;
    _deadline.stop();
    auto handler = std::move(_reply);
    _reply = nullptr;
    handler(std::move(reply));
}

} // namespace velmora::shell
