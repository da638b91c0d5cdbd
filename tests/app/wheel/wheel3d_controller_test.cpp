/*
 * Exercises the wheel controller without any rendering: calls go in through its public methods,
 * and the tests watch what comes out on three sides. A fake stage records the results handed to
 * it, a listener counts change notifications, and a hand-driven frame queue holds deferred
 * callbacks until a test ends the frame. The stage gets a result even when nothing changed, while
 * listeners hear of visible changes, so the two are checked separately. Several tests reset the
 * counter after their setup so that just the step under test is measured.
 */
#include "app/platform/errors.h"
#include "app/wheel/wheel3d_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

class FakeStage : public Wheel3dStageSink {
public:
    void handlePhysicsResult(const Wheel3dAdvanceResult& result) override {
        // Stored before the callback runs, so a callback that disposes the controller still leaves
        // its result readable in results.back().
        results.push_back(result);
        if (onResult) {
            onResult(result);
        }
    }

    std::vector<Wheel3dAdvanceResult> results;
    std::function<void(const Wheel3dAdvanceResult&)> onResult;
};

// Stands in for the end of a rendered frame.
class FrameQueue {
public:
    Wheel3dController::AfterFrame scheduler() {
        // The lambda holds a pointer to this queue, so the queue must outlive any use of the
        // scheduler. Callbacks wait here until endFrame() runs them.
        return [this](std::function<void()> callback) { _pending.push_back(std::move(callback)); };
    }
    std::size_t pending() const { return _pending.size(); }
    void endFrame() {
        // Moving the list out first means a callback that schedules another one adds it to the
        // next frame and doesn't disturb this loop.
        auto callbacks = std::move(_pending);
        _pending.clear();
        for (auto& callback : callbacks) {
            callback();
        }
    }

private:
    std::vector<std::function<void()>> _pending;
};

class Wheel3dControllerTest : public ::testing::Test {
protected:
    Wheel3dControllerTest() : controller(6, frames.scheduler()) {
        // Registered before a test can add listeners of its own, so the counter is first in the
        // running order.
        controller.addListener([this] { ++notifications; });
    }

    // Has to stay above the controller: members are built in declaration order, and the
    // controller's initialiser asks this queue for its scheduler.
    FrameQueue frames;
    Wheel3dController controller;
    FakeStage stage;
    int notifications = 0;
};

Wheel3dOutcome planned(int slice) {
    return Wheel3dOutcome{slice, QStringLiteral("Pizza"), QStringLiteral("wheel-42")};
}

TEST_F(Wheel3dControllerTest, TapFlickMakesThreeExtraTurnsAtThePlannedMinimum) {
    controller.attachStage(&stage);
    controller.flick(planned(2));
    EXPECT_EQ(controller.snapshot().angularVelocity, 5.4);
    EXPECT_TRUE(controller.isMoving());
    EXPECT_FALSE(controller.isDragging());

    // Slice 2 of 6 is centred at -2π/3, so its first centre ahead of 0 is 4π/3. Three more turns
    // give 22π/3, about 23.04 rad, which lies between three and four full turns.
    const double target = Wheel3dPhysics(6).angleForSliceCenter(2, 0.0, +1, 3);
    EXPECT_GT(target, 3 * kTwoPi);
    EXPECT_LT(target, 4 * kTwoPi);
    std::optional<Wheel3dSettleEvent> settled;
    // Slowing evenly from 5.4 rad/s over 23.04 rad takes 2 · 23.04 / 5.4 = 8.5 s, about 512
    // frames, so the cap of 1000 is reached only if the wheel never settles.
    for (int frame = 0; frame < 1000 && !settled; ++frame) {
        const Wheel3dAdvanceResult result = controller.advance(1.0 / 60);
        // The caller and the stage see the same result.
        EXPECT_EQ(result.snapshot, stage.results.back().snapshot);
        EXPECT_EQ(result.detents, stage.results.back().detents);
        settled = result.settled;
    }
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->planned);
    EXPECT_EQ(settled->outcome, planned(2));
    // Compared exactly: the wheel must end on the target value itself, not on a sum of steps that
    // comes close to it.
    EXPECT_EQ(settled->angle, target);
    EXPECT_EQ(controller.selectedIndex(), 2);
    EXPECT_EQ(controller.visualAngle(), target);
    EXPECT_FALSE(controller.isMoving());
}

