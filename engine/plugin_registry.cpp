/*
 * Gives each plugin class name one registrar, which holds the plugin and passes on the registry's
 * messenger. The registry keeps a reference to that messenger, which must therefore outlive it.
 */
#include "engine/plugin_registry.h"

namespace velmora::engine {

PluginRegistrar::PluginRegistrar(PluginRegistry& registry, QString pluginClassName)
    : _registry(registry), _className(std::move(pluginClassName)) {}

Messenger& PluginRegistrar::messenger() const { return _registry.messenger(); }

// A registrar holds one plugin, so a second call replaces the first.
void PluginRegistrar::addPlugin(std::unique_ptr<QObject> plugin) { _plugin = std::move(plugin); }

PluginRegistry::PluginRegistry(Messenger& messenger) : _messenger(messenger) {}

PluginRegistry::~PluginRegistry() {
    // Plugins go in reverse order of registration, like any stack of services.
    while (!_registrars.empty()) {
        _registrars.pop_back();
    }
}

PluginRegistrar& PluginRegistry::registrarForPlugin(const QString& pluginClassName) {
    // Asking again for a known name returns the existing registrar.
    for (const auto& registrar : _registrars) {
        if (registrar->pluginClassName() == pluginClassName) {
            return *registrar;
        }
    }
    // Registrars are held by pointer, so references returned earlier stay valid as the list grows.
    _registrars.push_back(std::make_unique<PluginRegistrar>(*this, pluginClassName));
    return *_registrars.back();
}

QStringList PluginRegistry::registeredPluginClassNames() const {
    QStringList names;
    names.reserve(static_cast<qsizetype>(_registrars.size()));
    for (const auto& registrar : _registrars) {
        names.append(registrar->pluginClassName());
    }
    return names;
}

} // namespace velmora::engine
