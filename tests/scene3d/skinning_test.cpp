/*
 * Checks the skinning arithmetic on the CPU, without drawing: joint transforms, weight
 * normalising, cloning, bounds and ray hits. The tests pose the bones of a fresh two-bone bar,
 * refresh the world matrices from the root, and compare the results with positions worked out by
 * hand. That refresh has to come between changing a bone and asking where a vertex is, because
 * setting a position or rotation touches only local values.
 */
#include "expect_near.h"
#include "skinned_fixture.h"

#include "scene3d/animation/animation_clip.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/animation/tracks/quaternion_keyframe_track.h"
#include "scene3d/core/raycaster.h"
#include "scene3d/materials/mesh_basic_material.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <numbers>

namespace scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using testing::expectNear;

// Index of the first vertex of the bar at (x, y, z).
int vertexAt(const SkinnedMesh& mesh, glm::vec3 p) {
    // Searches the stored, undeformed positions, so p is a bind pose point however the bones
    // stand. Where a corner is stored more than once the copies share a height, and with it a
    // bone, so the first one will do.
    const BufferAttribute& positions = *mesh.geometry->attribute("position");
    for (int i = 0; i < positions.count(); ++i) {
        if (glm::distance(positions.xyz(i), p) < 1e-4f) {
            return i;
        }
    }
    // Not a usable index: it means that no vertex lies within 1e-4 of p.
    return -1;
}

TEST(SkinningTest, BonesMoveTheirVerticesByTheirJointMatrices) {
    auto figure = testing::makeTwoBoneFigure(std::make_shared<MeshBasicMaterial>());
    SkinnedMesh& bar = *figure.bar;
    const int top = vertexAt(bar, {0.1f, 2.0f, 0.1f});
    const int middle = vertexAt(bar, {0.1f, 1.0f, 0.1f});
    ASSERT_GE(top, 0);
    ASSERT_GE(middle, 0);
    // The bind pose leaves the vertices where they are.
    expectNear(bar.applyBoneTransform(top, {0.1f, 2.0f, 0.1f}), {0.1f, 2.0f, 0.1f});

    // A quarter turn of the tip about z bends the top over to +x; moving the base carries all.
    figure.tip->setRotationZ(-kPi / 2);
    figure.base->position = {0.0f, 0.0f, -3.0f};
    figure.root->updateMatrixWorld();
    // From the joint at (0, 1, 0) the vertex is offset by (0.1, 1, 0.1); the turn makes that (1,
    // -0.1, 0.1), the joint adds 1 to y and the base takes 3 from z. The middle vertex hangs on
    // the base alone and only shifts in z.
    expectNear(bar.applyBoneTransform(top, {0.1f, 2.0f, 0.1f}), {1.0f, 0.9f, -2.9f});
    expectNear(bar.applyBoneTransform(middle, {0.1f, 1.0f, 0.1f}), {0.1f, 1.0f, -2.9f});

    // The mesh itself moving does not move the skin (glTF's rule: it follows the bones).
    bar.position = {5.0f, 0.0f, 0.0f};
    figure.root->updateMatrixWorld();
    // applyBoneTransform() answers in the mesh's own space, so with the mesh at x = 5 it has to
    // give x = -4 for the world position to stay at 1.
    expectNear(glm::vec3(bar.matrixWorld() *
                         glm::vec4(bar.applyBoneTransform(top, {0.1f, 2.0f, 0.1f}), 1.0f)),
               {1.0f, 0.9f, -2.9f});

    // Puts the bones back to the bind pose, each in its parent's space: the tip returns to one
    // unit above the base, unturned.
    bar.pose();
    expectNear(figure.tip->position, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(figure.tip->quaternion().w, 1.0f, 1e-5f);
    expectNear(figure.base->position, {0.0f, 0.0f, 0.0f});
}

TEST(SkinningTest, NormalisedWeightsSumToOne) {
    auto figure = testing::makeTwoBoneFigure(std::make_shared<MeshBasicMaterial>());
    BufferAttribute& weights = *figure.bar->geometry->attribute("skinWeight");
    // Vertex 0 now weighs 2 + 2 = 4, so dividing by the sum gives 0.5 each. Vertex 1 sums to zero
    // and cannot be divided, so it needs the fallback checked below.
    weights.array[0] = 2.0f;
    weights.array[1] = 2.0f;
    weights.array[4] = weights.array[5] = weights.array[6] = weights.array[7] = 0.0f;
    // Read after the edits above, so a later rise can only come from normalizeSkinWeights().
    const std::uint32_t version = weights.version;
    figure.bar->normalizeSkinWeights();
    EXPECT_FLOAT_EQ(weights.array[0], 0.5f);
    EXPECT_FLOAT_EQ(weights.array[1], 0.5f);
    EXPECT_FLOAT_EQ(weights.array[4], 1.0f) << "an unweighted vertex follows its first bone";
    EXPECT_GT(weights.version, version);
}

TEST(SkinningTest, CloneBindsToItsOwnBonesAndAnimatesApart) {
    auto figure = testing::makeTwoBoneFigure(std::make_shared<MeshBasicMaterial>());
    std::unique_ptr<Object3D> copy = figure.root->clone();
    // The cast checks nothing at run time, so the type is asserted before any skinned member is
    // read.
    auto* bar = static_cast<SkinnedMesh*>(copy->getObjectByName("Bar"));
    auto* tip = copy->getObjectByName("Tip");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->type(), ObjectType::SkinnedMesh);
    ASSERT_NE(bar->skeleton, figure.bar->skeleton);
    // Without fillers the list is base, then tip, so index 1 must be the copy's own tip.
    EXPECT_EQ(bar->skeleton->bones[1], tip);
    // The bind pose carries over unchanged although the bones are new objects.
    EXPECT_EQ(bar->skeleton->boneInverses, figure.bar->skeleton->boneInverses);
    EXPECT_EQ(bar->geometry, figure.bar->geometry) << "geometry stays shared";

    // The same clip plays on the copy only.
    const glm::quat bent = glm::angleAxis(-kPi / 2, glm::vec3(0, 0, 1));
    auto clip = std::make_shared<AnimationClip>(
        "bend", 1.0f,
        std::vector<KeyframeTrack>{QuaternionKeyframeTrack(
            "Tip.quaternion", {0, 1}, {0, 0, 0, 1, bent.x, bent.y, bent.z, bent.w})});
    AnimationMixer mixer(*copy);
    mixer.clipAction(clip)->play();
    // Stops just short of the end, where a repeating action would wrap to the first, unbent key;
    // the bend is therefore not quite complete and the check allows 1e-3.
    mixer.update(1.0 - 1e-6);
    copy->updateMatrixWorld();
    figure.root->updateMatrixWorld();
    // The geometry is shared, so this one index serves both bars.
    const int top = vertexAt(*bar, {0.1f, 2.0f, 0.1f});
    expectNear(bar->applyBoneTransform(top, {0.1f, 2.0f, 0.1f}), {1.0f, 0.9f, 0.1f}, 1e-3f);
    expectNear(figure.bar->applyBoneTransform(top, {0.1f, 2.0f, 0.1f}), {0.1f, 2.0f, 0.1f});

    // A skinned mesh cloned without its bones keeps the source's skeleton.
    std::unique_ptr<Object3D> alone = figure.bar->clone();
    EXPECT_EQ(static_cast<SkinnedMesh*>(alone.get())->skeleton, figure.bar->skeleton);
}

