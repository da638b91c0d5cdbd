/*
 * Mirrors part of the GL context's state so that a call repeating the current value does not reach
 * the driver. The setters compare the request with the stored value, call GL if they differ, and
 * then store the request. This works as long as changes to the mirrored state go through this
 * class; after outside changes, reset() or a forget call must come first. Stored values start
 * from, or are reset to, markers that ordinary requests do not equal.
 */
#include "scene3d/renderers/gl/gl_state.h"

namespace scene3d::gl {

// Makes no GL calls; it just marks the stored values as unknown, so the context keeps its state
// until the next setters run.
void GlState::reset() {
    forgetFramebufferBindings();
    forgetViewportAndScissor();
    _capabilities.fill(-1);
    // Zero could not serve as the marker, because binding 0 is a real request that unbinds the
    // program, vertex array or texture.
    _program = kUnknown;
    _vao = kUnknown;
    _activeUnit = -1;
    _textures.fill(kUnknown);
    _depthMask = -1;
    _depthFunc = kUnknown;
    _colorMask = -1;
    _cullFace = kUnknown;
    _frontFace = kUnknown;
    _blending = -1;
    _polygonFactor = _polygonUnits = -12345.0f;
    _clearColor.fill(-1.0f);
}

void GlState::forgetFramebufferBindings() {
    _drawFramebuffer = kUnknown;
    _readFramebuffer = kUnknown;
}

void GlState::forgetViewportAndScissor() {
    // GL rejects negative sizes, so no valid rectangle equals this marker.
    _viewport = {-1, -1, -1, -1};
    _scissor = {-1, -1, -1, -1};
}

void GlState::bindFramebuffer(GLenum target, GLuint framebuffer) {
    // GL_FRAMEBUFFER sets both the draw and the read binding, so both must match before the call
    // is skipped. With draw at 5 and read at 3, binding 5 to GL_FRAMEBUFFER reaches GL, while
    // binding 5 to GL_DRAW_FRAMEBUFFER does not.
    const bool draw = target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER;
    const bool read = target == GL_FRAMEBUFFER || target == GL_READ_FRAMEBUFFER;
    if ((!draw || _drawFramebuffer == framebuffer) && (!read || _readFramebuffer == framebuffer)) {
        return;
    }
    api().BindFramebuffer(target, framebuffer);
    if (draw) {
        _drawFramebuffer = framebuffer;
    }
    if (read) {
        _readFramebuffer = framebuffer;
    }
}

void GlState::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    const std::array<GLint, 4> wanted{x, y, width, height};
    if (wanted != _viewport) {
        api().Viewport(x, y, width, height);
        _viewport = wanted;
    }
}

void GlState::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    const std::array<GLint, 4> wanted{x, y, width, height};
    if (wanted != _scissor) {
        api().Scissor(x, y, width, height);
        _scissor = wanted;
    }
}

// Maps a capability to its slot in _capabilities. The result -1 means it is not tracked, and
// setEnabled() then passes each request on to GL.
int GlState::capabilityIndex(GLenum capability) {
    switch (capability) {
    case GL_DEPTH_TEST:
        return DepthTest;
    case GL_CULL_FACE:
        return CullFace;
    case GL_BLEND:
        return Blend;
    case GL_SCISSOR_TEST:
        return ScissorTest;
    case GL_POLYGON_OFFSET_FILL:
        return PolygonOffsetFill;
    default:
        return -1;
    }
}

void GlState::setEnabled(GLenum capability, bool enabled) {
    const int index = capabilityIndex(capability);
    // Slots hold 1 for on, 0 for off and -1 for unknown; -1 matches neither request, so the call
    // goes through.
    if (index >= 0 && _capabilities[static_cast<std::size_t>(index)] == (enabled ? 1 : 0)) {
        return;
    }
    if (enabled) {
        api().Enable(capability);
    } else {
        api().Disable(capability);
    }
    if (index >= 0) {
        _capabilities[static_cast<std::size_t>(index)] = enabled ? 1 : 0;
    }
}

