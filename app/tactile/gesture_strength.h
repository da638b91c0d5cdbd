#pragma once

#include "app/tactile/gesture_kind.h"
#include "app/tactile/gesture_tier.h"

#include <QPointF>

namespace velmora {

// A resolved stroke.
struct GestureStrength {
    GestureKind kind = GestureKind::tap;
    GestureTier tier = GestureTier::tap;
    // 0 to 1.
    double normalized = 0.0;
    // Surface extents per second before normalisation; 0 or more.
    double rawRate = 0.0;
    // Unit offset in screen coordinates (y down); (0, -1) is straight up.
    QPointF direction{0.0, -1.0};

    friend bool operator==(const GestureStrength&, const GestureStrength&) = default;
};

// The strength of a tap, and of a stroke too short to measure.
inline constexpr GestureStrength tapStrength{GestureKind::tap, GestureTier::tap, 0.08, 0.0,
                                             QPointF(0.0, -1.0)};

} // namespace velmora
