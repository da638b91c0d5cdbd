// The battle stage's scene over the generated actors: the clip each moment
// plays (read from the mixers), the lunge, and loads that arrive late.
#include "app/quest/stage/quest_battle_scene.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include "scene3d/animation/animation_action.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/core/object3d.h"
#include "scene3d/scenes/scene.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>

namespace velmora {
namespace {

using testing::runTask;

// The real models, handed out only when the test opens the gate; keys in
// `missing` have no model.
class GatedSource : public QuestActorSource {
public:
    // Read when a load reaches the gate. Clearing it later does not wake loads already parked in
    // `waiting`; those still need releaseOne() or finish().
    bool gated = false;
    QStringList missing;
    // Written before the gate, as "key/clip" in call order, so a load that is still waiting is
    // listed here too.
    QStringList requests;
    // Parked loads, oldest first. A handle may be resumed just once per suspension, so it leaves
    // the queue as it is used.
    std::deque<std::coroutine_handle<>> waiting;

    // Parks the calling load in the source's queue. It holds a raw pointer, and the load reads
    // `missing` once it wakes, so the source must outlive each parked load. The fixture's own
    // shared_ptr ensures that even after the stage is reset.
    struct Gate {
        GatedSource* source;
        bool await_ready() const noexcept { return !source->gated; }
        void await_suspend(std::coroutine_handle<> handle) { source->waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    // The key and clip are taken by value because the coroutine can resume long after the caller's
    // arguments are gone.
    QCoro::Task<std::optional<QuestLoadedModel>> load(QString key, QString clip) override {
        requests << key + "/" + clip;
        co_await Gate{this};
        // Checked after the gate, so what counts is the content of `missing` when the load is let
        // through, not when it was requested.
        if (missing.contains(key)) {
            co_return std::nullopt;
        }
        // The temporary source lives until the whole co_await expression ends, so it survives any
        // suspension inside its load.
        co_return co_await QuestAssetActorSource().load(key, clip);
    }

    // The handle is popped before it is resumed, because the resumed code may queue its next load
    // in `waiting` before resume() returns.
    void releaseOne() {
        ASSERT_FALSE(waiting.empty()) << "no load is waiting";
        auto handle = waiting.front();
        waiting.pop_front();
        handle.resume();
    }
    // Opens the gate for every load that reaches it until `task` ends.
    void finish(QCoro::Task<void>& task) {
        // The pass limit turns a load that never ends into a failed assertion below instead of a
        // hung test.
        for (int i = 0; i < 2000 && !task.isReady(); ++i) {
            // Releases whatever is parked, including loads of other tasks, and drains again at
            // once if a resumed load queues another.
            while (!waiting.empty()) {
                releaseOne();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        ASSERT_TRUE(task.isReady());
    }
};

// The villain is the same imp for each call, requested as "key_imp_v2", which is the key tests put
// in `missing` to make its load fail. A new serial makes a repeated moment count as new.
QuestStageDescription describe(const QString& heroKey, const QString& moment, int serial) {
    return {{heroKey, "Hero", "h", QuestRoll3dActor::kHeroAccent},
            {QuestRoll3dActor::kVillainKey, "Key Imp", "v", QuestRoll3dActor::kVillainAccent},
            moment, serial, true, false};
}

class QuestBattleSceneTest : public ::testing::Test {
protected:
    // Declared before the stage because the stage's initializer copies this pointer.
    std::shared_ptr<GatedSource> source = std::make_shared<GatedSource>();
    std::unique_ptr<QuestBattleScene> stage = std::make_unique<QuestBattleScene>(source, 2.4);

    // Runs the load to its end, so the gate has to be open: nothing here would release a parked
    // load.
    void show(const QString& heroKey, const QString& moment, int serial) {
        stage->setDescription(describe(heroKey, moment, serial));
        runTask(stage->loadScene());
    }
    // The clip name the actor's mixer plays ("attack" from "attack_anchored").
    static std::string playing(const LoadedQuestActor& actor) {
        if (actor.action == nullptr || !actor.action->isRunning()) {
            return "none";
        }
        std::string name = actor.action->getClip()->name;
        // With no "_anchored" in the name, find() returns npos and substr() keeps the whole name.
        return name.substr(0, name.find("_anchored"));
    }
};

TEST_F(QuestBattleSceneTest, EachMomentPlaysItsClipsOnBothActors) {
    struct Row {
        const char* hero;
        const char* moment;
        const char* heroClip;
        const char* villainClip;
    };
    const Row rows[] = {
        {"lantern_warden", "idle", "idle", "idle"},
        {"lantern_warden", "hero_attack", "attack", "idle"},
        {"spark_sage_v2", "hero_spell", "spell", "idle"},
        {"map_seeker", "villain_attack", "idle", "attack"},
        {"map_seeker", "villain_hit", "idle", "hit"},
        {"lantern_warden", "hero_hit", "hit", "idle"},
        {"lantern_warden", "villain_defeat", "idle", "defeat"},
        {"spark_sage_v2", "hero_victory", "victory", "idle"},
        {"map_seeker", "hero_defeat", "defeat", "idle"},
        {"lantern_warden", "hero_talk", "talk", "idle"},
    };
    // The serial rises with each row, so each one is a new description to load on the same stage.
    int serial = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        show(r.hero, r.moment, ++serial);
        ASSERT_TRUE(stage->actorsShown());
        EXPECT_FALSE(stage->modelsMissing());
        ASSERT_EQ(stage->actors().size(), 2u);
        const LoadedQuestActor& hero = stage->actors()[0];
        const LoadedQuestActor& villain = stage->actors()[1];
        EXPECT_EQ(playing(hero), r.heroClip);
        EXPECT_EQ(playing(villain), r.villainClip);
        // Idle and talk loop; the other clips in the table play once.
        const bool heroOnce = std::string(r.heroClip) != "idle" && std::string(r.heroClip) != "talk";
        EXPECT_EQ(hero.action->loop, heroOnce ? scene3d::LoopMode::Once : scene3d::LoopMode::Repeat);
        EXPECT_LT(hero.slot->position.x, 0);
        EXPECT_GT(villain.slot->position.x, 0);
        EXPECT_EQ(hero.diagnostics.file, QString(r.hero) + "_" + r.heroClip + ".glb");
        // Same as anchored <= total: at most all of the clip's tracks are anchored.
        EXPECT_LT(hero.diagnostics.anchoredTrackCount, hero.diagnostics.trackCount + 1);
    }
    // Only the current pair is in the scene.
    int slots = 0;
    // Adds one per matching node. Ten pairs were shown by now, so slots left behind by earlier
    // rows would push the count above two.
    stage->scene().traverse([&](scene3d::Object3D& node) { slots += node.name == "quest_actor_slot"; });
    EXPECT_EQ(slots, 2);
    EXPECT_TRUE(stage->diagnostics().startsWith("ready mode=both moment=hero_talk Hero/talk file=lantern_warden_talk.glb"));
}

TEST_F(QuestBattleSceneTest, AOneShotClipEndsAndTheModelStandsInItsLoadedPose) {
    show("lantern_warden", "hero_attack", 1);
    const LoadedQuestActor& hero = stage->actors()[0];
    EXPECT_TRUE(hero.action->isRunning());
    // 50 steps of 1/60 s make about 0.83 s, which is past the end of the 0.72 s attack.
    for (int i = 0; i < 50; ++i) {
        stage->step(1.0 / 60);
    }
    EXPECT_FALSE(hero.action->isRunning()) << "attack lasts 0.72 s";
    EXPECT_TRUE(stage->actors()[1].action->isRunning()) << "the villain's idle loops";
}

TEST_F(QuestBattleSceneTest, TheActingSideLungesTowardTheOpponentAndBack) {
    show("lantern_warden", "hero_spell", 1);
    const auto& hero = stage->actors()[0];
    const auto& villain = stage->actors()[1];
    // Starts below any position the hero takes, so the first sample replaces it.
    double furthest = -10;
    // 60 steps of 0.012 s add up to 0.72 s, the full lunge, so the loop sees both the peak and the
    // return.
    for (int i = 0; i < 60; ++i) {
        stage->step(0.012);
        furthest = std::max(furthest, static_cast<double>(hero.slot->position.x));
        EXPECT_NEAR(villain.slot->position.x, QuestBattleScene::kSlotX, 1e-6);
    }
    // The hero peaks at about -1.114, toward the villain on the positive side. The tolerance
    // allows for a peak that falls between two samples.
    EXPECT_NEAR(furthest, -1.24 + 0.126, 0.002);
    EXPECT_NEAR(hero.slot->position.x, -1.24, 1e-6) << "back after 0.72 s";

    show("lantern_warden", "villain_miss", 2);
    double nearest = 10;
    for (int i = 0; i < 60; ++i) {
        stage->step(0.012);
        // Reads actors() afresh, since the second show replaced the pair that `hero` and `villain`
        // were bound to.
        nearest = std::min(nearest, static_cast<double>(stage->actors()[1].slot->position.x));
    }
    // A miss lunges about half as far as the spell, 0.066 against 0.126, and toward negative x
    // because the villain faces the hero.
    EXPECT_NEAR(nearest, 1.24 - 0.066, 0.002);
}

TEST_F(QuestBattleSceneTest, ALoadOvertakenByANewerMomentIsDropped) {
    source->gated = true;
    stage->setDescription(describe("lantern_warden", "hero_attack", 1));
    // The task starts at once and parks at the gate with the hero's load, so the next description
    // overtakes it in mid-load.
    auto first = stage->loadScene();
    stage->setDescription(describe("lantern_warden", "villain_attack", 2));
    auto second = stage->loadScene();
    EXPECT_EQ(stage->loadGeneration(), 2);
    // This also lets the second task's hero through, since finish() releases all parked loads, but
    // the drop is counted for the first task alone.
    source->finish(first);
    EXPECT_EQ(stage->droppedLoads(), 1);
    source->finish(second);
    ASSERT_EQ(stage->actors().size(), 2u);
    EXPECT_EQ(playing(stage->actors()[0]), "idle");
    EXPECT_EQ(playing(stage->actors()[1]), "attack");
    EXPECT_EQ(source->requests, (QStringList{"lantern_warden/attack", "lantern_warden/idle", "key_imp_v2/attack"}))
        << "the first load stops after its hero";
}

TEST_F(QuestBattleSceneTest, AStageRebuiltDuringALoadNeverReceivesTheLateActors) {
    show("lantern_warden", "idle", 1);
    source->gated = true;
    stage->setDescription(describe("lantern_warden", "hero_attack", 2));
    auto late = stage->loadScene();
    source->releaseOne();
    // Once past the gate the hero's model may need the event loop to load. The villain's request
    // then parks, which ends this wait.
    for (int i = 0; i < 200 && source->waiting.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    ASSERT_EQ(source->waiting.size(), 1u) << "the hero arrived; the villain is still loading";
    stage->rebuild(1.6);
    EXPECT_FALSE(stage->actorsShown());
    EXPECT_TRUE(stage->actors().empty());
    source->finish(late);
    EXPECT_TRUE(stage->actors().empty()) << "the late pair belongs to the old view";
    EXPECT_EQ(stage->droppedLoads(), 1);

    // The description was not set again after the rebuild, so this load still brings the hero's
    // attack.
    auto fresh = stage->loadScene();
    source->finish(fresh);
    ASSERT_EQ(stage->actors().size(), 2u);
    EXPECT_EQ(playing(stage->actors()[0]), "attack");
}

TEST_F(QuestBattleSceneTest, AStageDestroyedDuringALoadIsNeverTouched) {
    source->gated = true;
    stage->setDescription(describe("lantern_warden", "hero_attack", 1));
    auto late = stage->loadScene();
    // The load is parked in the hero's request here, so on waking it must notice that its stage is
    // gone before it asks for the villain.
    stage.reset();
    source->finish(late);
    EXPECT_EQ(source->requests, QStringList{"lantern_warden/attack"}) << "no villain load for a gone stage";
}

TEST_F(QuestBattleSceneTest, AMissingModelKeepsThePreviousActorsUnderTheFlatStage) {
    show("lantern_warden", "idle", 1);
    // Kept as a pointer so that the later check proves the very same slot object stayed, not an
    // equal new one.
    const auto* heroSlot = stage->actors()[0].slot;
    source->missing = {"key_imp_v2"};
    show("lantern_warden", "villain_hit", 2);
    EXPECT_TRUE(stage->modelsMissing());
    EXPECT_TRUE(stage->actorsShown());
    EXPECT_EQ(stage->actors()[0].slot, heroSlot) << "the hero's new model is discarded too";
    EXPECT_EQ(stage->diagnostics(), "missing mode=both moment=villain_hit hero=true villain=false");

    source->missing.clear();
    // The same moment under a new serial, so the earlier failure does not stop it from being
    // loaded again.
    show("lantern_warden", "villain_hit", 3);
    EXPECT_FALSE(stage->modelsMissing());
    EXPECT_EQ(playing(stage->actors()[1]), "hit");
}

TEST_F(QuestBattleSceneTest, TheLoadKeyFollowsTheSerialAndTheClips) {
    // The return value says whether the new description calls for a load: the identical one gives
    // false, while a changed serial or hero key gives true.
    EXPECT_TRUE(stage->setDescription(describe("lantern_warden", "hero_hit", 1)));
    EXPECT_FALSE(stage->setDescription(describe("lantern_warden", "hero_hit", 1)));
    EXPECT_TRUE(stage->setDescription(describe("lantern_warden", "hero_hit", 2))) << "a repeated name reloads";
    EXPECT_TRUE(stage->setDescription(describe("map_seeker", "hero_hit", 2)));
}

} // namespace
} // namespace velmora
