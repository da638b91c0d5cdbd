// The roll road of the 3D dice table on a table without a scene: blend
// window numbers, the reveal of the ticket's faces, merged rolls, late or
// failed planning, disposal, set changes during a throw, reduced motion,
// impacts and the pick-up.
#include "app/dice/dice3d_controller.h"
#include "app/dice/dice3d_roll_pipeline.h"
#include "app/dice/dice3d_stage_handle.h"
#include "app/dice/dice_die_shape.h"
#include "app/dice/dice_physics_planner.h"
#include "app/dice/dice_set_layout.h"
#include "dice3d_test_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// A stage without a view: the pipeline on a recording table.
class TestStage final : public Dice3dStageHandle {
public:
    // Must stay declared above the pipeline, which is constructed with a reference to it. Members
    // are built in declaration order and destroyed in reverse, so the table outlives its user.
    RecordingDiceTable table;
    Dice3dRollPipeline pipeline{table};
    Dice3dRollPipeline& rollPipeline() override { return pipeline; }
    // Reads the table's flag on each call, so a test can flip it to move from loading to ready
    // without attaching again.
    bool isStageReady() const override { return table.ready; }
    void resetView() override { ++resets; }
    int resets = 0;
};

// A recording of `frames` frames per die that lies still on face 1 (the
// identity orientation), so it never shows anything but ones.
DiceRollTrajectory stillThrow(int dice, int frames, std::vector<DiceImpactEvent> impacts = {},
                              bool matches = false) {
    // Builds one frame list per die, with die i standing at x = i so that the dice stay apart. The
    // height sinks by 0.001 a frame: with 90 frames it goes from 0.590 to 0.501. The poses thus
    // differ from frame to frame while the orientation never does.
    std::vector<std::vector<DiceBodyFrame>> perDie;
    for (int i = 0; i < dice; ++i) {
        std::vector<DiceBodyFrame> list;
        for (int f = 0; f < frames; ++f) {
            list.push_back({glm::vec3(float(i), 0.5f + 0.001f * float(frames - f), 0.0f),
                            glm::quat(1, 0, 0, 0)});
        }
        perDie.push_back(std::move(list));
    }
    return DiceRollTrajectory(std::move(perDie), std::move(impacts), matches);
}

