/*
 * Tests the search that turns a stroke and a drawn ticket into a finished coin flight, and the
 * physics run beneath it. The first tests pass planCoinFlip a scripted simulator, so that seeds,
 * call order and the chosen candidate can be checked exactly; later ones use the built-in
 * simulation. Control goes from ticket seed to candidate launch plan, to a flight, and in some
 * cases to a second flight with an exit step. The last two tests call simulateCoinFlip directly
 * for its nudges and its launcherMattered flag.
 */
#include "app/coin/coin_flip_planner.h"
#include "app/coin/coin_world.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <glm/gtc/constants.hpp>

#include <cstring>
#include <thread>

namespace velmora {
namespace {

// The position is the coin's centre, so half the thickness is added to put its lower face at y =
// 1.4125.
const glm::vec3 onThePad(0.0f, 1.4125f + coin::thickness * 0.5f, 0.0f);
// The glm::quat constructor takes w first, so this is the identity rotation.
const glm::quat headsUp(1.0f, 0.0f, 0.0f, 0.0f);

GestureStrength stroke(double normalized, QPointF direction = {0.04, -1.0}) {
    const GestureTier tier = normalized < 0.42   ? GestureTier::soft
                             : normalized < 0.74 ? GestureTier::medium
                                                 : GestureTier::hard;
    return GestureStrength{GestureKind::flick, tier, normalized, 1.0, direction};
}

// A simulator that records its calls and plays back scripted endings.
struct ScriptedFlights {
    struct Call {
        CoinLaunchPlan plan;
        double sideSign;
        double spinScale;
        // Empty for a candidate's first flight, and set to the launcher's exit step for its
        // second.
        std::optional<int> exitStep;
    };
    struct Ending {
        float height;
        bool heads;
        bool flat;
    };
    // Must be set before the simulator runs, because calling an empty std::function throws.
    std::function<Ending(int candidate, bool rerun)> ending;
    std::vector<Call> calls;
    // Starts at -1 so that the first flight without an exit step becomes candidate 0. A second
    // flight keeps the number of the flight it repeats.
    int candidate = -1;

