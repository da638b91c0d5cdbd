// The race controller over a scripted die and instant (or held) waits: the
// turn messages, shields and momentum, swaps, both finishes with their
// history, the recovery of failed throws, the presses on the die panel, the
// impact haptics, and a race abandoned in the middle of a round.
#include "app/minigames/ladder/ladder_race_play.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Suspends a coroutine until the test resumes it.
struct Gate {
    // Not owned: the list belongs to whoever made the gate. Every await suspends and puts its
    // handle here. A handle may be resumed once, and whoever takes it off the list has to do so,
    // or the coroutine's frame stays behind.
    std::vector<std::coroutine_handle<>>* waiting;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { waiting->push_back(handle); }
    void await_resume() const noexcept {}
};

// Empties the list before resuming, because a resumed coroutine runs on inside resume() and may
// hold again on the same list. Such a new entry waits for the next call: releasing the player's
// throw can run straight on to Fate's throw, which is then held.
void resumeAll(std::vector<std::coroutine_handle<>>& waiting) {
    auto handles = std::exchange(waiting, {});
    for (auto handle : handles) {
        handle.resume();
    }
}

// Takes the place of the page and the die table, and records what the controller asks of them.
// QCoro tasks start at once, so without a hold a whole round, waits included, runs inside the call
// that began it; with a hold, control returns to the test at the gate.
class ScriptedHost : public LadderRaceHost {
public:
    // Faces to throw; 0 throws a failed roll.
    std::deque<int> faces;
    bool ready = true;
    // Hold rolls (or waits) until the test releases them.
    bool holdRolls = false;
    bool holdPauses = false;
    std::vector<std::coroutine_handle<>> heldRolls;
    std::vector<std::coroutine_handle<>> heldPauses;
    // Runs parallel to heldPauses: entry i is the length of wait i. Code that takes from one list
    // has to take from the other.
    std::vector<int> heldPauseLengths;

    // Scripted time moves when a wait ends or a test adds to it. Waits that overlap in the race
    // each add their full length, so this is not a true timeline.
    MinigameTime clock = MinigameTime{} + 10s;
    std::vector<int> pauses;
    std::vector<GestureStrength> gestures;
    std::vector<bool> reducedMotions;
    std::vector<LadderHaptic> haptics;
    QStringList sounds;
    QStringList events;
    QStringList debugLines;
    QStringList pickups;
    struct History {
        QString type, result;
        QStringList options;
    };
    std::vector<History> history;
    qint64 completedMs = -1;
    int changes = 0;

