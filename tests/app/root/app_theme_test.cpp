#include "app/app_theme.h"
#include "app/services/cosmetic_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using velmora::AppTheme;
using velmora::CosmeticService;

TEST(AppTheme, ReColoursOverTwoHundredMilliseconds) {
    velmora::testing::FakePreferences prefs;
    CosmeticService service;
    velmora::testing::runTask(service.initialize());
    AppTheme theme(service);
    const QColor classicBackground(0x0A, 0x05, 0x0A);
    const QColor neonBackground(0x03, 0x07, 0x12);
    const QColor neonPrimary(0x25, 0xF4, 0xEE);
    ASSERT_EQ(theme.background(), classicBackground);

    QSignalSpy themeChanged(&theme, &AppTheme::themeChanged);
    velmora::testing::runTask(service.selectTheme(QStringLiteral("neon")));
    EXPECT_EQ(themeChanged.count(), 1);
    EXPECT_EQ(theme.themeId(), QStringLiteral("neon"));
    EXPECT_TRUE(theme.isTransitioning());
    EXPECT_NE(theme.primary(), neonPrimary) << "colours move, they do not jump";

    QTest::qWait(AppTheme::kTransitionMs / 2);
    const QColor midway = theme.primary();
    EXPECT_NE(midway, neonPrimary);
    EXPECT_GT(midway.green(), 0x80) << "halfway from 0x80 towards 0xF4";

    QTest::qWait(AppTheme::kTransitionMs);
    EXPECT_FALSE(theme.isTransitioning());
    EXPECT_EQ(theme.background(), neonBackground);
    EXPECT_EQ(theme.primary(), neonPrimary);
}

TEST(AppTheme, MixIsLinearPerChannel) {
    const QColor a(0, 100, 200, 255);
    const QColor b(200, 100, 0, 55);
    EXPECT_EQ(AppTheme::mix(a, b, 0.0), a);
    EXPECT_EQ(AppTheme::mix(a, b, 1.0), b);
    const QColor half = AppTheme::mix(a, b, 0.5);
    EXPECT_EQ(half.red(), 100);
    EXPECT_EQ(half.blue(), 100);
    EXPECT_EQ(half.alpha(), 155);
}
