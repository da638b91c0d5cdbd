/*
 * Puts a clamped alpha on a copy of a colour: 1.4 becomes 1, -0.2 becomes 0.
 */
#include "app/ui/effects/juice_style.h"

#include <algorithm>

namespace velmora {

QColor JuiceStyle::withAlpha(const QColor& color, double alpha) {
    QColor c = color;
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

} // namespace velmora
