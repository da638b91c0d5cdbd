#pragma once

#include <algorithm>

namespace velmora::gesture_cue {

// A CSS-style timing curve through (0, 0), the two control points and (1, 1).
struct CubicEasing {
    double x1;
    double y1;
    double x2;
    double y2;

    constexpr double transform(double x) const {
        x = std::clamp(x, 0.0, 1.0);
        if (x <= 0.0 || x >= 1.0) {
            return x;
        }
        // x(t) is monotone for control x values in 0 .. 1, so halving converges;
        // 40 steps leave an error far below anything drawn.
        double lo = 0.0;
        double hi = 1.0;
        double t = x;
        for (int i = 0; i < 40; ++i) {
            t = 0.5 * (lo + hi);
            if (bezier(x1, x2, t) < x) {
                lo = t;
            } else {
                hi = t;
            }
        }
        return bezier(y1, y2, 0.5 * (lo + hi));
    }

private:
    static constexpr double bezier(double a1, double a2, double t) {
        const double inv = 1.0 - t;
        return 3.0 * inv * inv * t * a1 + 3.0 * inv * t * t * a2 + t * t * t;
    }
};

inline constexpr CubicEasing kEaseOut{0.0, 0.0, 0.58, 1.0};
inline constexpr CubicEasing kEaseInOut{0.42, 0.0, 0.58, 1.0};
inline constexpr CubicEasing kEaseOutCubic{0.215, 0.61, 0.355, 1.0};
inline constexpr CubicEasing kEaseInOutCubic{0.645, 0.045, 0.355, 1.0};

} // namespace velmora::gesture_cue