void GlState::useProgram(GLuint program) {
    if (_program != program) {
        api().UseProgram(program);
        _program = program;
    }
}

void GlState::bindVertexArray(GLuint vao) {
    if (_vao != vao) {
        api().BindVertexArray(vao);
        _vao = vao;
    }
}

// Makes a texture available to shaders on a unit. Units outside 0 to 15 are ignored. One name is
// stored per unit, regardless of the target.
void GlState::bindTexture(int unit, GLenum target, GLuint texture) {
    if (unit < 0 || unit >= kTextureUnits) {
        return;
    }
    // Returns before touching the active unit, so after this call another unit may still be
    // active. Code that goes on to modify the texture needs selectTexture().
    if (_textures[static_cast<std::size_t>(unit)] == texture) {
        return;
    }
    if (_activeUnit != unit) {
        api().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        _activeUnit = unit;
    }
    api().BindTexture(target, texture);
    _textures[static_cast<std::size_t>(unit)] = texture;
}

void GlState::selectTexture(int unit, GLenum target, GLuint texture) {
    bindTexture(unit, target, texture);
    // Covers the case where bindTexture() returned early. If texture 7 is already on unit 15 but
    // unit 0 is active, an upload would otherwise change the texture on unit 0.
    if (unit >= 0 && unit < kTextureUnits && _activeUnit != unit) {
        api().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        _activeUnit = unit;
    }
}

// The mask also governs depth clears, so writing must be on before the depth buffer is cleared.
void GlState::depthMask(bool write) {
    if (_depthMask != (write ? 1 : 0)) {
        api().DepthMask(write ? GL_TRUE : GL_FALSE);
        _depthMask = write ? 1 : 0;
    }
}

void GlState::depthFunc(GLenum func) {
    if (_depthFunc != func) {
        api().DepthFunc(func);
        _depthFunc = func;
    }
}

// Switches the four channels together; colour clears obey this mask as well.
void GlState::colorMask(bool write) {
    if (_colorMask != (write ? 1 : 0)) {
        const GLboolean value = write ? GL_TRUE : GL_FALSE;
        api().ColorMask(value, value, value, value);
        _colorMask = write ? 1 : 0;
    }
}

void GlState::cullFace(GLenum face) {
    if (_cullFace != face) {
        api().CullFace(face);
        _cullFace = face;
    }
}

void GlState::frontFace(GLenum winding) {
    if (_frontFace != winding) {
        api().FrontFace(winding);
        _frontFace = winding;
    }
}

// The early return relies on the stored mode alone, so GL_BLEND should be switched through this
// method and not by a direct setEnabled() call. Mode 0 leaves the blend functions as they were.
void GlState::blending(int mode) {
    if (_blending == mode) {
        return;
    }
    setEnabled(GL_BLEND, mode != 0);
    if (mode == 1) {
        api().BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // White at alpha 0.25 over black gives 0.25. Alpha uses factor GL_ONE, so an opaque
        // destination stays opaque: 0.25 + 0.75 * 1 = 1.
        api().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
    } else if (mode == 2) {
        api().BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // Adds the colour scaled by its alpha: 0.8 at alpha 0.5 onto 0.3 gives 0.7. Destination
        // alpha is kept unchanged.
        api().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    _blending = mode;
}

void GlState::polygonOffset(bool enabled, float factor, float units) {
    setEnabled(GL_POLYGON_OFFSET_FILL, enabled);
    // While disabled, new values are neither sent nor stored, so the stored pair remains what GL
    // last received and enabling again with the same pair skips the call.
    if (enabled && (factor != _polygonFactor || units != _polygonUnits)) {
        api().PolygonOffset(factor, units);
        _polygonFactor = factor;
        _polygonUnits = units;
    }
}

// Sets the colour for later clears and clears nothing itself.
void GlState::clearColor(float r, float g, float b, float a) {
    const std::array<float, 4> wanted{r, g, b, a};
    if (wanted != _clearColor) {
        api().ClearColor(r, g, b, a);
        _clearColor = wanted;
    }
}

} // namespace scene3d::gl
