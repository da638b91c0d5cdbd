#pragma once

namespace scene3d {
class RendererStateAccess;
}

namespace velmora {

class Surface3dView;

inline constexpr double kMax3dPixelRatio = 2.0;

// The pixel ratio every 3D stage renders at: the ratio of the first view the
// platform reports, at most 2.0; 1.0 without a view or with an unusable ratio.
double capped3dPixelRatio();
double capped3dPixelRatio(double devicePixelRatio, bool hasView);

// The three steps of the pre-frame hook: forget the cached framebuffer
// bindings, viewport and scissor, and bind the view's own target again. The
// surface that shows the stage's texture shares the GL context and moves that
// state between frames. Does nothing without a renderer.
void resetRendererForFrame(scene3d::RendererStateAccess* renderer);

// Installs resetRendererForFrame on the view's renderer as its pre-frame hook.
void applyAngleFramebufferWorkaround(Surface3dView& view);

} // namespace velmora
