// The coin flip screen's decisions against a real stage (no view): a stroke
// flips with a drawn ticket, the shown text is the ticket's face, the history
// and the analytics hear about it, a toss after the result records nothing,
// and leaving during a flip records the abandoned decision.
#include "app/coin/coin3d_stage_core.h"
#include "app/coin/coin_flip_screen_state.h"
#include "app/coin/coin_room_scene.h"
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "app/services/history_service.h"
#include "app/tactile/random_outcome_entropy.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"
#include "app/tactile/scripted_random_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmora;
using velmora::testing::FakePreferences;
using velmora::testing::ScriptedRandomSource;

// Keeps events in the order they arrive, so tests can check both which were logged and their
// sequence.
class RecordingSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperty(const QString&, const QString&) override {}
    QStringList names() const {
        QStringList out;
        for (const auto& e : events) {
            out << e.name;
        }
        return out;
    }
    std::vector<AnalyticsEvent> events;
};

class CoinFlipScreenStateTest : public ::testing::Test {
protected:
    // The services are installed before the screen is attached, so whatever it reports from then
    // on reaches these instances.
    void SetUp() override {
        AnalyticsService::setInstance(&analytics);
        HistoryService::setInstance(&history);
        DeviceIdService ids;
        velmora::testing::runTask(analytics.initialize(ids));
        // Drops anything logged during initialization, so that the first recorded event belongs to
        // the test's own decision.
        sink.events.clear();
        attach(state);
    }
    // The instances are members of this fixture, so the global pointers are cleared before those
    // members are destroyed.
    void TearDown() override {
        AnalyticsService::setInstance(nullptr);
        HistoryService::setInstance(nullptr);
    }
    // Gives the screen a real stage core and room, a surface size and scripted entropy. A failed
    // ASSERT returns only from this helper, but since SetUp calls it, the test body is then not
    // run.
    void attach(CoinFlipScreenState& screen) {
        QFile file(QStringLiteral(":/") + QString::fromLatin1(coin_room::kAssetPath));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        core = std::make_unique<Coin3dStageCore>(std::make_unique<CoinInlinePlanRunner>());
        core->attachRoom(std::make_unique<CoinRoomScene>(file.readAll(), 1.6));
        // The listener holds the screen by reference, so the screen must stay alive while the core
        // can still notify.
        core->setListener([&screen] { screen.controller()->notifyChanged(); });
        screen.controller()->attachStage(core.get());
        screen.setSurfaceSize(800, 600);
        // Heads, then seed 4321, for every ticket drawn.
        auto values = std::make_shared<ScriptedRandomSource>(std::deque<std::uint64_t>{0, 1, 0, 1});
        auto seeds = std::make_shared<ScriptedRandomSource>(std::deque<std::uint64_t>{4321, 99, 7, 8});
        screen.setEntropy(std::make_unique<RandomOutcomeEntropy>(values, seeds));
    }
    // Down and up at the same point, the middle of the 800 by 600 surface, so the stroke has no
    // length.
    void tap(CoinFlipScreenState& screen) {
        screen.pointerDown(0, 400, 300);
        screen.pointerUp(0, 400, 300);
    }
    // Steps the stage by hand for at most 3000 steps of 1/60 s, which is 50 simulated seconds
    // however fast the machine is. Events are processed after each step so that queued calls
    // arrive. The condition is read once more at the end, so one met on the very last step still
    // counts.
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            core->advance(1.0 / 60.0);
            QCoreApplication::processEvents();
        }
        return done();
    }
    // Decodes the raw preference value instead of asking the service, so it proves what was
    // written. A missing key reaches the decoder as an empty string.
    std::vector<HistoryEntry> stored() {
        return decodeHistory(preferences.values.value(HistoryService::kEntriesKey).toString().toStdString())
            .entries;
    }

    FakePreferences preferences;
    RecordingSink sink;
    // Holds a pointer to the sink, which is declared earlier and so is destroyed later.
    AnalyticsService analytics{&sink};
    HistoryService history;
    std::unique_ptr<Coin3dStageCore> core;
    // Declared last and so destroyed first, while the stage core it is attached to still exists.
    CoinFlipScreenState state;
};

