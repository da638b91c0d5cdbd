#include "shell/plugins/feature_plugins.h"

namespace velmora::shell {

// Registered under its class name; the share dialog joins with the share cards.
void registerShareSheetPlugin(engine::PluginRegistrar&) {}

} // namespace velmora::shell
