#include "gl_test_context.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

namespace scene3d::testing {
namespace {
std::unique_ptr<EglContext> g_context;
}

EglContext* glContext() {
    return g_context.get();
}

glm::ivec4 pixelAt(const std::vector<std::uint8_t>& pixels, int width, int height, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x)) *
        4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

void bindForeignFramebuffer(unsigned framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

} // namespace scene3d::testing

// GL tests need a context: without one every test would only skip, so the
// executable reports "skipped" to CTest (exit code 77) instead of passing.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    scene3d::testing::g_context = scene3d::EglContext::create(&error);
    if (!scene3d::testing::g_context) {
        std::fprintf(stderr, "No OpenGL ES 3 context (%s): GL tests skipped\n", error.c_str());
        return 77;
    }
    std::printf("GL renderer: %s\n", scene3d::testing::g_context->rendererName().c_str());
    const int result = RUN_ALL_TESTS();
    scene3d::testing::g_context.reset();
    return result;
}
