#pragma once

#include <functional>

namespace scene3d {
class RendererStateAccess;
}

namespace velmora {

// What the shared surface helpers need of a 3D stage's view: its renderer
// once it exists, and a hook it runs at the start of every frame, before it
// clears, sets its viewport and renders the scene.
class Surface3dView {
public:
    virtual ~Surface3dView() = default;
    // Null until the view has created its renderer.
    virtual scene3d::RendererStateAccess* rendererState() = 0;
    virtual void setPreFrameHook(std::function<void()> hook) = 0;
};

} // namespace velmora
