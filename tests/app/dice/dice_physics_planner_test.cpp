/*
 * Checks how a throw is planned: a gesture becomes a launch plan, the planner runs one or more
 * simulated throws from it, and the chosen recording comes back as a trajectory of frames and
 * impacts. In search mode it tries up to 36 seeded candidates until one rests on the ticket's
 * faces; in live mode it throws once and only reports whether the ticket was met. Some tests
 * replace the physics with scripted endings to pin down the order of candidates and the choice
 * between them. The others run the real simulation and check bounds, resting poses and
 * bit-identical results across threads.
 */
#include "app/dice/dice_physics_planner.h"
#include "app/dice/dice_set_layout.h"
#include "app/dice/dice_throw.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <glm/geometric.hpp>

#include <cstring>
#include <numbers>

namespace velmora {
namespace {

GestureStrength flick(double normalized, QPointF direction = {0.1, -1.0}) {
    const GestureTier tier = normalized < 0.42   ? GestureTier::soft
                             : normalized < 0.74 ? GestureTier::medium
                                                 : GestureTier::hard;
    return GestureStrength{GestureKind::flick, tier, normalized, 1.0,
                           direction / std::hypot(direction.x(), direction.y())};
}

// The one seed serves twice, for the launch plan and for the planner's own random numbers. The
// faces become the ticket and should match the spec's dice in number and order, unless the caller
// only wants the plan.
DiceRollPlanInput inputFor(const DiceSpec& spec, QList<int> faces, int seed,
                           const GestureStrength& stroke = flick(0.6), bool reducedMotion = false) {
    const DiceLaunchPlan plan =
        DiceLaunchPlan::fromGesture(stroke, {0.0, 0.0}, seed, DiceTableView{0.0, 0.9});
    return DiceRollPlanInput{plan, seed, reducedMotion, spec, DiceRollOutcome(std::move(faces))};
}

// The search's candidates without physics: each call is noted, and the
// scripted ending decides how the candidate ends.
struct ScriptedThrows {
    struct Call {
        DiceThrowSetup setup;
        // The first number drawn from the generator the planner handed over. Comparing it with a
        // fresh generator's first draw reveals which seed the candidate got.
        double firstDraw;
    };
    struct Ending {
        bool settled = false;
        bool restedFlat = false;
        QList<int> faces;
    };
    std::function<Ending(int call)> ending;
    std::vector<Call> calls;

