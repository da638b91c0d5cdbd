#include "shell/plugins/feature_plugins.h"

namespace velmora::shell {

// Registered under its class name; the sound handler joins with the sound effects.
void registerSoundPlugin(engine::PluginRegistrar&) {}

} // namespace velmora::shell
