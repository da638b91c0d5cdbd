// Plays every mini game to its end in the app's real root view under X: from
// the home card through the screens with pointer and keyboard input, ending
// with the game's history entry. With VELMORA_SCREENSHOTS set it also writes
// the screenshots of each screen in its layouts.
#include "app/minigames/bracket/bracket_screen_state.h"
#include "app/minigames/duel/duel_screen_state.h"
#include "app/minigames/match_cache/match_cache_screen_state.h"
#include "app/minigames/ostrelle/ostrelle_screen_state.h"
#include "app/services/analytics_event.h"
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "app/services/history_service.h"
#include "app/ui/navigation/navigator.h"
#include "support/recording_analytics_sink.h"
#include "support/run_task.h"
#include "app/home/screen_harness.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using velmora::testing::ScreenHarness;

namespace velmora {
namespace {

// Each test gets its own sink, analytics service and app harness. Members are destroyed in reverse
// order of declaration, so the harness with its window goes first, then the service, then the sink
// the service points to. Keep that order when adding members.
class MinigameScreens : public ::testing::Test {
protected:
    // The service is initialized to completion before it becomes the global instance, so the
    // screens a test loads later find it ready. The device id service is needed only for that call
    // and is a local.
    void SetUp() override {
        DeviceIdService ids;
        testing::runTask(analytics.initialize(ids));
        AnalyticsService::setInstance(&analytics);
    }
    // The global pointer refers to a member of this fixture. TearDown runs before members are
    // destroyed, so clearing it here keeps the pointer from outliving the service, and the harness
    // is taken down with no instance set.
    void TearDown() override { AnalyticsService::setInstance(nullptr); }

    // The parameters of every event of this name, in order.
    std::vector<std::map<QString, QVariant>> eventsNamed(const QString& name) {
        // Queued work gets a turn first, so an event still waiting in the loop can reach the sink
        // before the copy is taken.
        QCoreApplication::processEvents();
        std::vector<std::map<QString, QVariant>> found;
        for (const AnalyticsEvent& event : sink.events) {
            if (event.name == name) {
                // The copy into std::map lets tests read parameters with at(), which throws on a
                // missing key and so fails the test instead of yielding an empty value.
                found.emplace_back(event.parameters.begin(), event.parameters.end());
            }
        }
        return found;
    }

    // Returns null when the page is not found, when the property is absent, or when it holds an
    // object of another type. Callers therefore assert on the result before they use it.
    template <typename State> State* stateOf(const QString& page, const char* property) {
        QObject* object = harness.find(page);
        return object ? qobject_cast<State*>(object->property(property).value<QObject*>()) : nullptr;
    }

    // A fatal assertion ends only the function it stands in. When the item cannot be clicked, the
    // failure is recorded but the calling test goes on with its next line.
    void clickNamed(const QString& name) { ASSERT_TRUE(harness.clickVisible(name)) << name.toStdString(); }

    // The key completes the object name, so "bracket" clicks home_card_tap_bracket. The settle
    // gives the opened page time to arrive before its items are looked up.
    void openHomeCard(const QString& key) {
        clickNamed(QStringLiteral("home_card_tap_") + key);
        harness.settle(450);
    }

    // The key goes to the window, which passes it to whichever item has focus, so a test must
    // place the focus first.
    void press(Qt::Key key) { QTest::keyClick(harness.window(), key); }

    void type(const QString& text) {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n')) {
                press(Qt::Key_Return);
            } else {
                // The character travels as the event's text with no key code, so symbols such as
                // the angle brackets of a tag need no key mapping. A line break is the exception
                // above and is sent as a real Return key, which lets the same helper fill a
                // multi-line box.
                QTest::sendKeyEvent(QTest::KeyAction::Click, harness.window(), Qt::Key_unknown, c,
                                    Qt::NoModifier);
            }
        }
    }

