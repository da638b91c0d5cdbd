/*
 * Creates an offscreen OpenGL ES 3 context and manages its hold on the calling thread. create
 * tries a surfaceless display, then the default one, chooses a configuration if needed, makes the
 * context and, without surfaceless support, a pbuffer. The context is made current before the GL
 * functions are loaded, and it is still current when create returns. Until the EglContext object
 * exists, failures clean up by hand; after that its destructor does it.
 */
#include "scene3d/renderers/egl_context.h"

#include "scene3d/renderers/gl/gl_api.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace scene3d {
namespace {

void setError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

// Matches whole names in a space-separated list, since strstr also finds prefixes: looking for
// "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image" passes over the first hit, which is
// followed by an underscore, and accepts the second.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        // The test for the list's start comes first, so at[-1] never reads before the string.
        const bool startOk = at == list || at[-1] == ' ';
        const bool endOk = at[length] == '\0' || at[length] == ' ';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

EGLDisplay openSurfacelessDisplay() {
    // Asking without a display returns the client extensions, or null where EGL does not support
    // that query; hasExtension takes null as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr ||
        !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // EGL lets an initialised display be initialised again without effect, so preloadEglDriver and
    // later create calls can both come through here.
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        return EGL_NO_DISPLAY;
    }
    return display;
}

EGLDisplay openDisplay(bool* surfaceless) {
    if (EGLDisplay display = openSurfacelessDisplay(); display != EGL_NO_DISPLAY) {
        *surfaceless = true;
        return display;
    }
    *surfaceless = false;
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) {
        return display;
    }
    return EGL_NO_DISPLAY;
}

} // namespace

// The display handle is dropped, as the call matters for what it leaves loaded. A failure is not
// reported here; create opens the display again and reports its own.
std::jthread preloadEglDriver() {
    // The display stays initialised: EGL shares it process-wide, and the 3D
    // views open the same one later.
    return std::jthread([] { openSurfacelessDisplay(); });
}

std::unique_ptr<EglContext> EglContext::create(std::string* error) {
    bool surfaceless = false;
    EGLDisplay display = openDisplay(&surfaceless);
    if (display == EGL_NO_DISPLAY) {
        setError(error, "No EGL display is available");
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads, so it is set on this thread
    // before the context is made.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        setError(error, "EGL cannot bind the OpenGL ES API");
        return nullptr;
    }
    // Going without a configuration is limited to surfaceless displays, because the pbuffer below
    // needs one.
    const bool noConfig = surfaceless && hasExtension(eglQueryString(display, EGL_EXTENSIONS),
                                                      "EGL_KHR_no_config_context");
    // A surface type of 0 accepts any configuration. Leaving the attribute out would mean EGL's
    // default, which asks for window support.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is checked as well.
    if (!noConfig &&
        (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE ||
         configCount == 0)) {
        setError(error, "No EGL configuration offers OpenGL ES 3");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, noConfig ? EGL_NO_CONFIG_KHR : config,
                                          EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        setError(error, "An OpenGL ES 3 context cannot be created");
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            // No object owns the context yet, so it must be destroyed here or it would leak.
            eglDestroyContext(display, context);
            setError(error, "An EGL pbuffer cannot be created");
            return nullptr;
        }
    }
    // From here on an early return frees the context and surface through the destructor. The
    // constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<EglContext> result(new EglContext());
    result->_display = display;
    result->_context = context;
    result->_surface = surface;
    if (!result->makeCurrent()) {
        setError(error, "The OpenGL ES context cannot be made current");
        return nullptr;
    }
    std::string loadError;
    if (!gl::ensureLoaded(&loadError)) {
        setError(error, loadError);
        return nullptr;
    }
    // GetString may return null, in which case the name stays empty.
    if (const auto* name = gl::api().GetString(GL_RENDERER)) {
        result->_rendererName = reinterpret_cast<const char*>(name);
    }
    return result;
}

EglContext::~EglContext() {
    if (_display == nullptr) {
        return;
    }
    // Unbinding is limited to this thread's own binding. EGL puts off destroying a context that is
    // current on another thread until it is released there.
    if (isCurrent()) {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (_surface != EGL_NO_SURFACE) {
        eglDestroySurface(_display, _surface);
    }
    eglDestroyContext(_display, _context);
    // The display is shared process-wide by EGL; terminating it would pull it
    // away from any other context on it, so it stays initialised.
}

bool EglContext::makeCurrent() {
    return eglMakeCurrent(_display, _surface, _surface, _context) == EGL_TRUE;
}

void EglContext::doneCurrent() {
    // Without this check the call would release some other context that is current on this thread.
    if (isCurrent()) {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

bool EglContext::isCurrent() const {
    // With nothing current EGL returns a null context, which would equal an unset _context; the
    // second test rules that out.
    return eglGetCurrentContext() == _context && _context != nullptr;
}

} // namespace scene3d
