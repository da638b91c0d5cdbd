/*
 * Serves get, set and remove requests on one channel from a QSettings store that reads and writes
 * a JSON object through a custom format. A request first passes the key check; a store that has
 * failed is then reopened, the operation runs, and a sync moves changes to or from disk. Writes
 * also check the file beforehand, so an unreadable one is renamed before QSettings can replace it.
 * The same reader serves QSettings and the damage check, which keeps their verdicts in step.
 */
#include "shell/plugins/preferences_plugin.h"

#include "engine/channel_names.h"
#include "shell/plugins/json_depth_filter.h"

#include <QCborMap>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace velmora::shell {
namespace {

// Fills the map from the device. Empty or blank content counts as a valid store with no entries,
// while a parse error or a top-level value other than an object returns false.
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

// Writes the whole map as one object; a negative result from the device becomes false, which
// QSettings turns into an error status.
bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

// The static local registers the format once per process. Registering on each call would use up
// the limited number of custom formats QSettings offers.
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

// An empty result does not prove the file sound: it is also returned when the file cannot be
// opened or the rename fails.
QString PreferencesPlugin::setAsideIfDamaged(const QString& filePath) {
    QFile file(filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QSettings::SettingsMap ignored;
    const bool readable = readJson(file, ignored);
    // Closed before the rename, since some platforms refuse to rename an open file.
    file.close();
    if (readable) {
        return {};
    }
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = QStringLiteral("%1.damaged-%2").arg(filePath, stamp);
    // Two damaged files within one second share a stamp, so the second gets the suffix -2 and the
    // next -3. QFile::rename does not overwrite an existing target.
    for (int n = 2; QFile::exists(target); ++n) {
        target = QStringLiteral("%1.damaged-%2-%3").arg(filePath, stamp).arg(n);
    }
    if (!QFile::rename(filePath, target)) {
        qWarning().noquote() << "[Preferences] A damaged preferences file could not be set aside:"
                             << filePath;
        return {};
    }
    qWarning().noquote() << "[Preferences] The preferences file could not be read; it was kept as"
                         << target << "and a fresh one started";
    return target;
}

void PreferencesPlugin::openStore() {
    // The old store goes first: QSettings shares one cached file per path.
    _settings.reset();
    // Must run before QSettings is constructed, or the new store would read the damaged file and
    // start out with an error.
    setAsideIfDamaged(_filePath);
    _settings = std::make_unique<QSettings>(_filePath, jsonFormat());
}

void PreferencesPlugin::reopenIfFailed() {
    if (_settings->status() != QSettings::NoError) {
        openStore();
    }
}

// The status covers earlier errors too, so the result speaks for the current call only if
// reopenIfFailed ran before it.
bool PreferencesPlugin::syncStore() {
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

PreferencesPlugin::PreferencesPlugin(engine::PluginRegistrar& registrar, const QString& filePath)
    : _filePath(filePath) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // The store must exist before the handler is installed, because the handler uses it without a
    // null check.
    openStore();
    registrar.messenger().setMethodHandler(
        QString::fromLatin1(engine::channels::kPreferences),
        [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
            const QCborMap args = call.arguments.toMap();
            const QString key = args.value(QStringLiteral("key")).toString();
            // A missing key, a key that is not text and arguments that are not a map all end up
            // here as an empty string. The check precedes the method name, so an unknown method
            // without a key also gets bad_arguments.
            if (key.isEmpty()) {
                reply(engine::MethodReply::error(QStringLiteral("bad_arguments"),
                                                 QStringLiteral("A preferences key is required")));
                return;
            }
            if (call.method == QStringLiteral("get")) {
                reopenIfFailed();
                // Syncing first picks up changes made to the file from outside. Its result is not
                // consulted: the reply is whatever the store then holds, or null for an absent
                // key.
                syncStore();
                const QVariant value = _settings->value(key);
                reply(engine::MethodReply::success(value.isValid()
                                                       ? QCborValue::fromVariant(value)
                                                       : QCborValue(QCborValue::Null)));
                return;
            }
            if (call.method == QStringLiteral("set") || call.method == QStringLiteral("remove")) {
                // A file damaged while we run is kept too, not overwritten.
                if (!setAsideIfDamaged(_filePath).isEmpty()) {
                    openStore();
                }
                reopenIfFailed();
                if (call.method == QStringLiteral("set")) {
                    _settings->setValue(key, args.value(QStringLiteral("value")).toVariant());
                } else {
                    _settings->remove(key);
                }
                // Syncing before the reply means that success is reported after the write was
                // attempted and no error was recorded, not merely after a change in memory.
                if (!syncStore()) {
                    reply(engine::MethodReply::error(
                        QStringLiteral("write_failed"),
                        QStringLiteral("Preferences could not be written to %1").arg(_filePath)));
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
