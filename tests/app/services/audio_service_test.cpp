/*
 * Runs the audio service on a fake backend whose players log their calls, so tests can check which
 * player was used and in what order. A play call looks up or creates a player, asks its state,
 * stops it if needed and starts it; a busy mark drops a second start while the first is pending.
 * The wheel spin, the wheel tick pool and the prepared dice roll each depart from that path and
 * have their own tests. Faults are injected through flags on the players, set either at creation
 * or between calls.
 */
#include "app/services/audio_service.h"
#include "fake_sound_backend.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

using testing::FakeSoundBackend;
using testing::FakeSoundPlayer;
using testing::runTask;
using Assets = AudioService::Assets;

// The service owns the backend; the raw pointer only lets tests look inside it and is valid as
// long as the service lives. It is taken before the move, after which the local unique_ptr is
// empty.
class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest() {
        auto owned = std::make_unique<FakeSoundBackend>();
        backend = owned.get();
        service = std::make_unique<AudioService>(std::move(owned));
    }

    // The player that last received `play <asset>`.
    std::shared_ptr<FakeSoundPlayer> playerOf(const QString& asset) const {
        // Searches from the newest player back, so a recreated player is found before an older one
        // that used the same asset. A load counts as well, which lets a prepared but unplayed dice
        // roll be found. The result is null if no player has touched the asset.
        for (auto it = backend->players.rbegin(); it != backend->players.rend(); ++it) {
            if ((*it)->calls.contains(QStringLiteral("play ") + asset) ||
                (*it)->calls.contains(QStringLiteral("load ") + asset)) {
                return *it;
            }
        }
        return nullptr;
    }

    FakeSoundBackend* backend = nullptr;
    std::unique_ptr<AudioService> service;
};

TEST_F(AudioServiceTest, OverlappingStartsPlayOnceAndALaterCallRestarts) {
    // A task begins running when it is called, so the first call has already taken its busy mark
    // when the second arrives. Awaiting the first before making the second would test a restart
    // instead.
    auto first = service->playCoinLand();
    auto second = service->playCoinLand();
    runTask(std::move(first));
    runTask(std::move(second));
    const auto land = playerOf(Assets::coinLand);
    ASSERT_TRUE(land);
    EXPECT_EQ(land->started, 1);
    // One state query and one play for two calls: the second was dropped before it reached the
    // player.
    EXPECT_EQ(land->calls,
              (QStringList{QStringLiteral("state"), QStringLiteral("play sfx/drop-coin.mp3")}));

    runTask(service->playCoinLand());
    EXPECT_EQ(land->started, 2);
    EXPECT_EQ(land->calls.mid(2), (QStringList{QStringLiteral("state"), QStringLiteral("stop"),
                                               QStringLiteral("play sfx/drop-coin.mp3")}));
    EXPECT_EQ(backend->players.size(), 1u);
}

TEST_F(AudioServiceTest, AFailedStartIsSwallowedAndDoesNotSilenceTheNextCall) {
    // The hook sets the flag as the player is created, before the service can use it, so even the
    // very first start fails.
    backend->onCreate = [](FakeSoundPlayer& player) { player.failPlay = true; };
    EXPECT_NO_THROW(runTask(service->playDuelHit()));
    const auto hit = playerOf(Assets::duelHit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->started, 0);
    hit->failPlay = false;
    // This call gets through only because the failed one released its busy mark; a mark left
    // behind would mute the sound for good.
    runTask(service->playDuelHit());
    EXPECT_EQ(hit->started, 1);

    // A stop that fails on restart is swallowed as well.
    hit->failStop = true;
    EXPECT_NO_THROW(runTask(service->playDuelHit()));
    hit->failStop = false;
    runTask(service->playDuelHit());
    // The count rises from 1 to 2 over two calls, so the call whose stop failed ended without
    // starting anything.
    EXPECT_EQ(hit->started, 2);
}

TEST_F(AudioServiceTest, WheelVolumesAreClamped) {
    // The range is 0.15 to 1.0: 0.05 is raised to 0.15 and 2.0 is cut to 1.0. NaN compares false
    // with every number, so it could slip through a plain clamp; here it must come out as the
    // lower bound.
    const std::pair<double, double> cases[] = {{0.05, 0.15}, {2.0, 1.0},   {0.5, 0.5},
                                               {0.15, 0.15}, {-1.0, 0.15}, {std::nan(""), 0.15}};
    for (const auto& [given, expected] : cases) {
        EXPECT_DOUBLE_EQ(AudioService::wheelTickVolume(given), expected) << given;
        runTask(service->playWheelSpin(given));
        EXPECT_DOUBLE_EQ(playerOf(Assets::wheelSpin)->volume, expected) << given;
    }
    runTask(service->playWheelTick(0.05));
    EXPECT_DOUBLE_EQ(playerOf(Assets::wheelTick)->volume, 0.15);
}

