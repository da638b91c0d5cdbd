/*
 * Checks the helpers that turn a die to a wanted face, judge whether it is held up and at rest,
 * point it toward the table centre and thin out its impacts. They are called directly with seeded
 * generators and hand-made bodies and contacts, so no simulation runs. The support and quiet tests
 * share a fixture of four bodies, of which three count as dice.
 */
#include "app/dice/dice_die_shape.h"
#include "app/dice/dice_impact_gate.h"
#include "app/dice/dice_settle_helpers.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace velmora {
namespace {

TEST(DiceOrientationWithFaceUp, PutsEveryFaceUpWithinTheTilt) {
    for (DieKind kind : allDieKinds) {
        for (int face = 1; face <= sides(kind); ++face) {
            SCOPED_TRACE(kindName(kind).toStdString() + " face " + std::to_string(face));
            for (double tilt : {0.0, 0.08, 0.25}) {
                SeededRandom random(face * 31 + int(tilt * 100));
                // A copy taken before the call. Moved on by three draws, it must give the same
                // next value as the generator the helper used, which proves the number of draws at
                // each tilt, zero included.
                SeededRandom counted = random;
                const glm::quat q = diceOrientationWithFaceUp(kind, face, random, tilt);
                // Exactly three draws.
                for (int i = 0; i < 3; ++i) {
                    counted.nextDouble();
                }
                EXPECT_EQ(random.nextU64(), counted.nextU64());

                EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
                EXPECT_EQ(faceUp(kind, q), face);
                // flatness is the cosine of the lean. Rounding can push it just past 1, where acos
                // gives NaN, hence the clamp. Near 1 an error of 1e-7 already becomes about 4e-4
                // radians, hence the slack of 1e-3 below.
                const double angle = std::acos(std::clamp(flatness(kind, q), -1.0, 1.0));
                EXPECT_LE(angle, tilt + 1e-3);
            }
        }
    }
}

TEST(DiceOrientationWithFaceUp, TurnsToAYawAndReadsUnknownFacesAsOne) {
    // Face 6 of the d6 points straight down: the half turn about x.
    SeededRandom a(1);
    EXPECT_EQ(faceUp(DieKind::d6, diceOrientationWithFaceUp(DieKind::d6, 6, a, 0.0)), 6);
    SeededRandom b(2);
    // 9 is above the range of a d6 and 0 below that of a d20; both read as face 1.
    EXPECT_EQ(faceUp(DieKind::d6, diceOrientationWithFaceUp(DieKind::d6, 9, b, 0.0)), 1);
    SeededRandom c(3);
    EXPECT_EQ(faceUp(DieKind::d20, diceOrientationWithFaceUp(DieKind::d20, 0, c, 0.0)), 1);

    // Different seeds give different yaws about the up face.
    SeededRandom first(10);
    SeededRandom second(11);
    const glm::quat q1 = diceOrientationWithFaceUp(DieKind::d12, 7, first, 0.0);
    const glm::quat q2 = diceOrientationWithFaceUp(DieKind::d12, 7, second, 0.0);
    // q and -q are the same rotation, so the sign of the dot product is dropped. A value of 0.9999
    // is a turn of about 1.6 degrees.
    EXPECT_LT(std::fabs(glm::dot(q1, q2)), 0.9999f);
}

// Bodies outside any world: the support test only reads contacts and centres.
struct SupportFixture {
    std::unique_ptr<physics::Body> body(glm::vec3 position) {
        physics::BodySettings settings;
        settings.mass = 1.0f;
        return std::make_unique<physics::Body>(buildDieShape(DieKind::d6, 1.0), settings, position,
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    std::unique_ptr<physics::Body> die = body({0.0f, 3.0f, 0.0f});
    std::unique_ptr<physics::Body> dieBelow = body({0.0f, 2.5f, 0.0f});
    std::unique_ptr<physics::Body> dieBeside = body({1.0f, 2.7f, 0.0f});
    std::unique_ptr<physics::Body> table = body({0.0f, -1.0f, 0.0f});
    // Must stay below the bodies: members are initialised in declaration order, and this copies
    // their pointers. The table is left out, so it is no die to the support test.
    std::array<physics::Body*, 3> dice{die.get(), dieBelow.get(), dieBeside.get()};
};

TEST(DiceHasSupport, NeedsAContactFromBelowOrADieUnderneath) {
    SupportFixture f;
    struct Case {
        const char* what;
        physics::Body* a;
        physics::Body* b;
        // Points from b toward a: a die held up from below sees it point up when it is a, and down
        // when it is b.
        glm::vec3 normalOnB;
        bool supported;
    };
    // The two slopes put the limit for the upward part of the normal between 0.45 and 0.475. The
    // two sideways contacts put the height difference that counts as leaning on a die between 0.3
    // and 0.5.
    const Case cases[] = {
        {"on the table as a", f.die.get(), f.table.get(), {0.0f, 1.0f, 0.0f}, true},
        {"on the table as b", f.table.get(), f.die.get(), {0.0f, -1.0f, 0.0f}, true},
        {"a normal pointing into the table", f.table.get(), f.die.get(), {0.0f, 1.0f, 0.0f}, false},
        {"against a wall", f.die.get(), f.table.get(), {-1.0f, 0.0f, 0.0f}, false},
        {"on a slope just too steep", f.die.get(), f.table.get(), {0.893f, 0.45f, 0.0f}, false},
        {"on a slope", f.die.get(), f.table.get(), {0.88f, 0.475f, 0.0f}, true},
        {"leaning on a die 0.5 lower", f.die.get(), f.dieBelow.get(), {-1.0f, 0.0f, 0.0f}, true},
        {"beside a die 0.3 lower", f.die.get(), f.dieBeside.get(), {-1.0f, 0.0f, 0.0f}, false},
        {"a contact of two other bodies",
         f.dieBelow.get(),
         f.table.get(),
         {0.0f, 1.0f, 0.0f},
         false},
    };
    for (const Case& c : cases) {
        const physics::Contact contact{c.a, c.b, c.normalOnB};
        EXPECT_EQ(diceHasSupport(*f.die, std::span(&contact, 1), f.dice), c.supported) << c.what;
    }
    // Without a contact there is no support, even with dieBelow straight underneath.
    EXPECT_FALSE(diceHasSupport(*f.die, {}, f.dice));
    // A body 0.5 lower that is not one of the dice does not hold a die up sideways.
    const physics::Contact sideways{f.die.get(), f.dieBelow.get(), {-1.0f, 0.0f, 0.0f}};
    const std::array<physics::Body*, 1> alone{f.die.get()};
    EXPECT_FALSE(diceHasSupport(*f.die, std::span(&sideways, 1), alone));
}

TEST(DiceAllQuiet, EveryDieStrictlyBelowBothThresholds) {
    SupportFixture f;
    EXPECT_TRUE(diceAllQuiet(f.dice, 0.5, 0.5));
    f.dieBeside->setLinearVelocity({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(diceAllQuiet(f.dice, 0.5, 0.5));
    EXPECT_TRUE(diceAllQuiet(f.dice, 1.1, 1.1));
    f.dieBeside->setLinearVelocity({0.0f, 0.0f, 0.0f});
    // The length of (0.3, 0, 0.4) is 0.5, so the whole vector is measured; no single component
    // reaches the threshold.
    f.die->setAngularVelocity({0.3f, 0.0f, 0.4f});
    EXPECT_FALSE(diceAllQuiet(f.dice, 0.5, 0.5));
    EXPECT_TRUE(diceAllQuiet(f.dice, 0.5, 0.51));
    // An empty set of dice counts as quiet.
    EXPECT_TRUE(diceAllQuiet({}, 0.5, 0.5));
}

TEST(DiceTowardTableCentre, UnitVectorInThePlane) {
    // The height is ignored: 3 and 4 have length 5, which gives -0.6 and -0.8.
    const glm::dvec3 d = diceTowardTableCentre({3.0, 5.0, 4.0});
    EXPECT_DOUBLE_EQ(d.x, -0.6);
    EXPECT_DOUBLE_EQ(d.y, 0.0);
    EXPECT_DOUBLE_EQ(d.z, -0.8);
    // About 0.0007 from the centre there is no usable direction, so the result is zero.
    EXPECT_EQ(diceTowardTableCentre({0.0005, 9.0, -0.0005}), glm::dvec3(0.0));
}

TEST(DiceImpactGate, OneImpactPerDieInAnyFourSteps) {
    DiceImpactGate gate;
    std::vector<DiceImpactEvent> events;
    EXPECT_TRUE(gate.offer(0, 2.0, 1.0, -1.0, events));
    EXPECT_FALSE(gate.offer(3, 9.0, 0.0, 0.0, events));
    // Late enough but too slow. This refusal does not restart the wait, as the offer at the same
    // step with exactly 1.5 passes.
    EXPECT_FALSE(gate.offer(4, 1.49, 0.0, 0.0, events));
    EXPECT_TRUE(gate.offer(4, 1.5, 2.0, 3.0, events));
    EXPECT_TRUE(gate.offer(20, -6.0, 0.5, 0.5, events));
    ASSERT_EQ(events.size(), 3u);
    // The stored step is one more than the offered one: 0 becomes 1 and 4 becomes 5.
    EXPECT_EQ(events[0], (DiceImpactEvent{1, 2.0, 1.0, -1.0}));
    EXPECT_EQ(events[1], (DiceImpactEvent{5, 1.5, 2.0, 3.0}));
    // Offered as -6.0; the event keeps the speed without its sign.
    EXPECT_EQ(events[2].speed, 6.0);

    // Each die has its own gate.
    DiceImpactGate other;
    EXPECT_TRUE(other.offer(21, 3.0, 0.0, 0.0, events));
}

} // namespace
} // namespace velmora
