#pragma once

#include "scene3d/math/color.h"

namespace scene3d {

// Linear fog between `near` and `far` (smoothly, as three.js does), or
// exponential-squared fog of `density`.
struct Fog {
    enum class Kind { Linear, Exponential };
    Kind kind = Kind::Linear;
    Color color;
    float near = 1.0f;
    float far = 1000.0f;
    float density = 0.00025f;

    static Fog linear(Color color, float near, float far) {
        return {Kind::Linear, color, near, far, 0.0f};
    }
    static Fog exponential(Color color, float density) {
        return {Kind::Exponential, color, 0.0f, 0.0f, density};
    }
};

} // namespace scene3d
