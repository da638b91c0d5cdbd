/*
 * Plays whole quests through QuestRun without a screen, a dice table or real time. The run asks
 * its host for dice, pauses, timers and sounds; the fake host answers from a script and records
 * each request, so a test can stop a turn at a roll, look at the state and let it go on. Timers
 * never fire by themselves: the test calls onBattleTimer or onToastTimer when it wants them to.
 * Analytics events land in a recording sink and history in fake preferences. The later tests end,
 * restart or destroy a run while a roll is still waiting and check that the old turn leaves no
 * trace.
 */
#include "app/quest/quest_run.h"

#include "app/platform/errors.h"
#include "app/services/device_id_service.h"
#include "support/fake_preferences.h"
#include "support/recording_analytics_sink.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>
#include <memory>

namespace velmora {
namespace {

using testing::FakePreferences;
using RecordingSink = testing::RecordingAnalyticsSink;
using testing::runTask;


// Dice table, timers, clock and sounds of a screen, under the test's control.
class FakeHost : public QuestRunHost {
public:
    // Faces the table shows in order; an empty entry is a failed roll, and an
    // exhausted script fails every roll.
    std::deque<std::optional<int>> faces;
    // Rolls wait until the test releases them.
    bool holdRolls = false;
    // The one suspended roll. There is a single slot, so a test must release a held roll before
    // another one is held.
    std::coroutine_handle<> heldRoll;

    // Each roll requested, noted before it waits or fails, so its size counts requests and not
    // results.
    QList<DiceSpec> rolled;
    QList<DiceSpec> shown;
    QList<int> pauses;
    QStringList sounds;
    // The delay last asked for, or empty after a cancel. Calling onBattleTimer from a test does
    // not clear it, as a fired timer is not modelled.
    std::optional<int> battleTimer;
    std::optional<int> toastTimer;
    // Stands still unless a test moves it, which makes durations exact.
    QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    int changes = 0;

    // Awaitable that parks a roll: it is never ready, so the coroutine suspends and its handle
    // goes to the host for releaseRoll.
    struct Hold {
        FakeHost* host;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { host->heldRoll = handle; }
        void await_resume() const noexcept {}
    };

    void releaseRoll() {
        ASSERT_TRUE(heldRoll) << "no roll is waiting";
        // The slot is emptied before resuming, because the resumed turn may reach the enemy's roll
        // at once and store a new handle. Clearing it afterwards would throw that handle away.
        std::exchange(heldRoll, {}).resume();
    }

    // Notes the die, waits if asked to, then takes the next scripted face. The face is read only
    // after the wait, so a script changed while the roll is held still counts.
    QCoro::Task<DiceRollOutcome> rollDice(DiceSpec spec) override {
        rolled.append(spec);
        if (holdRolls) {
            co_await Hold{this};
        }
        std::optional<int> face;
        if (!faces.empty()) {
            face = faces.front();
            faces.pop_front();
        }
        if (!face) {
            throw StateError("3D dice are not mounted");
        }
        // The face is not compared with the die, so a script can hand the run a 99.
        co_return DiceRollOutcome({*face});
    }
    void showDice(const DiceSpec& spec) override { shown.append(spec); }
    // Finishes at once and only notes the length, so a turn takes no real time.
    QCoro::Task<void> pause(int milliseconds) override {
        pauses.append(milliseconds);
        co_return;
    }
    void startBattleTimer(int milliseconds) override { battleTimer = milliseconds; }
    void cancelBattleTimer() override { battleTimer.reset(); }
    void startToastTimer(int milliseconds) override { toastTimer = milliseconds; }
    void cancelToastTimer() override { toastTimer.reset(); }
    QDateTime now() const override { return clock; }
    // All sounds share one list, so their order across kinds can be compared.
    void playDiceRoll() override { sounds << QStringLiteral("dice"); }
    void playWinSound() override { sounds << QStringLiteral("win"); }
    void playDuelHit() override { sounds << QStringLiteral("hit"); }
    void playConfetti() override { sounds << QStringLiteral("confetti"); }
    void runChanged() override { ++changes; }
};

const QuestHero& heroById(const char* id) {
    for (const QuestHero& hero : questHeroes()) {
        if (hero.id == QLatin1String(id)) {
            return hero;
        }
    }
    throw std::logic_error("no such hero");
}

class QuestRunTest : public ::testing::Test {
protected:
    // The run starts out with the dice table ready, since rollRoom does nothing until it is.
    QuestRunTest() {
        runTask(analytics.initialize(deviceIds));
        run = std::make_unique<QuestRun>(host, analytics, history, 7);
        run->setDiceReady(true);
    }

