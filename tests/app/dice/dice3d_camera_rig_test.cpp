// The dice table's camera between framings: the user's orbit on the
// secondary button, the wheel zoom that springs back to the framing, the
// reset to the default direction and the shake that never leaks into a throw.
#include "app/dice/dice3d_camera_rig.h"

#include "scene3d/cameras/perspective_camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

using Button = scene3d::OrbitControls::Button;

class Dice3dCameraRigTest : public ::testing::Test {
protected:
    Dice3dCameraRigTest() : camera(52.0f, 1.6f, 1.0f, 10000.0f) {
        camera.position = {0.0f, float(10.5 * 0.86), float(17 * 0.86)};
        rig = std::make_unique<Dice3dCameraRig>(camera, 1.0, 0.86, 27.0);
        rig->setViewSize(1280, 800);
        framing.target = {0.4, 1.0, 0.3};
        framing.distance = 14.0;
        rig->reset(framing);
    }

    glm::dvec3 direction() const {
        return glm::normalize(glm::dvec3(camera.position) - rig->target());
    }
    double distance() const { return glm::length(glm::dvec3(camera.position) - rig->target()); }

    // n frames of 1/60 s at the resting follow rate, as the stage's tick runs them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rig->frame(framing, 1.0 / 60, 9.2, false, true);
            rig->update();
        }
    }
    void drag(Button button, glm::vec2 from, glm::vec2 to) {
        rig->pointerDown(button, from);
        for (int i = 1; i <= 10; ++i) {
            rig->pointerMove(from + (to - from) * (float(i) / 10));
        }
        rig->pointerUp();
    }

    scene3d::PerspectiveCamera camera;
    std::unique_ptr<Dice3dCameraRig> rig;
    Dice3dCameraFrame framing;
};

TEST_F(Dice3dCameraRigTest, OrbitSettingsLeaveThePrimaryButtonToThePickUp) {
    const scene3d::OrbitControls& orbit = rig->orbit();
    EXPECT_TRUE(orbit.enableDamping);
    EXPECT_FLOAT_EQ(orbit.dampingFactor, 0.1f);
    EXPECT_FALSE(orbit.enablePan);
    EXPECT_FLOAT_EQ(orbit.minPolarAngle, float(std::numbers::pi / 10));
    EXPECT_FLOAT_EQ(orbit.maxPolarAngle, float(78.0 / 180.0 * std::numbers::pi));
    EXPECT_FLOAT_EQ(orbit.minDistance, 8.0f);
    EXPECT_FLOAT_EQ(orbit.maxDistance, 48.0f);
    EXPECT_EQ(orbit.primaryButton, scene3d::OrbitControls::Action::None);
    EXPECT_EQ(orbit.secondaryButton, scene3d::OrbitControls::Action::Rotate);
    EXPECT_EQ(orbit.oneFinger, scene3d::OrbitControls::TouchAction::None);
    EXPECT_EQ(orbit.twoFingers, scene3d::OrbitControls::TouchAction::DollyRotate);

    // A primary drag moves nothing; the reset put the camera on the default direction.
    const glm::vec3 before = camera.position;
    drag(Button::Primary, {600, 400}, {900, 300});
    frames(30);
    EXPECT_LT(glm::distance(camera.position, before), 1e-4f);
    EXPECT_NEAR(glm::dot(direction(), diceCameraDirection(27.0)), 1.0, 1e-6);
}

TEST_F(Dice3dCameraRigTest, SecondaryDragOrbitsAndTheFramingKeepsTheNewDirection) {
    drag(Button::Secondary, {600, 400}, {760, 400});
    frames(120);
    // Turned about the vertical: same elevation, another azimuth, framing distance.
    const glm::dvec3 d = direction();
    EXPECT_LT(glm::dot(d, diceCameraDirection(27.0)), 0.95);
    EXPECT_NEAR(d.y, std::sin(27.0 * std::numbers::pi / 180), 1e-3);
    EXPECT_NEAR(distance(), framing.distance, 1e-3);
    EXPECT_NEAR(glm::distance(rig->target(), framing.target), 0.0, 1e-5);
    // The throw flies away from where the user orbited to.
    EXPECT_NEAR(glm::dot(glm::normalize(rig->viewOffset()), d), 1.0, 1e-9);

    // Dragging far up or down stops at 18 and 78 degrees from straight above.
    drag(Button::Secondary, {600, 400}, {600, 2400});
    frames(120);
    EXPECT_NEAR(rig->orbit().polarAngle(), Dice3dOrbitLimits::minPolarAngle, 2e-3);
    drag(Button::Secondary, {600, 2400}, {600, -2400});
    frames(120);
    EXPECT_NEAR(rig->orbit().polarAngle(), Dice3dOrbitLimits::maxPolarAngle, 2e-3);
}

TEST_F(Dice3dCameraRigTest, WheelZoomSpringsBackToTheFramingDistance) {
    rig->wheel(-3);
    rig->wheel(-3);
    rig->update();
    const double zoomed = distance();
    EXPECT_NEAR(zoomed, framing.distance * std::pow(0.95, 2), 1e-3);
    // Each frame closes 1 - exp(-9.2 / 60) of the gap; a second brings it home.
    rig->frame(framing, 1.0 / 60, 9.2, false, true);
    EXPECT_NEAR(distance() - zoomed, (framing.distance - zoomed) * (1 - std::exp(-9.2 / 60)),
                1e-3);
    frames(60);
    EXPECT_NEAR(distance(), framing.distance, 0.01);
    // Zooming out past the limit stops at 48.
    for (int i = 0; i < 60; ++i) {
        rig->wheel(3);
    }
    EXPECT_NEAR(distance(), 48.0, 1e-3);
}

TEST_F(Dice3dCameraRigTest, ResetGoesBackToTheDefaultDirectionAtOnce) {
    drag(Button::Secondary, {600, 400}, {900, 250});
    frames(60);
    rig->setShakeOffset({0.2, 0.1, 0.0});
    rig->reset(framing);
    const glm::dvec3 expected = framing.target + diceCameraDirection(27.0) * framing.distance;
    EXPECT_LT(glm::distance(glm::dvec3(camera.position), expected), 1e-4);
    EXPECT_EQ(rig->shakeOffset(), glm::dvec3(0.0));
    // The orbit's own reset returns to that pose too.
    drag(Button::Secondary, {600, 400}, {700, 400});
    frames(10);
    rig->orbit().reset();
    EXPECT_LT(glm::distance(glm::dvec3(camera.position), expected), 1e-3);

    // An empty table: the fixed pose over the table centre.
    rig->reset(std::nullopt);
    EXPECT_LT(glm::distance(camera.position, glm::vec3(0.0f, 10.5f * 0.86f, 17.0f * 0.86f)), 1e-4f);
    EXPECT_EQ(rig->target(), glm::dvec3(0.0, 1.0, 0.0));
}

TEST_F(Dice3dCameraRigTest, ShakeIsTakenOffBeforeFramingAndOutOfTheThrowDirection) {
    const glm::dvec3 calm = rig->viewOffset();
    rig->setShakeOffset({0.3, -0.2, 0.1});
    EXPECT_LT(glm::distance(rig->viewOffset(), calm), 1e-5);
    rig->setShakeOffset({-0.1, 0.05, 0.0});
    EXPECT_LT(glm::distance(rig->viewOffset(), calm), 1e-5);
    rig->frame(framing, 0.0, 9.2, true, true);
    EXPECT_EQ(rig->shakeOffset(), glm::dvec3(0.0));
    EXPECT_NEAR(distance(), framing.distance, 1e-4);
}

} // namespace
} // namespace velmora