// Runs the event loop by hand until the condition holds or the time is up, because planning
// results and timers reach the pipeline through events. The condition is checked once more at the
// end, so the return value reflects the final state. Passing a condition that is always false
// turns this into a fixed wait that still delivers events.
template <typename Pred> bool pumpUntil(Pred done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

// Supplies the frame ticks that a view would normally give. The tick limit keeps a stuck replay
// from hanging the test, so the caller has to check afterwards that the reveal really came.
void tickUntilRevealed(Dice3dRollPipeline& pipeline, int maxTicks = 2000) {
    for (int i = 0; i < maxTicks && pipeline.phase() != Dice3dPhase::revealed; ++i) {
        pipeline.tick(1.0 / 60.0);
    }
}

// Returns the message of the exception stored in the future, or an empty string if it succeeded.
// It blocks without running the event loop, so use it only on a future that is already settled or
// gets settled without events from this thread.
std::string errorOf(QFuture<DiceRollOutcome> future) {
    try {
        future.waitForFinished();
        (void)future.result();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(Dice3dBlendWindow, FollowsTheFirstContactAndLeavesTheEndFree) {
    struct Case {
        int last;
        std::optional<int> impact;
        int start, end;
    };
    // Of 181 frames, a first contact at frame 30 puts the blend at 18 to 48, so it begins before
    // the dice touch. Without a contact it runs to 94 and leaves 86 frames uncorrected. A short
    // throw with last frame 20 still gets a window of ten frames, 2 to 12, and keeps eight free.
    for (const Case c : {Case{180, 30, 18, 48}, Case{180, std::nullopt, 18, 94},
                         Case{20, std::nullopt, 2, 12}}) {
        const DiceTicketBlend blend = diceBlendWindow(c.last, c.impact);
        EXPECT_EQ(blend.start, c.start) << c.last;
        EXPECT_EQ(blend.end, c.end) << c.last;
    }
}

TEST(Dice3dRollPipeline, ReplayEndsOnTheTicketFacesAtTheSeededYawAndRevealsOnce) {
    TestStage stage;
    stage.table.prepareMeshes(DiceSpec::twoD6());
    stage.pipeline.changeSpec(DiceSpec::twoD6());
    // The planned throw shows ones and says it does not match, so the 5 and the 3 seen at the end
    // can come only from the ticket correction.
    stage.pipeline.setPlanner([](const DiceRollPlanInput&) { return stillThrow(2, 90); });
    std::vector<bool> rolling;
    int results = 0;
    // The callbacks are positional: impact, rolling flag, outcome and a fourth one. Empty braces
    // leave a slot unset.
    stage.pipeline.setCallbacks({{}, [&](bool on) { rolling.push_back(on); },
                                 [&](const DiceRollOutcome&) { ++results; }, {}});
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{5, 3}, 400));
    controller.attach(&stage);

    QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::twoD6());
    // The phase right after the call is presim, because the plan is picked up only once events are
    // pumped.
    EXPECT_EQ(stage.pipeline.phase(), Dice3dPhase::presim);
    // Hovering over the table centre while the throw is planned.
    EXPECT_TRUE(stage.pipeline.lifted());
    ASSERT_TRUE(pumpUntil([&] { return stage.pipeline.phase() == Dice3dPhase::rolling; }));
    EXPECT_EQ(stage.pipeline.blend().corrections.size(), 2u);
    // Events alone bring the pipeline to rolling. From there the replay moves only by ticks, so
    // the test controls its time.
    tickUntilRevealed(stage.pipeline);

    ASSERT_TRUE(result.isFinished());
    EXPECT_EQ(result.result().faces(), (QList<int>{5, 3}));
    EXPECT_EQ(faceUp(DieKind::d6, stage.table.poses[0].orientation), 5);
    EXPECT_EQ(faceUp(DieKind::d6, stage.table.poses[1].orientation), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(flatness(DieKind::d6, stage.table.poses[std::size_t(i)].orientation), 1.0, 1e-4);
    }
    // Die 1 turned (400 + 97) mod 360 = 137 degrees about the vertical: the
    // final orientation is exactly the one that face and yaw give.
    const glm::quat expected = orientationForFace(DieKind::d6, 3, diceEndYaw(400, 1));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped before comparing.
    EXPECT_GT(std::abs(glm::dot(expected, stage.table.poses[1].orientation)), 0.99999f);
    EXPECT_NEAR(diceEndYaw(400, 1), 137.0 * glm::pi<double>() / 180.0, 1e-12);
    // Exactly one start and one end: a repeated notification would make this list longer.
    EXPECT_EQ(rolling, (std::vector<bool>{true, false}));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(stage.pipeline.lastOutcome()->faces(), (QList<int>{5, 3}));
}

TEST(Dice3dRollPipeline, NaturalThrowThatShowsTheTicketIsNotCorrected) {
    TestStage stage;
    stage.pipeline.setPlanner(
        [](const DiceRollPlanInput&) { return stillThrow(1, 40, {}, /*matches=*/true); });
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{1}));
    controller.attach(&stage);
    QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::d6());
    ASSERT_TRUE(pumpUntil([&] { return stage.pipeline.phase() == Dice3dPhase::rolling; }));
    // The still throw lies on 1 and the ticket is 1, so turning the die would be needless and the
    // list of corrections has to be empty.
    EXPECT_TRUE(stage.pipeline.blend().corrections.empty());
    tickUntilRevealed(stage.pipeline);
    EXPECT_EQ(result.result().faces(), QList<int>{1});
}