    // Queues the faces, hero first and enemy second, and runs the turn to its end. Both dice are
    // thrown even when the strike clears the room, so each turn uses two faces.
    void playTurn(std::initializer_list<int> script) {
        for (int face : script) {
            host.faces.push_back(face);
        }
        runTask(run->rollRoom());
    }

    // Returns the stored entries after giving the write up to 200 short rounds of event
    // processing. It stops at the first write, and if none comes it returns what is there, so the
    // size check in the test fails instead of hanging.
    std::vector<HistoryEntry> historyEntries() {
        // The history write is detached; let it land.
        for (int i = 0; i < 200 && prefs.writeCount == 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return runTask(history.getEntries());
    }

    FakePreferences prefs;
    RecordingSink sink;
    // Keeps a pointer to the sink, which is why the sink is declared before it.
    AnalyticsService analytics{&sink};
    DeviceIdService deviceIds;
    HistoryService history;
    FakeHost host;
    // Declared last so that it is destroyed first, while the host and services it was built on
    // still exist. Being a pointer also lets a test destroy the run in the middle of a turn.
    std::unique_ptr<QuestRun> run;
};

TEST(QuestBattleMomentTest, StageTexts) {
    // These texts are compared as plain strings elsewhere, for example by the screen's view test
    // on the "moment" value, so renaming one is more than a local change.
    const std::pair<QuestBattleMoment, const char*> cases[] = {
        {QuestBattleMoment::idle, "idle"},
        {QuestBattleMoment::heroAttack, "hero_attack"},
        {QuestBattleMoment::heroSpell, "hero_spell"},
        {QuestBattleMoment::heroMiss, "hero_miss"},
        {QuestBattleMoment::heroTalk, "hero_talk"},
        {QuestBattleMoment::villainAttack, "villain_attack"},
        {QuestBattleMoment::villainMiss, "villain_miss"},
        {QuestBattleMoment::heroHit, "hero_hit"},
        {QuestBattleMoment::villainHit, "villain_hit"},
        {QuestBattleMoment::heroVictory, "hero_victory"},
        {QuestBattleMoment::villainDefeat, "villain_defeat"},
        {QuestBattleMoment::heroDefeat, "hero_defeat"}};
    for (const auto& [moment, text] : cases) {
        EXPECT_EQ(questBattleMomentName(moment), QString::fromLatin1(text));
    }
}

TEST_F(QuestRunTest, StartKeepsTheChoicesAndSetsAFreshQuest) {
    EXPECT_EQ(run->phase(), QuestPhase::setup);
    EXPECT_EQ(run->hero().id, QStringLiteral("warden"));
    EXPECT_EQ(run->status(), QStringLiteral("Pick an approach, then roll the room."));

    run->selectHero(heroById("spark"));
    ASSERT_TRUE(run->selectApproach(questApproach(QuestApproachKind::clash)));
    EXPECT_EQ(run->status(), QStringLiteral("Clash uses D8. Tap the die."));
    // Choosing the approach puts its die on the table at once; choosing the hero does not, so the
    // list holds the d8 alone.
    EXPECT_EQ(host.shown, QList<DiceSpec>{DiceSpec::d8()});
    run->start();

    EXPECT_EQ(run->phase(), QuestPhase::running);
    EXPECT_EQ(run->stats(), (QuestStats{7, 3, 1, 0, 0, 0, 7}));
    EXPECT_EQ(run->log(), QStringList{"Spark Sage enters the first room."});
    EXPECT_EQ(run->status(), QStringLiteral("Tap the die to face the Key Imp."));
    EXPECT_EQ(run->stageSides(), 8);
    EXPECT_EQ(run->approach().kind, QuestApproachKind::clash);
    EXPECT_EQ(run->startedAt(), host.clock);
    // The change of approach sends no event; only the hero choice and the start do.
    EXPECT_EQ(sink.names(), (QStringList{"cosmetic_selected", "decision_started"}));
    EXPECT_EQ(sink.events[0], analytics_events::cosmeticSelected("quest_hero", "spark", "Spark Sage",
                                                                 "quest_setup"));
    EXPECT_EQ(sink.events[1], analytics_events::decisionStarted("quest_roll", 5));
}

TEST_F(QuestRunTest, TapsOutsideAnIdleReadyRunDoNothing) {
    runTask(run->rollRoom());
    EXPECT_TRUE(host.rolled.isEmpty()) << "outside a run";

    run->start();
    run->setDiceReady(false);
    runTask(run->rollRoom());
    EXPECT_TRUE(host.rolled.isEmpty()) << "dice table not ready";

    run->setDiceReady(true);
    host.holdRolls = true;
    host.faces = {4, 2};
    QCoro::Task<void> turn = run->rollRoom();
    // The first turn is waiting for its die here. The second tap must return at once without
    // asking for another roll, or it would take the held slot.
    runTask(run->rollRoom());
    EXPECT_EQ(host.rolled.size(), 1) << "second tap while rolling";
    EXPECT_FALSE(run->selectApproach(questApproach(QuestApproachKind::dare)));
    EXPECT_EQ(run->approach().kind, QuestApproachKind::scout);

    // Holding is switched off before the release, so the enemy's roll goes straight through and
    // one release finishes the turn.
    host.holdRolls = false;
    host.releaseRoll();
    EXPECT_FALSE(run->isRolling());
    EXPECT_EQ(run->turn(), 2);
}

// Warden's wonder of 3 fizzles; the Key Imp's 6 hits for 2.
TEST_F(QuestRunTest, ExchangeTurnRunsInOrderAndPlaysBothHits) {
    run->selectApproach(questApproach(QuestApproachKind::wonder));
    run->start();
    host.holdRolls = true;
    host.faces = {3, 6};
    // Runs up to the first held roll before returning, so the state below is what shows while the
    // hero's die is in the air.
    QCoro::Task<void> turn = run->rollRoom();

    EXPECT_TRUE(run->isRolling());
    EXPECT_EQ(run->status(), QStringLiteral("Lantern Warden rolls D12."));
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::heroSpell);
    EXPECT_EQ(run->momentSerial(), 1);
    EXPECT_EQ(run->stageSides(), 12);
    EXPECT_TRUE(run->rolls().isEmpty());
    EXPECT_EQ(host.rolled, QList<DiceSpec>{DiceSpec::d12()});

