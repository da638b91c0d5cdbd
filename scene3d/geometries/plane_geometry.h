#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A rectangle in the xy plane facing +z.
class PlaneGeometry : public BufferGeometry {
public:
    explicit PlaneGeometry(float width = 1.0f, float height = 1.0f, int widthSegments = 1,
                           int heightSegments = 1);
};

} // namespace scene3d
