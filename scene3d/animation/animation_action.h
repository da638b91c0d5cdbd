#pragma once

#include "scene3d/math/interpolant.h"

#include <limits>
#include <memory>
#include <vector>

namespace scene3d {

class AnimationClip;
class AnimationMixer;
class Object3D;
class PropertyMixer;

enum class LoopMode { Once, Repeat, PingPong };

// One clip playing on one root, scheduled by its mixer: time, speed, weight,
// looping and fades. Made and owned by AnimationMixer::clipAction; valid
// until the mixer uncaches it or is destroyed.
class AnimationAction {
public:
    static constexpr int kInfinite = std::numeric_limits<int>::max();

    AnimationAction(const AnimationAction&) = delete;
    AnimationAction& operator=(const AnimationAction&) = delete;
    ~AnimationAction();

    // Schedules the action on its mixer (it starts moving with the next update).
    AnimationAction& play();
    // Takes it off the mixer (its properties get their original values back) and resets it.
    AnimationAction& stop();
    // Back to time 0, enabled, not paused, no fade or warp pending.
    AnimationAction& reset();
    bool isRunning() const;
    bool isScheduled() const;
    // Waits until the mixer's time reaches `mixerTime`.
    AnimationAction& startAt(double mixerTime);
    // `repetitions` counts plays for Repeat and PingPong; Once plays one.
    AnimationAction& setLoop(LoopMode mode, int repetitions);

    AnimationAction& setEffectiveWeight(float weight);
    // The weight of the last update, fades included (0 while disabled).
    float getEffectiveWeight() const { return _effectiveWeight; }
    AnimationAction& fadeIn(float duration);
    AnimationAction& fadeOut(float duration);
    // Fades `fadeOutAction` out and this one in over `duration`; with `warp`
    // the speeds also blend so the two clips' lengths match during the fade.
    AnimationAction& crossFadeFrom(AnimationAction& fadeOutAction, float duration, bool warp);
    AnimationAction& crossFadeTo(AnimationAction& fadeInAction, float duration, bool warp);
    AnimationAction& stopFading();

    AnimationAction& setEffectiveTimeScale(float timeScale);
    float getEffectiveTimeScale() const { return _effectiveTimeScale; }
    // Sets the time scale so one play of the clip lasts `seconds`.
    AnimationAction& setDuration(float seconds);
    AnimationAction& syncWith(const AnimationAction& action);
    // Slows to a stop over `duration`.
    AnimationAction& halt(float duration);
    AnimationAction& warp(float startTimeScale, float endTimeScale, float duration);
    AnimationAction& stopWarping();

    AnimationMixer& getMixer() const { return *_mixer; }
    const std::shared_ptr<AnimationClip>& getClip() const { return _clip; }
    Object3D& getRoot() const { return *_root; }

    LoopMode loop = LoopMode::Repeat;
    int repetitions = kInfinite;
    // Local time in the clip, seconds.
    double time = 0.0;
    float timeScale = 1.0f;
    float weight = 1.0f;
    bool paused = false;
    bool enabled = true;
    // Holds the last frame when a finite action ends, instead of disabling it.
    bool clampWhenFinished = false;
    bool zeroSlopeAtStart = true;
    bool zeroSlopeAtEnd = true;

private:
    friend class AnimationMixer;
    // A linear ramp between two mixer times, held outside them.
    struct Ramp {
        double start = 0.0;
        double end = 0.0;
        float from = 0.0f;
        float to = 0.0f;
        float at(double t) const;
    };

    AnimationAction(AnimationMixer& mixer, std::shared_ptr<AnimationClip> clip, Object3D& root);
    void update(double mixerTime, double deltaTime, int timeDirection, int accuIndex);
    float updateWeight(double mixerTime);
    float updateTimeScale(double mixerTime);
    double updateTime(double deltaTime);
    void setEndings(bool atStart, bool atEnd, bool pingPong);
    AnimationAction& scheduleFading(float duration, float weightNow, float weightThen);

    AnimationMixer* _mixer;
    std::shared_ptr<AnimationClip> _clip;
    Object3D* _root;
    std::vector<Interpolant> _interpolants;
    // One per track; null for tracks that bind to nothing under the root.
    std::vector<PropertyMixer*> _bindings;
    bool _active = false;
    int _loopCount = -1;
    bool _hasStartTime = false;
    double _startTime = 0.0;
    bool _fading = false;
    Ramp _weightRamp;
    bool _warping = false;
    Ramp _timeScaleRamp;
    float _effectiveWeight = 1.0f;
    float _effectiveTimeScale = 1.0f;
};

} // namespace scene3d
