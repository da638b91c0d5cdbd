/*
 * Wraps a drawing callback in the set-up and read-back that an offscreen picture needs. The
 * callback receives a renderer already sized and pointed at the surface, so it only has to choose
 * settings and render a scene. Context, surface and renderer are made in that order and destroyed
 * in reverse.
 */
#include "screenshot.h"

#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"

#include <QImage>

#include <cstdio>
#include <string>

namespace scene3d::bench {

int writeScreenshot(int argc, char** argv, int width, int height,
                    const std::function<void(WebGLRenderer&)>& draw) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }
    std::string error;
    auto context = EglContext::create(&error);
    if (!context) {
        std::fprintf(stderr, "no OpenGL ES context: %s\n", error.c_str());
        return 1;
    }
    auto surface = SurfaceFramebuffer::create(width, height, 4, &error);
    if (!surface) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    WebGLRenderer renderer;
    renderer.setSize(width, height);
    renderer.setOutputFramebuffer(surface->framebuffer());
    draw(renderer);
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    surface->readNow(image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
    // PNG is lossless, so 20 costs no picture quality: a low number asks for more compression and
    // a smaller file.
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG", 20)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d draw calls, %d triangles\n", argv[1], renderer.info().drawCalls,
                renderer.info().triangles);
    return 0;
}

} // namespace scene3d::bench
