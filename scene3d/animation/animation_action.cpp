/*
 * Turns mixer time into a position in the clip and a blend weight, then feeds the sampled track
 * values to PropertyMixer objects that other actions may share. In update, a pending start time
 * trims the step, the speed ramp scales it, updateTime moves and wraps the local time, and
 * updateWeight gives the weight for the samples. Being scheduled is separate from enabled and
 * paused: a finished action stays on the mixer's list until it is stopped or uncached.
 */
#include "scene3d/animation/animation_action.h"

#include "scene3d/animation/animation_clip.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/animation/property_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scene3d {

// The two early returns leave start < t < end for the division, so a ramp of zero length cannot
// divide by zero. A ramp from 0 to 1 between 2 s and 4 s gives 0.25 at 2.5 s.
float AnimationAction::Ramp::at(double t) const {
    if (t <= start) {
        return from;
    }
    if (t >= end) {
        return to;
    }
    const double alpha = (t - start) / (end - start);
    return static_cast<float>(from + (to - from) * alpha);
}

// The clip must not be null, which clipAction checks. Each action has its own interpolants because
// setEndings writes its ending modes into them.
AnimationAction::AnimationAction(AnimationMixer& mixer, std::shared_ptr<AnimationClip> clip,
                                 Object3D& root)
    : _mixer(&mixer), _clip(std::move(clip)), _root(&root) {
    _interpolants.reserve(_clip->tracks.size());
    for (const KeyframeTrack& track : _clip->tracks) {
        _interpolants.emplace_back(track);
    }
}

AnimationAction::~AnimationAction() = default;

// Leaves paused, enabled and time alone, so a finished action needs reset() before it moves again.
AnimationAction& AnimationAction::play() {
    _mixer->activate(*this);
    return *this;
}

AnimationAction& AnimationAction::stop() {
    _mixer->deactivate(*this);
    return reset();
}

AnimationAction& AnimationAction::reset() {
    paused = false;
    enabled = true;
    time = 0.0;
    // -1 marks an action that has not begun, so the next moving update picks the interpolant
    // endings afresh.
    _loopCount = -1;
    _hasStartTime = false;
    return stopFading().stopWarping();
}

bool AnimationAction::isRunning() const {
    return enabled && !paused && timeScale != 0.0f && !_hasStartTime && _active;
}

bool AnimationAction::isScheduled() const {
    return _active;
}

AnimationAction& AnimationAction::startAt(double mixerTime) {
    _hasStartTime = true;
    _startTime = mixerTime;
    return *this;
}

AnimationAction& AnimationAction::setLoop(LoopMode mode, int count) {
    loop = mode;
    repetitions = count;
    return *this;
}

// Cancels a fade, since its ramp would multiply the new weight in the next update.
AnimationAction& AnimationAction::setEffectiveWeight(float w) {
    weight = w;
    _effectiveWeight = enabled ? w : 0.0f;
    return stopFading();
}

AnimationAction& AnimationAction::fadeIn(float duration) {
    return scheduleFading(duration, 0.0f, 1.0f);
}

AnimationAction& AnimationAction::fadeOut(float duration) {
    return scheduleFading(duration, 1.0f, 0.0f);
}

AnimationAction& AnimationAction::crossFadeFrom(AnimationAction& fadeOutAction, float duration,
                                                bool warpSpeeds) {
    fadeOutAction.fadeOut(duration);
    fadeIn(duration);
    if (warpSpeeds) {
        const float fadeInDuration = _clip->duration;
        const float fadeOutDuration = fadeOutAction._clip->duration;
        // For a 2 s clip fading in over a 4 s one, the outgoing speed goes from 1 to 2 and the
        // incoming from 0.5 to 1, so one pass of either takes 4 s at first and 2 s at the end.
        if (fadeInDuration > 0.0f && fadeOutDuration > 0.0f) {
            fadeOutAction.warp(1.0f, fadeOutDuration / fadeInDuration, duration);
            warp(fadeInDuration / fadeOutDuration, 1.0f, duration);
        }
    }
    return *this;
}

AnimationAction& AnimationAction::crossFadeTo(AnimationAction& fadeInAction, float duration,
                                              bool warpSpeeds) {
    fadeInAction.crossFadeFrom(*this, duration, warpSpeeds);
    return *this;
}

AnimationAction& AnimationAction::stopFading() {
    _fading = false;
    return *this;
}