    // The newest history entry once the write has landed.
    nlohmann::json newestEntry(const QString& type) {
        // Stays null if the wait runs out. Calling value() on a null entry throws, so a missing
        // history entry fails the test at its first read.
        nlohmann::json found;
        harness.waitUntil([&] {
            const QString raw = harness.preferences.values.value(HistoryService::kEntriesKey).toString();
            if (raw.isEmpty()) {
                return false;
            }
            // Exceptions are switched off, so text that does not parse gives a discarded value.
            // That is no array, and the wait simply polls again.
            const auto entries = nlohmann::json::parse(raw.toStdString(), nullptr, false);
            // The array and emptiness checks must come before the index. An entry of another type
            // at the front counts as not written yet, because the newest entry is expected first.
            if (!entries.is_array() || entries.empty() || entries[0]["type"] != type.toStdString()) {
                return false;
            }
            found = entries[0];
            return true;
        });
        return found;
    }

    // Without the variable this returns before the settle, so a normal run does not get the extra
    // 700 ms. Tests must not lean on a screenshot call for the time a transition needs.
    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (folder.isEmpty()) {
            return;
        }
        harness.settle(700);
        const QImage image = harness.window()->grabWindow();
        // The name "hub_wide" becomes minigames_hub_wide.png. The folder has to exist already, as
        // saving an image does not create it, and a failed save fails the test.
        EXPECT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("minigames_%1.png").arg(name))));
    }

    testing::RecordingAnalyticsSink sink;
    AnalyticsService analytics{&sink};
    ScreenHarness harness;
};

