/*
 * Tests which addresses the browser authorization plugin lets through, first on the URL check
 * alone and then over the channel. The opener is a lambda that records each URL, so no browser
 * starts and the test sees exactly what would have been handed on.
 */
#include "channel_call.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/system_browser_plugin.h"

#include <QCborMap>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using velmora::engine::MethodReply;
using velmora::engine::Messenger;

namespace {

MethodReply call(const QString& method, const QString& url) {
    QCborMap args;
    args[QStringLiteral("url")] = url;
    return velmora::testing::callChannel(velmora::engine::channels::kBrowserAuthorization, method, args);
}

} // namespace

TEST(SystemBrowserPlugin, OpensOnlyHttpsOrLoopbackAddresses) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://id.velmora.test/authorize?state=s&code_challenge=c", true},
        {"http://127.0.0.1:17545/callback", true},
        {"http://localhost:8080/", true},
        {"http://[::1]:8080/", true},
        {"http://id.velmora.test/authorize", false},
        {"http://192.168.1.2/authorize", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"https://user:pw@id.velmora.test/", false},
        {"ftp://id.velmora.test/", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(velmora::shell::isOpenableAuthorizationUrl(QUrl(text, QUrl::StrictMode)), expected) << text;
    }
    // Apart from its length of 25 + 16384 = 16409 characters the address is acceptable, so length
    // alone must get it refused.
    EXPECT_FALSE(velmora::shell::isOpenableAuthorizationUrl(
        QUrl("https://id.velmora.test/?" + QString(16384, 'a'))));
}

TEST(SystemBrowserPlugin, HandsOnlyCheckedAddressesToTheDesktop) {
    velmora::engine::PluginRegistry registry;
    QList<QUrl> opened;
    velmora::shell::registerSystemBrowserPlugin(
        registry.registrarForPlugin("BrowserAuthorizationPlugin"), [&](const QUrl& url) {
            opened << url;
            return true;
        });
    const MethodReply good = call("openAuthorization", "https://id.velmora.test/authorize?state=abc");
    EXPECT_TRUE(good.isSuccess());
    EXPECT_TRUE(good.value().isTrue());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().host(), "id.velmora.test");

    // A shell metacharacter stays a URL character; a refused address is not echoed back.
    for (const char* refused : {"file:///tmp/x", "https://id.velmora.test/a b", "https://id.velmora.test/;$(id)", "https://id.velmora.test/`id`",
                                "javascript:alert(1)"}) {
        const MethodReply reply = call("openAuthorization", refused);
        // Semicolon, dollar sign and parentheses are legal in a URL path, unlike the raw space and
        // backquote in the neighbouring entries.
        if (QString(refused).contains("$(id)")) {
            EXPECT_TRUE(reply.isSuccess());
            continue;
        }
        EXPECT_FALSE(reply.isSuccess()) << refused;
        EXPECT_FALSE(reply.errorMessage().contains(refused)) << refused;
    }
    // The first good address and the $(id) one make 2, so no refused address reached the opener.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last().toString(QUrl::FullyEncoded), "https://id.velmora.test/;$(id)");
    // This address would pass the check, so the failure comes from the method name.
    EXPECT_FALSE(call("openUrl", "https://id.velmora.test/").isSuccess());
}
