#pragma once

#include <QAbstractAnimation>
#include <QElapsedTimer>

namespace velmora {

// An endless clock driven by the animation timer, so it ticks with the frames
// of the window; elapsed() is the time since start() to the microsecond.
class FrameTicker : public QAbstractAnimation {
    Q_OBJECT

public:
    explicit FrameTicker(QObject* parent = nullptr) : QAbstractAnimation(parent) {}

    int duration() const override { return -1; }
    double elapsed() const { return _elapsed; }

    void begin() {
        _elapsed = 0.0;
        _clock.start();
        start();
    }

Q_SIGNALS:
    void ticked();

protected:
    void updateCurrentTime(int) override {
        _elapsed = static_cast<double>(_clock.nsecsElapsed() / 1000) / 1e6;
        Q_EMIT ticked();
    }

private:
    QElapsedTimer _clock;
    double _elapsed = 0.0;
};

} // namespace velmora
