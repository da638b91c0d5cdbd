// The generated quest actors as the battle stage loads them, and the rules
// that fit a model onto its slot and strip root motion from its clip.
#include "app/quest/stage/quest_actor_fitting.h"
#include "app/quest/stage/quest_actor_source.h"
#include "app/quest/stage/quest_clip_anchoring.h"
#include "app/quest/stage/quest_stage_moments.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include "scene3d/animation/animation_action.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/objects/bone.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/objects/skeleton.h"
#include "scene3d/objects/skinned_mesh.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

using scene3d::Interpolation;
using scene3d::KeyframeTrack;
using scene3d::TrackKind;
using testing::runTask;

const QStringList kActorKeys{"lantern_warden", "map_seeker", "spark_sage_v2", "key_imp_v2"};
const QStringList kClips{"idle", "attack", "spell", "hit", "defeat", "victory", "talk"};
// The complete set of bone names each skeleton must have. It is compared as a whole, so an extra
// bone fails just as a missing one does.
const std::set<std::string> kBones{"Hips", "Spine", "Neck", "Head", "LeftShoulder", "LeftArm", "LeftHand",
                                   "RightShoulder", "RightArm", "RightHand", "LeftLeg", "LeftFoot",
                                   "RightLeg", "RightFoot"};

// The type is checked before the cast, which makes the static cast valid. The pointers are
// borrowed from the tree and last only as long as its root.
std::vector<scene3d::SkinnedMesh*> skinnedMeshes(scene3d::Object3D& root) {
    std::vector<scene3d::SkinnedMesh*> meshes;
    root.traverse([&](scene3d::Object3D& node) {
        if (node.type() == scene3d::ObjectType::SkinnedMesh) {
            meshes.push_back(static_cast<scene3d::SkinnedMesh*>(&node));
        }
    });
    return meshes;
}

// Runs every actor with every clip, from loading the file through copying the scene to playing the
// animation on the copy.
TEST(QuestActorModelsTest, EveryActorLoadsEveryClipOnAnIntactSkeleton) {
    QuestAssetActorSource source;
    for (const QString& key : kActorKeys) {
        for (const QString& clip : kClips) {
            SCOPED_TRACE((key + "/" + clip).toStdString());
            auto model = runTask(source.load(key, clip));
            ASSERT_TRUE(model.has_value());
            EXPECT_EQ(model->source.displayName(), key + "_" + clip + ".glb");
            // False shows that the clip's own animation file was found and not the plain rigged
            // model that comes last among the candidates.
            EXPECT_FALSE(model->source.isRigged());
            // Fatal, because the next line takes the front of the list.
            ASSERT_EQ(model->animations.size(), 1u);
            const auto& animation = *model->animations.front();
            EXPECT_EQ(animation.name, clip.toStdString());
            EXPECT_GT(animation.duration, 0.4f);
            EXPECT_EQ(animation.validate(), "");

            // A copy, as the stage makes it, keeps its own skeleton of the copied bones.
            auto root = model->scene->clone(true);
            const auto meshes = skinnedMeshes(*root);
            ASSERT_FALSE(meshes.empty());
            for (scene3d::SkinnedMesh* mesh : meshes) {
                ASSERT_TRUE(mesh->skeleton);
                std::set<std::string> names;
                for (scene3d::Bone* bone : mesh->skeleton->bones) {
                    ASSERT_NE(bone, nullptr);
                    names.insert(bone->name);
                    // Looked up by id and not by name, since a bone of the original carries the
                    // same name and a name lookup could not tell the two apart.
                    EXPECT_NE(root->getObjectById(bone->id()), nullptr) << "bone outside the copy";
                }
                EXPECT_EQ(names, kBones);
            }
            EXPECT_NE(root->getObjectByName("Armature"), nullptr);

            // Every track of the clip moves a node of the model.
            scene3d::AnimationMixer mixer(*root);
            auto* action = mixer.clipAction(model->animations.front());
            action->play();
            // Half the duration lands inside the clip, away from both its ends.
            mixer.update(animation.duration / 2);
            // A track whose node is not in the copy would get no binding, so equal counts mean
            // that each track found its target.
            EXPECT_EQ(mixer.bindingCount(), static_cast<int>(animation.tracks.size()));
        }
        auto rigged = runTask(source.load(key, "missing_clip"));
        ASSERT_TRUE(rigged.has_value());
        EXPECT_EQ(rigged->source.displayName(), key + "_idle.glb") << "an unknown clip falls back to idle";
    }
}