TEST(Dice3dRollPipeline, RefusedAndMergedRollsStillDrawTickets) {
    Dice3dController unmounted(std::make_unique<FixedDiceEntropy>(QList<int>{2}));
    // Without a stage the refusal comes through the returned future, whereas a stage that is still
    // loading makes roll() itself throw, as checked below. Callers have to handle both ways.
    EXPECT_EQ(errorOf(unmounted.roll(DiceSpec::d6())), "3D dice are not mounted");

    TestStage stage;
    stage.table.ready = false;
    auto entropy = std::make_unique<FixedDiceEntropy>(QList<int>{2});
    FixedDiceEntropy* draws = entropy.get();
    Dice3dController controller(std::move(entropy));
    controller.attach(&stage);
    EXPECT_FALSE(controller.isReady());
    try {
        (void)controller.roll(DiceSpec::d6());
        ADD_FAILURE() << "a roll before the table is ready must throw";
    } catch (const Dice3dStateError& error) {
        EXPECT_STREQ(error.what(), "3D dice are still loading");
    }
    // The refused roll has used up a draw all the same, so the sequence of tickets does not depend
    // on whether the table was ready.
    EXPECT_EQ(draws->draws, 1);

    stage.table.ready = true;
    stage.pipeline.setPlanner([](const DiceRollPlanInput&) { return stillThrow(1, 30); });
    QFuture<DiceRollOutcome> first = controller.roll(DiceSpec::d6());
    QFuture<DiceRollOutcome> second = controller.roll(DiceSpec::d20());
    // One draw from the refused roll plus one for each of these two. The d20 ticket is drawn but
    // not shown: the second call joins the d6 throw under way, and the table keeps its d6.
    EXPECT_EQ(draws->draws, 3);
    EXPECT_EQ(stage.pipeline.currentSpec(), DiceSpec::d6());
    ASSERT_TRUE(pumpUntil([&] { return stage.pipeline.phase() == Dice3dPhase::rolling; }));
    tickUntilRevealed(stage.pipeline);
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(first.result(), second.result());
}

TEST(Dice3dRollPipeline, LateOrFailedPlanningRevealsTheTicketAtRestAtOnce) {
    for (const bool throws : {false, true}) {
        TestStage stage;
        // Far shorter than the 250 ms the slow planner sleeps, so the deadline passes first by a
        // wide margin.
        stage.pipeline.setPlanningDeadlineMs(40);
        // The planner holds its own share of the counter, which keeps it valid however long the
        // planner goes on sleeping, and being atomic it can be raised and read on different
        // threads.
        auto lateAnswers = std::make_shared<std::atomic<int>>(0);
        stage.pipeline.setPlanner([throws, lateAnswers](const DiceRollPlanInput&) {
            if (throws) {
                throw std::runtime_error("no world");
            }
            QThread::msleep(250);
            ++*lateAnswers;
            return stillThrow(1, 30);
        });
        int impacts = 0;
        stage.pipeline.setCallbacks({[&](const DiceImpactEvent&) { ++impacts; }, {}, {}, {}});
        Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{4}));
        controller.attach(&stage);
        QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::d6());
        ASSERT_TRUE(pumpUntil([&] { return result.isFinished(); }));
        EXPECT_EQ(result.result().faces(), QList<int>{4});
        EXPECT_EQ(stage.pipeline.phase(), Dice3dPhase::revealed);
        EXPECT_EQ(faceUp(DieKind::d6, stage.table.poses[0].orientation), 4);
        // The height is that of a die resting on the ticket's face, so the dice have come down
        // from hovering and do not just show the right number in the air.
        EXPECT_NEAR(stage.table.poses[0].position.y, diceRestHeight(DiceSpec::d6(), 0, 4), 1e-5);
        EXPECT_FALSE(stage.pipeline.lifted());
        if (!throws) {
            // The late answer arrives and changes nothing.
            ASSERT_TRUE(pumpUntil([&] { return lateAnswers->load() == 1; }));
            // The counter goes up before the planner returns, so reaching 1 does not yet mean the
            // answer was delivered. Another 60 ms of events gives it time to arrive.
            pumpUntil([] { return false; }, 60);
            EXPECT_EQ(stage.pipeline.phase(), Dice3dPhase::revealed);
        }
        // Neither pass replays a trajectory, so there is no contact to report.
        EXPECT_EQ(impacts, 0);
    }
}

