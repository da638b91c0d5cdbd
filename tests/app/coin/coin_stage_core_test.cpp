// The coin stage's rules on the real room model, planned at once on the test's
// thread: phases, gates, the final blend onto the ticket's face, impacts, the
// fallback, the playground after the reveal, reset and disposal.
#include "app/coin/coin3d_stage_core.h"
#include "app/coin/coin_flip_planner.h"
#include "app/coin/coin_room_scene.h"
#include "app/coin/coin_world.h"
#include "app/platform/errors.h"

#include "physics/body.h"
#include "scene3d/core/object3d.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using namespace velmora;

constexpr double kFrame = 1.0 / 60.0;

QByteArray roomBytes() {
    QFile file(QStringLiteral(":/") + QString::fromLatin1(coin_room::kAssetPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

OutcomeTicket<bool> ticket(bool heads, int seed) {
    return OutcomeTicket<bool>(QStringLiteral("t-%1").arg(seed), heads, seed);
}

// Only tier and normalized strength vary between tests; the other fields stay fixed, with the
// direction pointing up the screen, where y grows downwards.
GestureStrength strengthOf(GestureTier tier, double normalized) {
    return GestureStrength{GestureKind::flick, tier, normalized, 2.0, QPointF(0.0, -1.0)};
}

// done separates "not answered yet" from a failure, which leaves value empty and fills error.
struct FlipResult {
    std::optional<bool> value;
    std::string error;
    bool done = false;
};

class CoinStageCore : public ::testing::Test {
protected:
    // The inline runner plans during flip itself, so a trajectory is there as soon as flip returns
    // and no event loop is needed. A test may call make twice: the new stage replaces the old one,
    // while impacts and result belong to the fixture and keep their contents.
    void make(CoinFlipPlanRunner::Planner planner = &CoinFlipPlanRunner::planRequest) {
        core = std::make_unique<Coin3dStageCore>(std::make_unique<CoinInlinePlanRunner>(std::move(planner)));
        core->setSurfaceSize(1280, 800);
        core->setImpactHandler([this](QPointF at) { impacts.push_back(at); });
        core->attachRoom(std::make_unique<CoinRoomScene>(roomBytes(), 1.6));
    }
    void flip(const OutcomeTicket<bool>& t, GestureStrength s = strengthOf(GestureTier::medium, 0.5),
              double bend = 0.0) {
        // Clears the previous answer first, so that a stale done can't pass for this flip's.
        result = FlipResult{};
        core->flip(s, t, bend, [this](std::optional<bool> v, std::string error) {
            result.value = v;
            result.error = std::move(error);
            result.done = true;
        });
    }
    // Frames until the phase is reached; false after a simulated minute.
    bool runUntil(CoinPhase phase, double dt = kFrame) {
        // 3600 steps of 1/60 s make 60 s. The phase is tested before each step, so a phase already
        // reached returns without moving time on.
        for (int i = 0; i < 3600; ++i) {
            if (core->phase() == phase) {
                return true;
            }
            core->advance(dt);
        }
        // Covers a phase reached by the very last step.
        return core->phase() == phase;
    }
    // The qualified name is needed: inside the class, plain coinUp would find this member and not
    // the free function.
    glm::vec3 coinUp() const { return velmora::coinUp(core->room()->coinRoot().quaternion()); }

    std::vector<QPointF> impacts;
    FlipResult result;
    // Last, so it goes first: disposing it answers a pending flip into `result`.
    std::unique_ptr<Coin3dStageCore> core;
};

TEST_F(CoinStageCore, FlipsRefusedBeforeTheRoomAndDuringAFlip) {
    // No room is attached to this stage, which is the whole reason for the refusal.
    Coin3dStageCore bare(std::make_unique<CoinInlinePlanRunner>());
    try {
        bare.flip(tapStrength, ticket(true, 1), 0.0, {});
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "3D coin is not ready");
    }
    make();
    flip(ticket(true, 5));
    EXPECT_EQ(core->phase(), CoinPhase::windup);
    // Already true without a single advance, since the plan was made inside flip.
    EXPECT_TRUE(core->hasTrajectory());
    try {
        core->flip(tapStrength, ticket(false, 6), 0.0, {});
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "3D coin is already flipping");
    }
    // reset during a flip does nothing.
    core->reset();
    EXPECT_EQ(core->phase(), CoinPhase::windup);
}

TEST_F(CoinStageCore, TheFaceAfterTheBlendIsTheTicketsForEveryStrengthTier) {
    make();
    const std::array<GestureStrength, 4> strengths{tapStrength, strengthOf(GestureTier::soft, 0.3),
                                                   strengthOf(GestureTier::medium, 0.55),
                                                   strengthOf(GestureTier::hard, 0.9)};
    int flips = 0;
    for (const GestureStrength& strength : strengths) {
        for (int i = 0; i < 250; ++i) {
            const bool heads = i % 2 == 0;
            // The second term moves the seed within a tier, the third keeps the tiers apart: i = 0
            // gives 7 in the first tier and 7 + 13 * 250 = 3257 in the second. The largest value,
            // about 26 million, fits an int; the remainder below keeps it under maxSeed.
            const int seed = 7 + 104729 * i + 13 * flips;
            flip(ticket(heads, seed % OutcomeTicket<bool>::maxSeed), strength);
            // Fatal checks stop at the first bad flip, since the following ones would start from a
            // stage in the wrong phase.
            ASSERT_TRUE(runUntil(CoinPhase::revealed)) << "seed " << seed;
            ASSERT_TRUE(result.done);
            ASSERT_EQ(result.value, heads) << "seed " << seed;
            const glm::vec3 up = coinUp();
            // Tails means the coin's up axis points down, so its sign is turned. Above 0.999 the
            // coin lies within about 2.6 degrees of flat, which rules out a coin still tilted when
            // the blend ends.
            EXPECT_GT(heads ? up.y : -up.y, 0.999f) << "seed " << seed;
            EXPECT_TRUE(core->canToss());
            // Revealed once: a late reveal of the same run hands out nothing.
            EXPECT_FALSE(core->runController().reveal(core->runId()).has_value());
            // Each flip has to start from idle, so the stage is used again instead of rebuilt for
            // each of the 1000 flips.
            core->reset();
            ASSERT_EQ(core->phase(), CoinPhase::idle);
            ++flips;
        }
    }
}

TEST_F(CoinStageCore, TheStrikeWaitsForTheTrajectoryAndReleasesAt60Percent) {
    std::optional<CoinFlipPlanRunner::Delivery> held;
    // A local class can't reach the test's local variables, so it is given pointers to them. It
    // stores the request and the callback and delivers nothing, which leaves the moment of
    // delivery to the test.
    struct Deferred final : CoinFlipPlanRunner {
        std::optional<Delivery>* slot;
        CoinFlipPlanRequest* request;
        void start(CoinFlipPlanRequest r, Delivery d) override {
            *request = std::move(r);
            *slot = std::move(d);
        }
    };
    // Only a placeholder: start overwrites it during flip with the stage's real request, including
    // the release pose.
    CoinFlipPlanRequest request{tapStrength, {}, {}, ticket(true, 1)};
    auto runner = std::make_unique<Deferred>();
    runner->slot = &held;
    runner->request = &request;
    core = std::make_unique<Coin3dStageCore>(std::move(runner));
    core->attachRoom(std::make_unique<CoinRoomScene>(roomBytes(), 1.6));
    flip(ticket(false, 42));
    // The release pose lies just above the pad, tilted by the thumb.
    EXPECT_GT(request.releasePosition.y, 1.4965f);
    // Two seconds, many times the 0.27 s wind-up. Without a trajectory the stage has to hold the
    // wound pose and not strike.
    for (int i = 0; i < 120; ++i) {
        core->advance(kFrame);
    }
    EXPECT_EQ(core->phase(), CoinPhase::windup);
    EXPECT_FALSE(core->released());
    ASSERT_TRUE(held);
    (*held)(CoinFlipPlanRunner::planRequest(request));
    core->advance(kFrame); // the strike starts
    // The step before only begins the strike, so its time counts from here: 50 % is not yet
    // released, 70 % is, and 110 % has left the wind-up for the flight.
    core->advance(0.067 * 0.5);
    EXPECT_FALSE(core->released());
    core->advance(0.067 * 0.2);
    EXPECT_TRUE(core->released());
    EXPECT_EQ(core->phase(), CoinPhase::windup);
    core->advance(0.067 * 0.4);
    EXPECT_EQ(core->phase(), CoinPhase::airborne);
}

TEST_F(CoinStageCore, OnlyTheFirstFastImpactOfAFlightIsReported) {
    // Extends the one-frame fallback by 40 frames that rise 0.02 each, so the impact frames 5, 12
    // and 20 all exist. Their speeds are 0.9, 1.3 and 2.5, and only one report may come out of the
    // three.
    make([](const CoinFlipPlanRequest& request) {
        CoinFlipTrajectory t = coinFallbackTrajectory(request);
        for (int i = 1; i <= 40; ++i) {
            t.frames.push_back({{0.0f, 1.5f + 0.02f * static_cast<float>(i), 0.0f}, request.releaseOrientation});
        }
        t.impacts = {{5, 0.9}, {12, 1.3}, {20, 2.5}};
        return t;
    });
    flip(ticket(true, 3));
    ASSERT_TRUE(runUntil(CoinPhase::revealed));
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_GE(impacts[0].x(), -1.0);
    EXPECT_LE(impacts[0].y(), 1.0);

    // The list belongs to the fixture and outlives the first stage, so the earlier report has to
    // be removed before the second run.
    impacts.clear();
    make([](const CoinFlipPlanRequest& request) {
        CoinFlipTrajectory t = coinFallbackTrajectory(request);
        // A second, identical frame gives the impact at index 1 a frame to belong to. Its speed of
        // 1.15 is below what gets reported, so the limit lies above that.
        t.frames.push_back(t.frames.back());
        t.impacts = {{1, 1.15}};
        return t;
    });
    flip(ticket(true, 3));
    ASSERT_TRUE(runUntil(CoinPhase::revealed));
    EXPECT_TRUE(impacts.empty());
}

TEST_F(CoinStageCore, AFailedPlanFallsBackOnTheLauncherAndTheCoinSettlesInsteadOfHovering) {
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which is no planner. The throw happens inside flip, yet flip must go on with the fallback's
    // single frame.
    make([](const CoinFlipPlanRequest&) -> CoinFlipTrajectory { throw std::runtime_error("no plan"); });
    flip(ticket(false, 77));
    ASSERT_TRUE(core->hasTrajectory());
    EXPECT_EQ(core->trajectory()->frames.size(), 1u);
    ASSERT_TRUE(runUntil(CoinPhase::revealed));
    EXPECT_EQ(result.value, false);
    EXPECT_TRUE(core->restsOnLauncher());
    // Unlike after a normal flight, the hand has not made its exit: the coin came to rest on the
    // launcher and needs it there.
    EXPECT_TRUE(core->room()->hand().visible);
    EXPECT_FLOAT_EQ(core->room()->hand().position.x, 0.0f);
    // Released at the raised release pose: the body wakes, drops onto the pad and sleeps.
    EXPECT_TRUE(core->playgroundAwake());
    // Stops as soon as the body sleeps, and after 10 simulated seconds at the latest.
    for (int i = 0; i < 600 && core->playgroundAwake(); ++i) {
        core->advance(kFrame);
    }
    EXPECT_FALSE(core->playgroundAwake());
    const float padRest = 1.4125f + coin::thickness / 2.0f;
    // Compares the coin's own position with a world height, so the coin must not hang below the
    // socket here; there its local y would be 0.08. The wide tolerance is for a pose that comes
    // from the physics and not from a formula.
    EXPECT_NEAR(core->room()->coinRoot().position.y, padRest, 0.02f);
}

TEST_F(CoinStageCore, TheRevealedCoinSleepsUntilTossedAndSleepsAgainWhenCalm) {
    make();
    flip(ticket(true, 1234));
    ASSERT_TRUE(runUntil(CoinPhase::revealed));
    ASSERT_TRUE(core->canToss());
    EXPECT_FALSE(core->playgroundAwake());
    impacts.clear();
    std::vector<int> impactFrames;
    int frames = 0;
    // Replaces the handler from make to note when each hit comes. The frame count goes up after
    // advance, so a hit carries the index of the step that produced it.
    core->setImpactHandler([&](QPointF) { impactFrames.push_back(frames); });
    core->toss(strengthOf(GestureTier::hard, 0.9));
    EXPECT_TRUE(core->playgroundAwake());
    // The cap of 1200 frames, 20 s, keeps a coin that never calms down from hanging the test; the
    // check after the loop then fails.
    while (core->playgroundAwake() && frames < 1200) {
        core->advance(kFrame);
        ++frames;
    }
    EXPECT_FALSE(core->playgroundAwake());
    EXPECT_GT(frames, 14);
    // The coin lands hard enough to be felt, and hits closer than 0.18 s count once.
    ASSERT_FALSE(impactFrames.empty());
    for (std::size_t i = 1; i < impactFrames.size(); ++i) {
        // At 1/60 s a gap of 11 frames is 0.183 s and passes, while 10 frames are 0.167 s and
        // fail. The small allowance absorbs rounding.
        EXPECT_GE((impactFrames[i] - impactFrames[i - 1]) * kFrame, 0.18 - 1e-9);
    }
    // While awake the camera tracked the coin; asleep it glides to the orbit.
    EXPECT_EQ(core->phase(), CoinPhase::revealed);
}

TEST_F(CoinStageCore, ResetAfterTheRevealCancelsTheRunAndReturnsTheCoinToTheHand) {
    make();
    flip(ticket(true, 99));
    ASSERT_TRUE(runUntil(CoinPhase::revealed));
    // Taken before the reset, so that the cancelled run is the one asked for below, whatever runId
    // returns afterwards.
    const int run = core->runId();
    core->reset();
    EXPECT_EQ(core->phase(), CoinPhase::idle);
    EXPECT_FALSE(core->runController().reveal(run).has_value());
    EXPECT_EQ(core->room()->coinRoot().parent(), &core->room()->coinSocket());
    EXPECT_FALSE(core->canToss());
    EXPECT_TRUE(core->room()->springCoils()->visible);
}

TEST_F(CoinStageCore, DisposalFailsTheAwaitedFlipAndDropsALateTrajectory) {
    std::optional<CoinFlipPlanRunner::Delivery> held;
    struct Deferred final : CoinFlipPlanRunner {
        std::optional<Delivery>* slot;
        void start(CoinFlipPlanRequest, Delivery d) override { *slot = std::move(d); }
    };
    auto runner = std::make_unique<Deferred>();
    runner->slot = &held;
    core = std::make_unique<Coin3dStageCore>(std::move(runner));
    core->attachRoom(std::make_unique<CoinRoomScene>(roomBytes(), 1.6));
    flip(ticket(true, 8));
    // Disposal comes while the plan is still outstanding. The waiting callback has to be answered
    // within this call, as no advance follows.
    core->dispose();
    EXPECT_TRUE(result.done);
    EXPECT_FALSE(result.value.has_value());
    EXPECT_EQ(result.error, "3D coin disposed during flip");
    ASSERT_TRUE(held);
    // This runner doesn't keep the request it was given, so one is made by hand, only to have a
    // valid trajectory to deliver late.
    CoinFlipPlanRequest request{tapStrength, {}, {0.0f, 1.6f, 0.0f}, ticket(true, 8)};
    (*held)(coinFallbackTrajectory(request));
    EXPECT_FALSE(core->hasTrajectory());
    // A delivery after the stage itself is gone does nothing either.
    core.reset();
    (*held)(coinFallbackTrajectory(request));
}

TEST_F(CoinStageCore, ReducedMotionShortensTheWindUpNotTheReplay) {
    make();
    // Set before the flip, so that the flip is timed with it from the start.
    core->setReducedMotion(true);
    flip(ticket(true, 31));
    const std::size_t frames = core->trajectory()->frames.size();
    double t = 0.0;
    // Steps of 1 ms find the release closely; the cap of one second ends the loop if it never
    // comes. Expected is 0.0744 + 0.0204 = 0.0948 s, with room for three steps of error.
    while (!core->released() && t < 1.0) {
        core->advance(0.001);
        t += 0.001;
    }
    // Peak at 0.0744 s, then 60 % of a 0.034 s strike.
    EXPECT_NEAR(t, 0.0744 + 0.6 * 0.034, 0.003);
    // The trajectory keeps its length: reduced motion must not cut frames from it.
    EXPECT_EQ(core->trajectory()->frames.size(), frames);
}

TEST_F(CoinStageCore, HeldBendAndAimOnlyWhileIdle) {
    make();
    // Both values are out of range on purpose: the bend is limited to 1 and the yaw to -0.6. The
    // yaw can be read back at once, while the thumb needs the frames below to ease into place.
    core->holdBend(2.0);
    core->holdAim(-3.0);
    EXPECT_EQ(core->aimYaw(), -0.6);
    for (int i = 0; i < 30; ++i) {
        core->advance(kFrame);
    }
    EXPECT_DOUBLE_EQ(core->heldBend(), 1.0);
    EXPECT_NEAR(core->room()->thumbPivot().rotation().z, 0.5f, 1e-6);
    // Squashed to 0.53 while the thumb is wound 0.5 past rest.
    EXPECT_NEAR(core->room()->springCoils()->scale.y, 0.53f, 1e-6);
    // The bend is handed over as an argument, and the flip clears the held bend and aim. Holding
    // again during the flight is ignored, even after a frame has passed.
    flip(ticket(true, 2), tapStrength, 1.0);
    EXPECT_EQ(core->heldBend(), 0.0);
    EXPECT_EQ(core->aimYaw(), 0.0);
    core->holdBend(0.5);
    core->advance(kFrame);
    EXPECT_EQ(core->heldBend(), 0.0);
}

} // namespace