    // Resumes the held waits of one length (all of them for 0).
    void resumePauses(int milliseconds = 0) {
        auto handles = std::exchange(heldPauses, {});
        auto lengths = std::exchange(heldPauseLengths, {});
        // Waits of another length go back on the list before anything is resumed, so they stay
        // ahead of the waits that the resumed coroutines add, and the starting order survives.
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (milliseconds != 0 && lengths[i] != milliseconds) {
                heldPauses.push_back(handles[i]);
                heldPauseLengths.push_back(lengths[i]);
            }
        }
        // A wait started by a coroutine resumed here is left for the next call, which is why one
        // call moves a walking marker by one rung.
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (milliseconds == 0 || lengths[i] == milliseconds) {
                handles[i].resume();
            }
        }
    }

    QCoro::Task<int> rollDie(GestureStrength gesture, bool reducedMotion) override {
        gestures.push_back(gesture);
        reducedMotions.push_back(reducedMotion);
        if (holdRolls) {
            co_await Gate{&heldRolls};
        }
        // The face is taken when the throw lands, not when it starts, so a script can still grow
        // while a throw is held. Running out of faces counts as a failed throw.
        if (faces.empty()) {
            throw std::runtime_error("script ran out of faces");
        }
        const int face = faces.front();
        faces.pop_front();
        // The 0 has already left the script, so a retry gets the next face: 0, 4 would fail once
        // and then land a 4.
        if (face == 0) {
            throw std::runtime_error("3D dice disposed during roll");
        }
        co_return face;
    }
    bool isDieReady() const override { return ready; }
    QCoro::Task<void> pause(int milliseconds) override {
        pauses.push_back(milliseconds);
        if (holdPauses) {
            // The length goes in just before the gate stores the handle, which keeps the two lists
            // in step. The clock moves after the release, so a wait still held has not cost any
            // time.
            heldPauseLengths.push_back(milliseconds);
            co_await Gate{&heldPauses};
        }
        clock += std::chrono::milliseconds(milliseconds);
    }
    MinigameTime now() const override { return clock; }
    void beginPickup(QPointF) override { pickups << QStringLiteral("begin"); }
    void movePickup(QPointF) override { pickups << QStringLiteral("move"); }
    void releasePickupForRoll() override { pickups << QStringLiteral("release"); }
    void cancelPickup() override { pickups << QStringLiteral("cancel"); }
    void playDiceRoll() override { sounds << QStringLiteral("dice"); }
    void playWinSound() override { sounds << QStringLiteral("win"); }
    void playDuelHit() override { sounds << QStringLiteral("hit"); }
    void playConfetti() override { sounds << QStringLiteral("confetti"); }
    void haptic(LadderHaptic kind) override { haptics.push_back(kind); }
    void logStarted(const QString& type, int count) override {
        events << QStringLiteral("started %1 %2").arg(type).arg(count);
    }
    void logCompleted(const QString& type, int count, qint64 ms) override {
        events << QStringLiteral("completed %1 %2").arg(type).arg(count);
        completedMs = ms;
    }
    void logAbandoned(const QString& stage, const QString& type, int count) override {
        events << QStringLiteral("abandoned %1 %2 %3").arg(stage, type).arg(count);
    }
    void addHistory(const QString& type, const QString& result, const QStringList& options) override {
        history.push_back({type, result, options});
    }
    void debugLine(const QString& line) override { debugLines << line; }
    void raceChanged() override { ++changes; }
};

class LadderRacePlayTest : public ::testing::Test {
protected:
    LadderRacePlayTest() { play->setDieReady(true); }
    // Lets every held chain run out, so no coroutine frame is left behind.
    ~LadderRacePlayTest() override {
        // The holds come off first so that resumed coroutines do not suspend again and the loop
        // can end. This body runs before the members are destroyed, so the host is still there for
        // them. A round short of faces ends through failed throws.
        host.holdPauses = false;
        host.holdRolls = false;
        while (!host.heldPauses.empty() || !host.heldRolls.empty()) {
            host.resumePauses();
            resumeAll(host.heldRolls);
        }
    }

    // One round from a tap, the script thrown to its end.
    void tapRound(std::initializer_list<int> script) {
        // Added behind any faces left from earlier rounds. When the tap returns the round is over,
        // unless a hold has stopped it on the way.
        host.faces.insert(host.faces.end(), script);
        play->handleDieTap();
    }

    ScriptedHost host;
    // Declared after host so that it is destroyed first: its destructor still logs an unfinished
    // race to the host.
    std::unique_ptr<LadderRacePlay> play = std::make_unique<LadderRacePlay>(host, 7);
};