    // Takes the turn through the 3, the toast, the 180 ms pause and the enemy's throw, where it is
    // held a second time. The stage has already moved from the d12 to the enemy's d6.
    host.releaseRoll();
    EXPECT_EQ(run->toastText(), QStringLiteral("You rolled 3"));
    EXPECT_TRUE(run->toastFromHero());
    EXPECT_EQ(run->rolls(), (QuestRolls{std::nullopt, std::nullopt, 3, std::nullopt, std::nullopt}));
    EXPECT_EQ(run->stageSides(), 6);
    EXPECT_EQ(run->status(), QStringLiteral("Key Imp counters with d6."));
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::villainAttack);
    EXPECT_EQ(host.pauses, QList<int>{180});
    EXPECT_EQ(host.rolled, (QList<DiceSpec>{DiceSpec::d12(), DiceSpec::d6()}));

    host.releaseRoll();
    EXPECT_FALSE(run->isRolling());
    EXPECT_EQ(run->toastText(), QStringLiteral("Key Imp rolled 6"));
    EXPECT_FALSE(run->toastFromHero());
    EXPECT_EQ(host.toastTimer, 1700);
    const QuestRolls& rolls = run->rolls();
    EXPECT_EQ(rolls.d12, 3);
    EXPECT_EQ(rolls.threat, 6);
    // The dice the hero did not throw are filled in too. The script held just the 3 and the 6, so
    // their values are not known here and only their ranges are checked.
    ASSERT_TRUE(rolls.d6 && rolls.d8 && rolls.d20);
    EXPECT_TRUE(*rolls.d6 >= 1 && *rolls.d6 <= 6 && *rolls.d8 >= 1 && *rolls.d8 <= 8 &&
                *rolls.d20 >= 1 && *rolls.d20 <= 20);
    // HP goes from 8 to 6 and the enemy from 7 to 6; the three supplies stay, as a hit of 2 is not
    // softened.
    EXPECT_EQ(run->stats(), (QuestStats{6, 3, 0, 0, 0, 0, 6}));
    EXPECT_EQ(run->turn(), 2);
    EXPECT_EQ(run->stageSides(), 12);
    EXPECT_EQ(run->status(), QStringLiteral("Key Imp: 6/7 HP. Pick the next die."));
    // The newest turn comes first, but its own lines keep their order under the "Turn 1" heading.
    EXPECT_EQ(run->log(), (QStringList{"Turn 1: Wonder rolled 3 vs threat 6.", "Wonder fizzled.",
                                       "Wonder dealt 1 damage.", "Key Imp hit for 2.",
                                       "Lantern Warden enters the first room."}));
    EXPECT_EQ(host.sounds, (QStringList{"dice", "dice", "hit"}));
    // Deep orange for the landed hit, then teal for the hero's damage.
    EXPECT_EQ(run->impactTrigger(), 2);
    EXPECT_EQ(run->impactColor(), QuestRun::kImpactTeal);

