/*
 * Tests the shell's plugins from the outside, by sending method calls over their channels and
 * reading the replies. Calls reach a plugin through the process-wide messenger and not through a
 * registry object, so each test keeps its registry alive in a local variable for as long as it
 * calls. The preferences cases work on real files in a temporary folder and cover value types
 * across a restart, damaged content and failed writes.
 */
#include "channel_call.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"
#include "engine/plugin_registry.h"
#include "shell/plugin_registration.h"
#include "shell/plugins/desktop_plugins.h"
#include "shell/plugins/preferences_plugin.h"

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using velmora::engine::MethodReply;
using velmora::engine::Messenger;

namespace {

MethodReply call(const char* channel, const QString& method, const QCborMap& args = {}) {
    return velmora::testing::callChannel(channel, method, args);
}

// A preferences plugin on `path`, answering the channel while it lives.
struct PreferencesOn {
    // The registry member is already constructed when this body runs. The plugin is built with the
    // same registrar that then takes ownership of it, so it lives as long as this struct.
    explicit PreferencesOn(const QString& path) {
        auto& registrar = registry.registrarForPlugin(QStringLiteral("PreferencesPlugin"));
        registrar.addPlugin(std::make_unique<velmora::shell::PreferencesPlugin>(registrar, path));
    }
    velmora::engine::PluginRegistry registry;
};

QCborMap keyArgs(const QString& key) {
    QCborMap args;
    args[QStringLiteral("key")] = key;
    return args;
}

// Extends keyArgs, so both calls name the key in the same way. The value travels as a QCborValue
// and keeps its own type: setArgs("flag", true) gives {"key": "flag", "value": true} with a real
// boolean.
QCborMap setArgs(const QString& key, const QCborValue& value) {
    QCborMap args = keyArgs(key);
    args[QStringLiteral("value")] = value;
    return args;
}

} // namespace

TEST(PluginRegistration, SixteenPluginsInTheFixedOrder) {
    velmora::engine::PluginRegistry registry;
    velmora::shell::registerPlugins(registry, nullptr);
    const QStringList expected{
        QStringLiteral("SoundPlugin"),           QStringLiteral("FileSelectorPlugin"),
        QStringLiteral("MobileAnalyticsPlugin"), QStringLiteral("AnalyticsCorePlugin"),
        QStringLiteral("CrashReportingPlugin"),  QStringLiteral("GlSurfacePlugin"),
        QStringLiteral("BrowserAuthorizationPlugin"), QStringLiteral("SecureStoragePlugin"),
        QStringLiteral("OpenIdClientPlugin"),    QStringLiteral("PackageInfoPlugin"),
        QStringLiteral("PathProviderPlugin"),    QStringLiteral("ShareSheetPlugin"),
        QStringLiteral("PreferencesPlugin"),     QStringLiteral("UrlLauncherPlugin"),
        QStringLiteral("WebViewPlugin"),         QStringLiteral("WindowRaisePlugin")};
    // The registry and the published name list are compared with the same expected list, so a
    // plugin added to just one of them, or in another position, fails here.
    EXPECT_EQ(registry.registeredPluginClassNames(), expected);
    EXPECT_EQ(velmora::shell::pluginClassNames(), expected);
    // Asking again hands back the same registrar and keeps the order.
    EXPECT_EQ(&registry.registrarForPlugin(QStringLiteral("SoundPlugin")),
              &registry.registrarForPlugin(QStringLiteral("SoundPlugin")));
    // A lookup that created a second entry for SoundPlugin would make this 17.
    EXPECT_EQ(registry.registeredPluginClassNames().size(), 16);

    // Plugins that are never started refuse every call; the web view has none.
    EXPECT_EQ(call(velmora::engine::channels::kMobileAnalytics, QStringLiteral("logEvent"))
                  .errorCode(),
              QStringLiteral("unavailable"));
    EXPECT_EQ(call(velmora::engine::channels::kWebView, QStringLiteral("open")).errorCode(),
              QStringLiteral("unavailable"));
    // The secure-storage plugin answers its channel (here: a call without key).
    EXPECT_EQ(call(velmora::engine::channels::kSecureStorage, QStringLiteral("read")).errorCode(),
              QStringLiteral("bad_arguments"));
    const MethodReply package = call(velmora::engine::channels::kPackageInfo, QStringLiteral("getAll"));
    ASSERT_TRUE(package.isSuccess());
    EXPECT_EQ(package.value().toMap().value(QStringLiteral("appName")).toString(),
              QStringLiteral("Velmora"));
}