    // The returned function keeps a pointer to this object and writes into its calls, so the
    // object must outlive the planning and must not be moved meanwhile.
    DiceThrowSimulator simulator() {
        return [this](const DiceThrowSetup& setup, SeededRandom& random) {
            // Taken before the call is stored, so the first candidate has index 0.
            const int index = int(calls.size());
            calls.push_back({setup, random.nextDouble()});
            const Ending end = ending(index);
            DiceThrowResult result;
            result.settled = end.settled;
            result.restedFlat = end.restedFlat;
            result.faces = end.faces;
            // A recognisable recording: one frame per die, x = the call.
            result.framesPerDie.assign(std::size_t(setup.spec.dieCount()),
                                       {DiceBodyFrame{glm::vec3(float(index), 0.0f, 0.0f)}});
            return result;
        };
    }
};

// No candidate ever settles here, so the search has to run through its whole list and the full
// schedule becomes visible.
TEST(DicePlanner, TicketSearchTriesSeededCandidatesInOrder) {
    ScriptedThrows throws;
    throws.ending = [](int) { return ScriptedThrows::Ending{false, false, {1, 1}}; };
    const DiceRollPlanInput input = inputFor(DiceSpec::twoD6(), {3, 5}, 1000);
    const DiceRollTrajectory result = planDiceRoll(input, true, throws.simulator());

    ASSERT_EQ(throws.calls.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        const ScriptedThrows::Call& call = throws.calls[std::size_t(i)];
        SCOPED_TRACE(i);
        // Candidate seeds lie 7919 apart, starting at the input's own seed: 1000, 8919, 16838 and
        // so on. The LL suffix keeps the sum in 64 bits.
        SeededRandom expected(1000 + 7919LL * i);
        EXPECT_EQ(call.firstDraw, expected.nextDouble());
        EXPECT_EQ(call.setup.plan, input.plan);
        EXPECT_EQ(call.setup.spec, input.spec);
        // The first 18 candidates fall freely, with a spin scale that grows from 1.0 to 2.02 and
        // no knowledge of the ticket. Only the later 18 are given the target faces: nine steered
        // ones, then nine gentle ones, with hardly any spin.
        if (i < 18) {
            EXPECT_EQ(call.setup.mode, DiceThrowMode::natural);
            EXPECT_DOUBLE_EQ(call.setup.spinScale, 1.0 + 0.06 * i);
            EXPECT_TRUE(call.setup.targetFaces.isEmpty());
        } else {
            EXPECT_EQ(call.setup.mode, i < 27 ? DiceThrowMode::steered : DiceThrowMode::gentle);
            EXPECT_EQ(call.setup.spinScale, i < 27 ? 0.02 : 0.01);
            EXPECT_EQ(call.setup.targetFaces, QList<int>({3, 5}));
        }
    }
    // Nothing settled: the last candidate's recording.
    EXPECT_FALSE(result.matchesTicket());
    // The scripted recording carries its call index as x, so 35 names the last of the 36
    // candidates.
    EXPECT_EQ(result.framesPerDie().at(0).at(0).position.x, 35.0f);
    EXPECT_EQ(result.stepCount(), 1);
}

TEST(DicePlanner, TicketSearchStopsAtTheFirstMatchOrFallsBackToTheFirstSettled) {
    const DiceRollPlanInput input = inputFor(DiceSpec::twoD6(), {3, 5}, 7);
    {
        ScriptedThrows throws;
        throws.ending = [](int call) {
            // Candidate 4 settles on other faces, 9 rests showing 5 and 3 (the
            // ticket in another order), 12 would match too.
            if (call == 4) {
                return ScriptedThrows::Ending{true, true, {2, 2}};
            }
            if (call == 9 || call == 12) {
                return ScriptedThrows::Ending{true, true, {5, 3}};
            }
            // The right faces alone do not count while the dice are unsettled; otherwise the
            // search would stop at call 0.
            return ScriptedThrows::Ending{false, false, {3, 5}};
        };
        const DiceRollTrajectory result = planDiceRoll(input, true, throws.simulator());
        // Ten calls mean that the search ended right after index 9. The settled throw at index 4
        // was only a reserve, and a real match takes precedence over it.
        EXPECT_EQ(throws.calls.size(), 10u);
        EXPECT_TRUE(result.matchesTicket());
        EXPECT_EQ(result.framesPerDie().at(1).at(0).position.x, 9.0f);
    }
    {
        ScriptedThrows throws;
        throws.ending = [](int call) {
            // Showing the ticket but not resting flat is no match.
            if (call == 2 || call == 30) {
                return ScriptedThrows::Ending{true, false, {3, 5}};
            }
            return ScriptedThrows::Ending{false, false, {3, 5}};
        };
        const DiceRollTrajectory result = planDiceRoll(input, true, throws.simulator());
        EXPECT_EQ(throws.calls.size(), 36u);
        EXPECT_FALSE(result.matchesTicket());
        // Two candidates settled without a match, at 2 and at 30. The earlier one is handed back,
        // and only after all 36 had their chance.
        EXPECT_EQ(result.framesPerDie().at(0).at(0).position.x, 2.0f);
    }
}

// A live throw is never repeated or steered. A missed ticket still yields the recording, and
// matchesTicket tells the caller about the miss.
TEST(DicePlanner, LiveModeThrowsOnceFromThePresentationSeed) {
    struct Case {
        DiceSpec spec;
        QList<int> ticket;
        ScriptedThrows::Ending ending;
        bool matches;
    };
    // A match needs three things together: settled, resting flat, and faces equal to the ticket up
    // to swapping dice of the same kind. Thus 3, 1, 2 meets 1, 2, 3 on three d6, but a d6 and a
    // d20 may not trade their values.
    const Case cases[] = {
        {DiceSpec::multi(DieKind::d6, 3), {1, 2, 3}, {true, true, {3, 1, 2}}, true},
        {DiceSpec::multi(DieKind::d6, 3), {1, 2, 3}, {true, false, {1, 2, 3}}, false},
        {DiceSpec::multi(DieKind::d6, 3), {1, 2, 3}, {false, true, {1, 2, 3}}, false},
        {DiceSpec::mixed({DieKind::d6, DieKind::d20}), {2, 15}, {true, true, {2, 15}}, true},
        // Swapped across kinds is another roll.
        {DiceSpec::mixed({DieKind::d6, DieKind::d20}), {2, 5}, {true, true, {5, 2}}, false},
    };
    for (const Case& c : cases) {
        for (bool reduced : {false, true}) {
            ScriptedThrows throws;
            throws.ending = [&](int) { return c.ending; };
            const DiceRollPlanInput input = inputFor(c.spec, c.ticket, 4242, flick(0.8), reduced);
            const DiceRollTrajectory result = planDiceRoll(input, false, throws.simulator());
            ASSERT_EQ(throws.calls.size(), 1u);
            const DiceThrowSetup& setup = throws.calls[0].setup;
            EXPECT_EQ(setup.mode, DiceThrowMode::live);
            EXPECT_EQ(setup.spinScale, 1.0);
            EXPECT_TRUE(setup.targetFaces.isEmpty());
            EXPECT_EQ(setup.reducedMotion, reduced);
            // With reduced motion the plan is replaced before anything else.
            EXPECT_EQ(setup.plan, reduced ? input.plan.reducedMotionPlan() : input.plan);
            // The seed is used unchanged, with or without reduced motion, so replacing the plan
            // does not shift the random sequence.
            EXPECT_EQ(throws.calls[0].firstDraw, SeededRandom(4242).nextDouble());
            EXPECT_EQ(result.matchesTicket(), c.matches) << c.spec.toString().toStdString();
        }
    }
}

// Compares the frames byte by byte, because a float comparison would accept 0.0 for -0.0 and thus
// miss a small divergence between two runs. Sizes are compared before any indexing or memcmp,
// which keeps both reads within their arrays.
bool sameBits(const DiceRollTrajectory& a, const DiceRollTrajectory& b) {
    // memcmp on the frames only makes sense while the type can be copied as raw bytes, so adding a
    // non-trivial member stops the build here.
    static_assert(std::is_trivially_copyable_v<DiceBodyFrame>);
    if (a.framesPerDie().size() != b.framesPerDie().size() || a.impacts() != b.impacts() ||
        a.matchesTicket() != b.matchesTicket()) {
        return false;
    }
    for (std::size_t i = 0; i < a.framesPerDie().size(); ++i) {
        const auto& fa = a.framesPerDie()[i];
        const auto& fb = b.framesPerDie()[i];
        if (fa.size() != fb.size() ||
            std::memcmp(fa.data(), fb.data(), fa.size() * sizeof(DiceBodyFrame)) != 0) {
            return false;
        }
    }
    return true;
}

// A mixed set with two pairs of the same kind. Faces given for it must follow this order, as in 1,
// 6, 8, 12, 20, 3.
const DiceSpec sixDice = DiceSpec::mixed(
    {DieKind::d6, DieKind::d6, DieKind::d8, DieKind::d12, DieKind::d20, DieKind::d20});

TEST(DicePlanner, IsBitIdenticalOnTheUiThreadAndOnWorkers) {
    struct Job {
        DiceRollPlanInput input;
        bool search;
    };
    const Job live{inputFor(sixDice, {1, 6, 8, 12, 20, 3}, 918273, flick(0.9, {-0.3, -1.0})),
                   false};
    const Job search{inputFor(DiceSpec::twoD6(), {6, 6}, 5, flick(0.4)), true};
    // The job is taken by value, so a worker plans from its own copy. No simulator is passed,
    // which means that the real physics runs.
    auto plan = [](Job job) { return planDiceRoll(job.input, job.search); };

    for (const Job& job : {live, search}) {
        const DiceRollTrajectory onUiThread = plan(job);
        // Guards against an empty comparison: two recordings that broke off at once would be
        // identical too.
        ASSERT_GT(onUiThread.stepCount(), 30);
        EXPECT_TRUE(sameBits(onUiThread, plan(job)));
        EXPECT_TRUE(sameBits(onUiThread, QtConcurrent::run(plan, job).result()));
    }

    // Two plannings at once on two workers while the UI thread plans too.
    const DiceRollTrajectory liveAlone = plan(live);
    const DiceRollTrajectory searchAlone = plan(search);
    for (int round = 0; round < 3; ++round) {
        // Both workers are started before this thread plans, so the three runs can overlap.
        // Mutable state shared between plannings could then show up as a difference from the
        // results computed alone.
        QFuture<DiceRollTrajectory> a = QtConcurrent::run(plan, live);
        QFuture<DiceRollTrajectory> b = QtConcurrent::run(plan, search);
        const DiceRollTrajectory here = plan(live);
        EXPECT_TRUE(sameBits(liveAlone, a.result()));
        EXPECT_TRUE(sameBits(searchAlone, b.result()));
        EXPECT_TRUE(sameBits(liveAlone, here));
    }
}

TEST(DiceThrow, SharedHullsThrowLikeFreshOnes) {
    // Only the launch plan is taken from the input, so the empty ticket does not matter here.
    DiceThrowSetup setup{
        inputFor(sixDice, {}, 31).plan, false, sixDice, DiceThrowMode::live, 1.0, {}};
    // A throw advances its generator, so the two runs need separate ones with the same seed to
    // draw the same numbers.
    SeededRandom a(31);
    SeededRandom b(31);
    DieShapeCache shapes;
    const DiceThrowResult fresh = simulateDiceThrow(setup, a);
    const DiceThrowResult shared = simulateDiceThrow(setup, b, &shapes);
    // Both are wrapped with the same match flag, which leaves only frames and impacts to differ.
    EXPECT_TRUE(sameBits(DiceRollTrajectory(fresh.framesPerDie, fresh.impacts, false),
                         DiceRollTrajectory(shared.framesPerDie, shared.impacts, false)));
}

// Checks that hold for every recorded throw.
void expectWellFormed(const DiceRollTrajectory& t, const DiceRollPlanInput& input) {
    ASSERT_EQ(int(t.framesPerDie().size()), input.spec.dieCount());
    for (const auto& frames : t.framesPerDie()) {
        EXPECT_EQ(int(frames.size()), t.stepCount());
        for (const DiceBodyFrame& frame : frames) {
            EXPECT_NEAR(glm::length(frame.orientation), 1.0f, 1e-5f);
        }
    }
    const double seconds = input.reducedMotion ? 1.6 : 4.5 + 3.0 * input.plan.strength;
    // The extra one is the starting frame, recorded before the first step. With reduced motion,
    // 1.6 seconds are 96 steps and thus at most 97 frames.
    EXPECT_LE(t.stepCount(), dice::stepsFor(seconds) + 1);
    int previous = 0;
    for (const DiceImpactEvent& impact : t.impacts()) {
        // Impacts are in time order, and several may share a frame. None can belong to frame 0,
        // which is the start before any step.
        EXPECT_GE(impact.frame, std::max(previous, 1));
        EXPECT_LT(impact.frame, t.stepCount());
        EXPECT_GE(impact.speed, 1.5);
        EXPECT_LT(std::fabs(impact.x), 21.0);
        EXPECT_LT(std::fabs(impact.z), 21.0);
        previous = impact.frame;
    }
    // The match flag is not taken on trust: the faces are read again from the last orientations,
    // and a die has to lie nearly flat for its face to count.
    if (t.matchesTicket()) {
        QList<int> faces;
        for (int i = 0; i < input.spec.dieCount(); ++i) {
            const DieKind kind = input.spec.dice().at(i);
            const glm::quat last = t.framesPerDie()[std::size_t(i)].back().orientation;
            faces.append(faceUp(kind, last));
            EXPECT_GT(flatness(kind, last), 0.94);
        }
        EXPECT_TRUE(input.spec.outcomesEquivalent(DiceRollOutcome(faces), input.ticketOutcome));
    }
}

TEST(DicePlanner, LiveThrowsLandOnTheTableAndStopWhenQuiet) {
    const DiceSpec specs[] = {DiceSpec::d6(), DiceSpec::d20(), DiceSpec::twoD6(),
                              DiceSpec::multi(DieKind::d8, 3), sixDice};
    const GestureStrength strokes[] = {tapStrength, flick(0.3), flick(0.7, {-0.6, -0.8}),
                                       flick(1.0, {0.9, -0.3})};
    std::int64_t seed = 11;
    int earlyStops = 0;
    for (const DiceSpec& spec : specs) {
        for (const GestureStrength& stroke : strokes) {
            // A multiplicative generator modulo 2^31 - 1, so seed 11 is followed by 530981. The
            // product needs 64 bits, while the remainder fits the int that the input takes.
            seed = seed * 48271 % 2147483647;
            QList<int> ticket;
            for (DieKind kind : spec.dice()) {
                // The highest face of each die gives a valid ticket; a live throw is free to land
                // on something else.
                ticket.append(sides(kind));
            }
            const DiceRollPlanInput input = inputFor(spec, ticket, int(seed), stroke);
            const DiceRollTrajectory t = planDiceRoll(input, false);
            SCOPED_TRACE(spec.toString().toStdString() + " seed " + std::to_string(seed));
            expectWellFormed(t, input);

            // The start: above the table at the drop height plus up to 1.5.
            for (const auto& frames : t.framesPerDie()) {
                // The small tolerance absorbs the rounding of the height to a float.
                EXPECT_GE(frames.front().position.y, input.plan.dropHeight - 1e-4);
                EXPECT_LT(frames.front().position.y, input.plan.dropHeight + 1.5);
                const glm::vec3 end = frames.back().position;
                EXPECT_GT(end.y, 0.0f);
                EXPECT_LT(std::fabs(end.x), 11.9f);
                EXPECT_LT(std::fabs(end.z), 11.9f);
            }

            // Frames include the start, so there is one step fewer than there are frames.
            const int steps = t.stepCount() - 1;
            if (steps < dice::stepsFor(4.5 + 3.0 * input.plan.strength)) {
                // Stopped early: at least the shortest throw, and the dice
                // ended the last 12 steps quiet (so moved slowly between them).
                ++earlyStops;
                EXPECT_GE(steps, 36);
                for (const auto& frames : t.framesPerDie()) {
                    // Twelve quiet frames have eleven gaps between them, hence steps - 10 to
                    // steps. At least 36 steps were expected above, so k - 1 stays well inside the
                    // recording.
                    for (int k = steps - 10; k <= steps; ++k) {
                        const float moved = glm::length(frames[std::size_t(k)].position -
                                                        frames[std::size_t(k - 1)].position);
                        // The limit comes to 0.01 units per step, or 0.6 units per second at 60
                        // steps a second.
                        EXPECT_LT(moved, 1.2f * 0.5f / 60.0f);
                    }
                }
                // Three impacts are demanded only if the plan asks for that many and the throw
                // stopped within this time. A throw that runs longer may end with fewer.
                if (input.plan.minImpacts >= 3 &&
                    steps <= dice::stepsFor(2.35 + 0.7 * input.plan.strength)) {
                    EXPECT_GE(t.impacts().size(), 3u);
                }
            }
        }
    }
    // Nearly every throw comes to rest before its longest time.
    EXPECT_GE(earlyStops, 16);
}

TEST(DicePlanner, ReducedMotionDropsTheDiceBriefly) {
    for (const DiceSpec& spec : {DiceSpec::d6(), sixDice}) {
        const DiceRollPlanInput input =
            inputFor(spec, QList<int>(spec.dieCount(), 1), 2024, flick(1.0), true);
        const DiceRollTrajectory t = planDiceRoll(input, false);
        expectWellFormed(t, input);
        EXPECT_LE(t.stepCount(), 97);
        for (const auto& frames : t.framesPerDie()) {
            EXPECT_GE(frames[0].position.y, 8.0f - 1e-4f);
            EXPECT_LT(frames[0].position.y, 9.5f);
            // Thrown downward from the first step on.
            EXPECT_LT(frames[1].position.y, frames[0].position.y);
        }
    }
}

TEST(DicePlanner, ADieLeavingTheTableEndsTheThrow) {
    DiceRollPlanInput input = inputFor(DiceSpec::twoD6(), {1, 1}, 3);
    DiceLaunchPlan outside = input.plan;
    // Puts the start far outside the table, so the first step already finds the dice gone.
    outside.offsetX = 30.0;
    input.plan = outside;
    const DiceRollTrajectory live = planDiceRoll(input, false);
    // The starting frame and one step are all that is kept.
    EXPECT_EQ(live.stepCount(), 2);
    EXPECT_FALSE(live.matchesTicket());

    SeededRandom random(3);
    const DiceThrowResult thrown = simulateDiceThrow(
        DiceThrowSetup{outside, false, DiceSpec::twoD6(), DiceThrowMode::natural, 1.0, {}}, random);
    EXPECT_TRUE(thrown.escaped);
    EXPECT_FALSE(thrown.settled);
    EXPECT_FALSE(thrown.restedFlat);

    // No candidate can stay: the search hands back the last one.
    const DiceRollTrajectory searched = planDiceRoll(input, true);
    EXPECT_FALSE(searched.matchesTicket());
    EXPECT_EQ(searched.stepCount(), 2);
}

// With no dice there is no first recording to take a length from, so the step count must be zero
// by itself, in live mode as well as in the search.
TEST(DicePlanner, ASetWithoutDiceRecordsNothing) {
    const DiceRollPlanInput input = inputFor(DiceSpec::multi(DieKind::d6, 0), {}, 8);
    for (bool search : {false, true}) {
        const DiceRollTrajectory t = planDiceRoll(input, search);
        EXPECT_EQ(t.stepCount(), 0);
        EXPECT_TRUE(t.framesPerDie().empty());
        EXPECT_TRUE(t.impacts().empty());
    }
}

TEST(DicePlanner, TicketSearchRestsOnTheTicketsFaces) {
    struct Case {
        DiceSpec spec;
        QList<int> ticket;
        GestureStrength stroke;
    };
    const Case cases[] = {
        {DiceSpec::d6(), {4}, tapStrength},
        {DiceSpec::d20(), {17}, flick(0.5)},
        {DiceSpec::twoD6(), {6, 1}, flick(0.9, {0.5, -0.9})},
        {DiceSpec::mixed({DieKind::d8, DieKind::d12, DieKind::d20}), {8, 11, 2}, flick(0.6)},
    };
    int seed = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.toString().toStdString());
        // The seed is raised before it is used, so the four cases run with 1400, 2701, 4002 and
        // 5303.
        const DiceRollPlanInput input = inputFor(c.spec, c.ticket, seed += 1301, c.stroke);
        // With only the input given, the planner is expected to search for the ticket with the
        // real physics.
        const DiceRollTrajectory t = planDiceRoll(input);
        EXPECT_TRUE(t.matchesTicket());
        expectWellFormed(t, input);
        // At rest on the table: a d6 lies its half edge above it.
        if (c.spec == DiceSpec::d6()) {
            // The product is about 2.025 units for the height of the die's centre; a d6 balanced
            // on an edge or corner would lie higher.
            EXPECT_NEAR(t.framesPerDie()[0].back().position.y, 0.253135 * 8.0, 0.03);
        }
    }
}

} // namespace
} // namespace velmora