// Four names make two matches and a final, and each of the three is decided in a different way: a
// click on a card, the Fate button and the keyboard.
TEST_F(MinigameScreens, BracketOfFourNamesReachesItsChampion) {
    harness.loadApp(1280, 800);
    openHomeCard(QStringLiteral("bracket"));
    auto* bracket = stateOf<BracketScreenState>(QStringLiteral("bracketScreen"), "bracketState");
    ASSERT_NE(bracket, nullptr);
    shoot(QStringLiteral("bracket_setup_wide"));

    clickNamed(QStringLiteral("bracket_size_4"));
    // Four typed names, one per line; the typed text is what the bracket reads.
    harness.click(harness.visibleItem(QStringLiteral("bracket_choices")));
    // Selecting everything first makes the typed names replace whatever the box already holds.
    // Otherwise they would be mixed with it and the parsed options would differ.
    QTest::keyClick(harness.window(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("<b>Tea</b>\nCoffee\nJuice\nMilk"));
    // The tag in the first name must come back as plain characters, which shows that the input is
    // not read as rich text.
    EXPECT_EQ(bracket->tournament().parseOptions(),
              (QStringList{"<b>Tea</b>", "Coffee", "Juice", "Milk"}));
    EXPECT_FALSE(bracket->tournament().presetPool().has_value());
    // START by keyboard: Tab out of the box onwards to the button, then Space.
    for (int i = 0; i < 12 && harness.window()->activeFocusItem() != harness.visibleItem(QStringLiteral("bracket_start")); ++i) {
        press(Qt::Key_Tab);
    }
    press(Qt::Key_Space);
    ASSERT_TRUE(harness.waitUntil([&] { return bracket->phase() == QLatin1String("battle"); }));
    harness.settle(400);
    shoot(QStringLiteral("bracket_battle_wide"));

    // Round 1: the left card by pointer, then Fate; the final by keyboard.
    EXPECT_EQ(harness.visibleItem(QStringLiteral("bracket_heading"))->property("text").toString(),
              "Round 1 - Match 1 of 2");
    clickNamed(QStringLiteral("bracket_card_left"));
    harness.settle(400);
    clickNamed(QStringLiteral("bracket_fate"));
    // Fate does not decide at once. The state stays in resolving until the pick lands, which is
    // why the next line waits for the round to change.
    EXPECT_TRUE(bracket->resolving());
    // Both matches of round 1 are decided by then, so with four names round 2 is the final.
    ASSERT_TRUE(harness.waitUntil([&] { return bracket->tournament().round() == 2; }));
    harness.settle(400);
    QQuickItem* right = harness.visibleItem(QStringLiteral("bracket_card_right"));
    ASSERT_NE(right, nullptr);
    // Focus is set directly so that Space acts on the right card, wherever the focus was after the
    // round changed.
    right->forceActiveFocus();
    // Copied before the key press, because that press decides the match and the name is needed
    // afterwards to compare with the champion.
    const QString finalist = bracket->rightContender();
    press(Qt::Key_Space);
    ASSERT_TRUE(harness.waitUntil([&] { return bracket->phase() == QLatin1String("complete"); }));
    EXPECT_EQ(bracket->championName(), finalist);
    shoot(QStringLiteral("bracket_champion_wide"));

    const nlohmann::json entry = newestEntry(QStringLiteral("bracket"));
    EXPECT_EQ(QString::fromStdString(entry.value("result", "")), finalist);
    ASSERT_EQ(entry["options"].size(), 4u);
    const auto completed = eventsNamed(QStringLiteral("decision_completed"));
    // The sink is new for each test, so a count of one also catches a completion that is reported
    // twice. The check runs before the second bracket is started below.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].at(QStringLiteral("decision_type")).toString(), "bracket");
    EXPECT_EQ(completed[0].at(QStringLiteral("option_count")).toInt(), 4);

    // The champion view at a column and a compact window.
    harness.resize(400, 800);
    shoot(QStringLiteral("bracket_champion_column"));
    clickNamed(QStringLiteral("bracket_again"));
    harness.settle(400);
    clickNamed(QStringLiteral("bracket_start"));
    harness.resize(360, 640);
    shoot(QStringLiteral("bracket_battle_compact"));
}

TEST_F(MinigameScreens, DuelIsPlayedToAGoalWithThePointer) {
    harness.loadApp(1280, 800);
    openHomeCard(QStringLiteral("duel"));
    auto* duel = stateOf<DuelScreenState>(QStringLiteral("duelScreen"), "duelState");
    ASSERT_NE(duel, nullptr);
    // The set-up is shown at four window sizes before any input. The last resize returns to the
    // column size, in which the duel is then played.
    shoot(QStringLiteral("duel_setup_wide"));
    harness.resize(400, 800);
    harness.settle(300);
    shoot(QStringLiteral("duel_setup_column"));
    harness.resize(600, 500);
    harness.settle(300);
    shoot(QStringLiteral("duel_setup_compact"));
    harness.resize(700, 420);
    harness.settle(300);
    shoot(QStringLiteral("duel_setup_short"));
    harness.resize(400, 800);
    harness.settle(300);

    // Names by keyboard; Enter in a field starts the duel.
    harness.click(harness.visibleItem(QStringLiteral("duel_option_a_input")));
    // The spaces around the name are deliberate. The option is expected back as "Beach day", and
    // the history entry must hold the trimmed form too.
    type(QStringLiteral("  Beach day "));
    harness.click(harness.visibleItem(QStringLiteral("duel_option_b_input")));
    type(QStringLiteral("Museum"));
    press(Qt::Key_Return);
    ASSERT_TRUE(harness.waitUntil([&] { return duel->phase() == QLatin1String("game"); }));
    EXPECT_EQ(duel->optionA(), "Beach day");
    harness.settle(200);
    shoot(QStringLiteral("duel_arena_column"));

    // Strike the puck from behind in whichever half it is, then let it score.
    QQuickItem* arena = harness.visibleItem(QStringLiteral("duel_arena"));
    ASSERT_NE(arena, nullptr);
    const QPointF puck = duel->puck();
    // The puck position is a fraction of the arena. A puck at y 0.5 counts as top and is tapped at
    // 0.48, which in an arena 400 high is pixel 192. In the lower half the tap lies 0.02 below it.
    // Either way it falls on the side facing away from the middle and drives the puck towards the
    // far goal.
    const bool top = puck.y() <= 0.5;
    const QPointF tap(puck.x() * arena->width(), (puck.y() + (top ? -0.02 : 0.02)) * arena->height());
    // Mouse events take window coordinates, so the point is mapped out of the arena first. Press
    // and release hit the same spot and make a tap, not a drag.
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, arena->mapToScene(tap).toPoint());
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, arena->mapToScene(tap).toPoint());
    // The puck travels in real time, so this wait is given fifteen seconds.
    ASSERT_TRUE(harness.waitUntil([&] { return duel->phase() == QLatin1String("winner"); }, 15000));
    const nlohmann::json entry = newestEntry(QStringLiteral("duel"));
    // Either side may score, so the entry is compared with the winner the state reports and not
    // with a fixed name.
    EXPECT_EQ(QString::fromStdString(entry.value("result", "")), duel->winnerName());
    EXPECT_EQ(entry["options"], nlohmann::json::array({"Beach day", "Museum"}));
    shoot(QStringLiteral("duel_winner_column"));
    harness.resize(1280, 800);
    shoot(QStringLiteral("duel_winner_wide"));
    clickNamed(QStringLiteral("duel_play_again"));
    // Playing again leads back to the set-up and not straight into a new game.
    EXPECT_EQ(duel->phase(), "setup");
}

