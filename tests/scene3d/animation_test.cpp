/*
 * Tests animation from single tracks up to several blended actions. Tracks are sampled against
 * values worked out by hand, clips are copied and stretched, and track names are split into their
 * parts. In the mixer tests a clip becomes an action, and update advances it and writes the
 * blended result to the Box node, where the tests read it. Box rests at x = 1 while many of the
 * clips start at 0, so a restored pose can be told from a first key.
 */
#include "scene3d/animation/animation_clip.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/animation/property_binding.h"
#include "scene3d/animation/tracks/number_keyframe_track.h"
#include "scene3d/animation/tracks/quaternion_keyframe_track.h"
#include "scene3d/animation/tracks/vector_keyframe_track.h"
#include "scene3d/objects/group.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

namespace scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One row of the sampling table: the track evaluated at time must give expected, one float per
// component. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct SampleCase {
    const char* name;
    KeyframeTrack track;
    double time;
    std::vector<float> expected;
};

// Keys at 0 s and 2 s: x goes 0 -> 4 (and back to 0 at 4 s for the smooth case).
std::vector<SampleCase> sampleCases() {
    // Cubic spline keys: in-tangent, value, out-tangent. Value 0 with out-tangent 3
    // at 0 s, value 4 with in-tangent 0 at 2 s: h(p) = 4 (3p^2 - 2p^3) + 3 * 2 (p^3 - 2p^2 + p).
    const float p = 0.25f;
    // 0.5 s is a quarter of the way between the keys, so p = 0.25. The tangent 3 is per second and
    // is multiplied by the key gap of 2 s, hence the 6. The sum is 4 * 0.15625 + 6 * 0.140625 =
    // 1.46875, where a straight line would give 1.
    const float hermite = 4.0f * (3 * p * p - 2 * p * p * p) + 6.0f * (p * p * p - 2 * p * p + p);
    const float half = std::sqrt(0.5f);
    // Quaternions are listed as x, y, z, w. The second key is a quarter turn about y, so halfway
    // is 45 degrees, whose quaternion holds the sine and cosine of half that angle, pi / 8. The
    // spline with zero tangents first gives (0, 0.354, 0, 0.854), of length 0.924, and reaches the
    // same values once it is normalised.
    const float q22 = std::sin(kPi / 8), w22 = std::cos(kPi / 8);
    // Before the first key and after the last, a track holds the nearest key's value. A discrete
    // track switches exactly on a key, so 1.0 and 1.99 both give 7, and 9 has to wait until 2.0.
    return {
        {"linearHalfway",
         VectorKeyframeTrack("a.position", {0, 2}, {0, 0, 0, 4, 8, -2}),
         1.0,
         {2, 4, -1}},
        {"linearBeforeFirstKeyHolds",
         VectorKeyframeTrack("a.position", {0.5, 2}, {1, 1, 1, 4, 8, -2}),
         0.0,
         {1, 1, 1}},
        {"linearAfterLastKeyHolds",
         VectorKeyframeTrack("a.position", {0, 2}, {0, 0, 0, 4, 8, -2}),
         9.0,
         {4, 8, -2}},
        {"stepKeepsTheEarlierKey",
         NumberKeyframeTrack("a.position[x]", {0, 1, 2}, {5, 7, 9}, Interpolation::Discrete),
         1.99,
         {7}},
        {"stepOnAKey",
         NumberKeyframeTrack("a.position[x]", {0, 1, 2}, {5, 7, 9}, Interpolation::Discrete),
         1.0,
         {7}},
        {"cubicSplineUsesTheTangents",
         NumberKeyframeTrack("a.position[x]", {0, 2}, {0, 0, 3, 0, 4, 0},
                             Interpolation::CubicSpline),
         0.5,
         {hermite}},
        {"cubicSplineHitsItsKeys",
         NumberKeyframeTrack("a.position[x]", {0, 2}, {0, 0, 3, 0, 4, 0},
                             Interpolation::CubicSpline),
         2.0,
         {4}},
        {"smoothPassesThroughTheKeys",
         NumberKeyframeTrack("a.position[x]", {0, 2, 4}, {0, 4, 0}, Interpolation::Smooth),
         2.0,
         {4}},
        {"quaternionLinearSlerps",
         QuaternionKeyframeTrack("a.quaternion", {0, 1}, {0, 0, 0, 1, 0, half, 0, half}),
         0.5,
         {0, q22, 0, w22}},
        {"quaternionSplineIsNormalised",
         QuaternionKeyframeTrack("a.quaternion", {0, 1}, {0, 0, 0, 0, 0, 0,    0, 1,    0, 0, 0, 0,
                                                          0, 0, 0, 0, 0, half, 0, half, 0, 0, 0, 0},
                                 Interpolation::CubicSpline),
         0.5,
         {0, q22, 0, w22}},
    };
}

class ClipSamplingTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSamplingTest, SamplesTheExpectedValue) {
    const SampleCase& c = GetParam();
    const std::vector<float> value = c.track.evaluate(c.time);
    // A wrong size ends the test here, as the loop below indexes both vectors by the size of the
    // first.
    ASSERT_EQ(value.size(), c.expected.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        EXPECT_NEAR(value[i], c.expected[i], 1e-4f) << "component " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Interpolations, ClipSamplingTest, ::testing::ValuesIn(sampleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationClipTest, CopiesKeepCubicSplineTangents) {
    auto clip = std::make_shared<AnimationClip>(
        "bounce", -1.0f,
        std::vector<KeyframeTrack>{NumberKeyframeTrack("a.position[y]", {0, 2}, {0, 0, 3, 0, 4, 0},
                                                       Interpolation::CubicSpline)});
    // The clip was made with a duration of -1, which makes it take the time of its tracks' last
    // key, 2 s.
    EXPECT_FLOAT_EQ(clip->duration, 2.0f);
    const float original = clip->tracks[0].evaluate(0.5)[0];
    const auto copy = clip->clone();
    // A clone is a clip in its own right with its own id, though its tracks hold the same curve.
    EXPECT_NE(copy->id(), clip->id());
    EXPECT_EQ(copy->tracks[0].interpolation(), Interpolation::CubicSpline);
    EXPECT_FLOAT_EQ(copy->tracks[0].evaluate(0.5)[0], original);
    // A copied track on its own keeps it too.
    const KeyframeTrack track = clip->tracks[0];
    EXPECT_FLOAT_EQ(track.evaluate(0.5)[0], original);
    // Stretched in time the curve keeps its shape: the tangents are rescaled with the keys.
    KeyframeTrack stretched = track;
    stretched.scale(2.0f);
    // The keys now lie at 0 s and 4 s, so 1.0 s is again a quarter of the way. The tangent has to
    // drop from 3 to 1.5, because 1.5 * 4 equals the former 3 * 2; left at 3, the curve would
    // bulge.
    EXPECT_NEAR(stretched.evaluate(1.0)[0], original, 1e-5f);
}

TEST(AnimationClipTest, SplineLayoutIsCheckedAndValidated) {
    // Two cubic keys of one number need 2 * 3 = 6 values, since each key carries two tangents
    // besides its value. Four values cannot be laid out that way, so the constructor itself
    // refuses them.
    EXPECT_THROW(
        NumberKeyframeTrack("a.position[x]", {0, 1}, {0, 1, 2, 3}, Interpolation::CubicSpline),
        std::invalid_argument);
    // These tracks can be built, and validate reports what is wrong with them; an empty text means
    // nothing is. The faults are, in order: times running backwards, five values for two keys of
    // three, six values for two quaternions that need eight, and a time that is not a number.
    EXPECT_EQ(VectorKeyframeTrack("a.position", {0, 1}, {0, 0, 0, 1, 1, 1}).validate(), "");
    EXPECT_NE(VectorKeyframeTrack("a.position", {1, 0}, {0, 0, 0, 1, 1, 1}).validate(), "");
    EXPECT_NE(VectorKeyframeTrack("a.position", {0, 1}, {0, 0, 0, 1, 1}).validate(), "");
    EXPECT_NE(QuaternionKeyframeTrack("a.quaternion", {0, 1}, {0, 0, 0, 1, 1, 1}).validate(), "");
    EXPECT_NE(VectorKeyframeTrack("a.position", {0, NAN}, {0, 0, 0, 1, 1, 1}).validate(), "");
}

TEST(PropertyBindingTest, ParsesTrackNames) {
    struct Case {
        const char* name;
        const char* node;
        const char* object;
        const char* property;
        const char* index;
    };
    // A dot does not necessarily end the node name: in Cube.001.scale the 001 belongs to the node,
    // while in Glow.material.opacity the middle part is an object of it. Of a path with slashes
    // the last node counts, and the node name may be empty.
    for (const Case& c : {Case{"Hips.position", "Hips", "", "position", ""},
                          Case{"Arm.position[y]", "Arm", "", "position", "y"},
                          Case{"Armature/Hips.quaternion", "Hips", "", "quaternion", ""},
                          Case{"Cube.001.scale", "Cube.001", "", "scale", ""},
                          Case{"Glow.material.opacity", "Glow", "material", "opacity", ""},
                          Case{".position", "", "", "position", ""}}) {
        const auto path = PropertyBinding::parseTrackName(c.name);
        EXPECT_EQ(path.nodeName, c.node) << c.name;
        EXPECT_EQ(path.objectName, c.object) << c.name;
        EXPECT_EQ(path.propertyName, c.property) << c.name;
        EXPECT_EQ(path.propertyIndex, c.index) << c.name;
    }
    // The space becomes an underscore; dots and brackets, which separate the parts of a track
    // name, are dropped.
    EXPECT_EQ(PropertyBinding::sanitizeNodeName("Left Arm.001[2]"), "Left_Arm0012");
}

// A root with one child "Box" at x = 1 and a clip of each kind for it.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.name = "Root";
        // The root owns the new node, and box just points at it.
        box = root.add(std::make_unique<Group>());
        box->name = "Box";
        box->position = {1, 0, 0};
    }
    // With 0, 4 and one second, x is four times the clip's time, so 0.25 s gives 1.
    static std::shared_ptr<AnimationClip> moveX(float from, float to, float duration = 1.0f) {
        return std::make_shared<AnimationClip>(
            "move", duration,
            std::vector<KeyframeTrack>{
                VectorKeyframeTrack("Box.position", {0, duration}, {from, 0, 0, to, 0, 0})});
    }
    // A single key gives the same x at any time, so what the tests see in x comes from the weights
    // alone.
    static std::shared_ptr<AnimationClip> holdX(float x) {
        return std::make_shared<AnimationClip>(
            "hold", 1.0f,
            std::vector<KeyframeTrack>{VectorKeyframeTrack("Box.position", {0}, {x, 0, 0})});
    }

