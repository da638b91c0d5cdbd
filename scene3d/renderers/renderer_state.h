#pragma once

namespace scene3d {

// What a 3D view may ask of its renderer before a frame when the GL state it
// cached can no longer be trusted (another user of the context touched it).
class RendererStateAccess {
public:
    virtual ~RendererStateAccess() = default;
    // Forget every cached GL binding and capability so the next draw sets them again.
    virtual void resetState() = 0;
    // Bind the view's own output framebuffer again.
    virtual void rebindOutputFramebuffer() = 0;
};

} // namespace scene3d
