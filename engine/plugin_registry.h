#pragma once

#include "engine/export.h"
#include "engine/messenger.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace velmora::engine {

class PluginRegistry;

// What one plugin class receives to register itself: the messenger to answer
// its channels on, and an owner for its objects.
class VELMORA_ENGINE_EXPORT PluginRegistrar {
public:
    PluginRegistrar(PluginRegistry& registry, QString pluginClassName);

    const QString& pluginClassName() const { return _className; }
    Messenger& messenger() const;
    // Keeps the plugin object alive as long as the registry.
    void addPlugin(std::unique_ptr<QObject> plugin);
    QObject* plugin() const { return _plugin.get(); }

private:
    PluginRegistry& _registry;
    QString _className;
    std::unique_ptr<QObject> _plugin;
};

class VELMORA_ENGINE_EXPORT PluginRegistry {
public:
    explicit PluginRegistry(Messenger& messenger = Messenger::instance());
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // One registrar per plugin class name; asking twice returns the same one.
    PluginRegistrar& registrarForPlugin(const QString& pluginClassName);
    // Class names in the order their registrars were first asked for.
    QStringList registeredPluginClassNames() const;
    Messenger& messenger() const { return _messenger; }

private:
    Messenger& _messenger;
    std::vector<std::unique_ptr<PluginRegistrar>> _registrars;
};

} // namespace velmora::engine