TEST(Dice3dRollPipeline, FlatViewRevealsTheTicketAfterAPauseWithoutPlanning) {
    for (const bool reduced : {false, true}) {
        TestStage stage;
        stage.pipeline.setFlatView(true);
        stage.table.ready = true;
        int planned = 0, results = 0;
        QList<bool> busy;
        // Counts its calls so that the test can prove the flat view does not ask for a plan at
        // all.
        stage.pipeline.setPlanner([&](const DiceRollPlanInput&) {
            ++planned;
            return stillThrow(2, 30);
        });
        stage.pipeline.setCallbacks({{}, [&](bool b) { busy << b; },
                                     [&](const DiceRollOutcome&) { ++results; }, {}});
        Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{3, 5}));
        controller.attach(&stage);
        QElapsedTimer clock;
        clock.start();
        QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::twoD6(), std::nullopt, reduced);
        EXPECT_EQ(stage.pipeline.phase(), Dice3dPhase::presim);
        // A second roll meanwhile gets the same throw.
        QFuture<DiceRollOutcome> again = controller.roll(DiceSpec::d6());
        ASSERT_TRUE(pumpUntil([&] { return result.isFinished(); }));
        // The clock starts before the roll, so the measured time covers the whole pause. Only a
        // lower bound is checked, as a slow machine may take longer.
        EXPECT_GE(clock.elapsed(), reduced ? Dice3dRollPipeline::flatRevealReducedMs
                                           : Dice3dRollPipeline::flatRevealMs);
        EXPECT_EQ(result.result().faces(), (QList<int>{3, 5}));
        // The second request was for a single d6, yet it receives both faces of the throw it
        // joined.
        EXPECT_EQ(again.result().faces(), (QList<int>{3, 5}));
        EXPECT_EQ(stage.pipeline.phase(), Dice3dPhase::revealed);
        EXPECT_EQ(planned, 0);
        EXPECT_EQ(results, 1);
        EXPECT_EQ(busy, (QList<bool>{true, false}));
        EXPECT_FALSE(stage.pipeline.lifted());
    }
    // Disposal during the pause fails the throw; the pause then reveals nothing.
    auto stage = std::make_unique<TestStage>();
    stage->pipeline.setFlatView(true);
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{6}));
    controller.attach(stage.get());
    QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::d6());
    stage->pipeline.dispose();
    // No events run between dispose() and this check, so disposal itself has to settle the future;
    // if it left that to the timer, the wait would not end.
    EXPECT_EQ(errorOf(result), "3D dice disposed during roll");
    // Waits 60 ms beyond the normal pause so that a timer left running would have fired by now.
    // The phase staying at presim shows that nothing was revealed.
    pumpUntil([] { return false; }, Dice3dRollPipeline::flatRevealMs + 60);
    EXPECT_EQ(stage->pipeline.phase(), Dice3dPhase::presim);
}

TEST(Dice3dRollPipeline, DisposalDuringPlanningFailsThePendingResult) {
    auto stage = std::make_unique<TestStage>();
    stage->pipeline.setPlanner([](const DiceRollPlanInput&) {
        QThread::msleep(80);
        return stillThrow(1, 30);
    });
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{2}));
    controller.attach(stage.get());
    QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::d6());
    // Detaching comes before disposal, and the pending roll still has to fail with the disposal
    // message instead of being left open.
    controller.detach(stage.get());
    stage->pipeline.dispose();
    EXPECT_EQ(errorOf(result), "3D dice disposed during roll");
    // Longer than the planner's 80 ms sleep, so its answer has had time to come back to the
    // disposed pipeline, where it must change nothing.
    pumpUntil([] { return false; }, 150);
    EXPECT_EQ(stage->pipeline.phase(), Dice3dPhase::presim);
    EXPECT_FALSE(controller.isMounted());
}

TEST(Dice3dRollPipeline, SetChangesAreDroppedWhileRollingAndEndAPlannedThrowWithoutReplay) {
    TestStage stage;
    stage.pipeline.setPlanner([](const DiceRollPlanInput&) {
        // The delay keeps the first throw in planning while the test changes the set.
        QThread::msleep(30);
        return stillThrow(1, 120);
    });
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{6}));
    controller.attach(&stage);

    QFuture<DiceRollOutcome> first = controller.roll(DiceSpec::d6());
    controller.show(DiceSpec::twoD6());
    // During planning the change takes effect at once. The roll in progress still ends with its
    // own single 6, but without a trajectory, since the one planned for one d6 does not fit the
    // two dice now on the table.
    EXPECT_EQ(stage.pipeline.currentSpec(), DiceSpec::twoD6());
    ASSERT_TRUE(pumpUntil([&] { return first.isFinished(); }));
    EXPECT_EQ(first.result().faces(), QList<int>{6});
    EXPECT_FALSE(stage.pipeline.trajectory().has_value());

    controller.show(DiceSpec::d6());
    QFuture<DiceRollOutcome> second = controller.roll(DiceSpec::d6());
    ASSERT_TRUE(pumpUntil([&] { return stage.pipeline.phase() == Dice3dPhase::rolling; }));
    controller.show(DiceSpec::d20());
    // Once the replay runs, the same kind of request is dropped and not postponed: the d6 stays,
    // and the throw ends normally.
    EXPECT_EQ(stage.pipeline.currentSpec(), DiceSpec::d6());
    tickUntilRevealed(stage.pipeline);
    EXPECT_EQ(second.result().faces(), QList<int>{6});
}

