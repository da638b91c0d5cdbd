#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// The surface swept by turning a profile (x = radius, y = height) about the y axis.
class LatheGeometry : public BufferGeometry {
public:
    explicit LatheGeometry(std::vector<glm::vec2> points, int segments = 12, float phiStart = 0.0f,
                           float phiLength = 2.0f * std::numbers::pi_v<float>);
};

} // namespace scene3d