    // "villain_hit" at once, "hero_hit" 680 ms later, "idle" 820 ms after that.
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::villainHit);
    // The serial counts moments since the start: spell, villain's attack, villain's hit.
    EXPECT_EQ(run->momentSerial(), 3);
    EXPECT_EQ(host.battleTimer, 680);
    run->onBattleTimer();
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::heroHit);
    EXPECT_EQ(run->momentSerial(), 4);
    EXPECT_EQ(host.battleTimer, 820);
    // Cleared by hand because the fake keeps the old delay; only then does the empty timer below
    // show that going idle starts no further one.
    host.battleTimer.reset();
    run->onBattleTimer();
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::idle);
    EXPECT_EQ(run->momentSerial(), 5);
    EXPECT_FALSE(host.battleTimer);

    run->onToastTimer();
    EXPECT_FALSE(run->toastText());
}

TEST_F(QuestRunTest, MissedAttackSettlesAfterTheHitAlone) {
    run->start();
    playTurn({6, 5}); // the scout's new guard blocks the whole answer
    EXPECT_EQ(run->log().at(0), QStringLiteral("Turn 1: Scout rolled 6 vs threat 5."));
    EXPECT_EQ(run->log().at(4), QStringLiteral("Key Imp missed."));
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::villainHit);
    // With no hit on the hero to show afterwards, one delay of 950 leads straight to idle instead
    // of the 680 and 820 of a double hit.
    EXPECT_EQ(host.battleTimer, 950);
    // A single flash for the hero's damage; the blocked answer adds none.
    EXPECT_EQ(run->impactTrigger(), 1);
    const int serial = run->momentSerial();
    run->onBattleTimer();
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::idle);
    EXPECT_EQ(run->momentSerial(), serial + 1);
}

