/*
 * Fills one process-wide table of GL function pointers on the first call of ensureLoaded(), trying
 * the GLES library first and EGL's lookup second.
 */
#include "scene3d/renderers/gl/gl_api.h"

#include <EGL/egl.h>

#include <dlfcn.h>

#include <mutex>

namespace scene3d::gl {
namespace {

Api g_api;
bool g_loaded = false;
std::string g_error;

void* resolve(void* library, const char* name) {
    void* symbol = library != nullptr ? dlsym(library, name) : nullptr;
    if (symbol == nullptr) {
        symbol = reinterpret_cast<void*>(eglGetProcAddress(name));
    }
    return symbol;
}

void load() {
    // The library stays loaded for the life of the process: the table points into it.
    void* library = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
    // If this name fails too, library stays null and resolve() relies on eglGetProcAddress alone.
    if (library == nullptr) {
        library = dlopen("libGLESv2.so", RTLD_NOW | RTLD_LOCAL);
    }
    // Filled locally and copied at the end, so a failed load leaves the shared table all null
    // while missing collects every absent name.
    Api loaded;
    std::string missing;
#define SCENE3D_GL_LOAD(type, name)                                                                \
    loaded.name = reinterpret_cast<type>(resolve(library, "gl" #name));                            \
    if (loaded.name == nullptr) {                                                                  \
        missing += missing.empty() ? "gl" #name : ", gl" #name;                                    \
    }
    SCENE3D_GL_FUNCTIONS(SCENE3D_GL_LOAD)
#undef SCENE3D_GL_LOAD
    if (!missing.empty()) {
        g_error = "OpenGL ES 3 entry points are missing: " + missing;
        return;
    }
    g_api = loaded;
    g_loaded = true;
}

} // namespace

const Api& api() {
    return g_api;
}

bool ensureLoaded(std::string* error) {
    static std::once_flag once;
    // A failed load also counts as done: it is not retried, and later calls return the same
    // reason.
    std::call_once(once, load);
    if (!g_loaded && error != nullptr) {
        *error = g_error;
    }
    return g_loaded;
}

} // namespace scene3d::gl
