/*
 * Drives a single cue state with a hand-moved clock and checks when the hint shows, hides, waits
 * and animates. mount() builds the state around a ManualCueScheduler that works on the fixture's
 * `time`; advance() moves that clock and runs the callbacks the state left there, and the tests
 * then read the state back. Nothing happens between two advance() calls except what a direct call
 * on the cue, its controller or the platform settings causes. Reduced motion lives in a
 * process-wide singleton, so the fixture puts it back to false around each test.
 */
#include "app/ui/gesture_cue/gesture_cue_geometry.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_controller.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_state.h"
#include "engine/platform_settings.h"
#include "tests/app/ui/gesture_cue/manual_cue_scheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

using testing::advance;
using testing::ManualCueScheduler;
using Directive = TactileGestureCueController::Directive;

class GestureCueStateTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlatformSettings::instance().setReducedMotion(false); }
    void TearDown() override {
        // The cue goes first, so the settings change below no longer reaches a live cue, which
        // would react to it.
        state.reset();
        engine::PlatformSettings::instance().setReducedMotion(false);
    }

    // A mounted cue with the wheel's timing: 2 s idle, 3 s loop.
    TactileGestureCueState& mount(bool complete = true) {
        state =
            std::make_unique<TactileGestureCueState>(std::make_unique<ManualCueScheduler>(time));
        // Both times are set before componentComplete(), so the first idle timer already starts
        // with 2000 ms.
        state->setIdleDelay(2000);
        state->setCycle(3000);
        if (complete) {
            state->componentComplete();
        }
        return *state;
    }

    // Runs out the idle delay so the hint is on show.
    void showByIdling() {
        // The timer is due at exactly 2000 ms, since advance() fires when the deadline is less
        // than or equal to now. The ASSERT leaves only this helper, so the calling test still runs
        // on after a failure.
        advance(time, 2000);
        ASSERT_TRUE(state->cueVisible());
    }

    // The scheduler inside the state keeps a reference to this struct. It is declared before
    // `state` so that it is destroyed after it.
    ManualCueScheduler::Shared time;
    std::unique_ptr<TactileGestureCueState> state;
};

TEST_F(GestureCueStateTest, ShowsAfterTheIdleDelayAndLoops) {
    auto& cue = mount(false);
    EXPECT_FALSE(cue.idleTimerActive()) << "nothing runs before the cue is set up";
    cue.componentComplete();
    EXPECT_TRUE(cue.idleTimerActive());
    EXPECT_EQ(time.lastDelay, 2000);
    advance(time, 1999);
    EXPECT_FALSE(cue.cueVisible());
    advance(time, 1);
    EXPECT_TRUE(cue.cueVisible());
    EXPECT_TRUE(cue.animating());
    EXPECT_FALSE(cue.idleTimerActive());
    // The advance that fires the idle timer also runs the first frame at the same instant, so no
    // loop time has passed yet.
    EXPECT_EQ(cue.progress(), 0.0);

    QSignalSpy frames(&cue, &TactileGestureCueState::frameChanged);
    // 750 of 3000 ms is a quarter of the loop. The further 3000 ms below make 3750 ms, which wraps
    // round to 750 and gives 0.25 again.
    advance(time, 750);
    EXPECT_DOUBLE_EQ(cue.progress(), 0.25);
    EXPECT_DOUBLE_EQ(cue.paintProgress(), 0.25);
    EXPECT_GE(frames.count(), 1) << "every frame repaints";
    advance(time, 3000);
    EXPECT_DOUBLE_EQ(cue.progress(), 0.25) << "the loop repeats every cycle";
}

TEST_F(GestureCueStateTest, PressHidesAndOnlyTheLastLiftRestartsTheDelay) {
    auto& cue = mount();
    showByIdling();
    advance(time, 500);
    cue.pointerDown(1);
    EXPECT_FALSE(cue.cueVisible());
    EXPECT_FALSE(cue.animating());
    EXPECT_EQ(cue.progress(), 0.0) << "hiding resets the loop";
    // Fingers are told apart by id. The set goes {1}, {1, 2}, then {2} after the first lift, and
    // the delay may start only once it is empty.
    cue.pointerDown(2);
    cue.pointerUp(1);
    EXPECT_FALSE(cue.idleTimerActive()) << "a finger is still down";
    advance(time, 5000);
    EXPECT_FALSE(cue.cueVisible());
    // A plain counter would fall from 1 to 0 here and start the delay with finger 2 still down; an
    // unknown id must change nothing.
    cue.pointerUp(7); // never went down
    EXPECT_FALSE(cue.idleTimerActive());
    cue.pointerUp(2);
    EXPECT_TRUE(cue.idleTimerActive());
    advance(time, 2000);
    EXPECT_TRUE(cue.cueVisible());
}