TEST_F(LadderRacePlayTest, ARoundThrowsForThePlayerThenForFate) {
    EXPECT_EQ(play->message(), QStringLiteral("Race Fate to the top."));
    EXPECT_EQ(host.events, QStringList{QStringLiteral("started lucky_ladder 24")});
    host.holdPauses = true;
    tapRound({3, 2});
    // The player's 3 reaches the boost of rung 3; the marker walks 0 -> 5.
    EXPECT_TRUE(play->rolling());
    // The rules have already settled the roll, 3 plus a boost of 2, while the marker waits at 0
    // for its first step.
    EXPECT_EQ(play->position(RaceActor::player), 5);
    EXPECT_EQ(play->marker(RaceActor::player), 0);
    EXPECT_EQ(play->message(), QStringLiteral("You rolled 3. Climb to 3. Boost +2."));
    EXPECT_EQ(play->toastText(), QStringLiteral("You rolled 3"));
    EXPECT_EQ(play->lastRoll(), 3);
    // Each pass ends one step. The fifth brings the marker to 5 and runs on into the pause before
    // Fate, during which it is still the player's turn.
    for (int step = 1; step <= 5; ++step) {
        host.resumePauses();
    }
    EXPECT_EQ(play->marker(RaceActor::player), 5);
    EXPECT_EQ(play->turn(), RaceActor::player);
    // Then the pause before Fate.
    EXPECT_EQ(host.pauses.back(), LadderRacePlay::kFatePauseMs);
    host.holdPauses = false;
    host.resumePauses();
    EXPECT_EQ(play->position(RaceActor::fate), 2);
    EXPECT_EQ(play->marker(RaceActor::fate), 2);
    EXPECT_EQ(play->message(), QStringLiteral("Fate rolled 2. Climb to 2."));
    EXPECT_EQ(play->toastActor(), RaceActor::fate);
    EXPECT_FALSE(play->rolling());
    EXPECT_EQ(play->turn(), RaceActor::player);
    EXPECT_EQ(play->race().rolls(RaceActor::player), 1);
    EXPECT_EQ(play->race().rolls(RaceActor::fate), 1);
    EXPECT_EQ(host.sounds, (QStringList{QStringLiteral("dice"), QStringLiteral("dice")}));
    // Taps and Fate throw with the gentle tap strength.
    ASSERT_EQ(host.gestures.size(), 2u);
    EXPECT_EQ(host.gestures[0], kLadderTapStrength);
    EXPECT_EQ(host.gestures[1], kLadderTapStrength);
    // The walks took one 92 ms step per rung; each toast waits 1600 ms.
    EXPECT_EQ(std::count(host.pauses.begin(), host.pauses.end(), LadderRacePlay::kStepMs), 7);
    EXPECT_EQ(std::count(host.pauses.begin(), host.pauses.end(), LadderRacePlay::kToastMs), 2);
}

TEST_F(LadderRacePlayTest, ANewToastOutlivesTheTimerOfTheOldOne) {
    host.holdPauses = true;
    tapRound({3, 2});
    // Releases walk steps and the pause before Fate by their lengths, so the player's toast timer
    // is still held when Fate's toast goes up.
    while (play->turn() != RaceActor::fate) {
        host.resumePauses(LadderRacePlay::kStepMs);
        host.resumePauses(LadderRacePlay::kFatePauseMs);
    }
    EXPECT_EQ(play->toastText(), QStringLiteral("Fate rolled 2"));
    ASSERT_EQ(std::count(host.heldPauseLengths.begin(), host.heldPauseLengths.end(),
                         LadderRacePlay::kToastMs),
              2);
    // The player's timer ends first and leaves Fate's toast alone.
    auto handles = std::exchange(host.heldPauses, {});
    // The lengths go too, so the two lists stay parallel. The handles are now the test's to
    // resume, the player's timer first, then Fate's, then the rest; the fixture's destructor can
    // no longer reach them.
    host.heldPauseLengths.clear();
    handles.front().resume();
    EXPECT_EQ(play->toastText(), QStringLiteral("Fate rolled 2"));
    handles[1].resume();
    EXPECT_FALSE(play->toastText().has_value());
    for (std::size_t i = 2; i < handles.size(); ++i) {
        handles[i].resume();
    }
}

TEST_F(LadderRacePlayTest, ShieldsAreKeptAndSpentAcrossRounds) {
    tapRound({5, 1});
    EXPECT_EQ(play->race().racer(RaceActor::player).shields, 1);
    EXPECT_EQ(play->message(), QStringLiteral("Fate rolled 1. Slip back three."));
    tapRound({2, 2});
    // Rung 7 slides, the shield blocks it.
    EXPECT_EQ(play->race().racer(RaceActor::player), (LadderRacer{7, 0, false, false}));
    EXPECT_EQ(play->marker(RaceActor::player), 7);
}

