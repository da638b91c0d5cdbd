#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A flat disc (or sector) in the xy plane facing +z, with planar UVs.
class CircleGeometry : public BufferGeometry {
public:
    explicit CircleGeometry(float radius = 1.0f, int segments = 32, float thetaStart = 0.0f,
                            float thetaLength = 2.0f * std::numbers::pi_v<float>);
};

} // namespace scene3d