TEST(Dice3dRollPipeline, ReducedMotionReplaysFourFramesAStepAndCutsAtHalfASecond) {
    TestStage stage;
    stage.pipeline.setReducedMotion(true);
    stage.pipeline.setPlanner([](const DiceRollPlanInput&) { return stillThrow(1, 300); });
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{2}));
    controller.attach(&stage);
    QFuture<DiceRollOutcome> result = controller.roll(DiceSpec::d6());
    ASSERT_TRUE(pumpUntil([&] { return stage.pipeline.phase() == Dice3dPhase::rolling; }));
    EXPECT_DOUBLE_EQ(stage.pipeline.playbackRate(), 1.0);
    stage.pipeline.tick(1.0 / 60.0);
    // The playback rate stays at 1.0, so the fourfold speed comes from the frames advanced in a
    // step and not from the rate.
    EXPECT_EQ(stage.pipeline.frameCursor(), 4);
    // Counts the tick already made above. At four frames a tick, 300 frames would need 75 ticks or
    // 1.25 s, so leaving the rolling phase near 0.5 s shows the cut and not the natural end of the
    // recording.
    double seconds = 1.0 / 60.0;
    while (stage.pipeline.phase() == Dice3dPhase::rolling) {
        stage.pipeline.tick(1.0 / 60.0);
        seconds += 1.0 / 60.0;
    }
    EXPECT_NEAR(seconds, 0.5, 0.02);
    // Settles for 0.08 s, then reveals.
    for (int i = 0; i < 5; ++i) {
        // Five ticks make about 0.083 s, just past the settling time.
        stage.pipeline.tick(1.0 / 60.0);
    }
    EXPECT_TRUE(result.isFinished());
}

TEST(Dice3dRollPipeline, ImpactsFeedTheShakeAndOneAtFrameZeroArrivesOnTheFirstAdvance) {
    TestStage stage;
    stage.pipeline.setPlanner([](const DiceRollPlanInput&) {
        // The first event sits on the starting frame, where a check for frames passed since the
        // last tick could easily miss it. The second one lies in the middle of the replay.
        return stillThrow(1, 60, {DiceImpactEvent{0, 6.0, 0, 0}, DiceImpactEvent{30, 3.0, 0, 0}});
    });
    std::vector<int> frames;
    stage.pipeline.setCallbacks(
        {[&](const DiceImpactEvent& e) { frames.push_back(e.frame); }, {}, {}, {}});
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{3}));
    controller.attach(&stage);
    (void)controller.roll(DiceSpec::d6(), GestureStrength{GestureKind::flick, GestureTier::hard,
                                                          1.0, 2.0, QPointF(0, -1)});
    ASSERT_TRUE(pumpUntil([&] { return stage.pipeline.phase() == Dice3dPhase::rolling; }));
    // Entering the rolling phase reports nothing by itself; the event at frame 0 waits for the
    // first tick.
    EXPECT_TRUE(frames.empty());
    stage.pipeline.tick(1.0 / 60.0);
    EXPECT_EQ(frames, std::vector<int>{0});
    // An impact of 6.0 gives a tenth of the plan's cameraShake, and the result is capped at 1. The
    // factor is read from the launch plan because it belongs to this throw.
    const double shake = 6.0 / 60.0 * stage.pipeline.launchPlan()->cameraShake;
    EXPECT_NEAR(stage.pipeline.shake(), std::min(1.0, shake), 1e-9);
    tickUntilRevealed(stage.pipeline);
    // Each impact is reported once and in frame order, although the replay passes both frames on
    // its way to the end.
    EXPECT_EQ(frames, (std::vector<int>{0, 30}));
}