// The order is the wanted clip, then idle, then the rigged model. Asking for idle itself lists it
// once, not twice.
TEST(QuestActorModelsTest, CandidatesGoFromTheClipToTheRiggedModel) {
    EXPECT_EQ(QuestAssetActorSource::candidates("map_seeker", "attack"),
              (QStringList{"animations/map_seeker_attack.glb", "animations/map_seeker_idle.glb",
                           "rigged/map_seeker.glb"}));
    EXPECT_EQ(QuestAssetActorSource::candidates("key_imp_v2", "idle"),
              (QStringList{"animations/key_imp_v2_idle.glb", "rigged/key_imp_v2.glb"}));
    EXPECT_EQ(QuestAssetActorSource::resolveMeshyAsset("rigged/key_imp_v2.glb"),
              QString("assets/quest_roll/meshy/rigged/key_imp_v2.glb"));
    // A path with no asset behind it resolves to nothing, and an actor without a single usable
    // candidate does the same.
    EXPECT_FALSE(QuestAssetActorSource::resolveMeshyAsset("rigged/nobody.glb"));
    EXPECT_FALSE(runTask(QuestAssetActorSource::resolveActorSource("nobody", "attack")));
    // With no animation path and only a rigged one the asset counts as rigged, and its display
    // name is the last part of that path. With neither path the name is "unknown".
    const ResolvedQuestAsset rigged{std::nullopt, "assets/quest_roll/meshy/rigged/key_imp_v2.glb"};
    EXPECT_TRUE(rigged.isRigged());
    EXPECT_EQ(rigged.displayName(), "key_imp_v2.glb");
    EXPECT_EQ(ResolvedQuestAsset{}.displayName(), "unknown");
}

// A tiny model: Scene > Armature > Hips > Spine, with rest positions.
struct Fixture {
    // The root owns the whole tree. The two raw pointers below only refer to nodes inside it and
    // must not outlive the fixture.
    std::unique_ptr<scene3d::Object3D> root = std::make_unique<scene3d::Object3D>();
    scene3d::Object3D* hips = nullptr;
    scene3d::Object3D* rootBone = nullptr;

    Fixture() {
        root->name = "Scene";
        auto* armature = root->add(std::make_unique<scene3d::Object3D>());
        armature->name = "Armature";
        auto bone = std::make_unique<scene3d::Bone>();
        bone->name = "Hips";
        // The three rest coordinates differ, so a result with swapped axes cannot pass.
        bone->position = {0.1f, 0.9f, 0.2f};
        // Ownership moves into the tree, so the pointer is taken from what add returns.
        hips = armature->add(std::move(bone));
        auto r = std::make_unique<scene3d::Object3D>();
        r->name = "Root";
        r->position = {5, 6, 7};
        rootBone = armature->add(std::move(r));
    }
};

// One clip holds a track for each rule: dropped, frozen at its first key, pinned to rest, shifted
// to rest, or left alone.
TEST(QuestClipAnchoringTest, RootMotionIsDroppedFrozenOrPinned) {
    Fixture f;
    const scene3d::AnimationClip clip(
        "walk", 2.0f,
        {KeyframeTrack(TrackKind::Vector, "Armature.position", {0, 1}, {0, 0, 0, 1, 1, 1}, Interpolation::Linear),
         KeyframeTrack(TrackKind::Vector, "Armature/position", {0, 1}, {0, 0, 0, 1, 1, 1}, Interpolation::Linear),
         KeyframeTrack(TrackKind::Quaternion, "Armature.quaternion", {0, 1}, {0, 0, 0, 1, 0, 1, 0, 0},
                       Interpolation::Linear),
         KeyframeTrack(TrackKind::Vector, "Hips.position", {0, 1}, {3, 3, 3, 4, 5, 6}, Interpolation::Linear),
         KeyframeTrack(TrackKind::Vector, "Root.translation", {0, 1}, {1, 1, 1, 2, 3, 4}, Interpolation::Linear),
         KeyframeTrack(TrackKind::Quaternion, "Spine.quaternion", {0, 1}, {0, 0, 0, 1, 0, 1, 0, 0},
                       Interpolation::Linear)});
    const auto anchored = QuestClipAnchoring::anchorClip(clip, *f.root);
    EXPECT_EQ(anchored->name, "walk_anchored");
    EXPECT_FLOAT_EQ(anchored->duration, 2.0f);
    // Six tracks go in and two are dropped, so the indexes below are lower than in the source
    // clip. Result 3, for instance, is source track 5.
    ASSERT_EQ(anchored->tracks.size(), 4u) << "both Armature position tracks are dropped";
    // The first quaternion is repeated for the second key, so the armature holds its starting turn
    // for the whole clip.
    EXPECT_EQ(anchored->tracks[0].values, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1})) << "first key only";
    // Both keys take the rest position of Hips from the model, and the motion in the track is lost
    // on purpose.
    EXPECT_EQ(anchored->tracks[1].values, (std::vector<float>{0.1f, 0.9f, 0.2f, 0.1f, 0.9f, 0.2f})) << "hips pinned";
    // The offset is rest minus first key, (5, 6, 7) - (1, 1, 1) = (4, 5, 6). Added to the second
    // key (2, 3, 4) it gives (6, 8, 10), so the movement survives but starts from rest.
    EXPECT_EQ(anchored->tracks[2].values, (std::vector<float>{5, 6, 7, 6, 8, 10})) << "root shifted to rest";
    EXPECT_EQ(anchored->tracks[3].values, clip.tracks[5].values) << "other bones untouched";
}

