#include "shell/plugins/feature_plugins.h"

namespace velmora::shell {

// Registered under its class name; the EGL surface joins with the 3D renderer.
void registerGlSurfacePlugin(engine::PluginRegistrar&) {}

} // namespace velmora::shell
