/*
 * Declares a buffer geometry set up through its constructor; the default angles, in radians, take
 * phi through a full turn and theta through half a turn, covering the whole sphere.
 */
#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <glm/vec2.hpp>

#include <numbers>
#include <vector>

namespace scene3d {

// A UV sphere centred on the origin.
class SphereGeometry : public BufferGeometry {
public:
    explicit SphereGeometry(float radius = 1.0f, int widthSegments = 32, int heightSegments = 16,
                            float phiStart = 0.0f,
                            float phiLength = 2.0f * std::numbers::pi_v<float>,
                            float thetaStart = 0.0f, float thetaLength = std::numbers::pi_v<float>);
};

} // namespace scene3d