TEST_F(QuestRunTest, ClearingARoomOpensTheNext) {
    run->selectApproach(questApproach(QuestApproachKind::clash));
    run->start();
    // The Warden's 5 deals 7, exactly the Key Imp's HP, so the room clears in one strike and the
    // threat of 2 is never answered.
    playTurn({5, 2});
    EXPECT_EQ(run->roomIndex(), 1);
    EXPECT_EQ(run->room().enemy, QStringLiteral("Mirror Shade"));
    EXPECT_EQ(run->stats().enemyHp, 9);
    EXPECT_EQ(run->enemyMaxHp(), 9);
    EXPECT_EQ(run->stats().renown, 2);
    // The turn count starts again in each room, so the next heading also reads "Turn 1".
    EXPECT_EQ(run->turn(), 1);
    EXPECT_EQ(run->stageSides(), 8);
    EXPECT_EQ(run->status(), QStringLiteral("Room 2: Mirror Shade."));
    // A clearing turn has no "Turn 1" heading; the defeat and the new room follow its lines
    // instead.
    EXPECT_EQ(run->log(), (QStringList{"Clash cracked Key Imp.", "Clash dealt 7 damage.",
                                       "Cleared Moss Gate. +2 renown.", "Key Imp defeated.",
                                       "Room 2 opens.", "Lantern Warden enters the first room."}));
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::villainDefeat);
    EXPECT_EQ(host.battleTimer, 1100);
    EXPECT_EQ(host.sounds, (QStringList{"dice", "dice", "win"}));
    EXPECT_EQ(run->impactColor(), QuestRun::kImpactAmber);

    // The next turn faces the new enemy's d8.
    playTurn({1, 8});
    EXPECT_EQ(host.rolled.last(), DiceSpec::d8());
    EXPECT_EQ(run->log().at(0), QStringLiteral("Turn 1: Clash rolled 1 vs threat 8."));
}

// Six perfect dares clear the dungeon: 2 renown a strike plus 17 for the rooms.
TEST_F(QuestRunTest, VictoryWritesTheTitleHistoryAndCompletion) {
    run->selectApproach(questApproach(QuestApproachKind::dare));
    run->start();
    // A dare of 20 does 14 damage here. The first four enemies fall to one strike each, and the
    // fifth strike leaves the Crown Wraith 16 - 14 = 2 HP for the sixth.
    for (int turn = 0; turn < 5; ++turn) {
        playTurn({20, 1});
        EXPECT_LE(run->log().size(), 7);
    }
    // Together with the 800 below the clock moves 5000 ms between start and victory, which is the
    // duration the completion event must carry.
    host.clock = host.clock.addMSecs(4200);
    ASSERT_EQ(run->phase(), QuestPhase::running);
    EXPECT_EQ(run->roomIndex(), 4);
    EXPECT_EQ(run->stats().enemyHp, 2);
    host.clock = host.clock.addMSecs(800);
    playTurn({20, 1});

    EXPECT_EQ(run->phase(), QuestPhase::complete);
    EXPECT_TRUE(run->won());
    EXPECT_FALSE(run->isRolling());
    EXPECT_FALSE(run->startedAt());
    EXPECT_EQ(run->title(), QStringLiteral("Mythic Clear"));
    EXPECT_EQ(run->status(), QStringLiteral("The Crown Door opens."));
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::heroVictory);
    // The victory pose stays: no timer is started that would bring the stage back to idle.
    EXPECT_FALSE(host.battleTimer);
    EXPECT_EQ(run->log().size(), 6);
    // Renown is 6 * 2 for the strikes plus 17 for the rooms. Five dares of loot give 5 sparks, and
    // 3 + 5 supplies are cut to 6.
    EXPECT_EQ(run->stats(), (QuestStats{8, 6, 5, 0, 0, 29, 0}));
    EXPECT_EQ(host.sounds.mid(host.sounds.size() - 2), (QStringList{"confetti", "win"}));
    EXPECT_EQ(sink.events[1], analytics_events::decisionCompleted("quest_roll", 5, 5000));

    const auto entries = historyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type(), QStringLiteral("quest_roll"));
    EXPECT_EQ(entries[0].result(), QStringLiteral("Mythic Clear - 29 renown"));
    EXPECT_EQ(entries[0].options(),
              (QStringList{"Lantern Warden", "HP 8", "Supplies 6", "Spark 5", "Clues 0"}));

    // Again from the result keeps the hero and the approach.
    run->start();
    EXPECT_EQ(run->phase(), QuestPhase::running);
    EXPECT_EQ(run->approach().kind, QuestApproachKind::dare);
    // A new start also sets the moment serial back to 0, so it is not a count over the life of the
    // run.
    EXPECT_EQ(run->momentSerial(), 0);
    EXPECT_TRUE(run->title().isEmpty());
}

