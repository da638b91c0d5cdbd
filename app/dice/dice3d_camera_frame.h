#pragma once

#include "app/dice/dice3d_phase.h"
#include "app/dice/dice_spec.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <vector>

namespace velmora {

// Radius of die `index` for framing and shadows: its world scale times 0.48
// (d8), 0.5 (d20) or 0.44 (d6, d12).
double diceDieRadius(const DiceSpec& spec, int index);

// What the framing reads of the stage.
struct Dice3dFramingInput {
    DiceSpec spec = DiceSpec::d6();
    std::vector<glm::vec3> diePositions;
    Dice3dPhase phase = Dice3dPhase::idle;
    std::optional<std::array<double, 6>> trajectoryBox;
    double planStrength = 0.0;
    bool centerFraming = false;
    double targetHeight = 1.0;
    double distanceScale = 1.0;
    double fovDegrees = 52.0;
    double viewWidth = 1.0;
    double viewHeight = 1.0;
};

// Where the camera looks and from how far.
struct Dice3dCameraFrame {
    glm::dvec3 target{0.0};
    double distance = 0.0;
    // The framing radius R (never below 6).
    double radius = 0.0;
};

Dice3dCameraFrame diceCameraFrame(const Dice3dFramingInput& input);

// Distance from `target` to the farthest corner of the box.
double diceCameraRadiusForBounds(const glm::dvec3& lo, const glm::dvec3& hi,
                                 const glm::dvec3& target);

// The share of the way the camera moves this frame: 0 for a delta that is not
// a positive finite number, the delta capped at 0.05 s.
double diceCameraFollowAlpha(double delta, double rate);

// 8.4 while rolling, 7 while settling, 9.2 otherwise.
double diceCameraFollowRate(Dice3dPhase phase);

// The default camera direction: behind the table (+z), `elevationDegrees` up.
glm::dvec3 diceCameraDirection(double elevationDegrees);

// The shake offset at stage clock t for amplitude `shake` and the plan's
// camera shake; zero below 0.003 or with reduced motion.
glm::dvec3 diceShakeOffset(double shake, double cameraShake, double t, bool reducedMotion);

} // namespace velmora
