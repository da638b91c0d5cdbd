/*
 * Checks a theme change as a listener sees it: themeChanged fires once and the new id is set at
 * once, while the colours travel to the new palette and are sampled on colorsChanged. The second
 * test pins the blend at both ends and at its middle, on plain colours without a service.
 */
#include "app/app_theme.h"
#include "app/services/cosmetic_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QElapsedTimer>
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
    std::vector<QColor> seen;
    QObject::connect(&theme, &AppTheme::colorsChanged, [&] { seen.push_back(theme.primary()); });
    QElapsedTimer clock;
    clock.start();
    velmora::testing::runTask(service.selectTheme(QStringLiteral("neon")));
    EXPECT_EQ(themeChanged.count(), 1);
    EXPECT_EQ(theme.themeId(), QStringLiteral("neon"));
    EXPECT_TRUE(theme.isTransitioning());
    EXPECT_NE(theme.primary(), neonPrimary) << "colours move, they do not jump";

    QTRY_VERIFY_WITH_TIMEOUT(!theme.isTransitioning(), 5000);
    EXPECT_GE(clock.elapsed(), AppTheme::kTransitionMs);
    EXPECT_EQ(theme.background(), neonBackground);
    EXPECT_EQ(theme.primary(), neonPrimary);
    // Only greens strictly between 0x80 and 0xF4 count, so a jump straight to the target's 0xF4
    // would leave the count at zero.
    const auto between = std::count_if(seen.begin(), seen.end(), [&](const QColor& c) {
        return c != neonPrimary && c.green() > 0x80 && c.green() < 0xF4;
    });
    EXPECT_GT(between, 0) << "the primary passes through colours between the two themes";
}

TEST(AppTheme, MixIsLinearPerChannel) {
    const QColor a(0, 100, 200, 255);
    const QColor b(200, 100, 0, 55);
    EXPECT_EQ(AppTheme::mix(a, b, 0.0), a);
    EXPECT_EQ(AppTheme::mix(a, b, 1.0), b);
    const QColor half = AppTheme::mix(a, b, 0.5);
    // Halfway, red is (0 + 200) / 2 = 100 and alpha is (255 + 55) / 2 = 155: alpha is blended like
    // the colour channels.
    EXPECT_EQ(half.red(), 100);
    EXPECT_EQ(half.blue(), 100);
    EXPECT_EQ(half.alpha(), 155);
}
