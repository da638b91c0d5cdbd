/*
 * Exercises the puck game with times handed in by the tests, so no real clock is involved. The
 * puck lives in fractions of the arena, while taps arrive in pixels together with the arena size.
 * tick moves the puck, reflects it at the rails and returns the goal once; tapDown answers strike,
 * miss or ignored and sets a new velocity. Each player has a stun and a strike pause of their own,
 * and both are judged by the time passed to the call, so times must run forward.
 */
#include "app/minigames/duel/duel_game.h"

#include "app/minigames/minigame_colors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace velmora {
namespace {

const MinigameTime kT0{};
// The arena is twice as high as wide, so equal fractions in x and y are different distances in
// pixels.
const QSizeF kArena(400.0, 800.0);

// Arena pixels of a point given in arena fractions.
QPointF px(double x, double y) {
    return {x * kArena.width(), y * kArena.height()};
}

double speedOf(const DuelGame& game) {
    return std::hypot(game.velocity().x(), game.velocity().y());
}

// Ticks every 10 ms from `from` until the goal; returns it and the tick time.
std::optional<DuelGoal> playToGoal(DuelGame& game, MinigameTime& now) {
    for (int i = 0; i < 10000; ++i) {
        now += 10ms;
        if (auto goal = game.tick(now)) {
            return goal;
        }
    }
    return std::nullopt;
}

// Ticks in 10 ms steps until the puck's y passes `y` in its direction.
void tickUntilY(DuelGame& game, MinigameTime& now, double y) {
    // The direction is read once, before the first step. A goal on the way fails the helper,
    // though a fatal check in it returns only to the calling test.
    const bool down = game.velocity().y() > 0;
    while (down ? game.puck().y() < y : game.puck().y() > y) {
        now += 10ms;
        ASSERT_FALSE(game.tick(now).has_value());
    }
}

TEST(DuelServeTest, ServeAngleAndDirection) {
    // The draw sets the angle: 0.5 goes straight and 0.0 gives -0.3 rad. The velocity is 0.35
    // times its sine and cosine, so every angle serves at the same speed.
    const DuelGame straightDown(kT0, 0.5, false);
    EXPECT_DOUBLE_EQ(straightDown.velocity().x(), 0.0);
    EXPECT_DOUBLE_EQ(straightDown.velocity().y(), 0.35);
    EXPECT_EQ(straightDown.puck(), QPointF(0.5, 0.5));

    const DuelGame leftUp(kT0, 0.0, true);
    EXPECT_DOUBLE_EQ(leftUp.velocity().x(), std::sin(-0.3) * 0.35);
    EXPECT_DOUBLE_EQ(leftUp.velocity().y(), -std::cos(0.3) * 0.35);
    EXPECT_NEAR(speedOf(leftUp), 0.35, 1e-12);

    // Two generators with one seed yield the same draws. serve has to take the double before the
    // bool; the other order would give a different serve.
    SeededRandom draws(42);
    const double d = draws.nextDouble();
    const bool b = draws.nextBool();
    SeededRandom random(42);
    const DuelGame served = DuelGame::serve(kT0, random);
    EXPECT_EQ(served.velocity(), DuelGame(kT0, d, b).velocity());
}

TEST(DuelTickTest, LateFrameMovesOnlyTheLongestStep) {
    DuelGame game(kT0, 0.5, false);
    ASSERT_FALSE(game.tick(kT0 + 500ms).has_value());
    // Ramp at 0.5 s is 1.025; the step is capped at 0.05 s.
    EXPECT_NEAR(game.puck().y(), 0.5 + 0.35 * 0.05 * 1.025, 1e-12);
    // The trail stores where the puck was before the step, so the first tick records the serve
    // point.
    EXPECT_EQ(game.trail(), QList<QPointF>{QPointF(0.5, 0.5)});
}

TEST(DuelTickTest, SpeedRampsWithTime) {
    struct Case {
        std::chrono::milliseconds at;
        double ramp;
    };
    for (const Case c : {Case{50ms, 1.0025}, Case{10s, 1.5}, Case{20s, 2.0}}) {
        DuelGame game(kT0, 0.5, true);
        // One tick after a long stall: a 0.05 s step at the ramp of `at`.
        ASSERT_FALSE(game.tick(kT0 + c.at).has_value());
        // The puck moves up, so the distance is 0.5 minus y. At 10 s that is 0.35 * 0.05 * 1.5 =
        // 0.02625.
        EXPECT_NEAR(0.5 - game.puck().y(), 0.35 * 0.05 * c.ramp, 1e-12) << c.at.count();
    }
}

TEST(DuelTickTest, RailsReflectAndReplayTheBurst) {
    DuelGame game(kT0, 0.5, false);
    // A sideways strike from the right sends the puck to the left rail.
    ASSERT_EQ(game.tapDown(px(0.6, 0.5), kArena, true, kT0), DuelTapResult::strike);
    // The strike has already raised the impact count, so the loop waits for the next rise, which
    // is the bounce.
    const int strikeBursts = game.impactCount();
    MinigameTime now = kT0;
    // Ticks shorter than one sub-step end right at the bounce.
    while (game.impactCount() == strikeBursts) {
        now += 8ms;
        ASSERT_FALSE(game.tick(now).has_value());
    }
    // The puck's centre stops at 0.09 while the burst sits at alignment -0.9, which is x = 0.05 on
    // a scale running from -1 to 1. The burst thus appears at the rail rather than at the puck's
    // centre.
    EXPECT_DOUBLE_EQ(game.puck().x(), 0.09);
    EXPECT_GT(game.velocity().x(), 0.0);
    EXPECT_EQ(game.impactSource(), DuelImpactSource::leftRail);
    EXPECT_EQ(game.impactColor(), QColor(minigame_colors::cyanAccent));
    EXPECT_DOUBLE_EQ(game.impactAlignment().x(), -0.9);
    EXPECT_DOUBLE_EQ(game.impactAlignment().y(), 2.0 * game.puck().y() - 1.0);
    // Lossless: the bounce flips x only.
    EXPECT_NEAR(game.velocity().x(), 0.378, 1e-12);
    EXPECT_NEAR(game.velocity().y(), 0.189, 1e-12);
}

TEST(DuelTickTest, FirstGoalEndsTheGameOnce) {
    struct Case {
        bool serveTowardsTop;
        bool topWon;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        DuelGame game(kT0, 0.5, c.serveTowardsTop);
        MinigameTime now = kT0;
        const auto goal = playToGoal(game, now);
        ASSERT_TRUE(goal.has_value());
        // The goal counts for the side that did not concede: a serve towards the top that nobody
        // touches is won by the bottom player.
        EXPECT_EQ(goal->topWon, c.topWon);
        EXPECT_EQ(goal->hits, 0);
        EXPECT_DOUBLE_EQ(goal->durationSeconds,
                         static_cast<double>(wholeMillisecondsBetween(kT0, now)) / 1000.0);
        EXPECT_TRUE(game.isGameOver());
        // Once the game is over, neither a further tick nor a tap on the puck itself has any
        // effect.
        EXPECT_FALSE(game.tick(now + 10ms).has_value());
        EXPECT_EQ(game.tapDown(px(game.puck().x(), game.puck().y()), kArena, true, now + 1s),
                  DuelTapResult::ignored);
    }
}

TEST(DuelTickTest, TrailKeepsTheSixteenNewestPoints) {
    DuelGame game(kT0, 0.5, false);
    for (int i = 1; i <= 20; ++i) {
        game.tick(kT0 + i * 5ms);
    }
    ASSERT_EQ(game.trail().size(), 16);
    // Twenty ticks record twenty points and the oldest four fall out, so the serve point is gone.
    // The newest point still lies one step behind the puck.
    EXPECT_GT(game.trail().first().y(), 0.5);
    EXPECT_LT(game.trail().last().y(), game.puck().y());
}

TEST(DuelTapTest, DeadCentreStrikesStraightAtTheOpponent) {
    for (const bool top : {true, false}) {
        DuelGame game(kT0, 0.5, false);
        // A tap on the exact centre gives no direction to push in, so the strike goes straight at
        // the opponent: down for the top player, up for the bottom one.
        EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, top, kT0), DuelTapResult::strike);
        EXPECT_DOUBLE_EQ(game.velocity().x(), 0.0);
        // A strike multiplies the speed by 1.08, and 0.35 * 1.08 = 0.378.
        EXPECT_NEAR(game.velocity().y(), top ? 0.378 : -0.378, 1e-12);
        EXPECT_EQ(game.hits(), 1);
        EXPECT_DOUBLE_EQ(game.puckSize(), 29.0);
        EXPECT_EQ(game.puck(), QPointF(0.5, 0.5));
        EXPECT_EQ(game.impactColor(),
                  QColor(top ? minigame_colors::lightBlueAccent : minigame_colors::redAccent));
        EXPECT_EQ(game.rallyLabel(), QStringLiteral("RALLY 1"));
        EXPECT_FALSE(game.showsStrikeHint());
    }
}