TEST_F(MinigameScreens, MatchCacheBoardIsClearedFromItsState) {
    harness.loadApp(1280, 800);
    openHomeCard(QStringLiteral("time_wasters"));
    shoot(QStringLiteral("hub_wide"));
    harness.resize(400, 800);
    shoot(QStringLiteral("hub_column"));
    clickNamed(QStringLiteral("timewasters_tile_match_cache"));
    harness.settle(450);
    auto* match = stateOf<MatchCacheScreenState>(QStringLiteral("matchCacheScreen"), "matchState");
    ASSERT_NE(match, nullptr);
    shoot(QStringLiteral("match_cache_column"));

    // The deck is read from the state, so the test knows where the pairs lie and needs no lucky
    // guesses.
    const auto& deck = match->board().deck();
    QSet<int> done;
    // Each position not yet done is paired with the next later card of the same id. With ids 7, 3,
    // 7, 3 the pass at 0 takes card 2, the pass at 1 takes card 3, and positions 2 and 3 are
    // skipped.
    for (int p = 0; p < deck.size(); ++p) {
        if (done.contains(p)) {
            continue;
        }
        for (int q = p + 1; q < deck.size(); ++q) {
            if (deck.at(q).id == deck.at(p).id) {
                clickNamed(QStringLiteral("matchcache_card_%1").arg(p));
                clickNamed(QStringLiteral("matchcache_card_%1").arg(q));
                // The next pair is clicked only after the current one has left the face-up list,
                // so each two clicks form a move of their own.
                ASSERT_TRUE(harness.waitUntil([&] { return match->board().faceUp().isEmpty(); }));
                done << p << q;
                break;
            }
        }
    }
    ASSERT_TRUE(match->complete());
    // Two cards make one move. Twelve cards cleared without a miss therefore take six.
    EXPECT_EQ(match->moves(), 6);
    const nlohmann::json entry = newestEntry(QStringLiteral("match_cache"));
    EXPECT_EQ(entry.value("result", ""), "Matched in 6 moves");
    shoot(QStringLiteral("match_cache_cleared_column"));
    harness.resize(1280, 800);
    shoot(QStringLiteral("match_cache_cleared_wide"));
}

