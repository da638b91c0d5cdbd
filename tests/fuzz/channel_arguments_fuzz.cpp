// Arguments of the shell plugins' channels as App could send them: the first
// byte picks a channel and method, the rest is the CBOR of the arguments.
#include "channel_call.h"
#include "engine/channel_names.h"
#include "fuzz_support.h"
#include "shell/plugins/desktop_plugins.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/preferences_plugin.h"

#include <QCborMap>
#include <QTemporaryDir>
#include <QUrl>

#include <array>

using namespace velmora;

namespace {

struct Call {
    const char* channel;
    const char* method;
};

// Plugins whose calls have no effect outside the process; the URL opener's
// reader is checked on its own below, without opening anything.
constexpr std::array<Call, 16> kCalls{{
    {engine::channels::kPreferences, "get"},
    {engine::channels::kPreferences, "set"},
    {engine::channels::kPreferences, "remove"},
    {engine::channels::kPreferences, "other"},
    {engine::channels::kSound, "load"},
    {engine::channels::kSound, "play"},
    {engine::channels::kSound, "setVolume"},
    {engine::channels::kSound, "setReleaseMode"},
    {engine::channels::kSound, "state"},
    {engine::channels::kSound, "stop"},
    {engine::channels::kSound, "seek"},
    {engine::channels::kSound, "resume"},
    {engine::channels::kPathProvider, "applicationSupportDirectory"},
    {engine::channels::kPathProvider, "documentsDirectory"},
    {engine::channels::kPackageInfo, "getAll"},
    {engine::channels::kWebView, "open"},
}};

void registerOnce() {
    static QTemporaryDir folder;
    static engine::PluginRegistry registry;
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    registry.registrarForPlugin(QStringLiteral("PreferencesPlugin"))
        .addPlugin(std::make_unique<shell::PreferencesPlugin>(
            registry.registrarForPlugin(QStringLiteral("PreferencesPlugin")),
            folder.filePath(QStringLiteral("preferences.json"))));
    shell::registerSoundPlugin(registry.registrarForPlugin(QStringLiteral("SoundPlugin")));
    shell::registerPathProviderPlugin(registry.registrarForPlugin(QStringLiteral("PathProviderPlugin")));
    shell::registerPackageInfoPlugin(registry.registrarForPlugin(QStringLiteral("PackageInfoPlugin")));
    shell::registerWebViewPlugin(registry.registrarForPlugin(QStringLiteral("WebViewPlugin")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzz::application();
    registerOnce();
    const QByteArray cbor(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QCborParserError error{};
    // A partial value from a failed parse is not used (Qt 6.4 can crash on it).
    QCborValue arguments = QCborValue::fromCbor(cbor, &error);
    if (error.error != QCborError::NoError) {
        arguments = QCborValue(QString::fromUtf8(cbor));
    }
    const Call& call = kCalls[data[0] % kCalls.size()];
    const QString channel = QString::fromLatin1(call.channel);
    (void)fuzz::callChannel(channel, QString::fromLatin1(call.method), arguments);
    if (call.channel == engine::channels::kPreferences) {
        // Keys are kept in the file; drop this one so the file stays small.
        (void)fuzz::callChannel(channel, QStringLiteral("remove"), arguments);
    }
    if (call.channel == engine::channels::kSound) {
        // Players are made per id on demand; free them so the run stays small.
        (void)fuzz::callChannel(channel, QStringLiteral("dispose"), arguments);
    }
    (void)shell::isOpenableUrl(QUrl(arguments.toMap().value(QStringLiteral("url")).toString()));
    return 0;
}
