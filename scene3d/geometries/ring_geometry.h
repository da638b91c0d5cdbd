#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A flat ring or ring sector in the xy plane facing +z; UVs are planar over the square around the
// outer radius.
class RingGeometry : public BufferGeometry {
public:
    explicit RingGeometry(float innerRadius = 0.5f, float outerRadius = 1.0f,
                          int thetaSegments = 32, int phiSegments = 1, float thetaStart = 0.0f,
                          float thetaLength = 2.0f * std::numbers::pi_v<float>);
};

} // namespace scene3d
