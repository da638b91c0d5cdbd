/*
 * Holds one ordered table that ties each plugin's class name to the function that registers it.
 * Both public functions walk this table, so the list of names and the actual registrations cannot
 * drift apart. Adding, removing or moving a plugin is done in the table alone, along with its
 * size.
 */
#include "shell/plugin_registration.h"

#include "engine/channel_names.h"
#include "shell/plugins/desktop_plugins.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/plugin_support.h"
#include "shell/plugins/preferences_plugin.h"
#include "shell/plugins/secure_storage_plugin.h"

#include <array>
#include <functional>

namespace velmora::shell {
namespace {

using Registration = std::function<void(engine::PluginRegistrar&, QWindow*)>;

// The name is a Latin-1 literal that also selects the plugin's registrar. Each registration
// receives the window, though only the window raising entry uses it.
struct PluginEntry {
    const char* className;
    Registration registration;
};

// Puts an inactive plugin on the channel, with this text as the reason, in place of a real
// implementation.
void neverStarted(engine::PluginRegistrar& registrar, const char* channel) {
    addInactivePlugin(registrar, channel,
                      QStringLiteral("Analytics and crash reporting are not started on the desktop"));
}

// Account plugins answer nothing until the account layer provides their halves.
void notYetProvided(engine::PluginRegistrar&, QWindow*) {}

// Built on the first call and shared from then on. The array size must match the rows: an extra
// row does not compile, but a missing one leaves an entry with a null name and an empty function,
// which throws when called.
const std::array<PluginEntry, 16>& pluginTable() {
    static const std::array<PluginEntry, 16> table{{
        {"SoundPlugin", [](auto& r, QWindow*) { registerSoundPlugin(r); }},
        {"FileSelectorPlugin", [](auto& r, QWindow*) { registerFileSelectorPlugin(r); }},
        {"MobileAnalyticsPlugin",
         [](auto& r, QWindow*) { neverStarted(r, engine::channels::kMobileAnalytics); }},
        {"AnalyticsCorePlugin",
         [](auto& r, QWindow*) { neverStarted(r, engine::channels::kAnalyticsCore); }},
        {"CrashReportingPlugin",
         [](auto& r, QWindow*) { neverStarted(r, engine::channels::kCrashReporting); }},
        {"GlSurfacePlugin", [](auto& r, QWindow*) { registerGlSurfacePlugin(r); }},
        {"BrowserAuthorizationPlugin", notYetProvided},
        {"SecureStoragePlugin", [](auto& r, QWindow*) { SecureStoragePlugin::registerWith(r); }},
        {"OpenIdClientPlugin", notYetProvided},
        {"PackageInfoPlugin", [](auto& r, QWindow*) { registerPackageInfoPlugin(r); }},
        {"PathProviderPlugin", [](auto& r, QWindow*) { registerPathProviderPlugin(r); }},
        {"ShareSheetPlugin", [](auto& r, QWindow*) { registerShareSheetPlugin(r); }},
        {"PreferencesPlugin", [](auto& r, QWindow*) { PreferencesPlugin::registerWith(r); }},
        {"UrlLauncherPlugin", [](auto& r, QWindow*) { registerUrlLauncherPlugin(r); }},
        {"WebViewPlugin", [](auto& r, QWindow*) { registerWebViewPlugin(r); }},
        {"WindowRaisePlugin", [](auto& r, QWindow* w) { registerWindowRaisePlugin(r, w); }},
    }};
    return table;
}

} // namespace

// Plugins whose registration does nothing are listed too, so a name here does not mean that its
// channel answers.
QStringList pluginClassNames() {
    QStringList names;
    for (const auto& entry : pluginTable()) {
        names << QString::fromLatin1(entry.className);
    }
    return names;
}

// A registrar is requested for each entry, including those whose registration then does nothing
// with it.
void registerPlugins(engine::PluginRegistry& registry, QWindow* window) {
    for (const auto& entry : pluginTable()) {
        entry.registration(registry.registrarForPlugin(QString::fromLatin1(entry.className)),
                           window);
    }
}

} // namespace velmora::shell