TEST_F(Wheel3dControllerTest, EveryOperationReachesTheStage) {
    controller.attachStage(&stage);
    controller.beginDrag();
    EXPECT_TRUE(controller.isDragging());
    controller.dragByRadians(1.2, 1.0 / 60);
    // An explicit zero velocity overrides whatever the drag built up, so the wheel goes straight
    // to settling instead of coasting.
    controller.endDrag(std::nullopt, 0.0);
    controller.advance(1.0 / 60);
    controller.setReducedMotion(true);
    // The wheel is still gliding after a single frame. The call is accepted because the count
    // stays at 6; a different count would throw here.
    controller.configureSliceCount(6);

    // One result per call, in call order, so the indexes below match the six operations. Attaching
    // the stage adds none.
    ASSERT_EQ(stage.results.size(), 6u);
    EXPECT_EQ(stage.results[0].snapshot.phase, Wheel3dMotionPhase::Dragging);
    // With 6 slices the first boundaries are at π/6 = 0.524 and π/2 = 1.571, and 1.2 lies between
    // them.
    EXPECT_EQ(stage.results[1].detents.size(), 1u); // 1.2 rad crosses one boundary of 6
    EXPECT_EQ(stage.results[2].snapshot.phase, Wheel3dMotionPhase::Settling);
    EXPECT_TRUE(stage.results[4].snapshot.reducedMotion);
    EXPECT_TRUE(stage.results[5].detents.empty());
    EXPECT_FALSE(stage.results[5].settled);
}

TEST_F(Wheel3dControllerTest, EndDragWithoutVelocityKeepsTheDragVelocity) {
    controller.beginDrag();
    // Each sample is 0.1 rad in 1/120 s, or 12 rad/s. Thirty of them last 0.25 s, long enough for
    // the smoothed velocity to come near that value and far above the slow-release limit.
    for (int i = 0; i < 30; ++i) {
        controller.dragByRadians(0.1, 1.0 / 120);
    }
    const double dragVelocity = controller.snapshot().angularVelocity;
    controller.endDrag();
    EXPECT_EQ(controller.snapshot().phase, Wheel3dMotionPhase::Coasting);
    EXPECT_EQ(controller.snapshot().angularVelocity, dragVelocity);
}

TEST_F(Wheel3dControllerTest, NotifiesOnlyWhenSomethingVisibleChanged) {
    // Nothing published yet: the first result always notifies.
    controller.advance(1.0 / 60);
    EXPECT_EQ(notifications, 1);
    controller.advance(1.0 / 60); // idle, same snapshot
    controller.setReducedMotion(false);
    controller.configureSliceCount(6);
    // A frame time that isn't finite is ignored by the model, so the snapshot stays equal to the
    // last published one.
    controller.advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(notifications, 1);

    // The first boundary is 0.524 rad away, so this shows that a change of snapshot is enough to
    // notify, without a detent.
    controller.dragByRadians(0.05, 1.0 / 60); // moves, no detent
    EXPECT_EQ(notifications, 2);
    controller.setReducedMotion(true);
    EXPECT_EQ(notifications, 3);
}

TEST_F(Wheel3dControllerTest, AttachingTakesTheCurrentSnapshotAsPublished) {
    // Attaching counts the present snapshot as already seen. The idle frame that follows therefore
    // notifies nobody, though the stage still receives its result.
    controller.attachStage(&stage);
    controller.advance(1.0 / 60);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(stage.results.size(), 1u);
}

TEST_F(Wheel3dControllerTest, IdleWheelStopsNotifyingAfterASpin) {
    controller.attachStage(&stage);
    controller.flick(planned(4));
    int frame = 0;
    int lastNotifiedFrame = 0;
    // Runs for 30 s on purpose, well past the stop, so that a notification from a wheel that never
    // quite comes to rest would push lastNotifiedFrame too high.
    for (; frame < 60 * 30; ++frame) {
        const int before = notifications;
        controller.advance(1.0 / 60);
        if (notifications != before) {
            lastNotifiedFrame = frame;
        }
    }
    EXPECT_EQ(controller.snapshot().phase, Wheel3dMotionPhase::Idle);
    // The spin and its easing-out take seconds, not the whole half minute.
    EXPECT_LT(lastNotifiedFrame, 60 * 15);
}

