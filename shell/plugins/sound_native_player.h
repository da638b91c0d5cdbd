#pragma once

#include "engine/method_reply.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>

namespace velmora::shell {

// One QMediaPlayer with its own QAudioOutput. Calls that wait for the player
// (load, play, resume) reply exactly once: when it is ready or playing, when
// it fails, when a later call interrupts them, or after a deadline, so a
// machine without an audio device never leaves a caller waiting.
class SoundNativePlayer : public QObject {
    Q_OBJECT

public:
    static constexpr int kStartDeadlineMs = 2000;

    explicit SoundNativePlayer(QObject* parent = nullptr);
    ~SoundNativePlayer() override;

    QString stateName() const;
    void stop();
    void setVolume(double volume);
    void setKeepLoadedAtEnd(bool keep) { _keepLoadedAtEnd = keep; }
    void load(const QUrl& source, engine::ReplyHandler reply);
    void play(const QUrl& source, engine::ReplyHandler reply);
    void seek(qint64 positionMs);
    void resume(engine::ReplyHandler reply);

    QMediaPlayer& player() { return _player; }

private:
    enum class Waiting { None, Loaded, Started };

    void wait(Waiting what, engine::ReplyHandler reply);
    void settle(engine::MethodReply reply);
    void check();

    QMediaPlayer _player;
    QAudioOutput _output;
    QTimer _deadline;
    Waiting _waiting = Waiting::None;
    engine::ReplyHandler _reply;
    bool _keepLoadedAtEnd = false;
};

} // namespace velmora::shell