    // As a fixture member the root outlives the mixers, which are locals of the tests and refer to
    // it.
    Group root;
    Group* box = nullptr;
};

TEST_F(MixerTest, PlayingPosesTheNodeAndStoppingRestoresIt) {
    AnimationMixer mixer(root);
    AnimationAction* action = mixer.clipAction(moveX(0, 4));
    EXPECT_EQ(mixer.clipAction(action->getClip()), action) << "one action per clip and root";
    action->play();
    mixer.update(0.25);
    EXPECT_NEAR(box->position.x, 1.0f, 1e-5f);
    mixer.update(0.25);
    EXPECT_NEAR(box->position.x, 2.0f, 1e-5f);
    action->stop();
    // Read without another update: stop itself puts the pose back. The 1 here is the rest position
    // from SetUp, not the clip's value at 0.25 s, which happens to be equal.
    EXPECT_NEAR(box->position.x, 1.0f, 1e-5f) << "the pose before the action";
    EXPECT_EQ(mixer.activeActionCount(), 0);
}

TEST_F(MixerTest, LoopModesWrapBounceOrFinish) {
    struct Case {
        LoopMode mode;
        int repetitions;
        bool clamp;
        double elapsed;
        float x;
        int finished;
        int loops;
    };
    // Clip 0 -> 4 over 1 s, stepped by 0.25 s.
    for (const Case& c : {
             // After 1.25 s, Repeat is 0.25 s into its second pass, at x = 1, while PingPong is on
             // its way back, at 4 - 1 = 3. Two repetitions end at 2 s with one loop event, because
             // the end of the last pass counts as finished and not as another loop.
             Case{LoopMode::Repeat, AnimationAction::kInfinite, false, 1.25, 1.0f, 0, 1},
             Case{LoopMode::PingPong, AnimationAction::kInfinite, false, 1.25, 3.0f, 0, 1},
             Case{LoopMode::Repeat, 2, false, 2.5, 1.0f, 1, 1}, // finished: back to the rest pose
             Case{LoopMode::Once, 1, false, 1.5, 1.0f, 1, 0},
             Case{LoopMode::Once, 1, true, 1.5, 4.0f, 1, 0}, // clamped on its last frame
         }) {
        // The case before may have left Box where its clip put it, and the new mixer would take
        // that as the pose to return to.
        box->position = {1, 0, 0};
        AnimationMixer mixer(root);
        int finished = 0, loops = 0;
        mixer.addEventListener(AnimationEvent::Type::Finished, [&](const AnimationEvent& e) {
            ++finished;
            EXPECT_EQ(e.direction, 1);
        });
        mixer.addEventListener(AnimationEvent::Type::Loop, [&](const AnimationEvent&) { ++loops; });
        AnimationAction* action = mixer.clipAction(moveX(0, 4));
        action->setLoop(c.mode, c.repetitions);
        action->clampWhenFinished = c.clamp;
        action->play();
        // Makes elapsed / 0.25 updates, so five for 1.25. The small margin keeps a rounding error
        // from adding one more.
        for (double t = 0; t < c.elapsed - 1e-9; t += 0.25) {
            mixer.update(0.25);
        }
        EXPECT_NEAR(box->position.x, c.x, 1e-4f) << static_cast<int>(c.mode) << " " << c.elapsed;
        EXPECT_EQ(finished, c.finished) << static_cast<int>(c.mode);
        EXPECT_EQ(loops, c.loops) << static_cast<int>(c.mode);
    }
}

