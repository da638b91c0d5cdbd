// The flat stage's motions and the painted cues' geometry.
#include "app/quest/stage/quest_cue_geometry.h"
#include "app/quest/stage/quest_flat_motion.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using QuestFlatMotion::Situation;

TEST(QuestFlatMotionTest, MomentsMoveOnlyTheActorTheyConcern) {
    struct Row {
        const char* moment;
        Situation hero;
        Situation villain;
    };
    const Row rows[] = {
        {"hero_attack", Situation::acting, Situation::still},  {"hero_spell", Situation::acting, Situation::still},
        {"hero_miss", Situation::acting, Situation::still},    {"villain_attack", Situation::still, Situation::acting},
        {"villain_miss", Situation::still, Situation::acting}, {"hero_hit", Situation::hit, Situation::still},
        {"villain_hit", Situation::still, Situation::hit},     {"hero_defeat", Situation::defeated, Situation::still},
        {"villain_defeat", Situation::still, Situation::defeated},
        {"hero_victory", Situation::victorious, Situation::still},
        {"hero_talk", Situation::still, Situation::still},     {"idle", Situation::still, Situation::still},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        // The second argument picks the side: true asks about the hero, false about the villain.
        // Each moment is asked for both, so a motion leaking to the other side fails.
        EXPECT_EQ(QuestFlatMotion::situationOf(r.moment, true), r.hero);
        EXPECT_EQ(QuestFlatMotion::situationOf(r.moment, false), r.villain);
    }
    EXPECT_EQ(QuestFlatMotion::durationMs(Situation::acting), 520);
    EXPECT_EQ(QuestFlatMotion::durationMs(Situation::hit), 380);
}

TEST(QuestFlatMotionTest, PosesFollowTheMotionOfEachSituation) {
    // The last argument is progress from 0 to 1, and the lunge peaks halfway. The villain's offset
    // is negative because the hero stands to its left.
    const auto lunge = QuestFlatMotion::pose(Situation::acting, false, 0.5);
    EXPECT_NEAR(lunge.offsetX, -22, 1e-9) << "the villain lunges toward the hero";
    EXPECT_NEAR(lunge.scale, 1.08, 1e-9);
    // A finished lunge is back at its slot, so the actor does not jump when it goes still.
    EXPECT_NEAR(QuestFlatMotion::pose(Situation::acting, true, 1).offsetX, 0, 1e-9);
    // Unlike the lunge, a defeat does not return: at progress 1 the actor stays sunk and faded.
    const auto sunk = QuestFlatMotion::pose(Situation::defeated, true, 1);
    EXPECT_NEAR(sunk.offsetY, 18, 1e-9);
    EXPECT_NEAR(sunk.opacity, 0.45, 1e-9);
    const auto hop = QuestFlatMotion::pose(Situation::victorious, true, 0.5);
    // Negative is up, since y grows downward.
    EXPECT_NEAR(hop.offsetY, -12, 1e-9);
    EXPECT_NEAR(hop.scale, 1.1, 1e-9);
    // The shake fades as it runs: a tenth of the way in, the offset is 7.2 out of 8.
    EXPECT_NEAR(QuestFlatMotion::pose(Situation::hit, true, 0.1).offsetX, 8 * 0.9, 1e-9);
    const auto still = QuestFlatMotion::pose(Situation::still, true, 0.5);
    EXPECT_EQ(still.offsetX, 0);
    EXPECT_EQ(still.scale, 1);
    // The serial is part of the key, so the same moment shown twice gets two different keys.
    EXPECT_EQ(QuestFlatMotion::animationKey("map_seeker", true, "hero_hit", 7), "map_seeker-true-hero_hit-7");
}

TEST(QuestCueGeometryTest, StrikeArcsRunBetweenTheActors) {
    using namespace QuestCueGeometry;
    // On a 400 by 200 stage the hero's strike starts at x 120 and lands at x 276, at half the
    // height.
    const StrikeArc hero = strikeArc(400, 200, true, false, false);
    EXPECT_EQ(hero.start, QPointF(120, 106));
    EXPECT_EQ(hero.target, QPointF(276, 100));
    EXPECT_EQ(hero.color, kCyanAccent);
    const StrikeArc miss = strikeArc(400, 200, false, false, true);
    // A miss ends beside its mark: 32 to the right of and 22 above (120, 100), the point where a
    // hit on the hero bursts.
    EXPECT_EQ(miss.target, QPointF(152, 78));
    EXPECT_EQ(miss.color, kOrangeAccent);
    EXPECT_DOUBLE_EQ(miss.lineAlpha, 0.28);
    EXPECT_EQ(strikeArc(400, 200, true, true, false).color, kPurpleAccent);

    // The second argument is the share of the arc drawn: 1 reaches the target, 0 collapses to the
    // start.
    EXPECT_EQ(drawnArc(hero, 1).back(), hero.target);
    EXPECT_EQ(drawnArc(hero, 0).back(), hero.start);
    // At 4 percent the arc is too short to carry a head, so no points come back.
    EXPECT_TRUE(arrowHead(hero, 0.04).empty());
    EXPECT_EQ(arrowHead(hero, 0.5).size(), 4u);
    // The dust belongs to the end of the strike: nothing at half way, full strength at 0.78.
    EXPECT_EQ(scuffle(hero, false, 0.5).strength, 0);
    EXPECT_TRUE(scuffle(hero, true, 0.9).puffs.empty()) << "a miss raises no dust";
    const auto dust = scuffle(hero, false, 0.78);
    EXPECT_NEAR(dust.strength, 1, 1e-9);
    ASSERT_EQ(dust.puffs.size(), 4u);
    EXPECT_NEAR(dust.puffs[1].radius, 13, 1e-9);
    const auto star = starPoints(QPointF(10, 10), 5);
    EXPECT_NEAR(star[0].x(), 10, 1e-9);
    EXPECT_NEAR(star[0].y(), 5, 1e-9) << "first tip straight up";
    // Points alternate between tips and inner corners. The second lies an eighth of a turn on, at
    // 0.34 of the radius, so its x offset is about 1.2.
    EXPECT_NEAR(star[1].x() - 10, 5 * 0.34 * std::cos(-M_PI / 4), 1e-9);
}

TEST(QuestCueGeometryTest, ImpactsBurstAtTheHitSide) {
    using namespace QuestCueGeometry;
    const ImpactRays hero = impactRays(400, 200, true, 0.5);
    EXPECT_EQ(hero.centre, QPointF(120, 100));
    EXPECT_EQ(hero.color, kRedAccent);
    EXPECT_NEAR(hero.strength, 1, 1e-9);
    // Two points per ray make eight rays. The first runs from 7 to 22 to the right of the centre
    // at x 120.
    ASSERT_EQ(hero.segments.size(), 16u);
    EXPECT_EQ(hero.segments[0], QPointF(127, 100));
    EXPECT_EQ(hero.segments[1], QPointF(142, 100));
    const ImpactRays villain = impactRays(400, 200, false, 0);
    EXPECT_EQ(villain.centre, QPointF(276, 100));
    EXPECT_EQ(villain.color, kAmberAccent);
    EXPECT_EQ(villain.strength, 0);
}

} // namespace
} // namespace velmora
