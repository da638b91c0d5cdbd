#pragma once

#include "app/dice/dice_impact_event.h"

#include <QPointF>

#include <algorithm>
#include <limits>
#include <optional>

namespace velmora {

// Which hard hits of one roll flash on the arena: at most four, at least
// 0.12 s of roll clock apart, none under reduced motion. The accepted hit's
// place on the table becomes an alignment in the arena (-1..1).
class DiceImpactFlashGate {
public:
    static constexpr int kMaxFlashes = 4;
    static constexpr double kMinSpacing = 0.12;

    void beginRoll() {
        _flashes = 0;
        _lastFlash = -std::numeric_limits<double>::infinity();
        _clock = 0.0;
    }
    void advance(double seconds) { _clock += seconds; }
    double clock() const { return _clock; }

    std::optional<QPointF> offer(const DiceImpactEvent& event, bool reducedMotion) {
        if (reducedMotion || _clock - _lastFlash < kMinSpacing || _flashes >= kMaxFlashes) {
            return std::nullopt;
        }
        _lastFlash = _clock;
        ++_flashes;
        return QPointF(std::clamp(event.x / 16.0, -0.78, 0.78), std::clamp(event.z / 34.0 + 0.2, -0.38, 0.72));
    }

private:
    int _flashes = 0;
    double _lastFlash = -std::numeric_limits<double>::infinity();
    double _clock = 0.0;
};

} // namespace velmora