TEST_F(MixerTest, TimeScaleAndDurationSetTheSpeed) {
    AnimationMixer mixer(root);
    AnimationAction* action = mixer.clipAction(moveX(0, 4, 2.0f));
    action->setDuration(0.5f); // one play in half a second: four times as fast
    action->play();
    mixer.update(0.25);
    EXPECT_NEAR(box->position.x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(action->getEffectiveTimeScale(), 4.0f);
    // The clip stood at 0.25 * 4 = 1.0 s, where x is 2. Setting timeScale replaces the factor 4
    // that came from setDuration, so another 0.25 s leads back to 0.75 s and x = 1.5.
    action->timeScale = -1.0f; // and back again
    mixer.update(0.25);
    EXPECT_NEAR(box->position.x, 1.5f, 1e-4f);
}

TEST_F(MixerTest, PartialWeightBlendsWithThePoseBeforeTheAction) {
    AnimationMixer mixer(root);
    AnimationAction* action = mixer.clipAction(holdX(5));
    action->setEffectiveWeight(0.25f);
    action->play();
    mixer.update(0.1);
    // The part of the weight the action leaves free goes to the rest pose: 0.75 * 1 + 0.25 * 5 =
    // 2.
    EXPECT_NEAR(box->position.x, 1.0f * 0.75f + 5.0f * 0.25f, 1e-5f);
}

TEST_F(MixerTest, CrossFadeMovesTheWeightFromOneActionToTheOther) {
    AnimationMixer mixer(root);
    AnimationAction* idle = mixer.clipAction(holdX(0));
    AnimationAction* walk = mixer.clipAction(holdX(4));
    idle->play();
    mixer.update(0.5);
    EXPECT_NEAR(box->position.x, 0.0f, 1e-5f);
    walk->play();
    // The fade lasts 1 s from the mixer's present time; false leaves the speeds of both actions
    // alone.
    walk->crossFadeFrom(*idle, 1.0f, false);
    struct Step {
        double dt;
        float idleWeight;
        float walkWeight;
        float x;
    };
    // In each row the weights add up to 1, so the rest pose has no share and x is 4 times the walk
    // weight. The steps total 1.25 s, past the end of the fade, so the weights must also stop at 0
    // and 1.
    for (const Step& s : {Step{0.25, 0.75f, 0.25f, 1.0f}, Step{0.25, 0.5f, 0.5f, 2.0f},
                          Step{0.25, 0.25f, 0.75f, 3.0f}, Step{0.5, 0.0f, 1.0f, 4.0f}}) {
        mixer.update(s.dt);
        EXPECT_NEAR(idle->getEffectiveWeight(), s.idleWeight, 1e-5f);
        EXPECT_NEAR(walk->getEffectiveWeight(), s.walkWeight, 1e-5f);
        EXPECT_NEAR(box->position.x, s.x, 1e-4f);
    }
    EXPECT_FALSE(idle->enabled) << "a finished fade-out disables the action";
    EXPECT_TRUE(walk->isRunning());
}

TEST_F(MixerTest, WarpedCrossFadeMatchesTheClipsSpeeds) {
    AnimationMixer mixer(root);
    AnimationAction* slow = mixer.clipAction(moveX(0, 4, 2.0f));
    AnimationAction* fast = mixer.clipAction(moveX(0, 4, 1.0f));
    slow->play();
    fast->play();
    // With warping the speeds change too, by the ratio of the durations, 2 s and 1 s: the fast
    // action climbs from 1 / 2 = 0.5 to 1, and the slow one from 1 to 2 / 1 = 2.
    fast->crossFadeFrom(*slow, 1.0f, true);
    mixer.update(0.001);
    // At the start the fading-in clip runs at the fading-out clip's pace, and vice versa at the
    // end.
    EXPECT_NEAR(fast->getEffectiveTimeScale(), 0.5f, 0.01f);
    EXPECT_NEAR(slow->getEffectiveTimeScale(), 1.0f, 0.01f);
    // Brings the fade to 0.999 of its 1 s, just short of the end, where the finished fade-out
    // would disable the slow action.
    mixer.update(0.998);
    EXPECT_NEAR(fast->getEffectiveTimeScale(), 1.0f, 0.01f);
    EXPECT_NEAR(slow->getEffectiveTimeScale(), 2.0f, 0.01f);
}

TEST_F(MixerTest, ListenersMayStartAndStopActions) {
    AnimationMixer mixer(root);
    AnimationAction* attack = mixer.clipAction(moveX(0, 4));
    AnimationAction* idle = mixer.clipAction(holdX(-2));
    attack->setLoop(LoopMode::Once, 1);
    mixer.addEventListener(AnimationEvent::Type::Finished, [&](const AnimationEvent& e) {
        e.action->stop();
        idle->reset().play();
        // The listener runs inside update, where stopping and starting actions has to work but
        // removing one from the cache must be refused.
        EXPECT_THROW(mixer.uncacheAction(idle->getClip()), std::logic_error);
    });
    attack->play();
    mixer.update(1.5);
    // Gives the action that the listener started an update of its own before the pose is read.
    mixer.update(0.1);
    EXPECT_NEAR(box->position.x, -2.0f, 1e-5f);
    EXPECT_FALSE(attack->isScheduled());
}

TEST_F(MixerTest, TracksOfMissingNodesOrPropertiesAreIgnored) {
    auto clip = std::make_shared<AnimationClip>(
        "mixed", 1.0f,
        std::vector<KeyframeTrack>{VectorKeyframeTrack("Nobody.position", {0}, {9, 9, 9}),
                                   VectorKeyframeTrack("Box.morphTargetInfluences", {0}, {1, 1, 1}),
                                   NumberKeyframeTrack("Box.position[w]", {0}, {9}),
                                   NumberKeyframeTrack("Box.position[y]", {0}, {3}),
                                   QuaternionKeyframeTrack("Box.quaternion", {0}, {0, 0, 1, 0})});
    AnimationMixer mixer(root);
    mixer.clipAction(clip)->play();
    mixer.update(0.1);
    // Two of the five tracks bind, position[y] and quaternion. There is no node called Nobody, a
    // Group has no morph targets, and a position has no w; such tracks are skipped without an
    // error.
    EXPECT_EQ(mixer.bindingCount(), 2);
    EXPECT_NEAR(box->position.y, 3.0f, 1e-5f);
    EXPECT_NEAR(box->quaternion().z, 1.0f, 1e-5f);
    // Removing the clip also removes its action and frees the bindings that action held.
    mixer.uncacheClip(clip);
    EXPECT_EQ(mixer.bindingCount(), 0);
    EXPECT_EQ(mixer.cachedActionCount(), 0);
}

TEST_F(MixerTest, StartAtWaitsForTheMixersTime) {
    AnimationMixer mixer(root);
    AnimationAction* action = mixer.clipAction(moveX(0, 4));
    action->startAt(0.5).play();
    mixer.update(0.25);
    // This is the clip's first key and not the rest position of 1, so a waiting action already
    // poses the node while its own time stands still.
    EXPECT_NEAR(box->position.x, 0.0f, 1e-5f) << "scheduled: holds its first key";
    EXPECT_FALSE(action->isRunning());
    // The mixer's time goes from 0.25 to 0.75, across the start at 0.5. Just the 0.25 s after the
    // start count, which gives x = 0.25 * 4 = 1.
    mixer.update(0.5);
    EXPECT_NEAR(box->position.x, 1.0f, 1e-5f) << "started at 0.5, now 0.25 into the clip";
}

} // namespace
} // namespace scene3d
