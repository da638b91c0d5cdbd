#include "shell/plugins/preferences_plugin.h"

#include "engine/channel_names.h"
#include "shell/plugins/json_depth_filter.h"

#include <QCborMap>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace velmora::shell {
namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    // A member nested too deep is dropped so the rest of the file still reads.
    const QByteArray bytes = dropTooDeepMembers(device.readAll());
    if (bytes.trimmed().isEmpty()) {
        return true;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        map.insert(it.key(), it.value().toVariant());
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

} // namespace

QString PreferencesPlugin::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("preferences.json"));
}

PreferencesPlugin::PreferencesPlugin(engine::PluginRegistrar& registrar, const QString& filePath)
    : _settings(std::make_unique<QSettings>(filePath, jsonFormat())) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    registrar.messenger().setMethodHandler(
        QString::fromLatin1(engine::channels::kPreferences),
        [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
            const QCborMap args = call.arguments.toMap();
            const QString key = args.value(QStringLiteral("key")).toString();
            if (key.isEmpty()) {
                reply(engine::MethodReply::error(QStringLiteral("bad_arguments"),
                                                 QStringLiteral("A preferences key is required")));
                return;
            }
            if (call.method == QStringLiteral("get")) {
                _settings->sync();
                const QVariant value = _settings->value(key);
                reply(engine::MethodReply::success(value.isValid()
                                                       ? QCborValue::fromVariant(value)
                                                       : QCborValue(QCborValue::Null)));
                return;
            }
            if (call.method == QStringLiteral("set") || call.method == QStringLiteral("remove")) {
                if (call.method == QStringLiteral("set")) {
                    _settings->setValue(key, args.value(QStringLiteral("value")).toVariant());
                } else {
                    _settings->remove(key);
                }
                _settings->sync();
                if (_settings->status() != QSettings::NoError) {
                    reply(engine::MethodReply::error(
                        QStringLiteral("write_failed"),
                        QStringLiteral("Preferences could not be written to %1")
                            .arg(_settings->fileName())));
                    return;
                }
                reply(engine::MethodReply::success(true));
                return;
            }
            reply(engine::MethodReply::notImplemented(
                QString::fromLatin1(engine::channels::kPreferences), call.method));
        },
        this);
}

PreferencesPlugin::~PreferencesPlugin() = default;

void PreferencesPlugin::registerWith(engine::PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<PreferencesPlugin>(registrar, defaultFilePath()));
}

} // namespace velmora::shell
