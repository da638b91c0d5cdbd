// The quest screen's turn flow over a scripted dice source: what the views
// read before, during and after turns, to a win, a loss and a quest left or
// closed while a die rolls.
#include "app/quest/screen/quest_roll_screen_state.h"
#include "app/platform/errors.h"
#include "app/services/audio_service.h"
#include "app/services/device_id_service.h"
#include "support/fake_preferences.h"
#include "support/recording_analytics_sink.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>
#include <functional>

namespace velmora {
namespace {

using testing::FakePreferences;
using RecordingSink = testing::RecordingAnalyticsSink;
using testing::runTask;


// Faces in order; while `hold` is set a roll waits for the test.
struct DiceScript {
    // A face is taken when roll() is called, not when a held roll resumes, so the order of calls
    // decides who gets which face.
    std::deque<int> faces;
    bool hold = false;
    // Room for one waiting roll. Tests empty it with std::exchange before resuming, so a handle
    // found here later belongs to a new roll.
    std::coroutine_handle<> held;
    QList<int> rolledSides;
};

class ScriptedDice : public QuestDiceSource {
public:
    // The script is shared with the fixture, so a test can still read and resume it after the
    // screen has destroyed this source.
    explicit ScriptedDice(std::shared_ptr<DiceScript> script) : _script(std::move(script)) {}

    QCoro::Task<DiceRollOutcome> roll(DiceSpec spec) override {
        // Everything is taken before the wait: the screen may be gone after it.
        std::shared_ptr<DiceScript> script = _script;
        // Records the first die of the spec, even for a roll that is later held or fails.
        script->rolledSides << sides(spec.dice().front());
        std::optional<int> face;
        // An empty script is not an error yet: the roll still waits if held, and throws after the
        // wait.
        if (!script->faces.empty()) {
            face = script->faces.front();
            script->faces.pop_front();
        }
        if (script->hold) {
            // The raw pointer stays valid across the suspension because the local `script` in the
            // coroutine frame holds a share.
            co_await Hold{script.get()};
        }
        if (!face) {
            throw StateError("3D dice are not mounted");
        }
        co_return DiceRollOutcome({*face});
    }
    void show(const DiceSpec&) override {}

private:
    struct Hold {
        DiceScript* script;
        // Suspends unconditionally, as `hold` was already checked before this is awaited.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { script->held = handle; }
        void await_resume() const noexcept {}
    };
    std::shared_ptr<DiceScript> _script;
};

class QuestRollScreenStateTest : public ::testing::Test {
protected:
    QuestRollScreenStateTest() {
        runTask(analytics.initialize(deviceIds));
        // The services are installed before the screen is built, so it finds them from its first
        // use on.
        AnalyticsService::setInstance(&analytics);
        HistoryService::setInstance(&history);
        AudioService::setInstance(&audio);
        screen = std::make_unique<QuestRollScreenState>(std::make_unique<ScriptedDice>(script), 11);
        screen->setDiceReady(true);
    }
    ~QuestRollScreenStateTest() override {
        // The screen goes first because closing it mid-quest reports an event. The instances are
        // cleared next, while the services they point to still exist.
        screen.reset();
        AnalyticsService::setInstance(nullptr);
        HistoryService::setInstance(nullptr);
        AudioService::setInstance(nullptr);
    }

