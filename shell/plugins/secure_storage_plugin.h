#pragma once

#include "engine/plugin_registry.h"

#include <QObject>
#include <QString>

namespace velmora::shell {

// Secrets in the platform's credential store through QtKeychain (the Secret
// Service on Linux), its plain-text fallback off: a store that cannot keep a
// secret safely refuses instead. Methods "read" {key} -> text or null,
// "write" {key, value} and "delete" {key}. Values never reach a log line or
// an error message.
class SecureStoragePlugin : public QObject {
public:
    static inline const QString kDefaultServiceName = QStringLiteral("Velmora");

    SecureStoragePlugin(engine::PluginRegistrar& registrar, QString serviceName);
    ~SecureStoragePlugin() override;

    static void registerWith(engine::PluginRegistrar& registrar);

private:
    QString _serviceName;
};

} // namespace velmora::shell
