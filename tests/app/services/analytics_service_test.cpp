/*
 * Checks analytics from three sides: the event builders by name and parameter order, the service's
 * bookkeeping with and without a sink, and the device id that outlives a single service instance.
 * The service is initialised with the id service before it logs, and each call is run to its end
 * before the counts are read. Persistent state goes through the fake preferences, which count
 * reads and writes and can be edited or made to fail between steps.
 */
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using velmora::AnalyticsEvent;
using velmora::AnalyticsService;
using velmora::testing::FakePreferences;
using velmora::testing::runTask;
namespace events = velmora::analytics_events;

namespace {

class RecordingSink : public velmora::AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperty(const QString& name, const QString& value) override {
        properties.emplace_back(name, value);
    }
    std::vector<AnalyticsEvent> events;
    std::vector<std::pair<QString, QString>> properties;
};

// Keeps the names in event order and drops the values, so comparing two lists checks the order of
// the parameters as well as their presence.
QStringList parameterNames(const AnalyticsEvent& event) {
    QStringList names;
    for (const auto& [name, value] : event.parameters) {
        names << name;
    }
    return names;
}

} // namespace

TEST(AnalyticsCatalogue, EventNamesAndParameterOrder) {
    struct Case {
        AnalyticsEvent event;
        const char* name;
        QStringList parameters;
    };
    const Case cases[] = {
        {events::appFirstOpen(QStringLiteral("en-US"), QStringLiteral("12")), "app_first_open_our",
         {"device_lang", "device_model", "os_version"}},
        {events::secondSessionStart(30), "second_session_start", {"hours_since_first_open"}},
        {events::sessionResume(5), "session_resume", {"seconds_in_background"}},
        {events::decisionStarted(QStringLiteral("coin"), 2), "decision_started",
         {"decision_type", "option_count"}},
        {events::decisionCompleted(QStringLiteral("coin"), 2, 900), "decision_completed",
         {"decision_type", "option_count", "time_ms"}},
        {events::activationMoment(), "activation_moment", {"event_source"}},
        {events::decisionAbandoned(QStringLiteral("wheel"), 4, QStringLiteral("spinning")),
         "decision_abandoned", {"decision_type", "option_count", "at_stage"}},
        {events::cosmeticSheetViewed(10), "cosmetic_sheet_viewed", {"source", "option_count"}},
        {events::cosmeticSelected(QStringLiteral("theme"), QStringLiteral("neon"),
                                  QStringLiteral("Neon Arcade"), QStringLiteral("cosmetic_sheet")),
         "cosmetic_selected", {"cosmetic_type", "cosmetic_id", "cosmetic_name", "source"}},
        {events::shareCardGenerated(QStringLiteral("coin"), 12), "share_card_generated",
         {"card_type", "time_to_render_ms"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.event.name, QString::fromLatin1(c.name));
        EXPECT_EQ(parameterNames(c.event), c.parameters) << c.name;
    }
    // Index 1 is device_model. Both arguments are empty here, so the value comes from the builder
    // itself.
    EXPECT_EQ(events::appFirstOpen({}, {}).parameters[1].second.toString(), QStringLiteral("macos"));
    EXPECT_EQ(events::cosmeticSheetViewed(3).parameters[0].second.toString(),
              QStringLiteral("home_palette"));
}

TEST(AnalyticsService, WithoutASinkNothingIsReadWrittenOrSent) {
    FakePreferences prefs;
    // Built without a sink, the service stays disabled even after initialize. The calls below
    // cover logging and bookkeeping alike, so a stored marker or a read made before the enabled
    // check would show up in the counters.
    AnalyticsService service;
    velmora::DeviceIdService ids;
    runTask(service.initialize(ids));
    EXPECT_FALSE(service.isEnabled());
    runTask(service.logAppFirstOpenOur());
    runTask(service.maybeLogSecondSessionStart());
    runTask(service.logSessionResume(3));
    runTask(service.logDecisionStarted(QStringLiteral("coin"), 2));
    runTask(service.logDecisionCompleted(QStringLiteral("coin"), 2, 800));
    runTask(service.logDecisionAbandoned(QStringLiteral("flipping"), QStringLiteral("coin"), 2));
    runTask(service.logCosmeticSheetViewed(10));
    runTask(service.logCosmeticSelected(QStringLiteral("neon"), QStringLiteral("Neon Arcade"),
                                        QStringLiteral("theme"), QStringLiteral("cosmetic_sheet")));
    runTask(service.logShareCardGenerated(QStringLiteral("coin"), 10));
    runTask(service.logShare());
    EXPECT_EQ(prefs.readCount, 0);
    EXPECT_EQ(prefs.writeCount, 0);
    EXPECT_TRUE(prefs.values.isEmpty());
}

TEST(AnalyticsService, BookkeepingRulesRunOnlyWithASink) {
    FakePreferences prefs;
    RecordingSink sink;
    AnalyticsService service(&sink);
    QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    // The lambda captures now by reference, so each later assignment to now moves the service's
    // clock too.
    service.setClock([&] { return now; });
    velmora::DeviceIdService ids;
    runTask(service.initialize(ids));
    ASSERT_TRUE(service.isEnabled());

    runTask(service.logAppFirstOpenOur());
    runTask(service.logAppFirstOpenOur());
    ASSERT_EQ(sink.events.size(), 1u) << "the first open is recorded once";

    // 23 * 3600 + 3599 = 86399 seconds, one short of 24 hours, which truncates to 23 whole hours.
    // The single second added further down makes 86400, exactly 24, the value the event then
    // carries.
    now = now.addSecs(23 * 3600 + 3599);
    runTask(service.maybeLogSecondSessionStart());
    EXPECT_EQ(sink.events.size(), 1u) << "23 whole hours are not enough";
    now = now.addSecs(1);
    runTask(service.maybeLogSecondSessionStart());
    // The repeat comes when the time condition still holds, so only the memory of having logged
    // once can keep the count at two.
    runTask(service.maybeLogSecondSessionStart());
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1], events::secondSessionStart(24));

    // The first completion adds two events, itself and the activation, and the second adds one: 2
    // + 2 + 1 = 5. The indexes are then 2 for the first completion, 3 for the activation and 4 for
    // the second completion.
    runTask(service.logDecisionCompleted(QStringLiteral("dice"), 3, 1200));
    runTask(service.logDecisionCompleted(QStringLiteral("dice"), 3, 1300));
    ASSERT_EQ(sink.events.size(), 5u);
    EXPECT_EQ(sink.events[3], events::activationMoment()) << "activation follows the first completion only";

    runTask(service.logCosmeticSelected(QStringLiteral("neon"), QStringLiteral("Neon Arcade"),
                                        QStringLiteral("theme"), QStringLiteral("cosmetic_sheet")));
    // Selecting a cosmetic adds a sixth event and also sets one user property, whose value is the
    // id and not the display name. The final count of six therefore leaves no room for an event
    // from logShare.
    ASSERT_EQ(sink.properties.size(), 1u);
    EXPECT_EQ(sink.properties[0].second, QStringLiteral("neon"));
    runTask(service.logShare());
    EXPECT_EQ(sink.events.size(), 6u) << "logShare records nothing";
}

