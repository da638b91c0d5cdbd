#pragma once

#include <memory>
#include <string>
#include <thread>

namespace scene3d {

// One offscreen OpenGL ES 3 context on its own EGL display (surfaceless where
// the driver offers it, else a 1 x 1 pbuffer). Drawing always goes into
// framebuffer objects; the context has no window of its own.
class EglContext {
public:
    // Null with a reason in `error` when no display or context can be made.
    static std::unique_ptr<EglContext> create(std::string* error = nullptr);

    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent();
    // Releases the context from this thread.
    void doneCurrent();
    bool isCurrent() const;
    // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return _rendererName; }

private:
    EglContext() = default;

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    std::string _rendererName;
};

// Opens the surfaceless EGL display on a thread of its own, so the GL driver
// (and the software rasteriser's compiler with it) is loaded while the
// program makes its application object; a window's GL start-up then finds it
// in memory. Does nothing where the driver has no surfaceless display. The
// thread joins when the returned object goes.
std::jthread preloadEglDriver();

} // namespace scene3d