AnimationAction& AnimationAction::setEffectiveTimeScale(float scale) {
    timeScale = scale;
    _effectiveTimeScale = paused ? 0.0f : scale;
    return stopWarping();
}

AnimationAction& AnimationAction::setDuration(float seconds) {
    if (seconds > 0.0f) {
        timeScale = _clip->duration / seconds;
    }
    return stopWarping();
}

AnimationAction& AnimationAction::syncWith(const AnimationAction& action) {
    time = action.time;
    timeScale = action.timeScale;
    return stopWarping();
}

// Starts from the current effective speed; once the ramp has passed its end at 0, updateTimeScale
// pauses the action.
AnimationAction& AnimationAction::halt(float duration) {
    return warp(_effectiveTimeScale, 0.0f, duration);
}

AnimationAction& AnimationAction::warp(float startTimeScale, float endTimeScale, float duration) {
    // Stored relative to timeScale, which the ramp multiplies.
    const float base = timeScale != 0.0f ? timeScale : 1.0f;
    _warping = true;
    // With timeScale 2, warp(1, 3, 5) stores 0.5 to 1.5, which plays as speeds 1 to 3.
    _timeScaleRamp = {_mixer->time, _mixer->time + duration, startTimeScale / base,
                      endTimeScale / base};
    return *this;
}

AnimationAction& AnimationAction::stopWarping() {
    _warping = false;
    return *this;
}

AnimationAction& AnimationAction::scheduleFading(float duration, float weightNow,
                                                 float weightThen) {
    _fading = true;
    // The ramp multiplies weight, so an action of weight 0.5 fades in to 0.5, not to 1.
    _weightRamp = {_mixer->time, _mixer->time + duration, weightNow, weightThen};
    return *this;
}

void AnimationAction::update(double mixerTime, double deltaTime, int timeDirection, int accuIndex) {
    if (!enabled) {
        updateWeight(mixerTime);
        return;
    }
    if (_hasStartTime) {
        const double running = (mixerTime - _startTime) * timeDirection;
        if (running < 0.0 || timeDirection == 0) {
            // Still waiting: a zero step holds the current pose, which is blended in at its weight
            // all the same.
            deltaTime = 0.0;
        } else {
            _hasStartTime = false;
            // Keeps just the part of the step after the start: with a start at 10 s, an update
            // reaching 10.2 s advances 0.2 s, however long the step was.
            deltaTime = timeDirection * running;
        }
    }
    deltaTime *= updateTimeScale(mixerTime);
    const double clipTime = updateTime(deltaTime);
    // Runs after updateTime so that an action disabled by finishing gets weight 0 in this same
    // update.
    const float w = updateWeight(mixerTime);
    // A listener may have stopped this action while its finished event ran.
    if (w <= 0.0f || !_active) {
        return;
    }
    for (std::size_t j = 0; j < _bindings.size(); ++j) {
        PropertyMixer* binding = _bindings[j];
        if (binding == nullptr) {
            continue;
        }
        const float* value = _interpolants[j].evaluate(clipTime);
        std::copy(value, value + binding->valueSize(), binding->incoming());
        binding->accumulate(accuIndex, w);
    }
}

float AnimationAction::updateWeight(double mixerTime) {
    float w = 0.0f;
    if (enabled) {
        w = weight;
        if (_fading) {
            const float ramp = _weightRamp.at(mixerTime);
            w *= ramp;
            // At exactly the end the ramp gives its final value but the fade stays pending; an
            // update past the end closes it, and a fade that ended at 0 disables the action.
            if (mixerTime > _weightRamp.end) {
                stopFading();
                if (ramp == 0.0f) {
                    enabled = false;
                }
            }
        }
    }
    _effectiveWeight = w;
    return w;
}

float AnimationAction::updateTimeScale(double mixerTime) {
    float scale = 0.0f;
    if (!paused) {
        scale = timeScale;
        if (_warping) {
            scale *= _timeScaleRamp.at(mixerTime);
            if (mixerTime > _timeScaleRamp.end) {
                stopWarping();
                if (scale == 0.0f) {
                    paused = true;
                } else {
                    // Makes the ramp's final speed permanent, so playback does not jump back when
                    // the warp ends.
                    timeScale = scale;
                }
            }
        }
    }
    _effectiveTimeScale = scale;
    return scale;
}