TEST(Dice3dPickup, HoldsFollowsAndCancelsOnlyWhenAllowed) {
    TestStage stage;
    Dice3dRollPipeline& p = stage.pipeline;
    p.beginPickup(QPointF(0.4, -3.0));
    ASSERT_TRUE(p.holding());
    // The height of -3.0 is clamped to the top edge at -1.0, while 0.4 lies within range and is
    // kept.
    EXPECT_EQ(p.pickupPoint(), QPointF(0.4, -1.0));
    // The dice approach the hover gradually, so 200 ticks, a good three seconds, let them settle
    // before the position is measured.
    for (int i = 0; i < 200; ++i) {
        p.tick(1.0 / 60.0);
    }
    // At the top edge the dice hover 3.75 above rest, carried 3.8 per unit sideways.
    const double rest = diceRestHeight(DiceSpec::d6(), 0, 1);
    EXPECT_NEAR(stage.table.poses[0].position.y, rest + 3.75, 1e-3);
    // The sideways shift is 0.4 * 3.8 = 1.52, added to the die's own place in the cluster.
    EXPECT_NEAR(stage.table.poses[0].position.x, diceClusterOffset(DiceSpec::d6(), 0).x + 1.52, 1e-3);
    const glm::quat before = stage.table.poses[0].orientation;
    p.movePickup(QPointF(0.5, -1.0));
    // Moving the pointer by 0.1 turns the die at once, with no tick in between. Again the sign is
    // dropped, so the same rotation written the other way round would not pass as a turn.
    EXPECT_LT(std::abs(glm::dot(before, stage.table.poses[0].orientation)), 0.9999f);

    p.cancelPickup();
    EXPECT_FALSE(p.holding());
    EXPECT_FALSE(p.lifted());
    // Cancelling puts the die back to rest immediately; no ticks are run before this check.
    EXPECT_NEAR(stage.table.poses[0].position.y, rest, 1e-5);

    // At or below the centre line the hover is 1.55.
    p.beginPickup(QPointF(0, 0.5));
    for (int i = 0; i < 200; ++i) {
        p.tick(1.0 / 60.0);
    }
    EXPECT_NEAR(stage.table.poses[0].position.y, rest + 1.55, 1e-3);

    // After a release the throw launches from the table centre.
    p.releasePickupForRoll();
    // Releasing for a roll keeps the dice in the air, unlike cancelling, so they do not drop to
    // the table before the throw takes over.
    EXPECT_TRUE(p.lifted());
    p.setPlanner([](const DiceRollPlanInput&) {
        QThread::msleep(20);
        return stillThrow(1, 30);
    });
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{2}, 77));
    controller.attach(&stage);
    (void)controller.roll(DiceSpec::d6());
    // The roll was given no gesture, so the plan has to equal one made from tapStrength, the
    // centre point and the drawn seed 77. The earlier hold at (0, 0.5) must not show up in it.
    EXPECT_EQ(*p.launchPlan(), DiceLaunchPlan::fromGesture(tapStrength, QPointF(0, 0), 77,
                                                           stage.table.tableView()));
    EXPECT_EQ(p.pickupPoint(), Dice3dRollPipeline::hoverPoint);
    // No hold while a throw is under way.
    p.beginPickup(QPointF(0, 0));
    // The planner is still asleep at this point, so the refused hold falls in the planning phase,
    // before the replay starts.
    EXPECT_FALSE(p.holding());
    ASSERT_TRUE(pumpUntil([&] { return p.phase() == Dice3dPhase::rolling; }));
    tickUntilRevealed(p);
    EXPECT_EQ(p.phase(), Dice3dPhase::revealed);
}

TEST(Dice3dRollPipeline, HeldThrowLaunchesFromTheHeldPoint) {
    TestStage stage;
    Dice3dRollPipeline& p = stage.pipeline;
    p.setPlanner([](const DiceRollPlanInput&) { return stillThrow(1, 30); });
    p.beginPickup(QPointF(0.6, -0.4));
    Dice3dController controller(std::make_unique<FixedDiceEntropy>(QList<int>{2}, 5));
    controller.attach(&stage);
    (void)controller.roll(DiceSpec::d6());
    // Here the hold was not released before the roll, so its point goes into the launch plan. The
    // roll ends the hold itself and keeps the dice lifted until the replay begins.
    EXPECT_EQ(*p.launchPlan(), DiceLaunchPlan::fromGesture(tapStrength, QPointF(0.6, -0.4), 5,
                                                           stage.table.tableView()));
    EXPECT_FALSE(p.holding());
    EXPECT_TRUE(p.lifted());
    ASSERT_TRUE(pumpUntil([&] { return p.phase() == Dice3dPhase::rolling; }));
    EXPECT_FALSE(p.lifted());
}

