#pragma once

#include "scene3d/cameras/orthographic_camera.h"

#include <glm/vec2.hpp>

namespace scene3d {

// Shadow settings of a directional light: the map size in texels and the
// orthographic camera placed at the light looking at its target.
struct LightShadow {
    OrthographicCamera camera{-5.0f, 5.0f, 5.0f, -5.0f, 0.5f, 500.0f};
    glm::ivec2 mapSize{512, 512};
    float bias = 0.0f;
    // World units to push the lookup along the surface normal.
    float normalBias = 0.0f;
    // Filter radius in texels for the soft kinds.
    float radius = 1.0f;
    // Set when the shadow camera's frustum values changed.
    void updateCamera() { camera.updateProjectionMatrix(); }
};

} // namespace scene3d