TEST(UrlLauncher, OnlyHttpAndHttpsAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {{"https://velmora.app/privacy/", true},
                          {"http://example.com", true},
                          {"HTTPS://EXAMPLE.COM/x", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"mailto:someone@example.com", false},
                          {"https://", false},
                          {"not a url", false}};
    for (const Case& c : cases) {
        // StrictMode makes QUrl reject malformed text instead of repairing it, so each case is
        // judged as it is written.
        EXPECT_EQ(velmora::shell::isOpenableUrl(QUrl(QString::fromLatin1(c.url), QUrl::StrictMode)),
                  c.openable)
            << c.url;
    }

    // The same rule has to hold on the channel, where a refusal arrives as an error code and not
    // as a false value.
    velmora::engine::PluginRegistry registry;
    velmora::shell::registerUrlLauncher(registry);
    QCborMap args;
    args[QStringLiteral("url")] = QStringLiteral("file:///etc/passwd");
    const MethodReply refused = call(velmora::engine::channels::kUrlLauncher, QStringLiteral("openUrl"), args);
    EXPECT_EQ(refused.errorCode(), QStringLiteral("unsupported_url"));
}

TEST(PreferencesPlugin, KeepsTypesAndReportsFailedWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        // The end of this block destroys the registry, so the next block starts with a new plugin
        // that has to find the values through the path.
        const PreferencesOn registry(path);

        const char* channel = velmora::engine::channels::kPreferences;
        // A key that was never stored reads as null, the same as a removed key further down.
        EXPECT_TRUE(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("missing")))
                        .value()
                        .isNull());
        ASSERT_TRUE(call(channel, QStringLiteral("set"), setArgs(QStringLiteral("flag"), true))
                        .isSuccess());
        // The text looks like a JSON array on purpose: it has to come back as this string and not
        // as a parsed list.
        ASSERT_TRUE(call(channel, QStringLiteral("set"),
                         setArgs(QStringLiteral("text"), QStringLiteral("[1,2]")))
                        .isSuccess());
        ASSERT_TRUE(call(channel, QStringLiteral("set"), setArgs(QStringLiteral("count"), 42))
                        .isSuccess());
    }
    {
        // A second plugin on the same file reads the values back with their types.
        const PreferencesOn registry(path);
        const char* channel = velmora::engine::channels::kPreferences;
        EXPECT_TRUE(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("flag"))).value().isBool());
        EXPECT_EQ(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("text"))).value().toString(),
                  QStringLiteral("[1,2]"));
        // toInteger also converts a double, so this holds whether 42 comes back from the file as
        // an integer or as a floating-point number.
        EXPECT_EQ(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("count"))).value().toInteger(),
                  42);
        ASSERT_TRUE(call(channel, QStringLiteral("remove"), keyArgs(QStringLiteral("flag"))).isSuccess());
        EXPECT_TRUE(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("flag"))).value().isNull());
    }
    {
        // A store that cannot be written (its file is a folder) says so.
        const QString blocked = dir.filePath(QStringLiteral("blocked.json"));
        // A folder at the path blocks the write whatever rights the account has, while a read-only
        // file could still be written by root.
        ASSERT_TRUE(QDir().mkpath(blocked));
        const PreferencesOn registry(blocked);
        const MethodReply reply = call(velmora::engine::channels::kPreferences, QStringLiteral("set"),
                                       setArgs(QStringLiteral("k"), QStringLiteral("v")));
        EXPECT_EQ(reply.kind(), MethodReply::Kind::Error);
        EXPECT_EQ(reply.errorCode(), QStringLiteral("write_failed"));
    }
}

