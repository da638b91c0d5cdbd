// The dice roll screen's state without a view: its parameters, the flow of a
// roll as the stage reports it (history, analytics), a refused throw, a set
// without dice, the change of set coming back from the set-up page, holds on
// the arena and leaving during a throw.
#include "app/dice/dice_roll_screen_state.h"
#include "app/dice/dice_setup_screen_state.h"
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "app/services/history_service.h"
#include "support/fake_preferences.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "support/settle.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmora;
using velmora::testing::FakePreferences;

// Keeps only the event names, in the order they arrive; parameters and user properties are
// dropped.
class RecordingSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { names << event.name; }
    void setUserProperty(const QString&, const QString&) override {}
    QStringList names;
};

// Installs its own analytics and history services as the global instances for one test, so the
// screen state reaches them as it would in the app.
class DiceRollScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsService::setInstance(&analytics);
        HistoryService::setInstance(&history);
        DeviceIdService ids;
        velmora::testing::runTask(analytics.initialize(ids));
        // Whatever the start of analytics logged is dropped, so a test sees only the events of its
        // own rolls.
        sink.names.clear();
    }
    void TearDown() override {
        // Background work may still use the services, so it has to end before the instances are
        // taken away and the members destroyed.
        EXPECT_TRUE(velmora::testing::settleDetachedTasks());
        AnalyticsService::setInstance(nullptr);
        HistoryService::setInstance(nullptr);
    }
    // Decodes what was written to the preferences instead of asking the service, so a result that
    // never reached storage is noticed.
    std::vector<HistoryEntry> stored() {
        return decodeHistory(preferences.values.value(HistoryService::kEntriesKey).toString().toStdString())
            .entries;
    }
    // The order d6, d8, d12, d20 is what the state expects in its list of counts.
    static QVariantList counts(int d6, int d8 = 0, int d12 = 0, int d20 = 0) { return {d6, d8, d12, d20}; }

    FakePreferences preferences;
    // Declared before the analytics service, which holds a pointer to it, so the sink is built
    // first and destroyed last.
    RecordingSink sink;
    AnalyticsService analytics{&sink};
    HistoryService history;
};

// The test plays the stage itself by calling stageReadyChanged and stageResult. The empty list of
// counts leaves the set to the mode, here two d6.
TEST_F(DiceRollScreenStateTest, CrapsRollsAreJudgedWrittenAndReported) {
    DiceRollScreenState state;
    state.configure(QStringLiteral("craps"), {}, {}, QStringLiteral("classicWhite"));
    EXPECT_EQ(state.title(), QStringLiteral("Craps"));
    EXPECT_EQ(state.roomId(), QStringLiteral("table"));
    EXPECT_FALSE(state.canRoll()) << "loading";
    // Pressing before the stage is ready must not start anything.
    state.rollFromButton();
    EXPECT_FALSE(state.rolling());
    state.stageReadyChanged(true);
    EXPECT_EQ(state.rollLabel(), QStringLiteral("START Craps"));
    state.rollFromButton();
    EXPECT_TRUE(state.rolling());
    EXPECT_EQ(state.rollLabel(), QStringLiteral("IN FLIGHT"));
    EXPECT_FALSE(state.shareVisible());
    state.stageResult(DiceRollOutcome({3, 4}));
    EXPECT_FALSE(state.rolling());
    EXPECT_EQ(state.heroText(), QStringLiteral("7"));
    EXPECT_EQ(state.statusTitle(), QStringLiteral("7 \u2014 natural!"));
    EXPECT_EQ(state.statusColor(), QColor::fromRgba(DiceRollSession::kWinColor));
    EXPECT_EQ(state.announcement(), QStringLiteral("Rolled 3 + 4 = 7. 7 \u2014 natural!"));
    EXPECT_TRUE(state.shareVisible());
    EXPECT_EQ(state.shareDetail(), QStringLiteral("2d6 \u00B7 3 + 4"));
    // The entry is written after stageResult has returned, so the test runs the event loop until
    // it appears, for two seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().size() == 1; }, 2000));
    EXPECT_EQ(stored()[0].type(), QStringLiteral("dice_craps"));
    EXPECT_EQ(stored()[0].result(), QStringLiteral("3 + 4 = 7 (2d6)"));
    EXPECT_EQ(sink.names, (QStringList{QStringLiteral("decision_started"), QStringLiteral("decision_completed")}));
    // A late answer of the refused controller call changes nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(state.hasResult());
    // The roll was completed, so leaving now does not count as abandoning it.
    state.close();
    EXPECT_FALSE(sink.names.contains(QStringLiteral("decision_abandoned")));
}

TEST_F(DiceRollScreenStateTest, AThrowTheStageRefusesEndsQuietly) {
    DiceRollScreenState state;
    state.configure(QStringLiteral("custom"), counts(1), {}, {});
    state.stageReadyChanged(true);
    state.rollFromButton();
    ASSERT_TRUE(state.rolling());
    // No stage is mounted: the controller's roll fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.rolling(); }, 2000));
    EXPECT_FALSE(state.hasResult());
    EXPECT_EQ(sink.names, QStringList{QStringLiteral("decision_started")});
    EXPECT_TRUE(stored().empty());
    state.close();
    EXPECT_FALSE(sink.names.contains(QStringLiteral("decision_abandoned")));
}

