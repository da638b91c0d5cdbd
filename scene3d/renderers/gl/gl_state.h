#pragma once

#include "scene3d/renderers/gl/gl_api.h"

#include <array>
#include <cstdint>

namespace scene3d::gl {

// Remembers what the renderer last set so redundant GL calls are skipped.
// When another user of the context may have changed the state, reset() (or
// the narrower forget* calls) make the next call of each kind reach GL again.
class GlState {
public:
    static constexpr int kTextureUnits = 16;

    void reset();
    // Forget which framebuffer is bound to each target.
    void forgetFramebufferBindings();
    // Make the next viewport and scissor calls reach GL again.
    void forgetViewportAndScissor();

    void bindFramebuffer(GLenum target, GLuint framebuffer);
    GLuint boundDrawFramebuffer() const { return _drawFramebuffer; }
    void viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    void setEnabled(GLenum capability, bool enabled);
    void useProgram(GLuint program);
    void forgetProgram() { _program = kUnknown; }
    void bindVertexArray(GLuint vao);
    void bindTexture(int unit, GLenum target, GLuint texture);
    // Binds and makes `unit` the active one, for calls that change the texture
    // itself (uploads, parameters, mipmaps): those act on the active unit.
    void selectTexture(int unit, GLenum target, GLuint texture);
    void depthMask(bool write);
    void depthFunc(GLenum func);
    void colorMask(bool write);
    void cullFace(GLenum face);
    void frontFace(GLenum winding);
    // 0 none, 1 normal (straight alpha), 2 additive.
    void blending(int mode);
    void polygonOffset(bool enabled, float factor, float units);
    void clearColor(float r, float g, float b, float a);

private:
    static constexpr GLuint kUnknown = 0xFFFFFFFFu;
    enum Capability { DepthTest, CullFace, Blend, ScissorTest, PolygonOffsetFill, CapabilityCount };
    static int capabilityIndex(GLenum capability);

    GLuint _drawFramebuffer = kUnknown;
    GLuint _readFramebuffer = kUnknown;
    std::array<GLint, 4> _viewport{-1, -1, -1, -1};
    std::array<GLint, 4> _scissor{-1, -1, -1, -1};
    std::array<int, CapabilityCount> _capabilities{};
    GLuint _program = kUnknown;
    GLuint _vao = kUnknown;
    int _activeUnit = -1;
    std::array<GLuint, kTextureUnits> _textures{};
    int _depthMask = -1;
    GLenum _depthFunc = kUnknown;
    int _colorMask = -1;
    GLenum _cullFace = kUnknown;
    GLenum _frontFace = kUnknown;
    int _blending = -1;
    float _polygonFactor = -12345.0f;
    float _polygonUnits = -12345.0f;
    std::array<float, 4> _clearColor{-1, -1, -1, -1};
};

} // namespace scene3d::gl