TEST(DuelTapTest, MissStunsOnlyTheTappingPlayer) {
    DuelGame game(kT0, 0.5, false);
    EXPECT_EQ(game.rallyLabel(), QStringLiteral("SERVE"));
    // The puck is within the top player's reach at 0.5 but far from the tap, which makes this a
    // miss and not an ignored tap. The burst is at the tap: 2 * 0.1 - 1 = -0.8.
    EXPECT_EQ(game.tapDown(px(0.5, 0.1), kArena, true, kT0), DuelTapResult::miss);
    EXPECT_EQ(game.impactSource(), DuelImpactSource::miss);
    EXPECT_EQ(game.impactColor(), QColor(minigame_colors::amberAccent));
    EXPECT_DOUBLE_EQ(game.impactAlignment().y(), -0.8);
    EXPECT_TRUE(game.isStunned(true, kT0 + 599ms));
    EXPECT_FALSE(game.isStunned(false, kT0));
    EXPECT_EQ(DuelGame::bannerLabel(QStringLiteral("Pizza"), game.isStunned(true, kT0)),
              QString::fromUtf8("Pizza \u00B7 STUNNED"));
    // The stun lasts 600 ms and ends exactly at that mark. A tap during it is dropped without
    // making it longer, and the opponent may go on striking.
    EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, true, kT0 + 599ms), DuelTapResult::ignored);
    EXPECT_EQ(game.hits(), 0);
    EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, false, kT0 + 10ms), DuelTapResult::strike);
    EXPECT_FALSE(game.isStunned(true, kT0 + 600ms));
    EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, true, kT0 + 600ms), DuelTapResult::strike);
}

