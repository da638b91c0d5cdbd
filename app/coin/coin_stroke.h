#pragma once

#include "app/tactile/gesture_sample.h"
#include "app/tactile/gesture_strength.h"
#include "app/tactile/gesture_trace.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace velmora {

// A flip's launch: the stroke's strength and how far the launcher was pulled.
struct CoinFlipLaunch {
    GestureStrength strength;
    double bend = 0.0;
};

// One pointer's stroke over the coin stage: a tap, a swipe, or a pull down
// and release (past 12 px down it is a pull for the rest of its life, and its
// depth never shrinks).
class CoinStroke {
public:
    static constexpr double kPullThreshold = 12.0;
    static constexpr double kMinSwipe = 10.0;

    bool tracking() const { return _pointer.has_value(); }
    int pointerId() const { return _pointer.value_or(-1); }
    bool pulling() const { return _pulling; }
    double depth() const { return _depth; }

    void begin(int pointerId, QPointF position);
    // Appends a sample; with `measurePull` also updates pull and depth.
    void move(QPointF position, std::chrono::microseconds elapsed, QSizeF surface, bool measurePull);
    // The sideways aim while pulling.
    double aim(QSizeF surface) const;
    // Appends the last sample, hands back the trace and forgets the stroke.
    GestureTrace finish(QPointF position, std::chrono::microseconds elapsed, QSizeF surface);
    void clear();

    const QList<GestureSample>& samples() const { return _samples; }

private:
    std::optional<int> _pointer;
    QList<GestureSample> _samples;
    bool _pulling = false;
    double _depth = 0.0;
};

// The strength of a stroke that is not a pull: a tap for fewer than two
// samples or a stroke shorter than 10 px, else the whole stroke.
GestureStrength coinSwipeStrength(const GestureTrace& trace);
// The launch of a released stroke.
CoinFlipLaunch coinFlipLaunch(const GestureTrace& trace, bool pulled, double depth);

} // namespace velmora