TEST_F(LadderRacePlayTest, AMomentumChainToTheTopEndsTheRoundBeforeFate) {
    // The player goes 0 to 5, then 5 to 11 and with a boost of 3 to 14. Fate climbs to 2, and its
    // 1 sends it back to 0.
    tapRound({5, 2});
    tapRound({6, 1});
    ASSERT_EQ(play->position(RaceActor::player), 14);
    ASSERT_EQ(play->position(RaceActor::fate), 0);
    host.holdPauses = true;
    tapRound({4, 6});
    // Rung 18 grants a momentum roll.
    while (play->marker(RaceActor::player) != 18) {
        host.resumePauses();
    }
    EXPECT_EQ(play->message(),
              QStringLiteral("You rolled 4. Climb to 18. Momentum: You rolls again."));
    host.holdPauses = false;
    host.resumePauses();
    EXPECT_TRUE(play->finished());
    EXPECT_FALSE(play->rolling());
    // The 6 went to the player's momentum throw, 18 + 6 = 24. Fate's count stays at 2 because the
    // round ends there.
    EXPECT_TRUE(host.faces.empty());
    EXPECT_EQ(play->race().rolls(RaceActor::fate), 2);
    EXPECT_EQ(play->winnerName(), QStringLiteral("You"));
    ASSERT_TRUE(play->prize().has_value());
    EXPECT_EQ(play->message(), QStringLiteral("You reached the top: %1.").arg(*play->prize()));
    EXPECT_EQ(play->burstTrigger(), 1);
    EXPECT_TRUE(host.sounds.contains(QStringLiteral("confetti")));
    EXPECT_TRUE(host.sounds.contains(QStringLiteral("win")));
    ASSERT_EQ(host.history.size(), 1u);
    EXPECT_EQ(host.history[0].type, QStringLiteral("lucky_ladder"));
    EXPECT_EQ(host.history[0].result, *play->prize());
    EXPECT_EQ(host.history[0].options,
              (QStringList{QStringLiteral("You 24"), QStringLiteral("Fate 0"),
                           QStringLiteral("Your rolls 4"), QStringLiteral("Fate rolls 2")}));
    EXPECT_EQ(host.events.back(), QStringLiteral("completed lucky_ladder 24"));
    EXPECT_GT(host.completedMs, 0);
    // After the finish a tap starts a new race.
    play->handleDieTap();
    EXPECT_FALSE(play->finished());
    EXPECT_EQ(play->position(RaceActor::player), 0);
    EXPECT_EQ(play->lastRoll(), 0);
    EXPECT_EQ(play->burstTrigger(), 0);
    EXPECT_EQ(play->message(), QStringLiteral("Race Fate to the top."));
    EXPECT_EQ(host.events.back(), QStringLiteral("started lucky_ladder 24"));
}

TEST_F(LadderRacePlayTest, FateWinsAndClaimsThePrize) {
    // The player's 1s keep it at 0. Fate goes to 5, then to 11 and by a boost to 14, then to 18,
    // where momentum gives it the 6 to reach 24: four throws against the player's three.
    tapRound({1, 5});
    tapRound({1, 6});
    tapRound({1, 4, 6});
    ASSERT_TRUE(play->finished());
    EXPECT_EQ(play->winnerName(), QStringLiteral("Fate"));
    EXPECT_FALSE(play->playerWon());
    const QString prize = *play->prize();
    EXPECT_EQ(play->message(), QStringLiteral("Fate reached the top and claimed: %1.").arg(prize));
    EXPECT_TRUE(host.sounds.contains(QStringLiteral("hit")));
    EXPECT_FALSE(host.sounds.contains(QStringLiteral("confetti")));
    ASSERT_EQ(host.history.size(), 1u);
    EXPECT_EQ(host.history[0].result, QStringLiteral("Fate claimed ") + prize);
    EXPECT_EQ(host.history[0].options,
              (QStringList{QStringLiteral("You 0"), QStringLiteral("Fate 24"),
                           QStringLiteral("Your rolls 3"), QStringLiteral("Fate rolls 4")}));
}

