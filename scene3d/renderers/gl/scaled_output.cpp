#include "scene3d/renderers/gl/scaled_output.h"

#include "scene3d/renderers/gl/render_context.h"
#include "scene3d/renderers/web_gl_render_target.h"

#include <algorithm>
#include <cmath>

namespace scene3d::gl {
namespace {

const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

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
        source.vertex = kVertex;
        source.fragment = kFragment;
        source.samplers.emplace_back("frame", kPassSourceUnit);
        _program = std::make_unique<Program>(source);
    }
    if (!_emptyVertexArray) {
        _emptyVertexArray = VertexArray(genVertexArray());
    }
    GlState& state = context.state;
    state.bindTexture(kPassSourceUnit, GL_TEXTURE_2D,
                      context.resources.texture(_target->texture()));
    state.useProgram(_program->name());
    state.setEnabled(GL_DEPTH_TEST, false);
    state.setEnabled(GL_CULL_FACE, false);
    state.setEnabled(GL_SCISSOR_TEST, false);
    state.blending(0);
    state.colorMask(true);
    state.polygonOffset(false, 0, 0);
    state.bindVertexArray(_emptyVertexArray.get());
    api().DrawArrays(GL_TRIANGLES, 0, 3);
}

void ScaledOutput::clear() {
    _target.reset();
    _program.reset();
    _emptyVertexArray.reset();
}

} // namespace scene3d::gl
