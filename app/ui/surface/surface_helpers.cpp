/*
 * Limits the pixel ratio of 3D stages and prepares a view's renderer before each frame through the
 * view's pre-frame hook.
 */
#include "app/ui/surface/surface_helpers.h"

#include "app/ui/surface/surface_3d_view.h"
#include "engine/platform_settings.h"
#include "scene3d/renderers/renderer_state.h"

#include <cmath>

namespace velmora {

double capped3dPixelRatio(double devicePixelRatio, bool hasView) {
    if (!hasView || !std::isfinite(devicePixelRatio) || devicePixelRatio <= 0.0) {
        return 1.0;
    }
    // A ratio of 3.0 becomes 2.0, while 1.5 stays as it is.
    return std::min(devicePixelRatio, kMax3dPixelRatio);
}

double capped3dPixelRatio() {
    const auto& settings = engine::PlatformSettings::instance();
    return capped3dPixelRatio(settings.devicePixelRatio(), settings.hasView());
}

void resetRendererForFrame(scene3d::RendererStateAccess* renderer) {
    if (renderer == nullptr) {
        return;
    }
    renderer->resetState();
    renderer->rebindOutputFramebuffer();
}

// The hook keeps a reference to the view, so it must not run after the view is gone.
void applyAngleFramebufferWorkaround(Surface3dView& view) {
    // The renderer is looked up every frame: it may be created after the hook.
    view.setPreFrameHook([&view]() { resetRendererForFrame(view.rendererState()); });
}

} // namespace velmora
