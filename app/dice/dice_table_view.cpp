#include "app/dice/dice_table_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

DiceTableView DiceTableView::fromCameraOffset(double x, double y, double z) {
    const double planar = std::sqrt(x * x + z * z);
    if (!std::isfinite(planar) || planar < 1e-6 || !std::isfinite(y)) {
        return defaultView();
    }
    return {std::atan2(x, z), std::clamp(std::atan2(y, planar), 0.0, std::numbers::pi / 2.0)};
}

double DiceTableView::planarAngleFor(QPointF screenDirection) const {
    const double dx = screenDirection.x();
    // The screen's upward part, stretched back onto the table plane; a low
    // camera would stretch it without bound.
    const double v = -screenDirection.y() / std::max(std::sin(elevation), 0.2);
    return std::atan2(-dx * std::sin(yaw) - v * std::cos(yaw),
                      dx * std::cos(yaw) - v * std::sin(yaw));
}

} // namespace velmora