    void choose(int hero, int approach) {
        screen->selectHero(hero);
        screen->selectApproach(approach);
    }
    // One tap on the die panel, run until the turn is committed.
    void turn(std::initializer_list<int> faces) {
        // Faces are used in roll order, the player's first and then the enemy's: {20, 1} is a 20
        // against a 1.
        script->faces.insert(script->faces.end(), faces);
        screen->rollRoom();
        QElapsedTimer clock;
        clock.start();
        // The turn includes a pause before the enemy's die, so the event loop has to run. The 5 s
        // limit makes a stuck turn fail the assertion below.
        while (screen->run().isRolling() && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_FALSE(screen->run().isRolling());
    }
    std::vector<HistoryEntry> historyEntries() {
        // Waits for the first preferences write before reading. When none comes, the passes run
        // out and the read goes ahead, which is how a test can expect no entries.
        for (int i = 0; i < 200 && prefs.writeCount == 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return runTask(history.getEntries());
    }
    // Gives up silently at the time limit, so callers check the outcome themselves. A condition
    // that is constantly false makes it a plain delay with events running.
    static void waitFor(const std::function<bool()>& condition, int ms = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    QString caption() const { return screen->diePanel().value("caption").toString(); }

    FakePreferences prefs;
    // Declared before `analytics`, which is constructed with its address.
    RecordingSink sink;
    AnalyticsService analytics{&sink};
    DeviceIdService deviceIds;
    HistoryService history;
    AudioService audio;
    std::shared_ptr<DiceScript> script = std::make_shared<DiceScript>();
    std::unique_ptr<QuestRollScreenState> screen;
};

TEST_F(QuestRollScreenStateTest, AWonQuestShowsEveryRoomDoneAndItsResult) {
    choose(0, 3); // Lantern Warden, Dare
    EXPECT_EQ(screen->phase(), "setup");
    EXPECT_EQ(screen->appBarAction().value("tooltip"), "New quest");
    screen->start();
    EXPECT_EQ(screen->phase(), "running");
    EXPECT_EQ(screen->viewKey(), "run-0");
    EXPECT_EQ(screen->appBarAction().value("tooltip"), "Leave quest");
    EXPECT_EQ(caption(), "Tap the die to face the Key Imp.");
    EXPECT_TRUE(screen->diePanel().value("tappable").toBool());

    // Perfect fate strikes against harmless threats: one turn a room, two for the last.
    for (int t = 0; t < 6 && screen->phase() == "running"; ++t) {
        turn({20, 1});
        // The winning turn ends the running phase, so its caption is no longer a roll summary and
        // is skipped.
        if (screen->phase() == "running") {
            EXPECT_EQ(caption(), QString("You rolled 20  \u2022  %1 rolled 1").arg(screen->run().room().enemy));
        }
    }
    ASSERT_EQ(screen->phase(), "complete");
    // Six turns of two dice each. The threat dice are d6, d8, d8, d12, then d20 twice, because the
    // last room takes two turns.
    EXPECT_EQ(script->rolledSides, (QList<int>{20, 6, 20, 8, 20, 8, 20, 12, 20, 20, 20, 20}))
        << "the player's d20, then each room's threat die";
    const QVariantMap done = screen->complete();
    EXPECT_EQ(done.value("title"), "Mythic Clear");
    EXPECT_TRUE(done.value("won").toBool());
    EXPECT_EQ(done.value("emoji"), "\U0001F451");
    const QVariantList boxes = done.value("dieBoxes").toList();
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(boxes[4].toMap().value("label"), "D20") << "the last room's threat die";
    EXPECT_EQ(boxes[4].toMap().value("value"), "1");
    EXPECT_EQ(boxes[3].toMap().value("value"), "20");
    for (const QVariant& tile : screen->mapTiles(false, 72)) {
        EXPECT_EQ(tile.toMap().value("state"), "done");
        EXPECT_EQ(tile.toMap().value("emoji"), "\u2713");
    }
    // The trigger goes from 0 to 1 on a win; a lost quest leaves it at 0.
    EXPECT_EQ(screen->confettiTrigger(), 1);
    EXPECT_EQ(screen->battle().value("moment"), "hero_victory");

    const auto entries = historyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type(), "quest_roll");
    EXPECT_EQ(entries[0].result(), QString("Mythic Clear - %1 renown").arg(screen->run().stats().renown));
    EXPECT_EQ(entries[0].options().value().front(), "Lantern Warden");
    EXPECT_EQ(sink.names(), (QStringList{"cosmetic_selected", "decision_started", "decision_completed", "activation_moment"}));
}

TEST_F(QuestRollScreenStateTest, ALostQuestIsAForcedRetreat) {
    choose(0, 3);
    screen->start();
    // The limit of eight turns keeps a quest that never ends from looping forever; the phase check
    // after the loop then fails.
    for (int t = 0; t < 8 && screen->phase() == "running"; ++t) {
        turn({1, 6}); // a stumbling dare against the imp's best
    }
    ASSERT_EQ(screen->phase(), "complete");
    const QVariantMap done = screen->complete();
    EXPECT_EQ(done.value("title"), "Forced Retreat");
    EXPECT_FALSE(done.value("won").toBool());
    EXPECT_EQ(done.value("text"), "Renown 0 before the run went sideways.");
    EXPECT_EQ(screen->confettiTrigger(), 0);
    EXPECT_EQ(screen->battle().value("moment"), "hero_defeat");
    const auto entries = historyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].result(), "Forced Retreat - 0 renown");