TEST(SkinningTest, BoundsAndRaysFollowThePose) {
    auto figure = testing::makeTwoBoneFigure(std::make_shared<MeshBasicMaterial>());
    figure.tip->setRotationZ(-kPi / 2);
    figure.root->updateMatrixWorld();
    figure.bar->computeBoundingBox();
    const Box3& box = figure.bar->boundingBox();
    // The corner (-0.1, 2) turns to (1, 1.1). Bounds of the undeformed bar would give 0.1 and 2
    // instead.
    EXPECT_NEAR(box.max.x, 1.0f, 1e-4f);
    EXPECT_NEAR(box.max.y, 1.1f, 1e-4f);
    figure.bar->computeBoundingSphere();

    Raycaster raycaster;
    // Aims at x = 0.8, well outside the upright bar's half width of 0.1, so a hit needs the bent
    // triangles.
    raycaster.ray.origin = {0.8f, 1.0f, 5.0f};
    raycaster.ray.direction = {0.0f, 0.0f, -1.0f};
    const auto hits = raycaster.intersectObject(*figure.root, true);
    ASSERT_FALSE(hits.empty()) << "the bent-over top is hit where the bones put it";
    EXPECT_NEAR(hits.front().point.x, 0.8f, 1e-4f);
    // This ray would cross the upright bar, so a miss shows that the undeformed shape is not
    // tested.
    raycaster.ray.origin = {0.0f, 1.8f, 5.0f};
    EXPECT_TRUE(raycaster.intersectObject(*figure.root, true).empty());
}

} // namespace
} // namespace scene3d