TEST_F(LadderRacePlayTest, ASwapMovesBothMarkersAtOnce) {
    host.holdPauses = true;
    tapRound({6, 2});
    EXPECT_EQ(play->message(), QStringLiteral("You rolled 6. Climb to 6. Swap! Trading places."));
    // Markers jump on a swap: the player climbed to 6 and is handed Fate's 0, and Fate is handed
    // the 6. The last wait is the swap's own, so no step of a walk has begun.
    EXPECT_EQ(play->marker(RaceActor::player), 0);
    EXPECT_EQ(play->marker(RaceActor::fate), 6);
    EXPECT_EQ(host.pauses.back(), LadderRacePlay::kSwapPauseMs);
    host.holdPauses = false;
    host.resumePauses();
    // Fate moves on from the rung it was handed.
    EXPECT_EQ(play->position(RaceActor::fate), 8);
    EXPECT_FALSE(play->rolling());
}

TEST_F(LadderRacePlayTest, FailedThrowsAreRetriedOnceThenReported) {
    // Fate's throw fails twice: the turn stays on Fate.
    tapRound({2, 0, 0});
    EXPECT_FALSE(play->rolling());
    EXPECT_EQ(play->turn(), RaceActor::fate);
    EXPECT_EQ(play->message(), QStringLiteral("The die rig stumbled. Tap to relaunch."));
    EXPECT_EQ(std::count(host.pauses.begin(), host.pauses.end(), LadderRacePlay::kRetryMs), 1);
    ASSERT_EQ(host.debugLines.size(), 2);
    EXPECT_EQ(host.debugLines[0],
              QStringLiteral("[LuckyLadder] die roll attempt 1 failed: 3D dice disposed during roll\n"));
    EXPECT_TRUE(host.debugLines[1].startsWith(QStringLiteral("[LuckyLadder] die roll attempt 2")));
    // The missed throw is not made up: the next tap is the player's.
    host.holdRolls = true;
    tapRound({3});
    EXPECT_EQ(play->turn(), RaceActor::player);
    EXPECT_EQ(play->message(), QStringLiteral("You roll..."));
    EXPECT_EQ(play->position(RaceActor::fate), 0);
}

TEST_F(LadderRacePlayTest, AThrowFailingWhileTheTableIsNotReadyIsNotRetried) {
    // Held so that the table can go away between the throw and its failure. A single debug line
    // then shows that there was no second attempt.
    host.holdRolls = true;
    tapRound({0});
    host.ready = false;
    play->setDieReady(false);
    resumeAll(host.heldRolls);
    EXPECT_EQ(host.debugLines.size(), 1);
    EXPECT_FALSE(play->rolling());
    EXPECT_EQ(play->message(), QStringLiteral("Charging the die launcher..."));
}

TEST_F(LadderRacePlayTest, NothingRollsUntilTheTableIsReady) {
    host.ready = false;
    play->setDieReady(false);
    EXPECT_EQ(play->message(), QStringLiteral("Race Fate to the top."));
    play->handleDieTap();
    EXPECT_EQ(play->message(), QStringLiteral("Charging the die launcher..."));
    EXPECT_FALSE(play->rolling());
    play->pointerDown(1, {100, 100}, true);
    EXPECT_FALSE(play->press().isTracking());
    EXPECT_TRUE(host.gestures.empty());
    // The table reports ready: the same tap rolls.
    play->setDieReady(true);
    // host.ready is still false here, so it is setDieReady() that lets the tap through, not
    // isDieReady().
    tapRound({2, 2});
    EXPECT_EQ(host.gestures.size(), 2u);
}

