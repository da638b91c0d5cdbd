#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/renderers/gl/gl_program.h"
#include "scene3d/renderers/gl/gl_resources.h"
#include "scene3d/renderers/gl/gl_state.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace scene3d {
class Drawable;
}

namespace scene3d::gl {

// The GL machinery every pass of a renderer shares: the state cache, GPU
// copies, compiled programs and the draw counters.
class RenderContext {
public:
    RenderContext() : resources(state) {}

    GlState state;
    Resources resources;
    WebGLRenderer::Info info;

    // The program for these parameters, compiled on first use.
    Program& program(const ProgramParameters& parameters);
    int programCount() const { return static_cast<int>(_programs.size()); }
    // Frees the programs and the context's own GL objects.
    void clear() {
        _programs.clear();
        _emptyVertexArray.reset();
    }

    // Face culling for `side`, with the winding flipped for mirrored transforms.
    void applySide(Side side, const glm::mat4& world);
    void drawElements(const Drawable& object, GLenum mode, int start, int count);
    static void resetCounters(WebGLRenderer::Info& info) {
        info.drawCalls = info.triangles = info.points = info.lines = info.shadowMapUpdates = 0;
    }
    // One triangle over the whole viewport, no depth, culling or blending:
    // the passes that work per output texel (prefiltering, upscaling).
    void drawFullScreen();
    // A vertex shader for drawFullScreen, handing `vUv` (0..1) to the fragment.
    static const char* fullScreenVertexShader();
    // Binds the skeleton's bone texture and sets the bind matrices when `p` skins.
    void bindSkinning(Program& p, const Drawable& object);

private:
    std::unordered_map<std::string, std::unique_ptr<Program>> _programs;
    VertexArray _emptyVertexArray;
};

// Whether the renderer skins this drawable (a bound skinned mesh with skin attributes).
bool usesSkinning(const Drawable& object);

} // namespace scene3d::gl