TEST(DuelTapTest, PuckOutOfReachIgnoresTheTapWithoutStun) {
    DuelGame game(kT0, 0.5, false);
    MinigameTime now = kT0;
    tickUntilY(game, now, 0.56);
    // The tap lands exactly on the puck, so only the reach can decide the result. Past 0.55 the
    // puck is beyond the top player, who is not punished for trying.
    const QPointF onPuck = px(game.puck().x(), game.puck().y());
    EXPECT_EQ(game.tapDown(onPuck, kArena, true, now), DuelTapResult::ignored);
    EXPECT_FALSE(game.isStunned(true, now));
    EXPECT_EQ(game.tapDown(onPuck, kArena, false, now), DuelTapResult::strike);

    // Between 0.45 and 0.55 both players reach the puck.
    DuelGame middle(kT0, 0.5, true);
    now = kT0;
    tickUntilY(middle, now, 0.46);
    // Both strikes carry the same time. Each player has a separate pause, so the second is not
    // blocked by the first.
    EXPECT_EQ(middle.tapDown(px(0.5, middle.puck().y()), kArena, true, now), DuelTapResult::strike);
    EXPECT_EQ(middle.tapDown(px(0.5, middle.puck().y()), kArena, false, now),
              DuelTapResult::strike);
}

TEST(DuelTapTest, SamePlayerCannotStrikeTwiceWithin400Ms) {
    DuelGame game(kT0, 0.5, false);
    ASSERT_EQ(game.tapDown(px(0.5, 0.5), kArena, true, kT0), DuelTapResult::strike);
    EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, false, kT0 + 100ms), DuelTapResult::strike);
    // The top player's pause runs from their own strike at 0 ms. The opponent's hit at 100 ms
    // neither shortens nor restarts it, so 399 ms is too early and 400 ms is enough.
    EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, true, kT0 + 399ms), DuelTapResult::ignored);
    EXPECT_EQ(game.tapDown(px(0.5, 0.5), kArena, true, kT0 + 400ms), DuelTapResult::strike);
    EXPECT_EQ(game.hits(), 3);
}