// Stumbling dares against the Key Imp's 6 hit for 3 each (the backlash comes after
// the supplies could soften), so the Warden falls on the third turn.
TEST_F(QuestRunTest, DefeatIsAForcedRetreat) {
    run->selectApproach(questApproach(QuestApproachKind::dare));
    run->start();
    for (int turn = 0; turn < 3; ++turn) {
        // Each 6 does 2 and the backlash 1 more, so HP goes 8, 5, 2 and then stops at 0 instead of
        // -1.
        playTurn({1, 6});
    }
    EXPECT_EQ(run->phase(), QuestPhase::complete);
    EXPECT_FALSE(run->won());
    EXPECT_EQ(run->title(), QStringLiteral("Forced Retreat"));
    EXPECT_EQ(run->status(), QStringLiteral("Key Imp forced a retreat."));
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::heroDefeat);
    EXPECT_EQ(host.sounds.last(), QStringLiteral("hit"));
    const auto entries = historyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].result(), QStringLiteral("Forced Retreat - 0 renown"));
    // All three supplies are still there, since none of the hits was softened.
    EXPECT_EQ(entries[0].options(),
              (QStringList{"Lantern Warden", "HP 0", "Supplies 3", "Spark 0", "Clues 0"}));
}

TEST_F(QuestRunTest, FailedOrImpossibleRollsFallBackToTheRunsOwnDraw) {
    run->selectApproach(questApproach(QuestApproachKind::dare));
    run->start();
    for (int turn = 1; turn <= 3 && run->phase() == QuestPhase::running; ++turn) {
        // The hero's roll fails outright and the enemy's comes back as 99, which no die can show.
        // The script is set again each turn because both entries are used up.
        host.faces = {std::nullopt, 99};
        // Remembered before the turn, as a clear moves on to the next room while the threat still
        // belongs to the old enemy's die.
        const int room = run->roomIndex();
        runTask(run->rollRoom());
        EXPECT_FALSE(run->isRolling());
        const QuestRolls& rolls = run->rolls();
        ASSERT_TRUE(rolls.d20 && rolls.threat);
        EXPECT_TRUE(*rolls.d20 >= 1 && *rolls.d20 <= 20);
        EXPECT_TRUE(*rolls.threat >= 1 && *rolls.threat <= questRoomAt(room).enemyDie);
    }
    // Two requests in each of three turns: the run keeps asking the table first even after it has
    // failed.
    EXPECT_EQ(host.rolled.size(), 6);
}

TEST_F(QuestRunTest, ClosingDuringATurnAbandonsItWithoutChanges) {
    run->start();
    playTurn({1, 1});
    run->selectApproach(questApproach(QuestApproachKind::clash));
    host.holdRolls = true;
    host.faces = {8, 6};
    QCoro::Task<void> turn = run->rollRoom();
    // Planted by hand, since no toast has been started in this turn yet; without it the check
    // after closing would not show that the timer is cancelled.
    host.toastTimer = 1700;
    // Taken after the roll began, so the comparison covers what the waiting turn might still
    // change and not what it had already set.
    const QStringList log = run->log();
    const QuestStats stats = run->stats();
    const QString status = run->status();

    run->close();
    // The room in the event counts from 1, so index 0 is reported as "room_1".
    EXPECT_EQ(sink.events.back(), analytics_events::decisionAbandoned("quest_roll", 5, "room_1"));
    EXPECT_FALSE(host.toastTimer);
    EXPECT_FALSE(host.battleTimer);
    host.releaseRoll();
    // Two dice from the first turn and the hero's d8 from this one.
    EXPECT_EQ(host.rolled.size(), 3) << "the enemy's die is never thrown";
    EXPECT_EQ(run->log(), log);
    EXPECT_EQ(run->stats(), stats);
    EXPECT_EQ(run->status(), status);
    EXPECT_EQ(sink.names().count(QStringLiteral("decision_completed")), 0);
    EXPECT_EQ(prefs.writeCount, 0);
}

