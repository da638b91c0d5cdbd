/*
 * Implements the scheduler interface with Qt's own clocks: an elapsed timer for the time, a
 * single-shot timer for idling and a ticker for frames. Each of the two signals runs one stored
 * callback, which starting again replaces and stopping clears.
 */
#include "app/ui/gesture_cue/gesture_cue_scheduler.h"

#include "app/ui/effects/frame_ticker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace velmora {
namespace {

class QtGestureCueScheduler final : public GestureCueScheduler {
public:
    QtGestureCueScheduler() {
        // nowMs() counts from construction, so only differences between its values carry meaning.
        _clock.start();
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] {
            // Moved out first: the callback may start the next timer.
            auto fired = std::move(_fired);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            _fired = nullptr;
            if (fired) {
                fired();
            }
        });
        QObject::connect(&_ticker, &FrameTicker::ticked, &_ticker, [this] {
            if (_tick) {
                _tick();
            }
        });
    }

    qint64 nowMs() const override { return _clock.elapsed(); }

    void startIdleTimer(int ms, std::function<void()> fired) override {
        _fired = std::move(fired);
        // A negative delay becomes 0, which fires on the next pass of the event loop, not inside
        // this call.
        _timer.start(std::max(0, ms));
    }
    void cancelIdleTimer() override {
        _timer.stop();
        _fired = nullptr;
    }
    bool idleTimerActive() const override { return _timer.isActive(); }

    void startFrames(std::function<void()> tick) override {
        _tick = std::move(tick);
        // While frames are running only the callback is swapped; the ticker is not begun again.
        if (_ticker.state() != QAbstractAnimation::Running) {
            _ticker.begin();
        }
    }
    void stopFrames() override {
        _ticker.stop();
        _tick = nullptr;
    }

private:
    QElapsedTimer _clock;
    QTimer _timer;
    FrameTicker _ticker;
    std::function<void()> _fired;
    std::function<void()> _tick;
};

} // namespace

std::unique_ptr<GestureCueScheduler> GestureCueScheduler::createDefault() {
    return std::make_unique<QtGestureCueScheduler>();
}

} // namespace velmora