// The group size follows from the number of values. Eight divide by four and are treated as two
// groups of four; six do not, so they become two groups of three. The first group then overwrites
// the rest.
TEST(QuestClipAnchoringTest, FrozenRotationsGroupByFourElseByThree) {
    KeyframeTrack eight(TrackKind::Number, "Hips.rotation", {0, 1}, {1, 2, 3, 4, 5, 6, 7, 8}, Interpolation::Linear);
    QuestClipAnchoring::freezeRootRotationTrack(eight);
    EXPECT_EQ(eight.values, (std::vector<float>{1, 2, 3, 4, 1, 2, 3, 4}));
    KeyframeTrack six(TrackKind::Number, "Hips.rotation", {0, 1}, {1, 2, 3, 4, 5, 6}, Interpolation::Linear);
    QuestClipAnchoring::freezeRootRotationTrack(six);
    EXPECT_EQ(six.values, (std::vector<float>{1, 2, 3, 1, 2, 3}));
}

TEST(QuestClipAnchoringTest, CubicSplineTracksKeepTheirTangentsMeaningful) {
    Fixture f;
    // Per key: in-tangent, value, out-tangent.
    const KeyframeTrack hips(TrackKind::Vector, "Hips.position", {0, 1},
                             {0, 1, 0, 3, 3, 3, 0, 1, 0, 0, -1, 0, 4, 5, 6, 0, -1, 0}, Interpolation::CubicSpline);
    const KeyframeTrack pinned = QuestClipAnchoring::anchorTrack(hips, *f.root);
    EXPECT_EQ(pinned.interpolation(), Interpolation::CubicSpline);
    // Pinning sets the tangents to zero as well. Left as they were, they would bend the curve away
    // from the rest position between two equal keys.
    EXPECT_EQ(pinned.values, (std::vector<float>{0, 0, 0, 0.1f, 0.9f, 0.2f, 0, 0, 0, 0, 0, 0, 0.1f, 0.9f, 0.2f, 0, 0, 0}));
    // Sampled between the keys, where leftover tangents would show.
    EXPECT_EQ(pinned.evaluate(0.5), (std::vector<float>{0.1f, 0.9f, 0.2f}));

    const KeyframeTrack root(TrackKind::Vector, "Root.position", {0, 1},
                             {0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 2, 3, 4, 0, 1, 0}, Interpolation::CubicSpline);
    KeyframeTrack shifted = root;
    QuestClipAnchoring::anchorVectorTrackToRestNode(shifted, *f.root, QuestClipAnchoring::RestProperty::position);
    // Moving by a constant does not change a curve's slope, so only the middle triple of each key
    // gets the offset (4, 5, 6).
    EXPECT_EQ(shifted.values, (std::vector<float>{0, 1, 0, 5, 6, 7, 0, 1, 0, 0, 1, 0, 6, 8, 10, 0, 1, 0}))
        << "values move, tangents stay";
    const auto mid = shifted.evaluate(0.5);
    const auto before = root.evaluate(0.5);
    for (int k = 0; k < 3; ++k) {
        // Half-way through, the shifted curve must differ from the original by that same offset on
        // each axis, which shows that its shape is kept.
        EXPECT_NEAR(mid[static_cast<std::size_t>(k)], before[static_cast<std::size_t>(k)] + (k == 0 ? 4 : k == 1 ? 5 : 6), 1e-5);
    }
}

