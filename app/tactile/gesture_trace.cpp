/*
 * Turns a stroke into a strength: the straight distance between its end samples, divided by the
 * surface scale and the elapsed time, gives a rate, which a curve maps to 0 to 1 and thresholds
 * sort into a tier. resolveTail only narrows the samples and hands a temporary trace to resolve,
 * so both measure alike.
 */
#include "app/tactile/gesture_trace.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double minimumDurationSeconds = 1.0 / 240.0;
// Rates up to 0.12 give strength 0, and rates from 0.12 + 2.28 = 2.4 upwards give 1.
constexpr double rateFloor = 0.12;
constexpr double rateSpan = 2.28;
constexpr double stillDistance = 0.001;

} // namespace

GestureTier GestureTrace::tierFor(double normalized) {
    if (normalized < 0.16) {
        return GestureTier::tap;
    }
    if (normalized < 0.42) {
        return GestureTier::soft;
    }
    if (normalized < 0.74) {
        return GestureTier::medium;
    }
    return GestureTier::hard;
}

GestureStrength GestureTrace::resolve() const {
    if (_samples.size() < 2) {
        return tapStrength;
    }
    const GestureSample& first = _samples.front();
    const GestureSample& last = _samples.back();
    const QPointF travel = last.position - first.position;
    const double distance = std::hypot(travel.x(), travel.y());
    // The floor keeps the division finite when both samples carry the same timestamp.
    const double seconds = std::max(double((last.elapsed - first.elapsed).count()) / 1'000'000.0,
                                    minimumDurationSeconds);
    const double scale =
        std::max(std::min(_surfaceSize.width(), _surfaceSize.height()), 2.0 * _referenceExtent);
    // A surface with no size gives nothing to measure against: treat the
    // stroke as a tap rather than an infinite rate.
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(distance)) {
        return tapStrength;
    }
    const double rawRate = distance / scale / seconds;
    const double t = std::clamp((rawRate - rateFloor) / rateSpan, 0.0, 1.0);
    // Smoothstep flattens both ends. A rate of 1.26 gives t = 0.5, so 0.25 * 2 = 0.5, which is
    // medium.
    const double normalized = t * t * (3.0 - 2.0 * t);
    // A stroke that ends where it began has no direction, and dividing by its distance could
    // divide by zero.
    const QPointF direction = distance > stillDistance ? travel / distance : QPointF(0.0, -1.0);
    return GestureStrength{GestureKind::flick, tierFor(normalized), normalized, rawRate, direction};
}

GestureStrength GestureTrace::resolveTail(std::chrono::microseconds window) const {
    if (_samples.size() >= 2) {
        const std::chrono::microseconds cutoff = _samples.back().elapsed - window;
        QList<GestureSample> tail;
        for (const GestureSample& sample : _samples) {
            if (sample.elapsed >= cutoff) {
                tail.append(sample);
            }
        }
        if (tail.size() >= 2) {
            return GestureTrace(GestureKind::flick, _surfaceSize, _referenceExtent, std::move(tail))
                .resolve();
        }
    }
    return resolve();
}

} // namespace velmora