TEST_F(LadderRacePlayTest, InputIsRefusedWhileARoundRuns) {
    host.holdRolls = true;
    tapRound({2, 2});
    // An unchanged generation shows that start() did not begin another race, and one gesture that
    // neither the tap nor the press added a throw.
    const int generation = play->generation();
    play->start();
    play->handleDieTap();
    play->pointerDown(1, {10, 10}, true);
    EXPECT_EQ(play->generation(), generation);
    EXPECT_FALSE(play->press().isTracking());
    EXPECT_EQ(host.gestures.size(), 1u);
}

TEST_F(LadderRacePlayTest, AbandonedMidRoundWritesNothingAfterThePageIsGone) {
    host.holdRolls = true;
    tapRound({4, 3});
    // The player's throw lands; Fate's is in the air when the page closes.
    resumeAll(host.heldRolls);
    // Waits are not held in this test, so the release carries the player through walk and pause up
    // to Fate's throw.
    ASSERT_EQ(play->turn(), RaceActor::fate);
    ASSERT_EQ(host.heldRolls.size(), 1u);
    play.reset();
    EXPECT_EQ(host.events.back(), QStringLiteral("abandoned race lucky_ladder 24"));
    // Taken after the reset, which itself reports to the host. The suspended coroutine outlives
    // the controller, so once resumed it has to notice that its owner is gone before it touches a
    // member.
    const int changes = host.changes;
    const QStringList sounds = host.sounds;
    resumeAll(host.heldRolls);
    EXPECT_EQ(host.changes, changes);
    EXPECT_EQ(host.sounds, sounds);
    EXPECT_TRUE(host.history.empty());
    EXPECT_EQ(host.events.size(), 2);
}

TEST_F(LadderRacePlayTest, AWalkStopsWhenThePageCloses) {
    host.holdPauses = true;
    tapRound({4, 3});
    host.resumePauses(); // one step of the walk to 4
    ASSERT_EQ(play->marker(RaceActor::player), 1);
    // dispose() ends the race but leaves the object, so the marker can still be read. The wait
    // held at that moment must not take the marker from 1 to 2 when it ends.
    play->dispose();
    host.resumePauses();
    EXPECT_EQ(play->marker(RaceActor::player), 1);
    // Closing is logged once.
    play->dispose();
    EXPECT_EQ(host.events.filter(QStringLiteral("abandoned")).size(), 1);
}

TEST_F(LadderRacePlayTest, APressThrowsWithItsTossOrAsATap) {
    host.faces = {2, 2, 3, 3};
    play->setPanelSize({400, 200});
    // Moving 8 px or less is a tap.
    play->pointerDown(1, {200, 100}, true);
    EXPECT_TRUE(play->press().holding());
    EXPECT_DOUBLE_EQ(play->press().launchPower(), 0.18);
    EXPECT_EQ(host.haptics, std::vector<LadderHaptic>{LadderHaptic::selectionClick});
    host.clock += 20ms;
    play->pointerMove(1, {206, 100});
    host.clock += 20ms;
    play->pointerUp(1, {206, 100});
    // One press gives two gestures: the player's, then Fate's from the same round, which has run
    // to its end before pointerUp() returns.
    ASSERT_EQ(host.gestures.size(), 2u);
    EXPECT_EQ(host.gestures[0], kLadderTapStrength);
    EXPECT_EQ(host.pickups, (QStringList{QStringLiteral("begin"), QStringLiteral("move"),
                                         QStringLiteral("release")}));
    // A quick flick up the panel throws hard.
    play->pointerDown(1, {200, 180}, true);
    // Four moves of 40 px, 16 ms apart, make 160 px in 64 ms, or 2500 px a second. Upwards means a
    // falling y, hence the direction close to -1 below.
    for (int i = 1; i <= 4; ++i) {
        host.clock += 16ms;
        play->pointerMove(1, {200, 180.0 - 40 * i});
    }
    EXPECT_GT(play->press().launchPower(), 0.68);
    play->pointerUp(1, {200, 20});
    ASSERT_EQ(host.gestures.size(), 4u);
    EXPECT_EQ(host.gestures[2].kind, GestureKind::flick);
    EXPECT_EQ(host.gestures[2].tier, GestureTier::hard);
    EXPECT_LT(host.gestures[2].direction.y(), -0.99);
    EXPECT_FALSE(play->press().isTracking());
}