TEST(QuestClipAnchoringTest, TrackNamesSplitAtTheLastDot) {
    // The property name comes back in lower case. In the node name the slash turns into a dot, so
    // both path styles compare alike.
    EXPECT_EQ(QuestClipAnchoring::trackPropertyName("Armature/Hips.Position"), std::string("position"));
    EXPECT_EQ(QuestClipAnchoring::trackNodeName("Armature/Hips.position"), std::string("Armature.Hips"));
    // An empty part on either side of the dot, or no dot at all, yields no name instead of an
    // empty one.
    EXPECT_FALSE(QuestClipAnchoring::trackNodeName(".position"));
    EXPECT_FALSE(QuestClipAnchoring::trackPropertyName("Hips."));
    EXPECT_FALSE(QuestClipAnchoring::trackPropertyName("Hips"));
    // This one is recognised with slashes alone, while Root.translation is not root motion by this
    // rule; the first anchoring test shows that such a track is shifted and not dropped.
    EXPECT_TRUE(QuestClipAnchoring::isRootMotionTrack("mixamorig/Root/scale"));
    EXPECT_FALSE(QuestClipAnchoring::isRootMotionTrack("Root.translation"));
    Fixture f;
    // The dotted path leads to the same node that the fixture names plainly Hips.
    EXPECT_EQ(QuestClipAnchoring::findNodeByName(*f.root, "Armature.Hips"), f.hips);
}

// A root with a single box of the given size, so the expected scale can be worked out by hand from
// width, height and depth.
std::unique_ptr<scene3d::Object3D> boxModel(float w, float h, float d) {
    auto root = std::make_unique<scene3d::Object3D>();
    root->add(std::make_unique<scene3d::Mesh>(std::make_shared<scene3d::BoxGeometry>(w, h, d)));
    return root;
}

TEST(QuestActorFittingTest, ModelsFitTheirSlotStandingOnTheFloor) {
    FittedQuestActor tall = QuestActorFitting::fitModel(boxModel(0.2f, 2.0f, 0.2f), false, -1.24, 0.78);
    // The target height is 0.98, and 0.98 / 2.0 = 0.49. The fitted height on the next line is then
    // 2.0 * 0.49 = 0.98.
    EXPECT_NEAR(tall.scale, 0.49, 1e-6);
    EXPECT_NEAR(tall.height, 0.98, 1e-5);
    // The last two arguments are the slot's x position and its turn around the vertical axis. They
    // go on the slot, not on the model within it.
    EXPECT_NEAR(tall.slot->position.x, -1.24, 1e-6);
    EXPECT_NEAR(tall.slot->rotation().y, 0.78, 1e-6);
    const scene3d::Box3 placed = QuestActorFitting::visualBounds(*tall.slot);
    // Measured on the finished slot, so scale and placement are both included when the lowest
    // point is checked against the floor.
    EXPECT_NEAR(placed.min.y, 0, 1e-5);

    // No height: the height term is 0.98 / 0.1 = 9.8, so width decides.
    FittedQuestActor flat = QuestActorFitting::fitModel(boxModel(1.0f, 0.0f, 0.5f), true, 1.24, -0.78);
    // The box is 1.0 wide, so a width limit of 0.64 gives this scale, far below the 9.8 of the
    // height term. The smaller of the two wins.
    EXPECT_NEAR(flat.scale, 0.64, 1e-6);
    const auto* model = flat.slot->children().front().get();
    // Mirroring only changes the sign, so the size stays as fitted. It sits on the model and
    // leaves the slot's own scale out of it.
    EXPECT_NEAR(model->scale.x, -0.64, 1e-6) << "mirrored along x";
}

