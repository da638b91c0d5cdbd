#pragma once

#include "engine/plugin_registry.h"

#include <QObject>
#include <QSettings>

#include <memory>

namespace velmora::shell {

// Key-value preferences kept in a typed JSON file through QSettings, so a
// boolean stays a boolean. Failed writes are reported to the caller.
class PreferencesPlugin : public QObject {
public:
    PreferencesPlugin(engine::PluginRegistrar& registrar, const QString& filePath);
    ~PreferencesPlugin() override;

    static QString defaultFilePath();
    static void registerWith(engine::PluginRegistrar& registrar);

private:
    std::unique_ptr<QSettings> _settings;
};

} // namespace velmora::shell
