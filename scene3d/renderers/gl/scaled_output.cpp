/*
 * Keeps an intermediate render target sized to a fraction of the output and draws it back over the
 * whole output. Call target() and render into it first, then bind the output and call present(),
 * which does nothing while no target exists. The stretching program is built at the first
 * present() and kept until clear().
 */
#include "scene3d/renderers/gl/scaled_output.h"

#include "scene3d/renderers/gl/render_context.h"
#include "scene3d/renderers/web_gl_render_target.h"

#include <algorithm>
#include <cmath>

namespace scene3d::gl {
namespace {

const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D frame;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(frame, vUv);
}
)";

} // namespace

ScaledOutput::ScaledOutput() = default;
ScaledOutput::~ScaledOutput() = default;

WebGLRenderTarget& ScaledOutput::target(int width, int height, float scale) {
    // Rounds to the nearest pixel but never to zero: 1919 * 0.5 = 959.5 gives 960, and 1 * 0.25
    // gives 1.
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    if (!_target) {
        _target = std::make_unique<WebGLRenderTarget>(w, h);
    } else {
        _target->setSize(w, h);
    }
    return *_target;
}

void ScaledOutput::present(RenderContext& context) {
    if (!_target) {
        return;
    }
    if (!_program) {
        ShaderSource source;
        source.vertex = RenderContext::fullScreenVertexShader();
        source.fragment = kFragment;
        // The sampler and the texture bound below must use the same unit.
        source.samplers.emplace_back("frame", kPassSourceUnit);
        _program = std::make_unique<Program>(source);
    }
    context.state.bindTexture(kPassSourceUnit, GL_TEXTURE_2D,
                              context.resources.texture(_target->texture()));
    context.state.useProgram(_program->name());
    context.drawFullScreen();
}

void ScaledOutput::clear() {
    _target.reset();
    _program.reset();
}

} // namespace scene3d::gl