// Over many planned throws of every kind and set size up to six, the dice at
// rest show exactly the drawn faces.
TEST(Dice3dPlannedThrows, EveryReplayEndsOnTheDrawnFaces) {
    int throws = 0;
    for (const DieKind kind : allDieKinds) {
        for (int count = 1; count <= 6; ++count) {
            const DiceSpec spec = count == 1 ? DiceSpec::single(kind) : DiceSpec::multi(kind, count);
            for (int n = 0; n < 12; ++n) {
                // Mixes the loop values into one reproducible seed, so that a failing throw can be
                // repeated from the number in the message.
                const int seed = 1000 + 131 * n + 17 * count + int(kind);
                QList<int> faces;
                for (int i = 0; i < count; ++i) {
                    // The remainder plus one stays within 1 and the number of sides. For a d6 and
                    // a seed of 1034, die 0 gets 1034 mod 6 + 1 = 3, and die 1 gets (517 + 7) mod
                    // 6 + 1 = 3.
                    faces << 1 + (seed / (i + 1) + 7 * i) % sides(kind);
                }
                const GestureStrength gesture{GestureKind::flick, GestureTier::medium,
                                              0.3 + 0.05 * n, 1.0, QPointF(0.2, -1)};
                const DiceLaunchPlan plan = DiceLaunchPlan::fromGesture(
                    gesture, QPointF(0, 0), seed, DiceTableView::fromCameraOffset(0, 8, 15));
                // The planner is called directly, without pipeline, events or deadline, so a slow
                // plan cannot be replaced by a reveal at rest and hide a wrong face.
                const DiceRollTrajectory trajectory =
                    planDiceRoll(plan, seed, false, spec, DiceRollOutcome(faces), false);
                const DiceTicketBlend blend = configureTicketBlend(trajectory, spec, faces, seed);
                // Index of the last recorded step. The check after it demands at least two steps,
                // so that there is an end distinct from the start.
                const int L = trajectory.stepCount() - 1;
                ASSERT_GE(L, 1);
                // A natural throw that already matches may show the faces on
                // other dice of the same kind; the outcome is the same.
                QList<int> shown;
                for (int i = 0; i < count; ++i) {
                    const DiceBodyFrame pose = blendedDiePose(trajectory, blend, i, L, L, 0.0);
                    shown << faceUp(kind, pose.orientation);
                    if (!trajectory.matchesTicket()) {
                        // A corrected throw has to give each die its own ticket face, lying flat.
                        // This is stricter than the comparison of whole outcomes below, which also
                        // applies to natural matches.
                        EXPECT_EQ(shown.back(), faces[i]);
                        EXPECT_NEAR(flatness(kind, pose.orientation), 1.0, 1e-4);
                    }
                }
                EXPECT_TRUE(spec.outcomesEquivalent(DiceRollOutcome(shown), DiceRollOutcome(faces)))
                    << spec.label().toStdString() << " seed " << seed;
                ++throws;
            }
        }
    }
    // Guards against loops that silently run short: 4 kinds, 6 set sizes and 12 variations make
    // 288.
    EXPECT_EQ(throws, 288);
}

TEST(Dice3dRestHeight, RestsOnTheFacePlaneNotTheLowestVertex) {
    // A d8 resting on a face has its centre one inradius above the table.
    const DiceSpec d8 = DiceSpec::d8();
    for (const auto& row : topology(DieKind::d8)) {
        // Goes through each face of the d8, so the rest height is checked for whichever one ends
        // up on top.
        const double h = diceRestHeight(d8, 0, row.value());
        EXPECT_GT(h, 0.02);
        // Measured to the lowest vertex, the height would be 0.02 minus that vertex's negative y.
        // Requiring at least 0.2 less separates resting on a face from standing on a corner.
        EXPECT_LT(h, 0.02 - dieShapeLowestY(DieKind::d8, diceScaleForSpecAt(d8, 0)) - 0.2);
    }
}

} // namespace
} // namespace velmora
