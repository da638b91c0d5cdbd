#pragma once

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <memory>

namespace scene3d::bench {

// A stand-in for the coin room: floor, walls, launcher pad, hand block, coin,
// a few props and a polished ball ("EnvironmentProbe"), lit as the coin stage
// lights its room (ambient, hemisphere, key directional with a 1024 soft
// shadow, two fill directionals, one point light, and with addEnvironment its
// image-based light) and tone mapped with ACES.
struct ReferenceRoom {
    Scene scene;
    std::unique_ptr<PerspectiveCamera> camera;

    explicit ReferenceRoom(float aspect);
    // Renderer settings of the coin stage: clear #07080D, PCF soft shadows, ACES exposure 1.
    static void configure(WebGLRenderer& renderer);
    // The coin room's environment light: its small scene of a dark sphere and
    // four glowing orbs (linear colours above 1), prefiltered, at intensity 0.5.
    // False when the renderer cannot prefilter.
    bool addEnvironment(WebGLRenderer& renderer, int size = 256);
    static std::unique_ptr<Scene> environmentScene();
};

} // namespace scene3d::bench
