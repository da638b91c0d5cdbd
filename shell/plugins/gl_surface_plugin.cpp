#include "shell/plugins/feature_plugins.h"

#include "shell/plugins/gl_surface_host.h"

namespace velmora::shell {

// Registered under its class name; the host makes its EGL context on the first view.
void registerGlSurfacePlugin(engine::PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<GlSurfaceHost>(registrar));
}

} // namespace velmora::shell
