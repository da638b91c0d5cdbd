// Renders the reference room at 1280 x 800 into a PNG:
//   scene3d_reference_room_png docs/screenshots/reference_room.png
#include "reference_room.h"

#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"

#include <QImage>

#include <cstdio>
#include <string>

// Draws one frame of the reference room offscreen and saves it, returning 2 for a wrong command
// line and 1 for a failure. The context has to exist before the surface and the renderer; as
// locals are destroyed in reverse order, it also outlives both. The pixels are read back only
// after the render call.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }
    std::string error;
    auto context = scene3d::EglContext::create(&error);
    if (!context) {
        std::fprintf(stderr, "no OpenGL ES context: %s\n", error.c_str());
        return 1;
    }
    constexpr int width = 1280, height = 800;
    auto surface = scene3d::SurfaceFramebuffer::create(width, height, 4, &error);
    if (!surface) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    scene3d::WebGLRenderer renderer;
    renderer.setSize(width, height);
    renderer.setOutputFramebuffer(surface->framebuffer());
    scene3d::bench::ReferenceRoom::configure(renderer);
    scene3d::bench::ReferenceRoom room(static_cast<float>(width) / height);
    renderer.render(room.scene, *room.camera);
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    surface->readNow(image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
    // No format is named, so QImage picks it from the suffix of the file name, and a suffix it
    // doesn't know makes the save fail.
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d draw calls, %d triangles\n", argv[1], renderer.info().drawCalls,
                renderer.info().triangles);
    return 0;
}
