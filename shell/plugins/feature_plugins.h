#pragma once

#include "engine/plugin_registry.h"

// Plugins whose native halves belong to a feature of their own (sound,
// sharing, the 3D surface); each lives in its own source file.
namespace velmora::shell {

void registerSoundPlugin(engine::PluginRegistrar& registrar);
void registerShareSheetPlugin(engine::PluginRegistrar& registrar);
void registerGlSurfacePlugin(engine::PluginRegistrar& registrar);

} // namespace velmora::shell
