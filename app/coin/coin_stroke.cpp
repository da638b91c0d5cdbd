/*
 * Records one pointer's path as timed samples and turns the finished path into a launch. begin
 * starts the sample list, move extends it and may latch a pull, and finish packs the samples into
 * a trace and resets the stroke. That reset also drops the pull flag and the depth, so a caller
 * that passes them to coinFlipLaunch has to read them before finish.
 */
#include "app/coin/coin_stroke.h"

#include <QLineF>

#include <algorithm>

namespace velmora {

namespace {
constexpr std::chrono::milliseconds kFlickTail{90};

GestureTrace traceOf(QSizeF surface, QList<GestureSample> samples) {
    const double shorter = std::min(surface.width(), surface.height());
    return GestureTrace(GestureKind::flick, surface, 0.22 * shorter, std::move(samples));
}
} // namespace

void CoinStroke::begin(int pointerId, QPointF position) {
    clear();
    _pointer = pointerId;
    _samples.append(GestureSample{position, std::chrono::microseconds(0)});
}

void CoinStroke::move(QPointF position, std::chrono::microseconds elapsed, QSizeF surface,
                      bool measurePull) {
    if (!tracking()) {
        return;
    }
    _samples.append(GestureSample{position, elapsed});
    if (!measurePull) {
        return;
    }
    // Measured from the first sample, not the previous one. On a surface 400 high the reach is
    // 132, so dy 66 gives depth 0.5, and moving back up to dy 20 leaves it there.
    const double dy = position.y() - _samples.front().position.y();
    if (dy > kPullThreshold) {
        _pulling = true;
    }
    if (_pulling) {
        // A zero-height surface would divide by zero: the pull then stays where it was.
        const double reach = 0.33 * surface.height();
        if (reach > 0.0) {
            _depth = std::max(_depth, std::clamp(dy / reach, 0.0, 1.0));
        }
    }
}

double CoinStroke::aim(QSizeF surface) const {
    if (_samples.isEmpty() || surface.width() <= 0.0) {
        return 0.0;
    }
    return (_samples.back().position.x() - _samples.front().position.x()) / surface.width() * 1.2;
}

GestureTrace CoinStroke::finish(QPointF position, std::chrono::microseconds elapsed, QSizeF surface) {
    _samples.append(GestureSample{position, elapsed});
    // The trace takes its own copy of the samples, so clearing the list below does not empty it.
    GestureTrace trace = traceOf(surface, _samples);
    _pointer.reset();
    _samples.clear();
    _pulling = false;
    _depth = 0.0;
    return trace;
}

void CoinStroke::clear() {
    _pointer.reset();
    _samples.clear();
    _pulling = false;
    _depth = 0.0;
}

GestureStrength coinSwipeStrength(const GestureTrace& trace) {
    const auto& samples = trace.samples();
    if (samples.size() < 2 ||
        QLineF(samples.front().position, samples.back().position).length() < CoinStroke::kMinSwipe) {
        return tapStrength;
    }
    return trace.resolve();
}

CoinFlipLaunch coinFlipLaunch(const GestureTrace& trace, bool pulled, double depth) {
    if (!pulled) {
        return {coinSwipeStrength(trace), 0.0};
    }
    const GestureStrength tail = trace.resolveTail(kFlickTail);
    // With y growing downward, a flick counts only if the end of the stroke heads clearly up.
    const double flick = tail.direction.y() < -0.45 ? tail.normalized : 0.0;
    const double pull = 0.72 * depth;
    // The larger part counts in full and the smaller adds 35 %. Depth 0.5 gives a pull of 0.36;
    // with a flick of 0.6 the value is 0.6 + 0.126 = 0.726, still medium. A full pull alone gives
    // 0.72, so the hard tier needs a flick as well.
    const double value = std::clamp(std::max(pull, flick) + 0.35 * std::min(pull, flick), 0.0, 1.0);
    GestureStrength strength;
    strength.kind = GestureKind::flick;
    strength.tier = value >= 0.74 ? GestureTier::hard : GestureTier::medium;
    strength.normalized = value;
    strength.rawRate = tail.rawRate;
    strength.direction = flick > 0.0 ? tail.direction : QPointF(0.0, -1.0);
    return {strength, depth};
}

} // namespace velmora
