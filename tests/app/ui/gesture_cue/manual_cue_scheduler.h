/*
 * Replaces real timers with a struct that the test owns: the cue stores its deadline and callbacks
 * there, and advance() moves the time and calls them. The struct must outlive the scheduler, which
 * holds only a reference to it.
 */
#pragma once

#include "app/ui/gesture_cue/gesture_cue_scheduler.h"

#include <functional>
#include <optional>

namespace velmora::testing {

// Time that only moves when a test says so.
class ManualCueScheduler final : public GestureCueScheduler {
public:
    struct Shared {
        qint64 now = 0;
        std::optional<qint64> dueAt;
        std::function<void()> fired;
        std::function<void()> tick;
        int lastDelay = -1;
    };

    explicit ManualCueScheduler(Shared& shared) : _s(shared) {}

    qint64 nowMs() const override { return _s.now; }
    void startIdleTimer(int ms, std::function<void()> fired) override {
        _s.lastDelay = ms;
        _s.dueAt = _s.now + ms;
        _s.fired = std::move(fired);
    }
    void cancelIdleTimer() override {
        _s.dueAt.reset();
        _s.fired = nullptr;
    }
    bool idleTimerActive() const override { return _s.dueAt.has_value(); }
    void startFrames(std::function<void()> tick) override { _s.tick = std::move(tick); }
    void stopFrames() override { _s.tick = nullptr; }

private:
    Shared& _s;
};

// Moves time on by `ms`, firing a due timer and one frame.
inline void advance(ManualCueScheduler::Shared& s, qint64 ms) {
    // Time moves in one jump, so a long step still gives at most one timer call and one frame.
    s.now += ms;
    if (s.dueAt && *s.dueAt <= s.now) {
        s.dueAt.reset();
        // Emptied before the call, because the callback may start a new timer that clearing
        // afterwards would wipe out.
        auto fired = std::move(s.fired);
        s.fired = nullptr;
        fired();
    }
    // Tested after the timer, so frames started by its callback get their first tick in this same
    // step.
    if (s.tick) {
        s.tick();
    }
}

} // namespace velmora::testing
