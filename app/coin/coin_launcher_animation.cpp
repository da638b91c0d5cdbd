/*
 * Computes the launcher's thumb angle, hand pose and spring scale from timers and strength,
 * keeping no state of its own. The curves are meant to be played in order and join up: the strike
 * starts at the wind-up's full amplitude, and the recoil starts from the angle where the strike
 * ends and returns to rest.
 */
#include "app/coin/coin_launcher_animation.h"

#include "app/ui/effects/effect_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::coin_launcher {

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kReleaseDrop = -0.1;

// Reaches 1 at peakFraction of the wind-up and holds there. With a peakFraction of 0.8, 40% of the
// way through gives 0.5.
double windupQ(double windupTime, const CoinStageTiming& timing) {
    const double p = std::clamp(windupTime / timing.windup, 0.0, 1.0);
    return std::min(p / timing.peakFraction, 1.0);
}

// From -0.28 at strength 0 to -0.46 at strength 1; shared by strike and recoil so that they meet.
double strikeEnd(double strength) { return -0.28 - 0.18 * strength; }

double recoilProgress(double airborneTime, bool reducedMotion) {
    return std::clamp(airborneTime / (reducedMotion ? 0.1 : 0.36), 0.0, 1.0);
}
} // namespace

double heldThumb(double heldBend) { return 0.5 * heldBend; }

double easeHeldBend(double heldBend, double bendTarget) {
    const double next = heldBend + (bendTarget - heldBend) * 0.45;
    // Going from 0 to 1 gives 0.45, then 0.6975. The snap within 0.002 ends an approach that would
    // otherwise creep on.
    return std::abs(bendTarget - next) < 0.002 ? bendTarget : next;
}

double windupThumb(double windupTime, double strength, const CoinStageTiming& timing) {
    return coinWindupAmplitude(strength) * std::sin(windupQ(windupTime, timing) * kHalfPi);
}

CoinHandPose windupHand(double windupTime, const CoinStageTiming& timing, bool reducedMotion) {
    CoinHandPose pose;
    if (!reducedMotion) {
        const double dip = -0.035 * std::sin(windupQ(windupTime, timing) * kHalfPi);
        pose.rotationZ = dip;
        pose.y = dip;
    }
    return pose;
}

double strikeThumb(double s, double strength) {
    s = std::clamp(s, 0.0, 1.0);
    const double start = coinWindupAmplitude(strength);
    const double low = kReleaseDrop;
    // Speeds up with the square of f towards the release angle of -0.1, where the second part
    // takes over without a jump.
    if (s < CoinStageTiming::releaseAt) {
        const double f = s / CoinStageTiming::releaseAt;
        return start + (low - start) * f * f;
    }
    const double f = (s - CoinStageTiming::releaseAt) / (1.0 - CoinStageTiming::releaseAt);
    return low + (strikeEnd(strength) - low) * effects::easeOutCubic(f);
}

double recoilThumb(double airborneTime, double strength, bool reducedMotion) {
    const double r = recoilProgress(airborneTime, reducedMotion);
    if (r >= 1.0) {
        return 0.0;
    }
    return strikeEnd(strength) * (1.0 - effects::easeOutBack(r));
}

CoinHandPose recoilHand(double airborneTime, double strength, bool reducedMotion) {
    CoinHandPose pose;
    const double r = recoilProgress(airborneTime, reducedMotion);
    if (r >= 1.0 || reducedMotion) {
        return pose;
    }
    const double bob = 0.055 * std::sin(std::numbers::pi * r);
    pose.rotationZ = bob * (0.5 * strength + 0.5);
    pose.y = bob;
    return pose;
}

double advanceHandExit(double progress, double dt, bool reducedMotion) {
    // A full exit takes 0.35 seconds, or 0.01 with reduced motion, which a single 60 Hz frame
    // already covers.
    return std::min(1.0, progress + dt / (reducedMotion ? 0.01 : 0.35));
}

CoinHandPose exitHand(double progress) {
    const double e = effects::easeOutCubic(std::clamp(progress, 0.0, 1.0));
    CoinHandPose pose;
    pose.x = 3.6 * e;
    pose.y = -1.6 * e;
    pose.rotationZ = -0.35 * e;
    pose.visible = progress < 1.0;
    return pose;
}

double springScaleY(double thumbOffset) {
    // A thumb at 0.5 squeezes the spring to 0.53 of its height; one at -0.2 or below stretches it
    // to 1.1 at most.
    const double a = thumbOffset / 0.5;
    if (a >= 0.0) {
        return 1.0 - 0.47 * std::clamp(a, 0.0, 1.0);
    }
    return 1.0 + 0.25 * std::clamp(-a, 0.0, 0.4);
}

} // namespace velmora::coin_launcher
