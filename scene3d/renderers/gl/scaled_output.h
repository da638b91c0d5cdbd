#pragma once

#include "scene3d/renderers/gl/gl_handle.h"

#include <memory>

namespace scene3d {
class WebGLRenderTarget;
}

namespace scene3d::gl {

class Program;
class RenderContext;

// Drawing the output at a render scale: the frame goes into a smaller target
// of the renderer's own (as the output would take it: tone mapped, encoded),
// which is then stretched over the output framebuffer with linear filtering.
class ScaledOutput {
public:
    ScaledOutput();
    ~ScaledOutput();

    // The target to draw into for an output of width x height at `scale`.
    WebGLRenderTarget& target(int width, int height, float scale);
    // Stretches the target over the bound output framebuffer (viewport already set).
    void present(RenderContext& context);
    void clear();

private:
    std::unique_ptr<WebGLRenderTarget> _target;
    std::unique_ptr<Program> _program;
};

} // namespace scene3d::gl
