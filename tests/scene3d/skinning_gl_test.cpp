/*
 * Renders the two-bone bar and reads pixels back to check that bone changes reach the drawn image,
 * the shadow map and a cloned figure. Each test sets the camera with view(), moves its figure into
 * the scene, renders, and then probes world points through at(). Since at() relies on the numbers
 * view() stored, view() has to run first and the camera must not be changed behind its back.
 */
#include "renderer_gl_fixture.h"
#include "skinned_fixture.h"

#include "scene3d/animation/animation_clip.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/animation/tracks/quaternion_keyframe_track.h"
#include "scene3d/lights/directional_light.h"

#include <glm/gtc/quaternion.hpp>

#include <numbers>

namespace scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const glm::ivec4 kWhite(255, 255, 255, 255);
const glm::ivec4 kBlack(0, 0, 0, 255);

class SkinningGlTest : public RendererGlTest {
protected:
    // An orthographic view of [left, left + span] x [top - span, top].
    void view(float left, float top, float span) {
        camera.left = left;
        camera.right = left + span;
        camera.top = top;
        camera.bottom = top - span;
        camera.updateProjectionMatrix();
        _left = left;
        _top = top;
        _span = span;
    }
    // The pixel showing world point (x, y).
    glm::ivec4 at(const std::vector<std::uint8_t>& pixels, float x, float y) const {
        // Rows count downwards while world y points up, hence the flipped y below. With left -1,
        // top 3 and span 4, the point (0, 1.6) lies 0.25 of the way across and 0.35 of the way
        // down. A point on the right or bottom edge would give kSize, one past the last pixel.
        const int px = static_cast<int>((x - _left) / _span * kSize);
        const int py = static_cast<int>((_top - y) / _span * kSize);
        return pixel(pixels, px, py);
    }

    float _left = -1, _top = 1, _span = 2;
};

TEST_F(SkinningGlTest, TwoBonesDeformTheBarToTheirJointMatricesWithSeventyJoints) {
    view(-1.0f, 3.0f, 4.0f);
    auto figure = testing::makeTwoBoneFigure(basicColor(0xFFFFFFu), 68);
    ASSERT_EQ(figure.bar->skeleton->bones.size(), 70u);
    Object3D* root = scene.add(std::move(figure.root));
    _renderer->render(scene, camera);
    auto pixels = frame();
    EXPECT_THAT(at(pixels, 0.0f, 1.6f), NearColor(kWhite, 1)) << "upright top";
    EXPECT_THAT(at(pixels, 0.6f, 1.0f), NearColor(kBlack, 1));

    // Bone 69 turns a quarter about z at the joint (0, 1): the top lies along +x.
    figure.tip->setRotationZ(-kPi / 2);
    // Only the bone's local rotation was set, so render() itself has to bring the joint matrices
    // up to date.
    _renderer->render(scene, camera);
    pixels = frame();
    EXPECT_THAT(at(pixels, 0.0f, 1.6f), NearColor(kBlack, 1));
    // The upper corners (-0.1, 2) and (0.1, 2) turn to (1, 1.1) and (1, 0.9), so white ends at x =
    // 1.
    EXPECT_THAT(at(pixels, 0.6f, 1.0f), NearColor(kWhite, 1)) << "bent top";
    EXPECT_THAT(at(pixels, 0.95f, 1.0f), NearColor(kWhite, 1)) << "reaching (1, 1)";
    EXPECT_THAT(at(pixels, 1.1f, 1.0f), NearColor(kBlack, 1));
    EXPECT_THAT(at(pixels, 0.0f, 0.5f), NearColor(kWhite, 1)) << "the base stays";

    // The whole figure follows its base bone.
    figure.base->position.x = -0.5f;
    _renderer->render(scene, camera);
    pixels = frame();
    // The lower half now spans x = -0.6 to -0.4, which uncovers the middle.
    EXPECT_THAT(at(pixels, 0.0f, 0.5f), NearColor(kBlack, 1));
    EXPECT_THAT(at(pixels, -0.5f, 0.5f), NearColor(kWhite, 1));
    (void)root;
}

