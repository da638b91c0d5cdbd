/*
 * Stands in for native audio so that tests can check which player calls are made and in what
 * order. Each coroutine method logs to calls before anything else, so a call that fails is logged
 * too, and the fail flags then throw inside the coroutine, which the caller sees on awaiting it.
 * The backend shares ownership of every player it hands out, so a test can still inspect one after
 * the code under test has dropped it.
 */
#pragma once

#include "app/services/sound_player.h"

#include <QCoroTimer>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora::testing {

// A player that records its calls. Starting takes one event-loop turn (or
// `startDelayMs`), as a native player does, so overlapping starts can be seen.
class FakeSoundPlayer : public SoundPlayer {
public:
    explicit FakeSoundPlayer(int index) : index(index) {}

    QCoro::Task<State> state() override {
        calls << QStringLiteral("state");
        co_return current;
    }
    QCoro::Task<void> stop() override {
        calls << QStringLiteral("stop");
        // Thrown before current changes, so a failed stop leaves a playing player in
        // State::Playing.
        if (failStop) {
            throw std::runtime_error("stop failed");
        }
        current = State::Stopped;
        co_return;
    }
    QCoro::Task<void> setVolume(double value) override {
        calls << QStringLiteral("volume %1").arg(value);
        volume = value;
        co_return;
    }
    QCoro::Task<void> setReleaseMode(ReleaseMode mode) override {
        calls << (mode == ReleaseMode::Stop ? QStringLiteral("releaseMode stop")
                                            : QStringLiteral("releaseMode release"));
        co_return;
    }
    QCoro::Task<void> load(QString asset) override {
        calls << QStringLiteral("load ") + asset;
        if (failLoad) {
            throw std::runtime_error("load failed");
        }
        co_return;
    }
    QCoro::Task<void> play(QString asset) override {
        calls << QStringLiteral("play ") + asset;
        // Two overlapping starts both appear in calls while started is still 0. failPlay is read
        // only after the wait, so a test can set it while the start is pending.
        co_await starting();
        if (failPlay) {
            throw std::runtime_error("asset missing");
        }
        current = State::Playing;
        ++started;
    }
    QCoro::Task<void> seekToStart() override {
        calls << QStringLiteral("seek 0");
        co_return;
    }
    QCoro::Task<void> resume() override {
        calls << QStringLiteral("resume");
        co_await starting();
        if (failResume) {
            throw std::runtime_error("resume failed");
        }
        current = State::Playing;
        ++started;
    }
    // Leaves no line in calls; only the flag shows that it ran.
    void release() override { released = true; }

    int index;
    QStringList calls;
    State current = State::Stopped;
    double volume = 1.0;
    int started = 0;
    int startDelayMs = 0;
    bool failStop = false;
    bool failLoad = false;
    bool failPlay = false;
    bool failResume = false;
    bool released = false;

private:
    QCoro::Task<void> starting() {
        // Lives in the coroutine frame, so it survives the suspension. It must be started before
        // the await, as QCoro does not suspend on an inactive timer. A delay of 0 still goes
        // through the event loop.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(startDelayMs);
        co_await timer;
    }
};

// Hands out FakeSoundPlayers and keeps a view of each for the test.
class FakeSoundBackend : public SoundBackend {
public:
    std::shared_ptr<SoundPlayer> createPlayer() override {
        auto player = std::make_shared<FakeSoundPlayer>(int(players.size()));
        players.push_back(player);
        // Runs before the caller receives the player, so a test can set delays and fail flags
        // ahead of its first call.
        if (onCreate) {
            onCreate(*player);
        }
        return player;
    }

    std::vector<std::shared_ptr<FakeSoundPlayer>> players;
    std::function<void(FakeSoundPlayer&)> onCreate;
};

} // namespace velmora::testing
