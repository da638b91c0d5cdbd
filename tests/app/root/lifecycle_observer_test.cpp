/*
 * Drives the observer through lifecycle states on a hand-moved clock and reads the outcome from a
 * recording sink. A state that leaves the foreground stores a time, and a resume turns it into
 * whole seconds, reports them if there is at least one, and clears it. The remaining tests feed
 * the observer from the process-wide settings object and check how Qt application states map to
 * lifecycle states.
 */
#include "app/app_lifecycle_observer.h"
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "support/fake_preferences.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using velmora::AnalyticsEvent;
using velmora::AnalyticsService;
using velmora::AppLifecycleObserver;
using velmora::engine::LifecycleState;

namespace {

class RecordingSink : public velmora::AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override {
        names << event.name;
        if (event.name == QStringLiteral("session_resume")) {
            resumeSeconds = event.parameters.at(0).second.toLongLong();
        }
    }
    void setUserProperty(const QString&, const QString&) override {}
    QStringList names;
    qint64 resumeSeconds = 0;
};

// A started analytics service with a sink, so the observer's calls are visible.
struct Fixture {
    // Members are built in this order and destroyed in reverse, so the sink exists before the
    // analytics service that points to it and outlives it, and the same holds for that service and
    // the observer. The observer's clock captures this fixture, so a test moves time by assigning
    // now; a copied fixture would still read the original's clock.
    velmora::testing::FakePreferences prefs;
    RecordingSink sink;
    AnalyticsService analytics{&sink};
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    AppLifecycleObserver observer{analytics, [this] { return now; }};

    void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
    }
    int resumes() const { return sink.names.count("session_resume"); }
};

} // namespace

TEST(AppLifecycleObserver, ResumeEventNeedsAWholeSecondInTheBackground) {
    struct Case {
        const char* name;
        // A negative number of seconds stands for an advance of 999 ms, which whole seconds can't
        // express.
        std::vector<std::pair<LifecycleState, int>> steps; // state, seconds to advance before it
        int resumeEvents;
        qint64 lastSeconds;
    };
    // In the case with several states the clock advances 0, 4, 4 and 2 seconds. Counting from the
    // first state gives 4 + 4 + 2 = 10; counting from the last pause would give 2.
    const Case cases[] = {
        {"pause and resume in the same second", {{LifecycleState::Paused, 0}, {LifecycleState::Resumed, 0}}, 0, 0},
        {"a 999 ms pause", {{LifecycleState::Paused, 0}, {LifecycleState::Resumed, -1}}, 0, 0},
        {"resume without a pause", {{LifecycleState::Resumed, 5}}, 0, 0},
        {"several states keep the first time",
         {{LifecycleState::Inactive, 0}, {LifecycleState::Hidden, 4}, {LifecycleState::Paused, 4},
          {LifecycleState::Resumed, 2}},
         1, 10},
        {"the held time is cleared by a resume",
         {{LifecycleState::Hidden, 0}, {LifecycleState::Resumed, 3}, {LifecycleState::Resumed, 60}},
         1, 3},
        {"detached changes nothing", {{LifecycleState::Detached, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Start the service with its sink so events are recorded.
        velmora::DeviceIdService ids;
        bool started = false;
        [&]() -> QCoro::Task<void> {
            co_await f.analytics.initialize(ids);
            started = true;
        }();
        f.settle();
        ASSERT_TRUE(started);
        for (const auto& [state, seconds] : c.steps) {
            // Time moves before the state is delivered, so the observer sees the new time when it
            // handles that state.
            f.now = seconds >= 0 ? f.now.addSecs(seconds) : f.now.addMSecs(999);
            f.observer.didChangeAppLifecycleState(state);
            f.settle();
        }
        EXPECT_EQ(f.resumes(), c.resumeEvents) << c.name;
        // Every resume runs the second-session rule, which reads its two keys.
        const auto resumed = std::count_if(c.steps.begin(), c.steps.end(),
                                           [](const auto& s) { return s.first == LifecycleState::Resumed; });
        // This is a lower bound because the count covers the fixture's whole life, including reads
        // made before the steps. For cases with no resume it demands nothing.
        EXPECT_GE(f.prefs.readCount, 2 * resumed) << c.name;
        // Zero marks a case that expects no resume event, so there is no duration to compare.
        if (c.lastSeconds > 0) {
            // The last resume event carries the whole seconds.
            EXPECT_EQ(f.sink.resumeSeconds, c.lastSeconds) << c.name;
        }
    }
}

TEST(AppLifecycleObserver, FollowsTheProcessLifecycleState) {
    Fixture f;
    f.observer.attach(velmora::engine::PlatformSettings::instance());
    velmora::engine::PlatformSettings::instance().setLifecycleState(LifecycleState::Hidden);
    // Asserted first, because the check after the resume would also pass if no time had ever been
    // stored.
    ASSERT_TRUE(f.observer.pauseTime().has_value());
    velmora::engine::PlatformSettings::instance().setLifecycleState(LifecycleState::Resumed);
    EXPECT_FALSE(f.observer.pauseTime().has_value());
}

TEST(PlatformSettings, MapsQtApplicationStates) {
    using velmora::engine::PlatformSettings;
    EXPECT_EQ(PlatformSettings::fromApplicationState(Qt::ApplicationActive), LifecycleState::Resumed);
    EXPECT_EQ(PlatformSettings::fromApplicationState(Qt::ApplicationInactive), LifecycleState::Inactive);
    EXPECT_EQ(PlatformSettings::fromApplicationState(Qt::ApplicationHidden), LifecycleState::Hidden);
    EXPECT_EQ(PlatformSettings::fromApplicationState(Qt::ApplicationSuspended), LifecycleState::Paused);
}
