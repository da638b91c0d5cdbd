#pragma once

#include "app/tactile/gesture_kind.h"
#include "app/tactile/gesture_sample.h"
#include "app/tactile/gesture_strength.h"

#include <QList>
#include <QSizeF>

#include <chrono>

namespace velmora {

// The samples of one stroke, and how to measure them. A pure value: resolving
// reads nothing but its fields.
class GestureTrace {
public:
    GestureTrace(GestureKind kind, QSizeF surfaceSize, double referenceExtent,
                 QList<GestureSample> samples)
        : _kind(kind), _surfaceSize(surfaceSize), _referenceExtent(referenceExtent),
          _samples(std::move(samples)) {}

    GestureKind kind() const { return _kind; }
    QSizeF surfaceSize() const { return _surfaceSize; }
    double referenceExtent() const { return _referenceExtent; }
    const QList<GestureSample>& samples() const { return _samples; }

    // The strength from the first to the last sample; the samples between do
    // not count.
    GestureStrength resolve() const;
    // The strength of the samples within `window` before the last one (the
    // cut-off itself included), so a slow drag ending in a quick flick is
    // measured by the flick. Falls back to resolve() when fewer than two
    // samples lie in the window.
    GestureStrength resolveTail(std::chrono::microseconds window) const;

    // The tier of a normalised strength; each boundary belongs to the higher tier.
    static GestureTier tierFor(double normalized);

private:
    GestureKind _kind;
    QSizeF _surfaceSize;
    double _referenceExtent;
    QList<GestureSample> _samples;
};

} // namespace velmora
