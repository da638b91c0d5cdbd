/*
 * Drives orbit controls with synthetic pointer, wheel and touch input and reads the result from
 * the camera they steer. The controls work on the fixture's own camera, so its position changes as
 * input arrives. With damping off, a drag takes effect at once; with damping on, it is held back
 * until `update` is called. Values written directly to the camera, target or limits are followed
 * by `update` before the tests rely on them.
 */
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/controls/orbit_controls.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <numbers>

namespace scene3d {
namespace {

// Members are destroyed in reverse order, so the controls go before the camera they were built on.
class OrbitControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera.position = {0, 0, 10};
        controls = std::make_unique<OrbitControls>(camera);
        // Drags are measured against this size: 100 pixels are a quarter of the view.
        controls->viewSize = {400, 400};
    }
    // The whole distance is covered in one move, and releasing the button keeps the next drag from
    // continuing this one.
    void drag(OrbitControls::Button button, glm::vec2 from, glm::vec2 to) {
        controls->pointerDown(button, from);
        controls->pointerMove(to);
        controls->pointerUp();
    }
    PerspectiveCamera camera{50, 1, 0.1f, 100};
    std::unique_ptr<OrbitControls> controls;
};

TEST_F(OrbitControlsTest, RotatesAroundTheTargetKeepingTheDistance) {
    drag(OrbitControls::Button::Primary, {200, 200}, {300, 200});
    EXPECT_NEAR(controls->distance(), 10.0f, 1e-3f);
    EXPECT_LT(camera.position.x, -1.0f) << "dragging right swings the camera left";
    const glm::vec3 forward = glm::normalize(controls->target - camera.position);
    EXPECT_NEAR(glm::dot(forward, camera.getWorldDirection()), 1.0f, 1e-4f);
}

TEST_F(OrbitControlsTest, PolarAndDistanceLimitsHold) {
    // The limits are 18 and 78 degrees from the vertical. The camera starts level with the target
    // at 90 degrees, outside that range, so `update` has to pull it in before the drags begin.
    controls->minPolarAngle = 0.3141592653589793f;
    controls->maxPolarAngle = 1.361356816555577f;
    controls->minDistance = 8;
    controls->maxDistance = 48;
    controls->update();
    // Dragging down raises the camera towards the pole and dragging up lowers it. Both drags are
    // longer than the view is high, so the limit is what stops them.
    drag(OrbitControls::Button::Primary, {200, 200}, {200, 900});
    EXPECT_NEAR(controls->polarAngle(), controls->minPolarAngle, 1e-4f);
    drag(OrbitControls::Button::Primary, {200, 200}, {200, -900});
    EXPECT_NEAR(controls->polarAngle(), controls->maxPolarAngle, 1e-4f);
    for (int i = 0; i < 100; ++i)
        controls->wheel(-1);
    EXPECT_NEAR(controls->distance(), 8.0f, 1e-3f);
    for (int i = 0; i < 200; ++i)
        controls->wheel(1);
    EXPECT_NEAR(controls->distance(), 48.0f, 1e-2f);
}

TEST_F(OrbitControlsTest, SwitchedOffActionsDoNothing) {
    controls->enableRotate = false;
    controls->enableZoom = false;
    controls->enablePan = false;
    drag(OrbitControls::Button::Primary, {200, 200}, {300, 250});
    drag(OrbitControls::Button::Secondary, {200, 200}, {300, 250});
    controls->wheel(5);
    EXPECT_NEAR(glm::distance(camera.position, glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
}

TEST_F(OrbitControlsTest, ButtonMappingAndPanMoveTheTarget) {
    controls->primaryButton = OrbitControls::Action::None;
    drag(OrbitControls::Button::Primary, {200, 200}, {300, 200});
    EXPECT_NEAR(camera.position.x, 0.0f, 1e-4f);
    // At distance 10 a 50 degree view is 2 * 10 * tan(25°), about 9.3 units, high. A quarter of
    // that is about 2.3, so -0.5 is a loose bound that mainly checks the direction.
    drag(OrbitControls::Button::Secondary, {200, 200}, {300, 200});
    EXPECT_LT(controls->target.x, -0.5f);
    EXPECT_NEAR(camera.position.x, controls->target.x, 1e-4f)
        << "panning moves camera and target together";
}

TEST_F(OrbitControlsTest, DampingSpreadsMotionOverUpdates) {
    controls->enableDamping = true;
    controls->dampingFactor = 0.1f;
    drag(OrbitControls::Button::Primary, {200, 200}, {300, 200});
    EXPECT_NEAR(camera.position.x, 0.0f, 1e-4f) << "nothing moves before update";
    controls->update();
    const float first = camera.position.x;
    for (int i = 0; i < 300; ++i)
        controls->update();
    // Both values are negative, so this asks for a final swing more than three times as wide as
    // the first step.
    EXPECT_LT(camera.position.x, first * 3.0f);
    EXPECT_FALSE(controls->update()) << "settles";
}

TEST_F(OrbitControlsTest, TwoFingerPinchDollies) {
    // The gap grows from 100 to 200 pixels, giving 10 * 100 / 200 = 5. The midpoint stays at
    // (200,200), so the gesture carries no pan.
    const glm::vec2 start[2] = {{150, 200}, {250, 200}};
    const glm::vec2 apart[2] = {{100, 200}, {300, 200}};
    controls->touchStart(start, 2);
    controls->touchMove(apart, 2);
    controls->touchEnd();
    EXPECT_NEAR(controls->distance(), 5.0f, 1e-2f)
        << "fingers twice as far apart halve the distance";
}

TEST_F(OrbitControlsTest, ResetReturnsToTheSavedState) {
    controls->target = {0, 1, 0};
    camera.position = {3, 4, 5};
    // Takes in the camera and target set by hand, so that the saved state is the one compared
    // below.
    controls->update();
    controls->saveState();
    drag(OrbitControls::Button::Primary, {200, 200}, {320, 260});
    controls->wheel(3);
    controls->reset();
    EXPECT_NEAR(glm::distance(camera.position, glm::vec3(3, 4, 5)), 0.0f, 1e-3f);
    EXPECT_EQ(controls->target, glm::vec3(0, 1, 0));
}

} // namespace
} // namespace scene3d