TEST_F(QuestRunTest, ARunDestroyedDuringATurnIsNeverTouched) {
    run->start();
    host.holdRolls = true;
    host.faces = {4, 2};
    QCoro::Task<void> turn = run->rollRoom();
    const int changes = host.changes;
    // The suspended turn outlives the run here. When released it must find out that the run is
    // gone before using any of its state, and it must not pause, roll or report a change through
    // the host either.
    run.reset();
    host.releaseRoll();
    EXPECT_EQ(host.rolled.size(), 1);
    EXPECT_TRUE(host.pauses.isEmpty());
    EXPECT_EQ(host.changes, changes);
}

TEST_F(QuestRunTest, LeavingARunDropsItsTurnEvenAfterANewStart) {
    run->start();
    host.holdRolls = true;
    host.faces = {6, 5};
    QCoro::Task<void> stale = run->rollRoom();

    run->reset();
    EXPECT_EQ(run->phase(), QuestPhase::setup);
    EXPECT_FALSE(run->isRolling());
    EXPECT_EQ(run->status(), QStringLiteral("Pick an approach, then roll the room."));
    // The phase is running again when the old roll lands, so the phase alone cannot tell the old
    // turn from the new quest; the turn has to know which start it belongs to.
    run->start();
    host.releaseRoll();
    // The old turn's roll went nowhere: the new quest is untouched.
    EXPECT_EQ(run->log(), QStringList{"Lantern Warden enters the first room."});
    EXPECT_EQ(run->stats(), QuestStats::forStart(run->hero()));
    EXPECT_FALSE(run->toastText());
    EXPECT_TRUE(host.pauses.isEmpty());

    host.holdRolls = false;
    // The old roll used up the first face on its release, so the script is written anew.
    host.faces = {6, 5};
    runTask(run->rollRoom());
    EXPECT_EQ(run->turn(), 2);
    // Two starts and nothing else: leaving through reset does not report the quest as abandoned,
    // while close during a run does.
    EXPECT_EQ(sink.names(), (QStringList{"decision_started", "decision_started"}));
}

TEST_F(QuestRunTest, ResetKeepsTheShownStatisticsButNotTheRoom) {
    run->start();
    playTurn({6, 5}); // +1 clue, enemy at 3, a settle pending
    ASSERT_TRUE(host.battleTimer);
    const int serial = run->momentSerial();
    run->reset();
    EXPECT_FALSE(host.battleTimer);
    EXPECT_EQ(run->battleMoment(), QuestBattleMoment::idle);
    EXPECT_EQ(run->momentSerial(), serial + 1);
    EXPECT_TRUE(run->log().isEmpty());
    EXPECT_TRUE(run->rolls().isEmpty());
    EXPECT_EQ(run->turn(), 1);
    // The clue won in the turn stays, but the enemy is back from 3 to its full 7 HP.
    EXPECT_EQ(run->stats(), (QuestStats{8, 3, 0, 1, 0, 0, 7}));
    EXPECT_FALSE(run->startedAt());

    // A timer that still fires outside a run changes nothing.
    run->onBattleTimer();
    EXPECT_EQ(run->momentSerial(), serial + 1);
    // Closing from the setup phase reports nothing, as no quest is under way to abandon.
    run->close();
    EXPECT_EQ(sink.names(), QStringList{"decision_started"});
}

} // namespace
} // namespace velmora

// The run needs an event loop but no display.
int main(int argc, char** argv) {
    // Created before the tests and alive until they end, because the history write is finished by
    // events that historyEntries processes.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