TEST_F(CoinFlipScreenStateTest, ATapFlipsShowsTheTicketsFaceAndRecordsIt) {
    EXPECT_EQ(state.status(), QStringLiteral("Tap or Swipe"));
    EXPECT_FALSE(state.shareVisible());
    tap(state);
    EXPECT_TRUE(state.flipping());
    EXPECT_EQ(state.status(), QString());
    EXPECT_EQ(state.hint(), QStringLiteral("Fate is in the air..."));
    // A second stroke during the flip is ignored.
    tap(state);
    ASSERT_TRUE(runUntil([&] { return state.resultShown(); }));
    EXPECT_EQ(state.status(), QStringLiteral("HEADS"));
    EXPECT_EQ(state.stageLabel(),
              QStringLiteral("Result HEADS. Flick to toss the coin around, or use the Flip Again button below."));
    EXPECT_TRUE(state.shareVisible());
    EXPECT_FALSE(state.faceImage().isNull());
    EXPECT_EQ(state.confettiCount(), 1);
    // The entry may be written after the result is shown, so this polls for up to two seconds. A
    // size of exactly one also shows that the second tap added nothing, and makes index 0 valid
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().size() == 1; }, 2000));
    EXPECT_EQ(stored()[0].type(), QStringLiteral("coin"));
    EXPECT_EQ(stored()[0].result(), QStringLiteral("HEADS"));
    // Compares only the first two events, so others may follow them.
    EXPECT_EQ(sink.names().mid(0, 2),
              (QStringList{QStringLiteral("decision_started"), QStringLiteral("decision_completed")}));

    // After the result a swipe tosses the coin and decides nothing.
    ASSERT_TRUE(state.controller()->canToss());
    // An upward swipe of 200 pixels, from y = 400 to y = 200.
    state.pointerDown(0, 400, 400);
    state.pointerMove(0, 400, 300);
    state.pointerUp(0, 400, 200);
    EXPECT_FALSE(state.flipping());
    EXPECT_TRUE(core->playgroundAwake());
    runUntil([&] { return !core->playgroundAwake(); });
    // Leaves time for an unwanted history write to appear before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(state.impactCount(), 0) << "playground hits only tap lightly";

    // Only resets the screen: the phase goes back to idle and a new stroke is needed to flip.
    state.flipAgain();
    EXPECT_EQ(state.status(), QStringLiteral("Tap or Swipe"));
    EXPECT_EQ(core->phase(), CoinPhase::idle);
    // Leaving after a result records nothing more.
    state.close();
    EXPECT_FALSE(sink.names().contains(QStringLiteral("decision_abandoned")));
}

TEST_F(CoinFlipScreenStateTest, LeavingDuringAFlipRecordsTheAbandonedDecision) {
    tap(state);
    ASSERT_TRUE(state.flipping());
    state.close();
    ASSERT_EQ(sink.names().back(), QStringLiteral("decision_abandoned"));
    // This refers into the sink's vector, so it must be used before another event is logged, which
    // could move the elements.
    const auto& parameters = sink.events.back().parameters;
    // Searches by value, so the test does not depend on the parameter's name.
    const auto stage = std::find_if(parameters.begin(), parameters.end(),
                                    [](const auto& p) { return p.second.toString() == QStringLiteral("flipping"); });
    EXPECT_NE(stage, parameters.end());
    // The flip that ends after the screen closed writes no history.
    runUntil([&] { return core->phase() == CoinPhase::revealed; });
    QTest::qWait(50);
    EXPECT_TRUE(stored().empty());
}

TEST_F(CoinFlipScreenStateTest, AFlipThatFailsShowsNoResultAndKeepsTheStartForTheAbandonedEvent) {
    tap(state);
    // Disposing of the stage in mid-flip is what makes the flip fail.
    core->dispose();
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(state.flipping());
    // The status stays empty and does not fall back to the invitation to tap, so a failed flip
    // differs from an idle screen.
    EXPECT_EQ(state.status(), QString());
    EXPECT_FALSE(state.resultShown());
    EXPECT_TRUE(stored().empty());
    state.close();
    // The event is still logged although flipping is already false, so the started decision must
    // outlast the failure.
    EXPECT_EQ(sink.names().back(), QStringLiteral("decision_abandoned"));
}

} // namespace
