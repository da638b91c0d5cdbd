#pragma once

#include <QPointF>

namespace velmora {

// How the camera sees the dice table, for aiming a throw. Seen from the orbit
// target, the camera stands in the horizontal direction (sin yaw, 0, cos yaw),
// `elevation` above the table plane (0 level with it, pi/2 straight above).
struct DiceTableView {
    double yaw = 0.0;
    double elevation = 1.5707963267948966;

    // Straight above the table; used when no camera direction can be found.
    static constexpr DiceTableView defaultView() { return {}; }

    // From the camera's position relative to the orbit target. A camera
    // (nearly) straight above the target, or a position that is not finite,
    // gives the default view.
    static DiceTableView fromCameraOffset(double x, double y, double z);

    // The table direction, as an angle for a launch plan's yaw, that a unit
    // screen direction (x right, y down) points to: up the screen aims away
    // from the camera, right aims to the camera's right.
    double planarAngleFor(QPointF screenDirection) const;

    friend bool operator==(const DiceTableView&, const DiceTableView&) = default;
};

} // namespace velmora
