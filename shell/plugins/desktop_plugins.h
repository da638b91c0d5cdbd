#pragma once

#include "engine/plugin_registry.h"

class QWindow;

// Registration of the shell's smaller native plugins, one function each.
namespace velmora::shell {

void registerUrlLauncherPlugin(engine::PluginRegistrar& registrar);
void registerPathProviderPlugin(engine::PluginRegistrar& registrar);
void registerPackageInfoPlugin(engine::PluginRegistrar& registrar);
void registerWindowRaisePlugin(engine::PluginRegistrar& registrar, QWindow* window);
void registerFileSelectorPlugin(engine::PluginRegistrar& registrar);
void registerWebViewPlugin(engine::PluginRegistrar& registrar);

// Registers the URL opener alone (tests).
void registerUrlLauncher(engine::PluginRegistry& registry);

// Only http and https addresses may be handed to the desktop.
bool isOpenableUrl(const QUrl& url);

} // namespace velmora::shell
