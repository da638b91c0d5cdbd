/*
 * Turns one gesture into the numbers of a throw: the clamped strength scales height, speed, spin
 * and shake, and three seeded draws add small variations. A tap gets a soft toss that strength
 * does not change; it is only stored in the plan.
 */
#include "app/dice/dice_launch_plan.h"

#include "app/tactile/seeded_random.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// NaN would slip through std::clamp unchanged and on into the physics.
double clampFinite(double value, double low, double high) {
    // Infinities end at a bound, and the 0 used for NaN lies inside both ranges passed here.
    return std::clamp(std::isnan(value) ? 0.0 : value, low, high);
}

} // namespace

DiceLaunchPlan DiceLaunchPlan::fromGesture(const GestureStrength& gesture, QPointF heldPoint,
                                           int presentationSeed, const DiceTableView& view) {
    SeededRandom random(presentationSeed);
    const double s = clampFinite(gesture.normalized, 0.0, 1.0);
    const double base = view.planarAngleFor(gesture.direction);

    // Aim is drawn first, then speed and spin in either branch; another order would change the
    // throw a seed gives.
    const double aimJitter = random.nextDouble();
    const double ox = clampFinite(heldPoint.x(), -1.0, 1.0);
    const double oz = clampFinite(heldPoint.y(), -1.0, 1.0);

    DiceLaunchPlan plan;
    double jitter = 0.0;
    if (gesture.tier == GestureTier::tap) {
        const double r2 = random.nextDouble();
        const double r3 = random.nextDouble();
        plan.dropHeight = 4.2;
        plan.throwSpeed = 4.0 + r2;
        plan.liftSpeed = 12.0;
        plan.spinRate = 9.0 + 3.0 * r3;
        plan.minImpacts = 1;
        plan.cameraShake = 0.06;
        jitter = 0.35;
    } else {
        // The exponent above 1 holds back weaker strokes: strength 0.5 gives u of about 0.45 and a
        // throw speed near 21 before the random part.
        const double u = std::pow(s, 1.15);
        const double r2 = random.nextDouble();
        const double r3 = random.nextDouble();
        plan.dropHeight = 4.3 + 1.2 * u;
        plan.throwSpeed = 12.0 + 20.0 * u + 0.8 * r2;
        plan.liftSpeed = 16.0 + 14.0 * u;
        plan.spinRate = 13.0 + 28.0 * u + 3.0 * r3;
        // std::round takes halves away from zero.
        plan.minImpacts = 1 + int(std::round(5.0 * s));
        plan.cameraShake = 0.1 + 0.9 * s;
        jitter = 0.22;
    }
    plan.strength = s;
    plan.offsetX = 5.5 * ox;
    plan.offsetZ = 3.8 * oz;
    plan.yaw = base + (2.0 * aimJitter - 1.0) * jitter;
    return plan;
}

// The copy carries over strength, offsets and yaw; the rest is replaced by constants.
DiceLaunchPlan DiceLaunchPlan::reducedMotionPlan() const {
    DiceLaunchPlan plan = *this;
    plan.dropHeight = 8.0;
    plan.throwSpeed = 0.8;
    plan.liftSpeed = 12.0;
    plan.spinRate = 5.0;
    plan.minImpacts = 0;
    plan.cameraShake = 0.0;
    return plan;
}

} // namespace velmora
