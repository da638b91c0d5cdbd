#pragma once

#include "app/coin/coin_stage_timing.h"

namespace velmora {

// The hand's pose relative to where the model puts it: its z tilt and offset.
struct CoinHandPose {
    double rotationZ = 0.0;
    double x = 0.0;
    double y = 0.0;
    bool visible = true;
};

// Thumb angles (radians, relative to the rest angle) and hand poses of the
// launcher through one flip, as functions of the stage's timers.
namespace coin_launcher {

// Idle: the thumb follows the user's pull.
double heldThumb(double heldBend);
// heldBend moved one frame toward bendTarget.
double easeHeldBend(double heldBend, double bendTarget);

// Wind-up: the thumb winds back; without reduced motion the hand dips with it.
double windupThumb(double windupTime, double strength, const CoinStageTiming& timing);
CoinHandPose windupHand(double windupTime, const CoinStageTiming& timing, bool reducedMotion);

// Strike at s = 0..1 of its length: falls to the release angle, then past it.
double strikeThumb(double s, double strength);

// Recoil after the strike, `airborneTime` seconds in.
double recoilThumb(double airborneTime, double strength, bool reducedMotion);
CoinHandPose recoilHand(double airborneTime, double strength, bool reducedMotion);

// Hand exit: the next progress after dt, and the pose at a progress.
double advanceHandExit(double progress, double dt, bool reducedMotion);
CoinHandPose exitHand(double progress);

// The spring's y scale for a thumb `thumbOffset` radians past rest.
double springScaleY(double thumbOffset);

} // namespace coin_launcher

} // namespace velmora
