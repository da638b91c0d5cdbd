#pragma once

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <memory>

namespace scene3d::bench {

// A stand-in for the coin room: floor, walls, launcher pad, hand block, coin
// and a few props, lit as the coin stage lights its room (ambient, hemisphere,
// key directional with a 1024 soft shadow, two fill directionals, one point
// light) and tone mapped with ACES.
struct ReferenceRoom {
    Scene scene;
    std::unique_ptr<PerspectiveCamera> camera;

    explicit ReferenceRoom(float aspect);
    // Renderer settings of the coin stage: clear #07080D, PCF soft shadows, ACES exposure 1.
    static void configure(WebGLRenderer& renderer);
};

} // namespace scene3d::bench