TEST_F(AudioServiceTest, WheelSpinRestartsWithoutTheBusySet) {
    // Same overlap as in the coin test, but here both calls reach play, so a new spin replaces one
    // that is still starting.
    auto first = service->playWheelSpin(1.0);
    auto second = service->playWheelSpin(1.0);
    runTask(std::move(first));
    runTask(std::move(second));
    const auto spin = playerOf(Assets::wheelSpin);
    EXPECT_EQ(spin->calls.count(QStringLiteral("play sfx/wheel-spin-click-slow-down.mp3")), 2);
    runTask(service->stopWheelSpin());
    EXPECT_EQ(spin->current, FakeSoundPlayer::State::Stopped);
    spin->failStop = true;
    // A failing stop is swallowed here, whereas stopCoinFlip passes the failure on to its caller.
    EXPECT_NO_THROW(runTask(service->stopWheelSpin()));
}

TEST_F(AudioServiceTest, TickPoolRotatesAndDropsATickWhosePlayerIsStillStarting) {
    for (int i = 0; i < 5; ++i) {
        runTask(service->playWheelTick(1.0));
    }
    ASSERT_EQ(backend->players.size(), 4u);
    // Five ticks over four players go to 0, 1, 2, 3 and 0 again, so player 0 has two starts and
    // the next index is 5 mod 4 = 1.
    const int expectedStarts[] = {2, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(backend->players[i]->started, expectedStarts[i]) << i;
        // Ticks overlap: a pool player is never stopped first.
        EXPECT_FALSE(backend->players[i]->calls.contains(QStringLiteral("stop")));
    }
    EXPECT_EQ(service->nextWheelTick(), 1);

    // Rotate back to player 0 and keep it starting while the pool comes round.
    for (int i = 0; i < 3; ++i) {
        runTask(service->playWheelTick(1.0));
    }
    // The index went from 1 through 2 and 3 back to 0, so the delay applies to the very next tick.
    backend->players[0]->startDelayMs = 30;
    auto slow = service->playWheelTick(1.0); // player 0, still starting
    for (int i = 0; i < 3; ++i) {
        runTask(service->playWheelTick(1.0)); // players 1, 2, 3
    }
    runTask(service->playWheelTick(1.0)); // player 0 busy: silent
    // The dropped tick still used up its turn: the index moved from 0 to 1, so the following tick
    // sounds on player 1 instead of waiting for the busy one.
    EXPECT_EQ(service->nextWheelTick(), 1);
    const int player1Before = backend->players[1]->started;
    runTask(service->playWheelTick(1.0));
    EXPECT_EQ(backend->players[1]->started, player1Before + 1);
    runTask(std::move(slow));
    // Player 0 had two starts before the slow one, which makes three; the dropped tick added none.
    EXPECT_EQ(backend->players[0]->started, 3);
    EXPECT_EQ(backend->players.size(), 4u);
}

TEST_F(AudioServiceTest, AFailedTickClearsItsBusyFlag) {
    backend->onCreate = [](FakeSoundPlayer& player) { player.failPlay = true; };
    // Four failing ticks visit each pool player once, so the fifth returns to player 0 and can
    // start only if its busy flag was cleared.
    for (int i = 0; i < 4; ++i) {
        runTask(service->playWheelTick(1.0));
    }
    backend->players[0]->failPlay = false;
    runTask(service->playWheelTick(1.0));
    EXPECT_EQ(backend->players[0]->started, 1);
}

TEST_F(AudioServiceTest, DiceRollWithoutPreparationPlaysOneShot) {
    runTask(service->playDiceRoll());
    const auto dice = playerOf(Assets::diceRoll);
    ASSERT_TRUE(dice);
    EXPECT_EQ(dice->calls,
              (QStringList{QStringLiteral("state"), QStringLiteral("play sfx/dice-roll.mp3")}));
    EXPECT_FALSE(service->isDiceRollPrepared());
}

TEST_F(AudioServiceTest, PreparedDiceRollReplaysFromTheStart) {
    runTask(service->prepareDiceRoll());
    EXPECT_TRUE(service->isDiceRollPrepared());
    runTask(service->prepareDiceRoll()); // already prepared: nothing loads again
    const auto dice = playerOf(Assets::diceRoll);
    // The whole log is compared, so a second load from the repeated preparation would fail here.
    EXPECT_EQ(dice->calls, (QStringList{QStringLiteral("releaseMode stop"),
                                        QStringLiteral("load sfx/dice-roll.mp3")}));
    // Pretends the last roll is still sounding, so the replay has to stop it first. The file is
    // already loaded, so the replay rewinds with seek and resumes rather than calling play.
    dice->current = FakeSoundPlayer::State::Playing;
    runTask(service->playDiceRoll());
    EXPECT_EQ(dice->calls.mid(2),
              (QStringList{QStringLiteral("state"), QStringLiteral("stop"),
                           QStringLiteral("seek 0"), QStringLiteral("resume")}));
    EXPECT_EQ(dice->started, 1);

    auto first = service->playDiceRoll();
    auto second = service->playDiceRoll(); // still starting: dropped
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(dice->started, 2);
}

