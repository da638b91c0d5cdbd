#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A box centred on the origin; one group per side (+x, -x, +y, -y, +z, -z).
class BoxGeometry : public BufferGeometry {
public:
    explicit BoxGeometry(float width = 1.0f, float height = 1.0f, float depth = 1.0f,
                         int widthSegments = 1, int heightSegments = 1, int depthSegments = 1);
};

} // namespace scene3d