TEST_F(DiceRollScreenStateTest, ASetWithoutDiceIsRefusedWithAMessage) {
    // One negative count spoils the whole set, even if another is positive, as with -1 d6 and 2
    // d8.
    for (const QVariantList& given : {counts(0), counts(-1, 2), counts(0, 0, 0, -3)}) {
        DiceRollScreenState state;
        state.configure(QStringLiteral("custom"), given, {}, {});
        state.stageReadyChanged(true);
        QSignalSpy snack(&state, &DiceRollScreenState::snackBarRequested);
        state.rollFromButton();
        state.pointerDown(0, 100, 100);
        state.pointerUp(0, 100, 100);
        EXPECT_FALSE(state.rolling());
        // The button gives one message, and the press with its release gives one more, not two.
        ASSERT_EQ(snack.size(), 2);
        EXPECT_EQ(snack[0][0].toString(), DiceRollSession::noDiceMessage());
        EXPECT_EQ(state.refusal(), DiceRollSession::noDiceMessage());
        // A refused set is turned away before the roll is logged as started.
        EXPECT_TRUE(sink.names.isEmpty());
    }
}

TEST_F(DiceRollScreenStateTest, AChangedSetClearsTheResultAndTheSameSetKeepsIt) {
    DiceRollScreenState state;
    state.configure(QStringLiteral("custom"), counts(2), QStringLiteral("street_cash"), QStringLiteral("themed"));
    // The last 11 characters are the part of the subtitle that names the finish.
    EXPECT_EQ(state.subtitle().right(11), QStringLiteral("THEME COLOR"));
    state.stageReadyChanged(true);
    state.rollFromButton();
    state.stageResult(DiceRollOutcome({5, 5}));
    EXPECT_EQ(state.eyebrow(), QStringLiteral("MATCHING DICE!"));
    EXPECT_EQ(state.celebrationCount(), 1);

    // An invalid variant stands for leaving the set-up page without a choice and changes nothing.
    state.applySelection(QVariant());
    EXPECT_TRUE(state.hasResult()) << "back without a choice";
    // The dice are still two d6, so the result stays although room and finish change. Only another
    // set of dice makes the old result meaningless, as the 3d6 below shows.
    state.applySelection(DiceSetupScreenState::selectionToVariant(
        {DiceSpec::twoD6(), DiceFinish::classicWhite, QStringLiteral("cyber_rolls")}));
    EXPECT_TRUE(state.hasResult());
    EXPECT_EQ(state.roomId(), QStringLiteral("cyber_rolls"));
    state.applySelection(DiceSetupScreenState::selectionToVariant(
        {DiceSpec::multi(DieKind::d6, 3), DiceFinish::classicWhite, QStringLiteral("table")}));
    EXPECT_FALSE(state.hasResult());
    EXPECT_FALSE(state.shareVisible());
    EXPECT_EQ(state.rollLabel(), QStringLiteral("ROLL 3d6"));
    EXPECT_EQ(state.setCardText(), QStringLiteral("SET  3D6  \u00B7  RANGE 3\u201318"));
}

TEST_F(DiceRollScreenStateTest, HoldsOnTheArena) {
    DiceRollScreenState state;
    // An empty list of counts is not a set without dice: the screen falls back to a set that can
    // be thrown.
    state.configure(QStringLiteral("custom"), {}, {}, {});
    state.setArenaSize(800, 500);
    state.pointerDown(0, 400, 250);
    EXPECT_FALSE(state.holding()) << "ignored while loading";
    state.stageReadyChanged(true);
    state.pointerDown(0, 400, 250, false);
    EXPECT_FALSE(state.holding()) << "a secondary button orbits the camera";
    state.pointerDown(0, 400, 250);
    EXPECT_TRUE(state.holding());
    // A hold that has not moved yet already shows 18% power.
    EXPECT_EQ(state.powerText(), QStringLiteral("POWER 18% \u2014 RELEASE TO TOSS"));
    state.pointerDown(1, 200, 250);
    EXPECT_FALSE(state.holding()) << "a second finger cancels the hold";
    // The first finger is lifted 150 units away from where it went down, yet nothing is thrown,
    // because the cancelled hold does not come back.
    state.pointerUp(0, 400, 100);
    EXPECT_FALSE(state.rolling());
    state.pointerDown(0, 400, 250);
    // The pointer moved about 4.5 units, which still counts as not moved. The throw then uses the
    // fixed strength 0.28 instead of the power shown during the hold.
    state.pointerUp(0, 404, 248);
    EXPECT_TRUE(state.rolling()) << "a press that never moved throws with the button's stroke";
    EXPECT_DOUBLE_EQ(state.session().lastStrength(), 0.28);
    state.pointerDown(0, 400, 250);
    EXPECT_FALSE(state.holding()) << "no holds during a throw";

    // Leaving during the throw reports it abandoned, once.
    state.close();
    // Closing again must be harmless, so the count below stays at one.
    state.close();
    EXPECT_EQ(sink.names.count(QStringLiteral("decision_abandoned")), 1);
}

} // namespace