TEST_F(LadderRacePlayTest, ASecondPressCancelsTheHoldAndRollsNothing) {
    play->pointerDown(1, {100, 100}, true);
    play->pointerDown(2, {150, 100}, true);
    EXPECT_FALSE(play->press().isTracking());
    EXPECT_EQ(host.pickups.back(), QStringLiteral("cancel"));
    // Both pointers still lift after the cancel, and neither release may count as a tap.
    play->pointerUp(1, {100, 100});
    play->pointerUp(2, {150, 100});
    EXPECT_TRUE(host.gestures.empty());
    // Only the primary button takes the die; a cancel drops the hold.
    play->pointerDown(3, {100, 100}, false);
    EXPECT_FALSE(play->press().isTracking());
    play->pointerDown(4, {100, 100}, true);
    play->pointerCancel(4);
    EXPECT_FALSE(play->press().isTracking());
    EXPECT_TRUE(host.gestures.empty());
}

TEST_F(LadderRacePlayTest, APressAndReleaseAfterTheFinishStartsANewRace) {
    tapRound({1, 5});
    tapRound({1, 6});
    tapRound({1, 4, 6});
    ASSERT_TRUE(play->finished());
    // With the race over, a press is not a pickup, so there is no hold and the pickup list stays
    // empty. The release then acts as the tap that starts a new race.
    play->pointerDown(1, {10, 10}, true);
    EXPECT_FALSE(play->press().holding());
    EXPECT_EQ(host.pickups, QStringList{});
    play->pointerUp(1, {10, 10});
    EXPECT_FALSE(play->finished());
    EXPECT_EQ(play->message(), QStringLiteral("Race Fate to the top."));
}

TEST_F(LadderRacePlayTest, ImpactHapticsAreCappedAndSpaced) {
    host.holdRolls = true;
    tapRound({2});
    const auto impact = [&](double speed, std::chrono::milliseconds after) {
        host.clock += after;
        play->onDieImpact(DiceImpactEvent{0, speed, 0, 0});
    };
    host.haptics.clear();
    // The gap counts from the last pulse, not the last impact: 119 ms is refused, and 1 ms later
    // 120 ms is enough. Speed 30 gives the medium pulse and speed 5 the light one. Six impacts
    // thus give four pulses, one lost to the gap and the last to the cap.
    impact(30, 200ms);
    impact(5, 119ms);
    impact(5, 1ms);
    impact(5, 200ms);
    impact(5, 200ms);
    impact(5, 200ms);
    EXPECT_EQ(host.haptics, (std::vector<LadderHaptic>{
                                LadderHaptic::mediumImpact, LadderHaptic::lightImpact,
                                LadderHaptic::lightImpact, LadderHaptic::lightImpact}));
    // The fifth pulse of a throw is refused.
    EXPECT_EQ(play->impactHaptics(), 4);
}

TEST_F(LadderRacePlayTest, ReducedMotionThrowsGentlyAndGivesNoImpactHaptics) {
    play->setReducedMotion(true);
    host.holdRolls = true;
    play->pointerDown(1, {100, 100}, true);
    play->pointerUp(1, {100, 100});
    EXPECT_EQ(host.haptics, std::vector<LadderHaptic>{LadderHaptic::selectionClick});
    // The throw is still held, so this impact falls within it. Speed 40 is above the 30 that gives
    // a medium pulse without reduced motion, yet nothing is added to the click of the press.
    play->onDieImpact(DiceImpactEvent{0, 40, 0, 0});
    EXPECT_EQ(host.haptics.size(), 1u);
    ASSERT_EQ(host.reducedMotions.size(), 1u);
    EXPECT_TRUE(host.reducedMotions[0]);
}

} // namespace
} // namespace velmora
