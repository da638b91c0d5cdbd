#pragma once

#include "scene3d/renderers/egl_context.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace scene3d::testing {

// The one EGL context of a GL test executable; null when this machine can make none.
EglContext* glContext();

// RGBA of pixel (x, y) counted from the top-left, out of rows read bottom first.
glm::ivec4 pixelAt(const std::vector<std::uint8_t>& bottomFirst, int width, int height, int x,
                   int y);

// Binds a framebuffer and viewport behind the renderer's back, as the UI's
// own drawing would.
void bindForeignFramebuffer(unsigned framebuffer, int width, int height);

} // namespace scene3d::testing
