#pragma once

#include <algorithm>
#include <cmath>

namespace velmora::effects {

// The animation curves the effects and the 3D stages share, as plain functions
// of x in 0 .. 1: one definition of each curve.

inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

inline double easeOutCubic(double x) {
    const double inv = 1.0 - x;
    return 1.0 - inv * inv * inv;
}

// Overshoots a little past 1 before it settles (the classic 1.70158 back curve).
inline double easeOutBack(double x) {
    constexpr double c1 = 1.70158;
    constexpr double c3 = c1 + 1.0;
    const double t = x - 1.0;
    return 1.0 + c3 * t * t * t + c1 * t * t;
}

inline double easeOutQuart(double x) {
    const double inv = 1.0 - x;
    return 1.0 - inv * inv * inv * inv;
}

// A cubic Bezier timing curve from (0, 0) to (1, 1) with control points
// (x1, y1) and (x2, y2), solved for x by bisection: monotone in x, so 24
// halvings leave an error far below a pixel.
inline double cubicBezierEase(double x, double x1, double y1, double x2, double y2) {
    x = clamp01(x);
    const auto bezier = [](double a1, double a2, double t) {
        const double inv = 1.0 - t;
        return 3.0 * inv * inv * t * a1 + 3.0 * inv * t * t * a2 + t * t * t;
    };
    double lo = 0.0;
    double hi = 1.0;
    double t = x;
    for (int i = 0; i < 24; ++i) {
        t = 0.5 * (lo + hi);
        if (bezier(x1, x2, t) < x) {
            lo = t;
        } else {
            hi = t;
        }
    }
    return bezier(y1, y2, t);
}

// The CSS ease-in-out bezier (0.42, 0, 0.58, 1).
inline double easeInOut(double x) { return cubicBezierEase(x, 0.42, 0.0, 0.58, 1.0); }

// Gaussian cumulative distribution, used for the analytic profile of a blurred stroke.
inline double normalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

} // namespace velmora::effects