    // Again keeps the hero and the approach.
    screen->start();
    // The quest starts again straight from the complete phase, without another choose().
    EXPECT_EQ(screen->phase(), "running");
    EXPECT_EQ(screen->run().hero().id, "warden");
    EXPECT_EQ(screen->run().approach().id, "dare");
}

TEST_F(QuestRollScreenStateTest, WhileADieRollsThePanelAndTheCardsWait) {
    choose(1, 0); // Map Seeker, Scout
    screen->start();
    // Set before rollRoom(), so the player's die is already parked when the call returns and the
    // rolling state can be read.
    script->hold = true;
    script->faces = {3, 4};
    screen->rollRoom();
    EXPECT_TRUE(screen->run().isRolling());
    const QVariantMap rolling = screen->diePanel();
    EXPECT_EQ(rolling.value("label"), "Rolling Quest Roll die");
    EXPECT_EQ(rolling.value("stateText"), "Rolling");
    EXPECT_FALSE(rolling.value("tappable").toBool());
    EXPECT_EQ(caption(), "Map Seeker rolls D6.");
    for (const QVariant& card : screen->approaches()) {
        EXPECT_FALSE(card.toMap().value("enabled").toBool());
    }
    // A disabled card could still be tapped through the call itself, so the state has to refuse
    // the change as well.
    screen->selectApproach(3);
    EXPECT_EQ(screen->run().approach().id, "scout") << "no change while rolling";

    // `held` is emptied before the resume, so the wait below ends when the enemy's roll parks and
    // not on the stale handle.
    std::exchange(script->held, {}).resume();
    waitFor([&] { return bool(script->held); });
    ASSERT_TRUE(script->held) << "the enemy's die rolls after the pause";
    EXPECT_EQ(caption(), "You rolled 3  \u2022  Key Imp rolling\u2026");
    EXPECT_EQ(screen->diePanel().value("toastText"), "You rolled 3");
    // Cleared while the enemy's die is parked. That roll still needs its resume, but later ones
    // would not wait.
    script->hold = false;
    std::exchange(script->held, {}).resume();
    waitFor([&] { return !screen->run().isRolling(); });
    EXPECT_EQ(screen->run().turn(), 2);
    EXPECT_TRUE(screen->diePanel().value("tappable").toBool());
}

TEST_F(QuestRollScreenStateTest, ALeftQuestsTurnNeverWritesIntoTheNextOne) {
    choose(0, 1);
    screen->start();
    script->hold = true;
    script->faces = {8, 6};
    screen->rollRoom();
    screen->triggerAppBarAction(); // leave
    EXPECT_EQ(screen->phase(), "setup");
    // A second quest is running when the first one's die lands, so a late result would have a live
    // run to damage.
    screen->start();
    std::exchange(script->held, {}).resume();
    // Long enough for the old turn to carry on if it were going to, which gives the checks below
    // something to catch.
    waitFor([] { return false; }, 400);
    EXPECT_EQ(screen->log(), QStringList{"Lantern Warden enters the first room."});
    EXPECT_FALSE(screen->run().isRolling());
    EXPECT_EQ(screen->run().turn(), 1);
    // There are two starts but no completed or abandoned event between them.
    EXPECT_EQ(sink.names(), (QStringList{"cosmetic_selected", "decision_started", "decision_started"})) << "leaving reports nothing";
}

TEST_F(QuestRollScreenStateTest, ClosingMidTurnAbandonsTheRoomAndTheLateRollGoesNowhere) {
    choose(2, 2);
    screen->start();
    turn({12, 1});
    turn({12, 1}); // the imp falls: room 2
    // The index counts from 0, so 1 is the second room, reported as "room_2" in the event below.
    ASSERT_EQ(screen->run().roomIndex(), 1);
    script->hold = true;
    script->faces = {5};
    screen->rollRoom();
    // Destroys the screen and its dice source while the roll is parked. The handle survives in the
    // fixture's script, and the roll holds its own share of that script.
    screen.reset();
    std::exchange(script->held, {}).resume();
    waitFor([] { return false; }, 400);
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[2].name, "decision_abandoned");
    EXPECT_TRUE(std::any_of(sink.events[2].parameters.begin(), sink.events[2].parameters.end(),
                            [](const auto& p) { return p.first == "at_stage" && p.second == "room_2"; }));
    EXPECT_TRUE(historyEntries().empty());
}

TEST_F(QuestRollScreenStateTest, TheDiePanelWaitsForTheTable) {
    // Undoes the readiness set by the fixture's constructor, so the panel is seen as it is before
    // the table loads.
    screen->setDiceReady(false);
    screen->start();
    const QVariantMap waking = screen->diePanel();
    EXPECT_EQ(waking.value("stagePill"), "Loading dice");
    EXPECT_EQ(waking.value("stateText"), "Waking");
    EXPECT_FALSE(waking.value("tappable").toBool());
    // Ignored while the dice are not ready, so no turn starts and no face is needed in the script.
    screen->rollRoom();
    EXPECT_FALSE(screen->run().isRolling());
    screen->setDiceReady(true);
    // No hero or approach was chosen here, so the d6 comes from the screen's initial selection.
    EXPECT_EQ(screen->diePanel().value("stagePill"), "DICE d6");
    EXPECT_EQ(screen->diePanel().value("stateText"), "Tap die");
}

} // namespace
} // namespace velmora