double AnimationAction::updateTime(double deltaTime) {
    const double duration = _clip->duration;
    double t = time + deltaTime;
    std::int64_t loopCount = _loopCount;
    const bool pingPong = loop == LoopMode::PingPong;
    if (deltaTime == 0.0) {
        if (loopCount == -1) {
            return t;
        }
        return pingPong && (loopCount & 1) == 1 ? duration - t : t;
    }
    if (loop == LoopMode::Once) {
        if (loopCount == -1) {
            _loopCount = 0;
            setEndings(true, true, false);
        }
        if (t < duration && t >= 0.0) {
            time = t;
            return t;
        }
        t = t >= duration ? duration : 0.0;
        if (clampWhenFinished) {
            paused = true;
        } else {
            enabled = false;
        }
        // The state is final before the event goes out, so a listener may reset or restart the
        // action and its changes are kept.
        time = t;
        _mixer->dispatch({AnimationEvent::Type::Finished, this, deltaTime < 0.0 ? -1 : 1, 0});
        return t;
    }
    // A clip without length has no passes to count and would divide by zero below.
    if (duration <= 0.0) {
        time = 0.0;
        return 0.0;
    }
    if (loopCount == -1) {
        if (deltaTime >= 0.0) {
            loopCount = 0;
            setEndings(true, repetitions == 0, pingPong);
        } else {
            // Starting backward at the end: the first pass counts as a loop already begun.
            setEndings(repetitions == 0, true, pingPong);
        }
    }
    if (t >= duration || t < 0.0) {
        // With duration 2 and t = 6.5, loopDelta is 3 and t becomes 0.5. With t = -0.5 the floor
        // gives -1 and t becomes 1.5, so backward play comes in from the end.
        const auto loopDelta = static_cast<std::int64_t>(std::floor(t / duration));
        t -= duration * static_cast<double>(loopDelta);
        // Saturates so that the cast to int cannot overflow.
        loopCount = std::min<std::int64_t>(loopCount + std::llabs(loopDelta), kInfinite);
        const std::int64_t pending = static_cast<std::int64_t>(repetitions) - loopCount;
        if (pending <= 0) {
            if (clampWhenFinished) {
                paused = true;
            } else {
                enabled = false;
            }
            t = deltaTime > 0.0 ? duration : 0.0;
            time = t;
            _loopCount = static_cast<int>(loopCount);
            _mixer->dispatch({AnimationEvent::Type::Finished, this, deltaTime > 0.0 ? 1 : -1, 0});
        } else {
            // One pass left: the side it runs towards gets the ending its zero-slope flag asks
            // for, while the side it came from still wraps.
            if (pending == 1) {
                const bool atStart = deltaTime < 0.0;
                setEndings(atStart, !atStart, pingPong);
            } else {
                setEndings(false, false, pingPong);
            }
            _loopCount = static_cast<int>(loopCount);
            time = t;
            _mixer->dispatch(
                {AnimationEvent::Type::Loop, this, 1,
                 static_cast<int>(std::clamp<std::int64_t>(loopDelta, -kInfinite, kInfinite))});
        }
    } else {
        _loopCount = static_cast<int>(loopCount);
        time = t;
    }
    // The stored time is not mirrored; odd ping-pong passes are turned round just for sampling, so
    // 0.5 s of a 2 s clip samples 1.5 s.
    if (pingPong && (loopCount & 1) == 1) {
        return duration - t;
    }
    return t;
}

// A side where playback starts or stops gets zero slope or zero curvature as its flag asks, and a
// side that meets another pass wraps around. Ping-pong turns back at both sides, so it uses zero
// slope there.
void AnimationAction::setEndings(bool atStart, bool atEnd, bool pingPong) {
    Ending start = Ending::ZeroSlope;
    Ending end = Ending::ZeroSlope;
    if (!pingPong) {
        start = atStart ? (zeroSlopeAtStart ? Ending::ZeroSlope : Ending::ZeroCurvature)
                        : Ending::WrapAround;
        end = atEnd ? (zeroSlopeAtEnd ? Ending::ZeroSlope : Ending::ZeroCurvature)
                    : Ending::WrapAround;
    }
    for (Interpolant& interpolant : _interpolants) {
        interpolant.endingStart = start;
        interpolant.endingEnd = end;
    }
}

} // namespace scene3d
