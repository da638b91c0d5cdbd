/*
 * Drives the cosmetic sheet's state against real analytics and cosmetic services, with fake
 * preferences underneath and a sink that records what would be logged. The fixture initialises the
 * services and publishes them as the shared instances before a test builds the sheet. Picking a
 * theme then shows up in the selected theme, the stored value, the logged events and the user
 * property, and a failed write shows which of these still change.
 */
#include "app/services/analytics_service.h"
#include "app/services/cosmetic_service.h"
#include "app/services/device_id_service.h"
#include "app/ui/cosmetic_sheet.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include "app/ui/navigation/navigator.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using velmora::AnalyticsEvent;
using velmora::AnalyticsService;
using velmora::CosmeticService;
using velmora::CosmeticSheetState;
namespace events = velmora::analytics_events;

namespace {

// Keeps events and properties in arrival order, so tests can check both what was logged and how
// often.
class RecordingSink : public velmora::AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperty(const QString& name, const QString& value) override {
        properties.emplace_back(name, value);
    }
    std::vector<AnalyticsEvent> events;
    std::vector<std::pair<QString, QString>> properties;
};

// Work run in one pass may queue more for the next, so the queue is pumped a fixed twenty times
// instead of once.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
}

// The sheet's analytics, with a recording sink in place of the silent service.
struct Fixture {
    // Members are built top down and destroyed bottom up: the sink has to outlive the analytics
    // service that holds its address.
    velmora::testing::FakePreferences prefs;
    RecordingSink sink;
    AnalyticsService analytics{&sink};
    CosmeticService cosmetics;

    Fixture() {
        velmora::DeviceIdService ids;
        velmora::testing::runTask(analytics.initialize(ids));
        velmora::testing::runTask(cosmetics.initialize());
        // Published only after both services are initialised, so a sheet built later finds them
        // ready.
        AnalyticsService::setInstance(&analytics);
        CosmeticService::setInstance(&cosmetics);
    }
    ~Fixture() {
        // The services die with the fixture, so the shared pointers are cleared first and the next
        // test can't reach a dead object.
        AnalyticsService::setInstance(nullptr);
        CosmeticService::setInstance(nullptr);
    }
};

} // namespace

TEST(CosmeticSheetState, OpeningLogsOneViewOfTheTenThemes) {
    Fixture f;
    CosmeticSheetState sheet;
    settle();
    ASSERT_EQ(f.sink.events.size(), 1u);
    EXPECT_EQ(f.sink.events[0], events::cosmeticSheetViewed(10));
    EXPECT_EQ(sheet.themes().size(), 10);
}

TEST(CosmeticSheetState, UsingAThemeSelectsStoresAndLogsIt) {
    Fixture f;
    CosmeticSheetState sheet;
    settle();
    EXPECT_TRUE(velmora::testing::runTask(sheet.useThemeAsync(QStringLiteral("royal"))));
    settle();
    EXPECT_EQ(f.cosmetics.selectedThemeId(), QStringLiteral("royal"));
    EXPECT_EQ(f.prefs.values.value(CosmeticService::kSelectedThemeKey).toString(),
              QStringLiteral("royal"));
    // The view logged on opening plus the selection.
    ASSERT_EQ(f.sink.events.size(), 2u);
    EXPECT_EQ(f.sink.events[1],
              events::cosmeticSelected(QStringLiteral("theme"), QStringLiteral("royal"),
                                       QStringLiteral("Royal Velvet"),
                                       QStringLiteral("cosmetic_sheet")));
    ASSERT_EQ(f.sink.properties.size(), 1u);
    EXPECT_EQ(f.sink.properties[0].second, QStringLiteral("royal"));

    // A write that fails logs nothing; the sheet and the app still agree on
    // the theme in use, and the sheet says it was not kept.
    QSignalSpy snacks(&velmora::Navigator::instance(), &velmora::Navigator::snackBarRequested);
    // Both spies are attached after the successful choice, so they count only what the failed
    // write causes.
    QSignalSpy redraws(&sheet, &CosmeticSheetState::themesChanged);
    f.prefs.failWrites = true;
    // False means not stored, though the theme is still switched for this session.
    EXPECT_FALSE(velmora::testing::runTask(sheet.useThemeAsync(QStringLiteral("ocean"))));
    settle();
    EXPECT_EQ(f.sink.events.size(), 2u);
    EXPECT_EQ(sheet.activeThemeId(), QStringLiteral("ocean"));
    EXPECT_EQ(f.cosmetics.activeTheme().id, QStringLiteral("ocean"));
    EXPECT_GE(redraws.count(), 1);
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks[0][0].toString(), CosmeticSheetState::kNotKeptText);
    // An id the catalogue does not have is refused before anything happens.
    EXPECT_FALSE(velmora::testing::runTask(sheet.useThemeAsync(QStringLiteral("disco"))));
}