TEST(DuelTapTest, SidewaysStrikeStillLeavesTheStrikersHalf) {
    DuelGame game(kT0, 0.5, false);
    // The tap is left of the puck: the direction is (1, 0).
    ASSERT_EQ(game.tapDown(px(0.4, 0.5), kArena, true, kT0), DuelTapResult::strike);
    EXPECT_NEAR(game.velocity().x(), 0.378, 1e-12);
    // A strike straight to the side would never leave the half, so the vertical part is raised to
    // half the new speed: 0.378 / 2 = 0.189. The sideways part is not reduced in return.
    EXPECT_NEAR(game.velocity().y(), 0.189, 1e-12);

    DuelGame bottom(kT0, 0.5, false);
    // The tap is 40 px to the right of the puck and only 16 px below it. The upward part falls
    // short of half the speed and is raised to 0.189, this time with a minus sign.
    ASSERT_EQ(bottom.tapDown(px(0.6, 0.52), kArena, false, kT0), DuelTapResult::strike);
    EXPECT_LT(bottom.velocity().x(), 0.0);
    EXPECT_NEAR(bottom.velocity().y(), -0.189, 1e-12);
}

TEST(DuelTapTest, FarSideStrikeCanScoreAnOwnGoal) {
    DuelGame game(kT0, 0.5, false);
    // The top player taps below the puck and drives it into the top goal.
    ASSERT_EQ(game.tapDown(px(0.5, 0.6), kArena, true, kT0), DuelTapResult::strike);
    // The push already points fully along y, so the minimum vertical part does not come into play
    // and does not turn it towards the opponent.
    EXPECT_NEAR(game.velocity().y(), -0.378, 1e-12);
    MinigameTime now = kT0;
    const auto goal = playToGoal(game, now);
    ASSERT_TRUE(goal.has_value());
    EXPECT_FALSE(goal->topWon);
    EXPECT_EQ(goal->hits, 1);
}

TEST(DuelTapTest, LongRallyCapsSpeedSizeAndIntensity) {
    DuelGame game(kT0, 0.5, false);
    MinigameTime now = kT0;
    for (int n = 1; n <= 24; ++n) {
        const bool top = n % 2 == 1;
        // The two players alternate and the clock moves 400 ms before each top strike, which is
        // just enough for both pauses. No tick runs, so the puck stays in the centre, within reach
        // of both.
        if (top) {
            now += 400ms;
        }
        ASSERT_EQ(game.tapDown(px(0.5, 0.5), kArena, top, now), DuelTapResult::strike) << n;
        EXPECT_NEAR(speedOf(game), std::min(0.35 * std::pow(1.08, n), 1.7), 1e-12) << n;
        EXPECT_DOUBLE_EQ(game.puckSize(), std::min(28.0 + n, 50.0)) << n;
        EXPECT_DOUBLE_EQ(game.intensity(), std::min(n / 14.0, 1.0)) << n;
    }
    // These two lines prove that the loop crosses the speed limit: it is reached at strike 21, the
    // size limit at 22 and full intensity at 14.
    EXPECT_LT(0.35 * std::pow(1.08, 20), 1.7);
    EXPECT_GE(0.35 * std::pow(1.08, 21), 1.7);
}

TEST(DuelTapTest, TapOnAnEmptyArenaIsIgnored) {
    DuelGame game(kT0, 0.5, false);
    // An arena without size offers nothing to scale the tap by, and a NaN position cannot be
    // compared with the puck. Both are ignored rather than counted as a miss, so nobody is
    // stunned.
    EXPECT_EQ(game.tapDown(QPointF(0, 0), QSizeF(0, 0), true, kT0), DuelTapResult::ignored);
    EXPECT_EQ(game.tapDown(QPointF(qQNaN(), 1), kArena, true, kT0), DuelTapResult::ignored);
    EXPECT_EQ(game.velocity(), QPointF(0.0, 0.35));
    EXPECT_FALSE(game.isStunned(true, kT0));
}

} // namespace
} // namespace velmora