TEST_F(MinigameScreens, OstrellePuzzleIsSolvedFromTheGeneratorsSolution) {
    harness.loadApp(1280, 900);
    openHomeCard(QStringLiteral("time_wasters"));
    clickNamed(QStringLiteral("timewasters_tile_ostrelle"));
    harness.settle(450);
    auto* ostrelle = stateOf<OstrelleScreenState>(QStringLiteral("ostrelleScreen"), "ostrelleState");
    ASSERT_NE(ostrelle, nullptr);
    shoot(QStringLiteral("ostrelle_wide"));

    // A copy, so the loop keeps the starting grid and its solution while the entries change the
    // board.
    const OstrellePuzzle puzzle = ostrelle->board().puzzle();
    bool first = true;
    for (int i = 0; i < static_cast<int>(puzzle.puzzle.size()); ++i) {
        // Zero marks a cell to fill in. Other values are given from the start and are left alone.
        if (puzzle.puzzle.at(static_cast<std::size_t>(i)) != 0) {
            continue;
        }
        clickNamed(QStringLiteral("ostrelle_cell_%1").arg(i));
        if (first) {
            // One wrong entry shows as a mistake before the right one replaces it.
            const int right = puzzle.solution.at(static_cast<std::size_t>(i));
            // Picks a key that is wrong for certain: 2 when the solution is 1, otherwise 1. A
            // solution of 3, for example, gets a 1 first.
            clickNamed(QStringLiteral("ostrelle_key_%1").arg(right == 1 ? 2 : 1));
            EXPECT_EQ(ostrelle->mistakesText(), "1 mistakes");
            first = false;
        }
        // After the wrong entry the cell is still selected, so the right key replaces it without
        // another click on the cell.
        clickNamed(QStringLiteral("ostrelle_key_%1").arg(puzzle.solution.at(static_cast<std::size_t>(i))));
    }
    ASSERT_TRUE(ostrelle->revealed());
    EXPECT_EQ(ostrelle->status(), QStringLiteral("Unlocked ") + puzzle.fateSymbol().label);
    const nlohmann::json entry = newestEntry(QStringLiteral("ostrelle"));
    EXPECT_EQ(QString::fromStdString(entry.value("result", "")), puzzle.fateSymbol().label);
    EXPECT_EQ(entry["options"][0], "Quick 4x4");
    shoot(QStringLiteral("ostrelle_solved_wide"));
    harness.resize(400, 760);
    shoot(QStringLiteral("ostrelle_solved_compact"));
}

// Tab walks every control of a page; each one it reaches carries a name for
// screen readers, and the named controls are among them.
class MinigameKeyboard : public MinigameScreens {
protected:
    // Collects the object names in focus order. Names repeat once the focus wraps around, and a
    // step that leaves nothing focused adds no entry, so the list can be shorter than the number
    // of steps.
    QStringList tabThrough(int steps) {
        QStringList reached;
        for (int i = 0; i < steps; ++i) {
            press(Qt::Key_Tab);
            QQuickItem* focus = harness.window()->activeFocusItem();
            if (focus == nullptr) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
            // The pointer is tested first, so a control without an accessibility interface is
            // reported as unnamed instead of being dereferenced. A non-fatal check is used because
            // fatal ones cannot stand in a function that returns a value.
            EXPECT_TRUE(accessible && !accessible->text(QAccessible::Name).isEmpty())
                << "unnamed control " << focus->objectName().toStdString();
            reached << focus->objectName();
        }
        return reached;
    }
};

TEST_F(MinigameKeyboard, EveryControlIsReachedByTabAndNamed) {
    harness.loadApp(800, 900);
    openHomeCard(QStringLiteral("bracket"));
    QStringList reached = tabThrough(16);
    for (const char* name : {"bracket_choices", "bracket_size_4", "bracket_size_16", "bracket_paste",
                             "bracket_shuffle", "bracket_start"}) {
        EXPECT_TRUE(reached.contains(QLatin1String(name))) << name;
    }
    // The page is left through the navigator, and the wait lets the home screen come back before
    // its next card is clicked.
    Navigator::instance().pop();
    harness.settle(500);

    openHomeCard(QStringLiteral("time_wasters"));
    reached = tabThrough(6);
    EXPECT_TRUE(reached.contains(QStringLiteral("timewasters_tile_ostrelle")));
    EXPECT_TRUE(reached.contains(QStringLiteral("timewasters_tile_match_cache")));
    clickNamed(QStringLiteral("timewasters_tile_match_cache"));
    harness.settle(450);
    reached = tabThrough(18);
    EXPECT_TRUE(reached.contains(QStringLiteral("matchcache_card_0")));
    EXPECT_TRUE(reached.contains(QStringLiteral("matchcache_card_11")));
    EXPECT_TRUE(reached.contains(QStringLiteral("matchcache_new_cache")));
    Navigator::instance().pop();
    harness.settle(500);
    clickNamed(QStringLiteral("timewasters_tile_ostrelle"));
    harness.settle(450);
    // Forty presses leave room for the sixteen cells and the controls around them. A page that
    // gains many controls needs a larger count here and in the calls above.
    reached = tabThrough(40);
    EXPECT_TRUE(reached.contains(QStringLiteral("ostrelle_cell_15")));
    EXPECT_TRUE(reached.contains(QStringLiteral("ostrelle_key_4")));
    EXPECT_TRUE(reached.contains(QStringLiteral("ostrelle_clear")));
    EXPECT_TRUE(reached.contains(QStringLiteral("ostrelle_hint")));
}