// Runs the same writes against a file that is damaged before the plugin exists and one that is
// damaged under a live plugin. Both cases must end alike: the bad bytes moved to one side file,
// and a new file holding the last value written.
TEST(PreferencesPlugin, DamagedFileIsSetAsideAndEveryWriteReportsItsOwnOutcome) {
    // Neither the leading 0x01 byte nor the unquoted words are legal JSON, so the content cannot
    // be parsed.
    const QByteArray garbage("\x01{not json at all");
    struct Case {
        const char* name;
        bool damagedWhileRunning;
    };
    for (const Case c : {Case{"damaged before start", false}, Case{"damaged while running", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves just this
        // lambda. The QFile is flushed and closed when the lambda returns, so the bytes are in
        // place before the plugin's next call.
        const auto writeGarbage = [&] {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(garbage);
        };
        if (!c.damagedWhileRunning) {
            writeGarbage();
        }
        const PreferencesOn registry(path);
        const char* channel = velmora::engine::channels::kPreferences;
        if (c.damagedWhileRunning) {
            // The plugin writes a good file first, so the garbage replaces content that it
            // produced itself and may still remember.
            ASSERT_TRUE(call(channel, QStringLiteral("set"), setArgs(QStringLiteral("a"), 1)).isSuccess());
            writeGarbage();
        }

        // Every write after the damage succeeds and says so.
        for (const char* theme : {"neon", "frost"}) {
            // The first write meets the damage, the second meets the file that the first one left.
            // Two different themes are used so that reading back "frost" proves the second write
            // took effect.
            const MethodReply reply = call(channel, QStringLiteral("set"),
                                           setArgs(QStringLiteral("cosmetic_selected_theme"),
                                                   QString::fromLatin1(theme)));
            EXPECT_TRUE(reply.isSuccess()) << theme << " " << reply.errorCode().toStdString();
        }
        EXPECT_EQ(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("cosmetic_selected_theme")))
                      .value()
                      .toString(),
                  QStringLiteral("frost"));

        // The damaged bytes are kept beside the file, untouched.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("preferences.json.damaged-*")});
        // This must stop the test when nothing matched, because front() below needs a non-empty
        // list. A single match after two writes also shows that the second write set nothing
        // aside.
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), garbage);

        // A fresh plugin on the new file reads the last write without setting anything aside.
        const PreferencesOn second(path);
        EXPECT_EQ(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("cosmetic_selected_theme")))
                      .value()
                      .toString(),
                  QStringLiteral("frost"));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("preferences.json.damaged-*")}).size(), 1);
    }
}

// One plugin lives through both the failure and the recovery, so an error kept over from the first
// write would show up in the second.
TEST(PreferencesPlugin, AFailedWriteDoesNotFailTheNextOne) {
    // Declared before the registry and therefore destroyed after it, so the folder exists for as
    // long as the plugin does.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    const PreferencesOn registry(path);
    const char* channel = velmora::engine::channels::kPreferences;

    // The file's place is taken by a folder for one write, then freed again.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(call(channel, QStringLiteral("set"), setArgs(QStringLiteral("k"), 1)).errorCode(),
              QStringLiteral("write_failed"));
    // rmdir removes only an empty folder, so this also fails if the refused write left something
    // inside it.
    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_TRUE(call(channel, QStringLiteral("set"), setArgs(QStringLiteral("k"), 2)).isSuccess());
    // The second write uses 2 and not 1, so the value of the refused write cannot pass for the new
    // one.
    EXPECT_EQ(call(channel, QStringLiteral("get"), keyArgs(QStringLiteral("k"))).value().toInteger(), 2);
}
