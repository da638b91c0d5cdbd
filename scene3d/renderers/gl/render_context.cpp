/*
 * Finds or builds programs by their parameter key, sets culling, issues draw calls and counts
 * them. State changes go through the shared `state` cache, and the draw methods expect the caller
 * to have bound the program, with drawElements also relying on the caller's vertex array.
 */
#include "scene3d/renderers/gl/render_context.h"

#include "scene3d/objects/skinned_mesh.h"

namespace scene3d::gl {

// The map holds pointers, so a returned reference survives later insertions and ends with clear().
Program& RenderContext::program(const ProgramParameters& parameters) {
    const std::string key = parameters.key();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        return *it->second;
    }
    auto created = std::make_unique<Program>(parameters);
    // The constructor is not given the state cache, so the cached current program can no longer be
    // relied on.
    state.forgetProgram();
    Program& result = *created;
    _programs.emplace(key, std::move(created));
    return result;
}

void RenderContext::applySide(Side side, const glm::mat4& world) {
    // A scale of (-1, 1, 1) has determinant -1 and reverses the winding; (-1, -1, 1) has +1 and
    // does not.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    state.frontFace(mirrored ? GL_CW : GL_CCW);
    if (side == Side::Double) {
        state.setEnabled(GL_CULL_FACE, false);
    } else {
        state.setEnabled(GL_CULL_FACE, true);
        state.cullFace(side == Side::Front ? GL_BACK : GL_FRONT);
    }
}

void RenderContext::drawElements(const Drawable& object, GLenum mode, int start, int count) {
    const auto& geometry = *object.geometry;
    if (count <= 0) {
        return;
    }
    if (geometry.index()) {
        // With an index buffer the pointer is a byte offset: start 6 gives 24.
        api().DrawElements(mode, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(start) * 4));
    } else {
        api().DrawArrays(mode, start, count);
    }
    ++info.drawCalls;
    if (mode == GL_TRIANGLES)
        info.triangles += count / 3;
    else if (mode == GL_POINTS)
        info.points += count;
    else
        info.lines += count;
}

// The states set here are not restored.
void RenderContext::drawFullScreen() {
    if (!_emptyVertexArray) {
        _emptyVertexArray = VertexArray(genVertexArray());
    }
    state.setEnabled(GL_DEPTH_TEST, false);
    state.setEnabled(GL_CULL_FACE, false);
    state.setEnabled(GL_SCISSOR_TEST, false);
    state.blending(0);
    state.colorMask(true);
    state.polygonOffset(false, 0, 0);
    state.bindVertexArray(_emptyVertexArray.get());
    api().DrawArrays(GL_TRIANGLES, 0, 3);
}

// Vertex ids 0, 1, 2 give p = (0,0), (2,0), (0,2), hence clip corners (-1,-1), (3,-1), (-1,3),
// which cover the viewport without vertex buffers.
const char* RenderContext::fullScreenVertexShader() {
    return R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

bool usesSkinning(const Drawable& object) {
    if (object.type() != ObjectType::SkinnedMesh) {
        return false;
    }
    const auto& mesh = static_cast<const SkinnedMesh&>(object);
    return mesh.skeleton && !mesh.skeleton->bones.empty() && mesh.geometry &&
           mesh.geometry->hasAttribute("skinIndex") && mesh.geometry->hasAttribute("skinWeight");
}

void RenderContext::bindSkinning(Program& p, const Drawable& object) {
    if (!usesSkinning(object)) {
        return;
    }
    const auto& mesh = static_cast<const SkinnedMesh&>(object);
    // The same unit is assigned to the boneTexture sampler in buildShaderSource.
    state.bindTexture(kBoneTextureUnit, GL_TEXTURE_2D, resources.boneTexture(mesh.skeleton));
    p.set("bindMatrix", mesh.bindMatrix());
    p.set("bindMatrixInverse", mesh.bindMatrixInverse());
}

} // namespace scene3d::gl