TEST_F(GestureCueStateTest, HoverAndScrollHideAndRestartTheDelay) {
    auto& cue = mount();
    showByIdling();
    // A hover has no matching end event, so unlike a press it hides the hint and starts the delay
    // in the same call.
    cue.pointerHover();
    EXPECT_FALSE(cue.cueVisible());
    EXPECT_TRUE(cue.idleTimerActive());
    advance(time, 1500);
    // The hover at 2000 set the deadline to 4000. This scroll at 3500 moves it to 5500, so the
    // hint is still hidden at 5000 and shows 500 ms later.
    cue.pointerSignal();
    advance(time, 1500);
    EXPECT_FALSE(cue.cueVisible()) << "the scroll started the delay afresh";
    advance(time, 500);
    EXPECT_TRUE(cue.cueVisible());
}

TEST_F(GestureCueStateTest, DirectivesActOncePerDispatch) {
    struct Case {
        Directive directive;
        bool visibleAfter;
        bool timerAfter;
    };
    // Each case starts with the hint on show. Pause hides it and leaves no timer, Resume and
    // Interaction hide it and begin a new wait, and ShowNow keeps it up with nothing to wait for.
    const Case cases[] = {
        {Directive::Pause, false, false},
        {Directive::Resume, false, true},
        {Directive::Interaction, false, true},
        {Directive::ShowNow, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.directive));
        auto& cue = mount();
        TactileGestureCueController controller;
        cue.setController(&controller);
        showByIdling();
        switch (c.directive) {
        case Directive::Pause:
            controller.pause();
            break;
        case Directive::Resume:
            controller.resume();
            break;
        case Directive::Interaction:
            controller.interaction();
            break;
        case Directive::ShowNow:
            controller.showNow();
            break;
        }
        // The controller is new in each round, so one call must leave the revision at exactly 1.
        EXPECT_EQ(controller.revision(), 1);
        EXPECT_EQ(cue.cueVisible(), c.visibleAfter);
        EXPECT_EQ(cue.idleTimerActive(), c.timerAfter);
        // The cue is destroyed while the controller still exists. Left to the end of the round,
        // the controller would die first and the cue would switch to one of its own.
        state.reset();
    }
}

TEST_F(GestureCueStateTest, ShowNowSkipsTheDelayUnlessItMayNotPresent) {
    auto& cue = mount();
    TactileGestureCueController controller;
    cue.setController(&controller);
    // The idle timer started by mount() is still pending here; showing at once has to cancel it as
    // well.
    controller.showNow();
    EXPECT_TRUE(cue.cueVisible());
    EXPECT_FALSE(cue.idleTimerActive());

    cue.pointerDown(1);
    // The request is dropped rather than stored, so lifting the finger afterwards starts an
    // ordinary delay.
    controller.showNow();
    EXPECT_FALSE(cue.cueVisible()) << "never under a finger";
    cue.pointerUp(1);

    cue.setEnabled(false);
    controller.showNow();
    EXPECT_FALSE(cue.cueVisible()) << "never while switched off";
    // A repeated change signal with no new dispatch does nothing.
    cue.setEnabled(true);
    // The showNow() sent while the cue was off is already used up. If it were still pending, this
    // bare signal would bring the hint up ahead of the delay.
    Q_EMIT controller.changed();
    EXPECT_FALSE(cue.cueVisible());
}

TEST_F(GestureCueStateTest, EnabledAndTickerGateTheHint) {
    auto& cue = mount();
    showByIdling();
    cue.setEnabled(false);
    EXPECT_FALSE(cue.cueVisible());
    EXPECT_FALSE(cue.idleTimerActive());
    // Five times the idle delay passes, which shows that the timer was cancelled and not merely
    // postponed.
    advance(time, 10000);
    EXPECT_FALSE(cue.cueVisible());
    cue.setEnabled(true);
    EXPECT_TRUE(cue.idleTimerActive());
    advance(time, 2000);
    ASSERT_TRUE(cue.cueVisible());

    cue.setTickerEnabled(false); // the page was covered
    EXPECT_FALSE(cue.cueVisible());
    EXPECT_FALSE(cue.animating());
    advance(time, 10000);
    EXPECT_FALSE(cue.cueVisible());
    // Uncovering the page does not bring the hint straight back; it starts a new delay, just as
    // enabling does.
    cue.setTickerEnabled(true);
    EXPECT_TRUE(cue.idleTimerActive());
}

TEST_F(GestureCueStateTest, IdleDelayChangeReschedulesWhileHidden) {
    auto& cue = mount();
    advance(time, 1500);
    // The new delay counts from this change at 1500, so the deadline is 5500. Keeping the old
    // deadline would show the hint at 2000, and counting from the mount would show it at 4000.
    cue.setIdleDelay(4000);
    advance(time, 3999);
    EXPECT_FALSE(cue.cueVisible());
    advance(time, 1);
    EXPECT_TRUE(cue.cueVisible());
    cue.setIdleDelay(1000);
    EXPECT_TRUE(cue.cueVisible()) << "a visible hint stays";
}

