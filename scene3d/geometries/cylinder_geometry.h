#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A cylinder or frustum along y centred on the origin; groups: side, top cap, bottom cap.
class CylinderGeometry : public BufferGeometry {
public:
    explicit CylinderGeometry(float radiusTop = 1.0f, float radiusBottom = 1.0f,
                              float height = 1.0f, int radialSegments = 32, int heightSegments = 1,
                              bool openEnded = false, float thetaStart = 0.0f,
                              float thetaLength = 2.0f * std::numbers::pi_v<float>);
};

} // namespace scene3d