TEST(DeviceIdService, CreatesKeepsAndReplacesEmptyIds) {
    // The pattern accepts only lower-case hex without braces, with 4 as the version digit and 8,
    // 9, a or b as the variant digit.
    static const QRegularExpression uuid4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    FakePreferences prefs;
    velmora::DeviceIdService first;
    const QString id = runTask(first.get());
    EXPECT_TRUE(uuid4.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(prefs.values.value(velmora::DeviceIdService::kDeviceIdKey).toString(), id);
    EXPECT_EQ(runTask(first.get()), id);
    EXPECT_EQ(runTask(first.get()), id) << "the cached id survives being handed out";
    velmora::DeviceIdService second;
    EXPECT_EQ(runTask(second.get()), id) << "instances share the key";

    // The store is changed behind the services' backs, so a new instance does the reading; one
    // that has already answered may return its cached id.
    prefs.values.insert(velmora::DeviceIdService::kDeviceIdKey, QStringLiteral("not-a-uuid"));
    velmora::DeviceIdService odd;
    EXPECT_EQ(runTask(odd.get()), QStringLiteral("not-a-uuid")) << "a stored value is used as it is";

    // The key exists but holds an empty string, which counts as having no id: a new one is
    // generated, different from the first.
    prefs.values.insert(velmora::DeviceIdService::kDeviceIdKey, QString());
    velmora::DeviceIdService empty;
    const QString replaced = runTask(empty.get());
    EXPECT_TRUE(uuid4.match(replaced).hasMatch());
    EXPECT_NE(replaced, id);

    prefs.values.clear();
    // With the store empty and writes failing, the caller still gets a valid id, though it can't
    // be kept for the next instance.
    prefs.failWrites = true;
    velmora::DeviceIdService unwritable;
    EXPECT_TRUE(uuid4.match(runTask(unwritable.get())).hasMatch()) << "a failed write is ignored";
}
