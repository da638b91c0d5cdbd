#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace velmora {

// Time as the gesture hint sees it: a monotonic clock, one idle timer and a
// frame pulse while the loop plays. Tests drive a manual one without sleeping.
class GestureCueScheduler {
public:
    virtual ~GestureCueScheduler() = default;

    virtual qint64 nowMs() const = 0;
    // Starting replaces a pending timer; the callback runs at most once.
    virtual void startIdleTimer(int ms, std::function<void()> fired) = 0;
    virtual void cancelIdleTimer() = 0;
    virtual bool idleTimerActive() const = 0;
    virtual void startFrames(std::function<void()> tick) = 0;
    virtual void stopFrames() = 0;

    // Real time: a single-shot QTimer and the animation clock of the windows.
    static std::unique_ptr<GestureCueScheduler> createDefault();
};

} // namespace velmora