TEST_F(GestureCueStateTest, ReplacingTheControllerHidesAndWaitsAfresh) {
    auto& cue = mount();
    TactileGestureCueController first;
    TactileGestureCueController second;
    cue.setController(&first);
    showByIdling();
    // A swap counts as a fresh start even with the hint on show, so the new controller does not
    // inherit a visible hint.
    cue.setController(&second);
    EXPECT_FALSE(cue.cueVisible());
    EXPECT_TRUE(cue.idleTimerActive());
    first.showNow();
    EXPECT_FALSE(cue.cueVisible()) << "the old controller is no longer heard";
    second.showNow();
    EXPECT_TRUE(cue.cueVisible());

    // Dropping the given controller falls back on one of the cue's own.
    cue.setController(nullptr);
    ASSERT_NE(cue.controller(), nullptr);
    EXPECT_NE(cue.controller(), &second);
    cue.controller()->showNow();
    EXPECT_TRUE(cue.cueVisible());
}

TEST_F(GestureCueStateTest, DestroyedControllerIsReplacedByAnOwnedOne) {
    auto& cue = mount();
    auto given = std::make_unique<TactileGestureCueController>();
    cue.setController(given.get());
    // The cue does not own a controller it is given. When that one dies, it must drop the pointer
    // and supply its own, so controller() stays non-null.
    given.reset();
    ASSERT_NE(cue.controller(), nullptr);
    cue.controller()->showNow();
    EXPECT_TRUE(cue.cueVisible());
}

TEST_F(GestureCueStateTest, ModeChangeRestartsTheLoop) {
    auto& cue = mount();
    showByIdling();
    advance(time, 1200);
    EXPECT_DOUBLE_EQ(cue.progress(), 0.4);
    // 1200 of 3000 ms had given 0.4. A new mode begins its gesture at 0 while the hint stays up
    // and keeps animating.
    cue.setMode(TactileGestureCueMode::CircularSpin);
    EXPECT_EQ(cue.progress(), 0.0);
    EXPECT_TRUE(cue.animating());
}

TEST_F(GestureCueStateTest, ReducedMotionShowsTheStillPose) {
    engine::PlatformSettings::instance().setReducedMotion(true);
    auto& cue = mount();
    EXPECT_TRUE(cue.reducedMotion());
    showByIdling();
    EXPECT_FALSE(cue.animating());
    // With motion reduced no loop runs, and paintProgress() gives a fixed pose instead. That pose
    // must lie where the opacity is full, or the still hint would look faded.
    EXPECT_DOUBLE_EQ(cue.paintProgress(), gesture_cue::kStillProgress);
    EXPECT_EQ(gesture_cue::cueOpacity(cue.paintProgress()), 1.0);

    // Motion allowed again while on show: the loop starts from the top.
    advance(time, 900);
    // The loop start is taken at this moment. If it dated from when the hint appeared, the 900 ms
    // spent still would make progress 0.3 instead of 0.
    engine::PlatformSettings::instance().setReducedMotion(false);
    EXPECT_TRUE(cue.animating());
    EXPECT_EQ(cue.progress(), 0.0);
    advance(time, 300);
    EXPECT_DOUBLE_EQ(cue.paintProgress(), 0.1);

    // Switched on mid-loop: the loop stops and the still pose shows.
    engine::PlatformSettings::instance().setReducedMotion(true);
    EXPECT_FALSE(cue.animating());
    EXPECT_TRUE(cue.cueVisible());
    EXPECT_DOUBLE_EQ(cue.paintProgress(), gesture_cue::kStillProgress);
}

TEST_F(GestureCueStateTest, SquareFollowsTheStage) {
    auto& cue = mount();
    cue.setScreenSize({1920, 1080});
    cue.setLayoutSize({390, 700});
    cue.setAlignment({0.0, 0.35});
    // 120.9 is 0.31 × 390, the layout's width.
    EXPECT_NEAR(cue.square().width(), 120.9, 1e-9);
    // The vertical alignment runs from -1 at the top to 1 at the bottom, so the free height is
    // multiplied by (1 + 0.35) / 2: 579.1 × 0.675 gives about 390.9.
    EXPECT_NEAR(cue.square().y(), (700 - 120.9) * 1.35 / 2.0, 1e-9);
    const QRectF area = cue.paintArea();
    EXPECT_LT(area.x(), 0.0);
    // The area's x is negative in the square's own coordinates, so subtracting it twice adds an
    // equal margin on the left and right.
    EXPECT_NEAR(area.width(), 120.9 - 2.0 * area.x(), 1e-9);
    cue.setLayoutSize({0, 700});
    EXPECT_TRUE(cue.square().isEmpty());
}

TEST_F(GestureCueStateTest, DestroyingTheCueDropsItsTimer) {
    mount();
    EXPECT_TRUE(time.dueAt.has_value());
    state.reset();
    // The stored callbacks lead back into the cue. One left behind would make the next advance()
    // call into a destroyed object.
    EXPECT_FALSE(time.dueAt.has_value());
    EXPECT_FALSE(static_cast<bool>(time.tick));
}

} // namespace
} // namespace velmora