TEST_F(AudioServiceTest, FailingPreparedReplayFallsBackToOneShotAndClearsPreparation) {
    runTask(service->prepareDiceRoll());
    const auto dice = playerOf(Assets::diceRoll);
    // The resume fails, so the same call falls back to play on the same player. The single start
    // counted below comes from that play.
    dice->failResume = true;
    runTask(service->playDiceRoll());
    EXPECT_FALSE(service->isDiceRollPrepared());
    EXPECT_EQ(dice->calls.count(QStringLiteral("play sfx/dice-roll.mp3")), 1);
    EXPECT_EQ(dice->started, 1);
    // The next roll is a plain one-shot until the screen prepares again.
    runTask(service->playDiceRoll());
    // The one resume in the log is the failed attempt; with the preparation cleared, the second
    // roll doesn't try it again.
    EXPECT_EQ(dice->calls.count(QStringLiteral("resume")), 1);
}

TEST_F(AudioServiceTest, FailedPreparationLeavesTheFlagClear) {
    backend->onCreate = [](FakeSoundPlayer& player) { player.failLoad = true; };
    EXPECT_NO_THROW(runTask(service->prepareDiceRoll()));
    EXPECT_FALSE(service->isDiceRollPrepared());
}

TEST_F(AudioServiceTest, SharedFileStillUsesTwoPlayers) {
    // Both sounds use the same file, yet neither drops or restarts the other, because each has its
    // own player. The players are walked directly, as a search by asset would find just one of
    // them.
    auto win = service->playTimeWasterWin();
    auto bloom = service->playOstrelleComplete();
    runTask(std::move(win));
    runTask(std::move(bloom));
    ASSERT_EQ(backend->players.size(), 2u);
    for (const auto& player : backend->players) {
        EXPECT_EQ(player->started, 1);
        EXPECT_TRUE(player->calls.contains(
            QStringLiteral("play sfx/generated/ostrelle_complete_bloom.mp3")));
    }
}

TEST_F(AudioServiceTest, AdventureRevealUsesOnePlayerForBothFiles) {
    // The reverse of the shared file case: two files on one player, so a reveal replaces the one
    // before it instead of sounding over it.
    runTask(service->playAdventureReveal(true));
    runTask(service->playAdventureReveal(false));
    ASSERT_EQ(backend->players.size(), 1u);
    EXPECT_TRUE(
        backend->players[0]->calls.contains(QStringLiteral("play ") + Assets::adventureGarden));
    EXPECT_TRUE(
        backend->players[0]->calls.contains(QStringLiteral("play ") + Assets::adventureCity));
}

TEST_F(AudioServiceTest, CoinFlipStopCreatesNothingAndReportsPlayerFailure) {
    runTask(service->stopCoinFlip());
    EXPECT_TRUE(backend->players.empty());
    runTask(service->playCoinFlip());
    const auto flip = playerOf(Assets::coinFlip);
    runTask(service->stopCoinFlip());
    EXPECT_EQ(flip->current, FakeSoundPlayer::State::Stopped);
    flip->failStop = true;
    // Unlike the play calls, this stop lets the player's error out, so a caller has to be ready
    // for it.
    EXPECT_THROW(runTask(service->stopCoinFlip()), std::runtime_error);
}

TEST_F(AudioServiceTest, DisposeReleasesEveryPlayerAndAStartInFlightEndsQuietly) {
    runTask(service->playWheelTick(1.0));
    runTask(service->prepareDiceRoll());
    runTask(service->playBracketClash());
    // The clash player was created last, so it is at the back. The delay is set after its first
    // start, which leaves only the restart pending when dispose runs.
    backend->players.back()->startDelayMs = 20;
    auto inFlight = service->playBracketClash(); // restarts, still starting
    service->dispose();
    for (const auto& player : backend->players) {
        EXPECT_TRUE(player->released);
    }
    // Only players, the pool and the busy marks go; the tick index and the
    // prepared flag are kept.
    EXPECT_TRUE(service->isDiceRollPrepared());
    EXPECT_EQ(service->nextWheelTick(), 1);
    EXPECT_NO_THROW(runTask(std::move(inFlight)));
    // Everything is made anew on the next call.
    const auto before = backend->players.size();
    runTask(service->playBracketClash());
    EXPECT_EQ(backend->players.size(), before + 1);
    EXPECT_EQ(backend->players.back()->started, 1);
}

} // namespace
} // namespace velmora