TEST_F(Wheel3dControllerTest, ListenersRunInRegistrationOrderAndMayChangeTheList) {
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // called, after the real id has been assigned.
    Wheel3dController::ListenerId second = 0;
    controller.addListener([&] {
        calls.push_back("first");
        controller.removeListener(second);
        controller.addListener([&] { calls.push_back("late"); });
    });
    second = controller.addListener([&] { calls.push_back("second"); });
    controller.addListener([&] { calls.push_back("third"); });

    controller.beginDrag();
    // "second" is removed before its turn and must be skipped in the same pass, while "late" was
    // added during the pass and must wait for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    controller.dragByRadians(0.05, 1.0 / 60);
    // The first listener adds another "late" in this pass too, but just the one from the previous
    // pass runs. Removing the id of "second" again has no effect.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));
}

TEST_F(Wheel3dControllerTest, ModelErrorsPassThroughAndPublishNothing) {
    controller.attachStage(&stage);
    EXPECT_THROW(controller.configureSliceCount(1), ArgumentError);
    EXPECT_THROW(controller.dragByRadians(std::nan(""), 0.1), ArgumentError);
    EXPECT_THROW(controller.dragByRadians(0.1, 0.0), ArgumentError);
    // Index 6 is one past the end, as six slices are numbered 0 to 5.
    EXPECT_THROW(controller.flick(Wheel3dOutcome{6, {}, {}}), ArgumentError);
    EXPECT_TRUE(stage.results.empty());
    EXPECT_EQ(notifications, 0);

    // Makes the wheel active, then clears both records, so anything found below must come from the
    // refused slice change.
    controller.flick(planned(1));
    notifications = 0;
    stage.results.clear();
    try {
        controller.configureSliceCount(8);
        ADD_FAILURE() << "slices changed while spinning";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Cannot change wheel slices while the wheel is active");
    }
    EXPECT_EQ(controller.sliceCount(), 6);
    EXPECT_TRUE(stage.results.empty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(Wheel3dControllerTest, ReadyFlagNotifiesOnChangeOnly) {
    controller.attachStage(&stage);
    controller.setStageReady(true);
    controller.setStageReady(true);
    EXPECT_TRUE(controller.isReady());
    EXPECT_EQ(notifications, 1);
    controller.setStageReady(false);
    EXPECT_EQ(notifications, 2);
}

TEST_F(Wheel3dControllerTest, DetachingAReadyStageNotifiesAfterTheFrame) {
    controller.attachStage(&stage);
    controller.setStageReady(true);
    notifications = 0;

    FakeStage other;
    // Detaching a stage that isn't the attached one must leave both the ready flag and the queue
    // alone.
    controller.detachStage(&other); // not the attached one
    EXPECT_TRUE(controller.isReady());
    EXPECT_EQ(frames.pending(), 0u);

    controller.detachStage(&stage);
    // The flag drops at once; only the notification waits for the end of the frame.
    EXPECT_FALSE(controller.isReady());
    EXPECT_EQ(controller.attachedStage(), nullptr);
    EXPECT_EQ(notifications, 0);
    frames.endFrame();
    EXPECT_EQ(notifications, 1);
    // A second frame shows that the deferred notification runs once and isn't queued again.
    frames.endFrame();
    EXPECT_EQ(notifications, 1);
}

TEST_F(Wheel3dControllerTest, DeferredDetachNotifyIsDroppedWhenSupersededOrDisposed) {
    struct Case {
        const char* name;
        std::function<void(Wheel3dController&, FakeStage&)> meanwhile;
    };
    const std::vector<Case> cases = {
        {"new stage attached", [](Wheel3dController& c, FakeStage& s) { c.attachStage(&s); }},
        {"new stage ready",
         [](Wheel3dController& c, FakeStage& s) {
             c.attachStage(&s);
             c.setStageReady(true);
         }},
        {"disposed", [](Wheel3dController& c, FakeStage&) { c.dispose(); }},
    };
    for (const Case& c : cases) {
        // Fresh objects for each case, because disposal is final and would spoil the cases after
        // it.
        FrameQueue queue;
        Wheel3dController wheel(4, queue.scheduler());
        FakeStage first;
        FakeStage second;
        wheel.attachStage(&first);
        wheel.setStageReady(true);
        int count = 0;
        wheel.addListener([&] { ++count; });
        wheel.detachStage(&first);
        c.meanwhile(wheel, second);
        // Taken after the interruption, since attaching or becoming ready may notify directly.
        // Only a notification from the deferred callback would change the count now.
        const int beforeFrame = count;
        queue.endFrame();
        EXPECT_EQ(count, beforeFrame) << c.name;
    }
}

TEST(Wheel3dController, DeferredNotifyOutlivingTheControllerDoesNothing) {
    FrameQueue queue;
    {
        // The inner scope destroys the controller while its callback is still queued; the queue
        // lives outside so that the callback can be run afterwards.
        Wheel3dController wheel(4, queue.scheduler());
        FakeStage stage;
        wheel.attachStage(&stage);
        wheel.setStageReady(true);
        wheel.detachStage(&stage);
    }
    ASSERT_EQ(queue.pending(), 1u);
    queue.endFrame(); // must not touch the destroyed controller
}

TEST(Wheel3dController, DefaultAfterFrameRunsOnTheEventLoop) {
    // QCoreApplication keeps references to argc and argv, so both must be declared before it and
    // live as long as it does.
    int argc = 1;
    char name[] = "wheel3d_controller_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    Wheel3dController wheel(3);
    FakeStage stage;
    wheel.attachStage(&stage);
    wheel.setStageReady(true);
    int count = 0;
    wheel.addListener([&] { ++count; });
    wheel.detachStage(&stage);
    EXPECT_EQ(count, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(count, 1);
}

TEST_F(Wheel3dControllerTest, DetachingAStageThatWasNotReadySchedulesNothing) {
    controller.attachStage(&stage);
    controller.detachStage(&stage);
    // The ready flag was never set, so detaching changes nothing a listener could see and there is
    // nothing to defer.
    EXPECT_EQ(frames.pending(), 0u);
    EXPECT_EQ(notifications, 0);
}

TEST_F(Wheel3dControllerTest, DisposedControllerRefusesEveryCall) {
    controller.attachStage(&stage);
    controller.setStageReady(true);
    notifications = 0;
    controller.dispose();
    EXPECT_TRUE(controller.isDisposed());
    EXPECT_FALSE(controller.isReady());
    EXPECT_EQ(controller.attachedStage(), nullptr);

    // Both queries and commands must throw once disposed. isDisposed(), isReady() and
    // attachedStage() are left out because they still answer, as checked just above.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"snapshot", [&] { controller.snapshot(); }},
        {"selectedIndex", [&] { controller.selectedIndex(); }},
        {"visualAngle", [&] { controller.visualAngle(); }},
        {"sliceCount", [&] { controller.sliceCount(); }},
        {"isDragging", [&] { controller.isDragging(); }},
        {"isMoving", [&] { controller.isMoving(); }},
        {"flick", [&] { controller.flick(planned(1)); }},
        {"beginDrag", [&] { controller.beginDrag(); }},
        {"dragByRadians", [&] { controller.dragByRadians(0.1, 0.1); }},
        {"endDrag", [&] { controller.endDrag(); }},
        {"advance", [&] { controller.advance(1.0 / 60); }},
        {"configureSliceCount", [&] { controller.configureSliceCount(3); }},
        {"setReducedMotion", [&] { controller.setReducedMotion(true); }},
        {"attachStage", [&] { controller.attachStage(&stage); }},
        {"addListener", [&] { controller.addListener([] {}); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " accepted after dispose";
        } catch (const StateError& error) {
            EXPECT_STREQ(error.what(), "Wheel3dController has been disposed") << name;
        }
    }
    // Releasing calls stay harmless.
    controller.dispose();
    controller.detachStage(&stage);
    controller.setStageReady(true);
    EXPECT_FALSE(controller.isReady());
    EXPECT_EQ(frames.pending(), 0u);
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(stage.results.empty());
}

TEST_F(Wheel3dControllerTest, StageThatDisposesOnTheStopSilencesListeners) {
    controller.attachStage(&stage);
    // The stage hears the settling result before the listeners do, so disposing here must also
    // cancel the listener pass of that same advance() call.
    stage.onResult = [&](const Wheel3dAdvanceResult& result) {
        if (result.settled) {
            controller.dispose();
        }
    };
    controller.setReducedMotion(true);
    controller.flick(std::nullopt); // a tap without a plan coasts briefly, then glides
    notifications = 0;
    for (int frame = 0; frame < 60 && !controller.isDisposed(); ++frame) {
        const int before = notifications;
        controller.advance(1.0 / 60);
        if (controller.isDisposed()) {
            // The snapshot did change in this frame, so an unchanged count means that the
            // listeners were skipped, not that there was nothing to report.
            EXPECT_EQ(notifications, before);
        }
    }
    EXPECT_TRUE(controller.isDisposed());
    ASSERT_TRUE(stage.results.back().settled);
}

} // namespace
} // namespace velmora