    CoinFlipSimulator simulator() {
        // The lambda captures this, so the ScriptedFlights object must outlive the simulator it
        // hands out.
        return [this](const CoinLaunchPlan& plan, glm::quat, glm::vec3, double side, double spin,
                      std::optional<int> exit) {
            if (!exit) {
                ++candidate;
            }
            calls.push_back({plan, side, spin, exit});
            const Ending e = ending(candidate, exit.has_value());
            CoinFlipSimulation result;
            // The last frame works as a label: x holds the candidate number, y the scripted
            // height, and z is 1 for a second flight and 0 for a first. A test can then tell from
            // the result which flight was returned.
            result.frames = {
                CoinFlipFrame{onThePad, headsUp},
                CoinFlipFrame{glm::vec3(float(candidate), e.height, exit ? 1.0f : 0.0f), headsUp}};
            result.heads = e.heads;
            result.flat = e.flat;
            // The speed also carries the candidate number, so the impacts can be traced to their
            // flight as well as the frames.
            result.impacts = {CoinFlipImpact{1, double(candidate)}};
            return result;
        };
    }
};

TEST(CoinFlipPlanner, WithoutAMatchReturnsTheFirstCandidate) {
    ScriptedFlights flights;
    // Ends on the floor, flat, showing tails; the ticket wants heads.
    flights.ending = [](int, bool) { return ScriptedFlights::Ending{0.084f, false, true}; };
    const OutcomeTicket<bool> ticket(QStringLiteral("t"), true, 1000);
    const GestureStrength s = stroke(0.5);
    const CoinFlipTrajectory result =
        planCoinFlip(s, headsUp, onThePad, ticket, flights.simulator());

    ASSERT_EQ(flights.calls.size(), 48u); // every candidate, each flown again without the launcher
    for (int i = 0; i < 24; ++i) {
        const auto& first = flights.calls[std::size_t(2 * i)];
        const auto& again = flights.calls[std::size_t(2 * i + 1)];
        // Candidate seeds run 1000, 8919, 16838 and so on. The step 7919 is odd, so the seeds
        // alternate between even and odd and the side sign flips with each candidate.
        const std::int64_t seed = 1000 + 7919LL * i;
        EXPECT_EQ(first.plan, CoinLaunchPlan::fromGesture(s, seed));
        EXPECT_EQ(first.sideSign, seed % 2 == 0 ? 1.0 : -1.0);
        // Spin grows from 1.0 for candidate 0 to 4.45 for candidate 23.
        EXPECT_DOUBLE_EQ(first.spinScale, 1.0 + 0.15 * i);
        EXPECT_FALSE(first.exitStep.has_value());
        EXPECT_EQ(again.exitStep, std::optional<int>(15));
        EXPECT_EQ(again.plan, first.plan);
    }
    // The first candidate's second flight, which is what the stage would show.
    EXPECT_EQ(result.plan, CoinLaunchPlan::fromGesture(s, 1000));
    EXPECT_EQ(result.frames.back().position, glm::vec3(0.0f, 0.084f, 1.0f));
    // Speed 0.0 is the label of candidate 0, so the impacts come from the same candidate as the
    // frames.
    EXPECT_EQ(result.impacts.front().speed, 0.0);
}

TEST(CoinFlipPlanner, TakesTheFirstCandidateFlatOnTheTicketsFace) {
    ScriptedFlights flights;
    // Up on the launcher: no second flight. Candidate 1 shows heads on its
    // edge, 2 is flat on tails, 3 is flat on heads.
    flights.ending = [](int candidate, bool) {
        // Candidate 0 is flat on tails too, so the search has to pass over three endings before it
        // meets the ticket.
        return ScriptedFlights::Ending{1.49f, candidate == 1 || candidate == 3, candidate != 1};
    };
    // With the largest ticket seed, later candidates go past the ticket range, so the sum must be
    // made in 64 bits.
    const OutcomeTicket<bool> ticket(QStringLiteral("t"), true, OutcomeTicket<bool>::maxSeed);
    const CoinFlipTrajectory result =
        planCoinFlip(tapStrength, headsUp, onThePad, ticket, flights.simulator());
    // One call each for candidates 0 to 3: the search stops at the first match.
    ASSERT_EQ(flights.calls.size(), 4u);
    EXPECT_EQ(result.frames.back().position.x, 3.0f);
    EXPECT_EQ(result.plan,
              CoinLaunchPlan::fromGesture(tapStrength, OutcomeTicket<bool>::maxSeed + 3 * 7919LL));
}

// Sizes are compared first, so that memcmp cannot read past the shorter array. Comparing frame
// bytes is stricter than ==, since it tells 0.0 from -0.0.
bool sameBits(const CoinFlipTrajectory& a, const CoinFlipTrajectory& b) {
    if (a.frames.size() != b.frames.size() || !(a.plan == b.plan) || !(a.impacts == b.impacts)) {
        return false;
    }
    return std::memcmp(a.frames.data(), b.frames.data(), a.frames.size() * sizeof(CoinFlipFrame)) ==
           0;
}

TEST(CoinFlipPlanner, IsBitIdenticalOnTheUiThreadAndOnWorkers) {
    // Comparing objects with memcmp needs a trivially copyable type.
    static_assert(std::is_trivially_copyable_v<CoinFlipFrame>);
    struct Input {
        GestureStrength strength;
        glm::quat orientation;
        glm::vec3 position;
        OutcomeTicket<bool> ticket;
    };
    const Input input{stroke(0.8, {-0.2, -0.95}), glm::angleAxis(0.05f, glm::vec3(0, 0, 1)),
                      onThePad, OutcomeTicket<bool>(QStringLiteral("a"), false, 918273)};
    const Input other{stroke(0.35), headsUp, onThePad,
                      OutcomeTicket<bool>(QStringLiteral("b"), true, 5)};
    // Captures nothing and takes its input by value, so concurrent runs share no data through the
    // lambda.
    auto plan = [](Input in) {
        return planCoinFlip(in.strength, in.orientation, in.position, in.ticket);
    };

    const CoinFlipTrajectory onUiThread = plan(input);
    // Keeps the comparisons below from passing on empty or nearly empty trajectories.
    ASSERT_GT(onUiThread.frames.size(), 30u);
    // Repeating on the same thread first separates state left over from an earlier call from a
    // difference between threads.
    EXPECT_TRUE(sameBits(onUiThread, plan(input)));

    const CoinFlipTrajectory onWorker = QtConcurrent::run(plan, input).result();
    EXPECT_TRUE(sameBits(onUiThread, onWorker));

    // Two plannings at once, on two workers, while the UI thread plans too.
    const CoinFlipTrajectory otherAlone = plan(other);
    // The two workers get different inputs, so a mix-up between concurrent plannings would show as
    // a mismatch with one of the baselines.
    for (int round = 0; round < 3; ++round) {
        QFuture<CoinFlipTrajectory> a = QtConcurrent::run(plan, input);
        QFuture<CoinFlipTrajectory> b = QtConcurrent::run(plan, other);
        const CoinFlipTrajectory here = plan(input);
        EXPECT_TRUE(sameBits(onUiThread, a.result()));
        EXPECT_TRUE(sameBits(otherAlone, b.result()));
        EXPECT_TRUE(sameBits(onUiThread, here));
    }
}

TEST(CoinFlipPlanner, PlannedFlightsLandFlatOnTheTicketsFace) {
    const GestureStrength strengths[] = {tapStrength, stroke(0.3), stroke(0.6, {0.5, -0.8}),
                                         stroke(0.95)};
    int ticketIndex = 0;
    for (const GestureStrength& s : strengths) {
        for (bool heads : {true, false}) {
            // Each of the eight pairs of strength and face gets its own seed, from 104729 up to
            // 837832.
            const OutcomeTicket<bool> ticket(QStringLiteral("t"), heads, 104729 * ++ticketIndex);
            const CoinFlipTrajectory flight = planCoinFlip(s, headsUp, onThePad, ticket);
            const glm::quat last = flight.frames.back().orientation;
            EXPECT_EQ(coinFaceIsHeads(last), heads);
            // The absolute value accepts either face, because the up axis points down when tails
            // shows.
            EXPECT_GT(std::fabs(coinUp(last).y), coin::flatCosine);
            EXPECT_EQ(flight.frames.front().position, onThePad);
            // A flight at rest on the floor or on the launcher, never in between.
            const float restHeight = flight.frames.back().position.y;
            EXPECT_TRUE(restHeight < 0.2f || (restHeight > 1.4f && restHeight < 1.6f))
                << restHeight;
            // Far enough back that a first impact at frame 1 passes the gap check: 1 - (-6) = 7.
            int previous = -6;
            for (const CoinFlipImpact& impact : flight.impacts) {
                EXPECT_GE(impact.frame, 1);
                EXPECT_GT(impact.frame - previous, 5);
                EXPECT_GE(impact.speed, 0.55);
                EXPECT_LT(std::size_t(impact.frame), flight.frames.size());
                previous = impact.frame;
            }
        }
    }
}

TEST(CoinFlipPlanner, ACoinStuckOnItsEdgeIsNudgedThreeTimesAtMost) {
    // Standing still and upright on its rim on the floor: the flat rim holds
    // it there, so each nudge leaves it on its edge to fall asleep again.
    const CoinLaunchPlan still{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1};
    // A quarter turn about z lays the coin's up axis level. With the centre at one radius, the rim
    // touches y = 0.
    const glm::quat onEdge = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    const CoinFlipSimulation result =
        simulateCoinFlip(still, onEdge, glm::vec3(-1.5f, coin::radius, 0.0f), 1.0, 1.0);
    EXPECT_EQ(result.nudges, 3);
    EXPECT_FALSE(result.flat);
    // Stopped after the fourth sleep, long before the time limit of 309 steps.
    EXPECT_GT(result.frames.size(), 4u * 19u);
    EXPECT_LT(result.frames.size(), 200u);
}

TEST(CoinFlipPlanner, AFlightThatNeverMeetsTheLauncherAgainIsNotFlownTwice) {
    // A throw that leaves the pad and never comes back to the launcher takes
    // the same path, bit for bit, when flown without it from step 15.
    const GestureStrength s = stroke(0.9);
    int checked = 0;
    for (std::int64_t seed = 70; seed < 90 && checked < 2; ++seed) {
        const CoinLaunchPlan plan = CoinLaunchPlan::fromGesture(s, seed);
        const CoinFlipSimulation with =
            simulateCoinFlip(plan, headsUp, onThePad, seed % 2 ? -1.0 : 1.0, 1.0);
        // Flights the launcher did affect may change when it is removed, so they say nothing about
        // this rule.
        if (with.launcherMattered) {
            continue;
        }
        ++checked;
        const CoinFlipSimulation without =
            simulateCoinFlip(plan, headsUp, onThePad, seed % 2 ? -1.0 : 1.0, 1.0, 15);
        // Must stop the test on a mismatch, since the memcmp below reads the same byte count from
        // both arrays.
        ASSERT_EQ(with.frames.size(), without.frames.size());
        EXPECT_EQ(std::memcmp(with.frames.data(), without.frames.data(),
                              with.frames.size() * sizeof(CoinFlipFrame)),
                  0);
        EXPECT_EQ(with.impacts, without.impacts);
        // The flag is true here although the path did not change, so it tells whether a second
        // flight is needed only on a flight flown without an exit step.
        EXPECT_TRUE(without.launcherMattered);
    }
    // Without this the test would pass even if no seed in the range had given a usable flight.
    EXPECT_EQ(checked, 2);
}

} // namespace
} // namespace velmora