TEST_F(MinigameScreens, AFatePickPendingAcrossARestartIsDropped) {
    harness.loadApp(800, 800);
    openHomeCard(QStringLiteral("bracket"));
    auto* bracket = stateOf<BracketScreenState>(QStringLiteral("bracketScreen"), "bracketState");
    ASSERT_NE(bracket, nullptr);
    clickNamed(QStringLiteral("bracket_start"));
    ASSERT_TRUE(harness.waitUntil([&] { return bracket->phase() == QLatin1String("battle"); }));
    harness.settle(300);
    // The new bracket is asked for right after Fate, with no settle between, so the pick is still
    // pending when the set-up returns.
    clickNamed(QStringLiteral("bracket_fate"));
    clickNamed(QStringLiteral("bracket_new"));
    ASSERT_EQ(bracket->phase(), "setup");
    // Within Fate's 650 ms, once the set-up has faded in.
    harness.waitUntil([&] { return !harness.visibleItem(QStringLiteral("bracket_views"))->property("busy").toBool(); });
    clickNamed(QStringLiteral("bracket_start"));
    ASSERT_EQ(bracket->phase(), "battle");
    // Longer than Fate's delay even when counted from the second start, so the old pick's moment
    // has certainly passed when the checks run.
    QTest::qWait(900);
    // The old pick never decides a match of the new bracket, and taps work again.
    EXPECT_EQ(bracket->tournament().matchIndex(), 0);
    EXPECT_TRUE(bracket->tournament().nextRound().isEmpty());
    EXPECT_FALSE(bracket->resolving());
    clickNamed(QStringLiteral("bracket_card_left"));
    // One tap puts exactly one winner into the next round, which it could not do if the new
    // bracket were still blocked by the old pick.
    EXPECT_EQ(bracket->tournament().nextRound().size(), 1);
}

TEST_F(MinigameScreens, LeavingAGameMidwayReportsItAbandoned) {
    harness.loadApp(800, 800);
    openHomeCard(QStringLiteral("duel"));
    clickNamed(QStringLiteral("duel_start"));
    harness.settle(200);
    // Popped while the duel is in its game phase, which is the stage the first abandoned event has
    // to name.
    Navigator::instance().pop();
    harness.settle(600);

    openHomeCard(QStringLiteral("time_wasters"));
    clickNamed(QStringLiteral("timewasters_tile_match_cache"));
    harness.settle(450);
    // One card is turned, so the board is left half-way through a move and a reused board would
    // show it face up.
    clickNamed(QStringLiteral("matchcache_card_0"));
    Navigator::instance().pop();
    harness.settle(600);

    // Opening the same tile again gives a fresh board.
    clickNamed(QStringLiteral("timewasters_tile_match_cache"));
    harness.settle(450);
    auto* match = stateOf<MatchCacheScreenState>(QStringLiteral("matchCacheScreen"), "matchState");
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->board().faceUp().isEmpty());

    const auto abandoned = eventsNamed(QStringLiteral("decision_abandoned"));
    // Two events in the order the games were left. The reopened board is still on screen and so is
    // not among them.
    ASSERT_EQ(abandoned.size(), 2u);
    EXPECT_EQ(abandoned[0].at(QStringLiteral("decision_type")).toString(), "duel");
    EXPECT_EQ(abandoned[0].at(QStringLiteral("at_stage")).toString(), "game");
    EXPECT_EQ(abandoned[1].at(QStringLiteral("decision_type")).toString(), "match_cache");
    EXPECT_EQ(abandoned[1].at(QStringLiteral("at_stage")).toString(), "grid");
    EXPECT_EQ(abandoned[1].at(QStringLiteral("option_count")).toInt(), 12);
    // The duel, the first board and the reopened board each count as a start.
    EXPECT_EQ(eventsNamed(QStringLiteral("decision_started")).size(), 3u);
}

} // namespace
} // namespace velmora
