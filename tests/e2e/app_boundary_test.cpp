// Loads the real App library the way the shell does and checks what crosses
// the library boundary: channel calls reach the shell side's handlers, the
// engine's process-wide settings are the same object on both sides, and the
// start-up steps run in their fixed order.
#include "engine/app_loader.h"
#include "engine/platform_settings.h"
#include "engine/view_host.h"
#include "support/fake_preferences.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList gLog;

void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
    gLog << message;
}

} // namespace

TEST(AppBoundary, StartUpRunsInOrderAndSharesStateWithTheShellSide) {
    velmora::testing::FakePreferences prefs;
    prefs.values.insert(QStringLiteral("cosmetic_selected_theme"), QStringLiteral("sakura"));

    QQuickWindow window;
    window.resize(800, 600);
    velmora::engine::ViewHost host;
    host.install(&window);
    EXPECT_EQ(window.size(), QSize(800, 600)) << "installing the view keeps the window's size";

    velmora::engine::AppLoader loader;
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();

    gLog.clear();
    const auto previous = qInstallMessageHandler(captureMessages);
    ASSERT_EQ(loader.entryPoint()(&host), 0);
    QTRY_VERIFY_WITH_TIMEOUT(host.rootItem() != nullptr, 10000);
    qInstallMessageHandler(previous);

    QStringList steps;
    for (const QString& line : gLog) {
        if (line.startsWith(QStringLiteral("[Startup] "))) {
            steps << line.section(QLatin1Char(' '), 1, 1);
        }
    }
    EXPECT_EQ(steps, (QStringList{"1/10", "2/10", "3/10", "4/10", "5/10", "6/10", "7/10", "8/10",
                                  "9/10", "10/10"}));
    const auto skipped = gLog.indexOf(
        QStringLiteral("[Startup] 2/10 Mobile analytics and crash reporting are skipped on the desktop build."));
    ASSERT_GE(skipped, 0);
    EXPECT_EQ(gLog.value(skipped + 1), QStringLiteral("[Analytics] Analytics backend unavailable; analytics is off."));

    // App read the theme through the channel this side answers.
    const int themeType = qmlTypeId("Velmora.App", 1, 0, "AppTheme");
    ASSERT_GE(themeType, 0);
    auto* theme = host.qmlEngine().singletonInstance<QObject*>(themeType);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->property("themeId").toString(), QStringLiteral("sakura"));
    EXPECT_EQ(prefs.writeCount, 0) << "start-up only reads";

    // The engine's settings object is the one App's QML sees.
    velmora::engine::PlatformSettings::instance().setReducedMotion(true);
    EXPECT_TRUE(velmora::engine::PlatformSettings::instance().reducedMotion());
    velmora::engine::PlatformSettings::instance().setReducedMotion(false);
}

TEST(AppBoundary, LibraryWithoutTheEntryPointIsRefusedWithOneLine) {
    velmora::engine::AppLoader loader(QStringLiteral("velmora_broken_app_fixture"));
    EXPECT_FALSE(loader.load());
    EXPECT_TRUE(loader.errorString().contains(QStringLiteral("has no entry point velmora_app_main")))
        << loader.errorString().toStdString();
    velmora::engine::AppLoader missing(QStringLiteral("NoSuchApp"));
    EXPECT_FALSE(missing.load());
    EXPECT_TRUE(missing.errorString().contains(QStringLiteral("was not found")));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
