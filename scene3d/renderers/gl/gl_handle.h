/*
 * Ties the lifetime of GL objects to C++ scope: the gen functions return a raw name, a Handle
 * takes it over, and its destructor or reset() deletes it through the api() table. GL deletes
 * names in the current context, so a non-empty handle must be destroyed while the context that
 * owns its object, or one sharing with it, is current.
 */
#pragma once

#include "scene3d/renderers/gl/gl_api.h"

#include <utility>

namespace scene3d::gl {

// A move-only owner of one GL object name; 0 is the empty state.
template <void (*Delete)(GLuint)> class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint name) : _name(name) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Without this test a self-move would delete the object it should keep.
        if (this != &other) {
            reset();
            _name = std::exchange(other._name, 0);
        }
        return *this;
    }
    GLuint get() const { return _name; }
    explicit operator bool() const { return _name != 0; }
    void reset() {
        // Empty and moved-from handles make no GL call, so they can be destroyed with no context
        // or table.
        if (_name != 0) {
            Delete(_name);
            _name = 0;
        }
    }

private:
    GLuint _name = 0;
};

inline void deleteBuffer(GLuint n) {
    api().DeleteBuffers(1, &n);
}
inline void deleteTexture(GLuint n) {
    api().DeleteTextures(1, &n);
}
inline void deleteFramebuffer(GLuint n) {
    api().DeleteFramebuffers(1, &n);
}
inline void deleteRenderbuffer(GLuint n) {
    api().DeleteRenderbuffers(1, &n);
}
inline void deleteVertexArray(GLuint n) {
    api().DeleteVertexArrays(1, &n);
}
inline void deleteProgram(GLuint n) {
    api().DeleteProgram(n);
}

using Buffer = Handle<deleteBuffer>;
using TextureName = Handle<deleteTexture>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;
using VertexArray = Handle<deleteVertexArray>;
using ProgramName = Handle<deleteProgram>;

// The caller owns the returned name and leaks it unless it is wrapped in a Handle.
inline GLuint genBuffer() {
    GLuint n = 0;
    api().GenBuffers(1, &n);
    return n;
}
inline GLuint genTexture() {
    GLuint n = 0;
    api().GenTextures(1, &n);
    return n;
}
inline GLuint genFramebuffer() {
    GLuint n = 0;
    api().GenFramebuffers(1, &n);
    return n;
}
inline GLuint genRenderbuffer() {
    GLuint n = 0;
    api().GenRenderbuffers(1, &n);
    return n;
}
inline GLuint genVertexArray() {
    GLuint n = 0;
    api().GenVertexArrays(1, &n);
    return n;
}

} // namespace scene3d::gl
