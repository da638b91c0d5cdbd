#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace velmora {

// One native sound player. It plays one sound at a time; starting it again
// restarts the sound. Every step may fail by throwing; AudioService decides
// which failures are swallowed. Asset paths are relative to the application's
// assets folder ("sfx/drop-coin.mp3").
class SoundPlayer {
public:
    enum class State { Stopped, Playing, Paused, Completed };
    enum class ReleaseMode {
        Release, // at the end of playback the sound is unloaded
        Stop,    // at the end of playback the sound stays loaded for a replay
    };

    virtual ~SoundPlayer() = default;

    virtual QCoro::Task<State> state() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> setVolume(double volume) = 0;
    virtual QCoro::Task<void> setReleaseMode(ReleaseMode mode) = 0;
    // Loads the asset without playing it.
    virtual QCoro::Task<void> load(QString assetPath) = 0;
    // Loads the asset and starts it at the current volume; completes once
    // playback has begun.
    virtual QCoro::Task<void> play(QString assetPath) = 0;
    virtual QCoro::Task<void> seekToStart() = 0;
    // Continues the loaded sound; completes once playback has begun.
    virtual QCoro::Task<void> resume() = 0;
    // Frees the native player; the object must not be used afterwards.
    virtual void release() = 0;
};

// Makes players; the channel backend in the program, a fake in tests.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual std::shared_ptr<SoundPlayer> createPlayer() = 0;
};

} // namespace velmora
