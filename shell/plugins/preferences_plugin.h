#pragma once

#include "engine/plugin_registry.h"

#include <QObject>
#include <QSettings>

#include <memory>

namespace velmora::shell {

// Key-value preferences kept in a typed JSON file through QSettings, so a
// boolean stays a boolean. Each write reports its own outcome: QSettings keeps
// its first error, so after any failure the store is opened afresh. A file
// that cannot be read is set aside beside it and a fresh one started.
class PreferencesPlugin : public QObject {
public:
    PreferencesPlugin(engine::PluginRegistrar& registrar, const QString& filePath);
    ~PreferencesPlugin() override;

    static QString defaultFilePath();
    static void registerWith(engine::PluginRegistrar& registrar);

    // Renames an unreadable file to "<name>.damaged-<UTC stamp>" beside it;
    // returns the new path, or an empty string when the file was sound or absent.
    static QString setAsideIfDamaged(const QString& filePath);

private:
    void openStore();
    // QSettings keeps its first error for good, so a store that has met one
    // is opened afresh before the next call; the outcome of that call is then
    // its own.
    void reopenIfFailed();
    bool syncStore();

    QString _filePath;
    std::unique_ptr<QSettings> _settings;
};

} // namespace velmora::shell
