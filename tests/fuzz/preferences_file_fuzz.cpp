// The preferences file as the preferences plugin reads it at start-up.
#include "channel_call.h"
#include "engine/channel_names.h"
#include "fuzz_support.h"
#include "shell/plugins/preferences_plugin.h"

#include <QCborMap>
#include <QFile>
#include <QTemporaryDir>

using namespace velmora;

// Writes the input out as a preferences file, starts a plugin on it, then asks for three keys and
// sets one through the channel. The replies are dropped, since the target looks for crashes and
// hangs. The application object comes first because callChannel may wait on an event loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::application();
    static QTemporaryDir folder;
    static engine::PluginRegistry registry;
    static int run = 0;
    // A new file each time: QSettings caches files by name and modification time.
    const QString path = folder.filePath(QStringLiteral("preferences-%1.json").arg(++run));
    {
        // The scope closes the file, so its bytes are written out before the plugin opens it.
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    {
        shell::PreferencesPlugin plugin(
            registry.registrarForPlugin(QStringLiteral("PreferencesPlugin")), path);
        const QString channel = QString::fromLatin1(engine::channels::kPreferences);
        for (const char* key : {"history_entries", "a", "theme"}) {
            QCborMap args;
            args[QStringLiteral("key")] = QString::fromLatin1(key);
            (void)fuzz::callChannel(channel, QStringLiteral("get"), args);
        }
        QCborMap args;
        args[QStringLiteral("key")] = QStringLiteral("written");
        args[QStringLiteral("value")] = true;
        (void)fuzz::callChannel(channel, QStringLiteral("set"), args);
    }
    // The plugin's scope has ended by now, so nothing it writes while closing can follow the
    // removal.
    QFile::remove(path);
    return 0;
}
