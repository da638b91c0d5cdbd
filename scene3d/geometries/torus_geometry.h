#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A torus in the xy plane around the z axis.
class TorusGeometry : public BufferGeometry {
public:
    explicit TorusGeometry(float radius = 1.0f, float tube = 0.4f, int radialSegments = 12,
                           int tubularSegments = 48, float arc = 2.0f * std::numbers::pi_v<float>);
};

} // namespace scene3d
