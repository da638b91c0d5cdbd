#pragma once

#include "engine/plugin_registry.h"

#include <QStringList>

class QWindow;

namespace velmora::shell {

// The sixteen plugin class names in registration order.
QStringList pluginClassNames();

// Registers every plugin, in the fixed order, with the registry.
void registerPlugins(engine::PluginRegistry& registry, QWindow* window);

} // namespace velmora::shell
