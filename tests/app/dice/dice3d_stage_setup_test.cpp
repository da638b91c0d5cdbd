// The set-up of a dice table's 3D view: generations that drop the late steps
// of a view that is gone, the background model prewarm, and the badge of the
// flat substitute view.
#include "app/dice/dice3d_flat_badge.h"
#include "app/dice/dice3d_model_prewarm.h"
#include "app/dice/dice3d_view_generation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmora {
namespace {

TEST(Dice3dViewGeneration, ReadyOnlyWhenBothStepsOfTheCurrentViewAreDone) {
    Dice3dViewGeneration views;
    const int first = views.dropView();
    EXPECT_FALSE(views.markModelsReady(first));
    EXPECT_FALSE(views.isReady());
    EXPECT_TRUE(views.markViewReady(first));
    EXPECT_TRUE(views.isReady());
    // Reported once: a repeated step does not make it ready again.
    EXPECT_FALSE(views.markViewReady(first));

    // The view is re-created while the old one's steps are still under way.
    const int second = views.dropView();
    EXPECT_FALSE(views.isReady());
    EXPECT_FALSE(views.markViewReady(first));
    EXPECT_FALSE(views.markModelsReady(first));
    EXPECT_FALSE(views.isReady()) << "an older view's set-up made the new one ready";
    EXPECT_FALSE(views.markViewReady(second));
    EXPECT_TRUE(views.markModelsReady(second));
    EXPECT_TRUE(views.isCurrent(second));
    EXPECT_FALSE(views.isCurrent(first));
}

// Runs the prewarm's steps by hand, recording each delay.
struct ManualSchedule {
    std::vector<int> delays;
    std::vector<std::function<void()>> pending;
    Dice3dModelPrewarm::Schedule schedule() {
        return [this](int ms, std::function<void()> step) {
            delays.push_back(ms);
            pending.push_back(std::move(step));
        };
    }
    bool runNext() {
        if (pending.empty()) {
            return false;
        }
        auto step = std::move(pending.front());
        pending.erase(pending.begin());
        step();
        return true;
    }
};

TEST(Dice3dModelPrewarm, LoadsTheKindsTheSetLacksInOrderAfterTheDelay) {
    ManualSchedule timers;
    std::vector<DieKind> loaded;
    Dice3dModelPrewarm prewarm(timers.schedule(), [&](DieKind k) { loaded.push_back(k); });
    prewarm.start(DiceSpec::multi(DieKind::d8, 2), [] { return true; });
    EXPECT_TRUE(loaded.empty());
    while (timers.runNext()) {
    }
    EXPECT_EQ(loaded, (std::vector<DieKind>{DieKind::d6, DieKind::d12, DieKind::d20}));
    EXPECT_EQ(timers.delays, (std::vector<int>{650, 70, 70, 70}));
}

TEST(Dice3dModelPrewarm, StopsWhenTheViewIsGoneOrARunStartsOver) {
    ManualSchedule timers;
    std::vector<DieKind> loaded;
    bool current = true;
    Dice3dModelPrewarm prewarm(timers.schedule(), [&](DieKind k) { loaded.push_back(k); });
    prewarm.start(DiceSpec::d20(), [&] { return current; });
    timers.runNext(); // d6
    timers.runNext(); // d8
    current = false;  // the view was dropped
    while (timers.runNext()) {
    }
    EXPECT_EQ(loaded, (std::vector<DieKind>{DieKind::d6, DieKind::d8}));

    // A new start cancels the steps of the earlier one.
    loaded.clear();
    timers = {};
    prewarm.start(DiceSpec::d6(), [] { return true; });
    timers.runNext();
    prewarm.start(DiceSpec::d12(), [] { return true; });
    while (timers.runNext()) {
    }
    EXPECT_EQ(loaded, (std::vector<DieKind>{DieKind::d6, DieKind::d8, DieKind::d20}));
    prewarm.cancel();
    EXPECT_EQ(loaded.size(), 3u);
}

TEST(Dice3dFlatBadge, NamesTheSetInTheFirstDiesColour) {
    Dice3dLook look;
    look.dieColors = {{DieKind::d6, 0xFFE53935u}, {DieKind::d20, 0xFF1E88E5u}};
    struct Case {
        DiceSpec spec;
        const char* text;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {DiceSpec::d6(), "D6", 0xE53935u},
        {DiceSpec::d20(), "D20", 0x1E88E5u},
        {DiceSpec::twoD6(), "2D6", 0xE53935u},
        // d12 has no colour of its own: the d6's.
        {DiceSpec::mixed({DieKind::d12, DieKind::d6}), "1D6 + 1D12", 0xE53935u},
    };
    for (const Case& c : cases) {
        const Dice3dFlatBadge badge = Dice3dFlatBadge::of(c.spec, look);
        EXPECT_EQ(badge.text, QString::fromLatin1(c.text));
        EXPECT_EQ(badge.fill, (71u << 24) | c.colour) << c.text;    // 0.28 of 255
        EXPECT_EQ(badge.border, (184u << 24) | c.colour) << c.text; // 0.72 of 255
    }
    EXPECT_EQ(Dice3dFlatBadge::of(DiceSpec::d8(), Dice3dLook{}).fill, (71u << 24) | 0x1565C0u);
}

} // namespace
} // namespace velmora
