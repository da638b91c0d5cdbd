/*
 * Keeps the process-wide provider pointer in an atomic, without owning the object.
 */
#include "engine/gl_surface_frames.h"

#include <atomic>

namespace velmora::engine {
namespace {
std::atomic<GlSurfaceFrames*> g_instance{nullptr};
}

GlSurfaceFrames::~GlSurfaceFrames() {
    GlSurfaceFrames* self = this;
    // Clears the pointer only if it still names this object, so a newer provider stays registered.
    g_instance.compare_exchange_strong(self, nullptr);
}

GlSurfaceFrames* GlSurfaceFrames::instance() {
    return g_instance.load();
}

void GlSurfaceFrames::setInstance(GlSurfaceFrames* frames) {
    g_instance.store(frames);
}

} // namespace velmora::engine