// A one-shot clip is sped up or slowed down to last a fixed time, whatever its own length. Idle
// and talk repeat at their natural speed.
TEST(QuestActorFittingTest, OneShotClipsPlayOnceOverTheirFixedTime) {
    auto root = std::make_unique<scene3d::Object3D>();
    root->name = "Head";
    auto clip = std::make_shared<scene3d::AnimationClip>(
        "c", 1.44f, std::vector<KeyframeTrack>{KeyframeTrack(TrackKind::Vector, "Head.position", {0, 1.44f},
                                                             {0, 0, 0, 1, 0, 0}, Interpolation::Linear)});
    scene3d::AnimationMixer mixer(*root);
    struct Case {
        const char* clip;
        bool once;
        double seconds;
    };
    for (const Case& c : {Case{"attack", true, 0.72}, Case{"spell", true, 0.86}, Case{"hit", true, 0.46},
                          Case{"defeat", true, 1.0}, Case{"victory", true, 1.0}, Case{"idle", false, 0},
                          Case{"talk", false, 0}}) {
        SCOPED_TRACE(c.clip);
        // Each case gets its own copy of the clip, so no two cases configure an action for the
        // same clip object.
        auto* action = mixer.clipAction(clip->clone());
        QuestActorFitting::configureAnimationAction(*action, c.clip);
        EXPECT_EQ(action->loop, c.once ? scene3d::LoopMode::Once : scene3d::LoopMode::Repeat);
        EXPECT_FALSE(action->clampWhenFinished);
        if (c.once) {
            // Speed is clip length over wanted time. For attack that is 1.44 / 0.72 = 2, so the
            // clip runs twice as fast; for hit it is about 3.13.
            EXPECT_NEAR(action->timeScale, 1.44 / c.seconds, 1e-5);
        } else {
            EXPECT_FLOAT_EQ(action->timeScale, 1.0f);
        }
    }
}

// One row per moment lists what all the lookup functions must answer for it, so a new moment needs
// a row here. The last row stands for an unknown moment, which falls back to idle with no lunge,
// full strength and no cue.
TEST(QuestStageMomentsTest, EachMomentNamesClipsLungeAndCue) {
    using namespace QuestStageMoments;
    struct Row {
        const char* moment;
        const char* hero;
        const char* sage;
        const char* villain;
        int lunge; // +1 hero, -1 villain
        double strength;
        bool strike;
    };
    const Row rows[] = {
        {"hero_attack", "attack", "spell", "idle", 1, 1, true},
        {"hero_spell", "attack", "spell", "idle", 1, 0.42, true},
        {"hero_miss", "attack", "spell", "idle", 1, 0.22, true},
        {"hero_talk", "talk", "talk", "idle", 0, 1, false},
        {"villain_attack", "idle", "idle", "attack", -1, 1, true},
        {"villain_miss", "idle", "idle", "attack", -1, 0.22, true},
        {"hero_hit", "hit", "hit", "idle", 0, 1, false},
        {"villain_hit", "idle", "idle", "hit", 0, 1, false},
        {"hero_victory", "victory", "victory", "idle", 0, 1, false},
        {"villain_defeat", "idle", "idle", "defeat", 0, 1, false},
        {"hero_defeat", "defeat", "defeat", "idle", 0, 1, false},
        {"idle", "idle", "idle", "idle", 0, 1, false},
        {"anything", "idle", "idle", "idle", 0, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moment);
        // The last argument tells the hero side from the villain side. The sage is checked apart
        // from the other hero because attacks make it play its spell clip.
        EXPECT_EQ(clipFor(r.moment, "lantern_warden", true), r.hero);
        EXPECT_EQ(clipFor(r.moment, "spark_sage_v2", true), r.sage);
        EXPECT_EQ(clipFor(r.moment, "key_imp_v2", false), r.villain);
        // Compared with the sign of the lunge, so a row with 0 requires both this check and the
        // next one to be false.
        EXPECT_EQ(isHeroActionMoment(r.moment), r.lunge == 1);
        EXPECT_EQ(isVillainActionMoment(r.moment), r.lunge == -1);
        EXPECT_DOUBLE_EQ(attackStrengthFor(r.moment), r.strength);
        EXPECT_EQ(showsStrikeCue(r.moment), r.strike);
    }
    QuestStageDescription d{{"map_seeker", "Map Seeker", "x", 0}, {"key_imp_v2", "Key Imp", "y", 0},
                            "hero_attack", 4, true, false};
    // The clips in the key are derived from the moment: hero_attack gives attack for the seeker
    // and idle for the imp. A moment that changes either clip therefore changes the key as well.
    EXPECT_EQ(sceneLoadKey(d), "both|true|false|4|map_seeker|attack|key_imp_v2|idle");
}

} // namespace
} // namespace velmora