TEST_F(SkinningGlTest, ClonedFigureAnimatesIndependentlyOfItsSource) {
    view(-2.0f, 4.0f, 6.0f);
    auto figure = testing::makeTwoBoneFigure(basicColor(0xFFFFFFu));
    figure.root->position.x = -0.5f;
    // The copy is taken while figure.root still holds the source; moving it into the scene below
    // leaves it null.
    std::unique_ptr<Object3D> copy = figure.root->clone();
    copy->position.x = 2.0f;
    Object3D* clone = scene.add(std::move(copy));
    scene.add(std::move(figure.root));

    const glm::quat bent = glm::angleAxis(-kPi / 2, glm::vec3(0, 0, 1));
    auto clip = std::make_shared<AnimationClip>(
        "bend", 1.0f,
        std::vector<KeyframeTrack>{QuaternionKeyframeTrack(
            "Tip.quaternion", {0, 1}, {0, 0, 0, 1, bent.x, bent.y, bent.z, bent.w})});
    // Both figures have a bone named "Tip", so the mixer's root decides which of them the track
    // turns.
    AnimationMixer mixer(*clone);
    AnimationAction* action = mixer.clipAction(clip);
    action->setLoop(LoopMode::Once, 1);
    action->clampWhenFinished = true;
    action->play();
    // Two seconds overrun the one-second clip, and the clamp set above is what holds the last
    // key's bend for the render.
    mixer.update(2.0);
    _renderer->render(scene, camera);
    const auto pixels = frame();
    EXPECT_THAT(at(pixels, -0.5f, 1.6f), NearColor(kWhite, 1)) << "source still upright";
    // Each figure is probed 0.6 to the right of its own x, where only a bent top reaches: -0.5 +
    // 0.6 = 0.1 for the source, 2 + 0.6 = 2.6 for the clone.
    EXPECT_THAT(at(pixels, 0.1f, 1.0f), NearColor(kBlack, 1));
    EXPECT_THAT(at(pixels, 2.0f, 1.6f), NearColor(kBlack, 1));
    EXPECT_THAT(at(pixels, 2.6f, 1.0f), NearColor(kWhite, 1)) << "clone bent by its own clip";
}

TEST_F(SkinningGlTest, SkinnedMeshCastsItsPosedShadow) {
    view(-1.0f, 2.0f, 2.0f);
    _renderer->shadowMap.enabled = true;
    auto ground = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(6, 6), [] {
        auto m = std::make_shared<MeshLambertMaterial>();
        m->color = Color(0xFFFFFFu);
        return m;
    }());
    // One unit behind the bar, which makes the 45 degree light shift the shadow by one unit.
    ground->position.z = -1.0f;
    ground->receiveShadow = true;
    scene.add(std::move(ground));
    // The bar is black and unlit, so the probes must stay off it for a dark pixel to mean shadow;
    // bent or upright, it reaches no further left than x = -0.1.
    auto figure = testing::makeTwoBoneFigure(basicColor(0x000000u));
    figure.bar->castShadow = true;
    figure.tip->setRotationZ(-kPi / 2);
    Bone* tip = figure.tip;
    scene.add(std::move(figure.root));
    // From the upper right at 45 degrees in x: a shadow one unit deep lands one unit to the left.
    auto light = shadowingLight({5, 0, 5}, 4.0f);
    scene.add(std::move(light));
    _renderer->render(scene, camera);
    const auto pixels = frame();
    // Shadow at x = -0.3 comes from the bar at x = 0.7, which only the bent top covers.
    EXPECT_LT(at(pixels, -0.3f, 1.0f).r, 20) << "shadow of the bent top";
    EXPECT_GT(at(pixels, -0.6f, 1.6f).r, 150) << "no shadow where the upright top would cast";

    // Bending the tip back only through its bone draws the map again.
    _renderer->render(scene, camera);
    // Nothing moved since the last render, so the map is kept; the count covers a single render,
    // not the total.
    EXPECT_EQ(_renderer->info().shadowMapUpdates, 0);
    tip->setRotationZ(0.0f);
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->info().shadowMapUpdates, 1);
    EXPECT_GT(at(frame(), -0.3f, 1.0f).r, 150) << "the bent top's shadow is gone";
}

} // namespace
} // namespace scene3d
