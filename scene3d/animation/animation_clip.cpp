/*
 * Holds named keyframe tracks and carries out whole-clip operations by passing them to each track
 * in turn. Editing the tracks does not change duration; resetDuration has to be called for that.
 */
#include "scene3d/animation/animation_clip.h"

#include <algorithm>
#include <atomic>

namespace scene3d {
namespace {
// Atomic so that clips made on several threads still get different ids.
std::atomic<std::uint64_t> g_nextClipId{1};
}

AnimationClip::AnimationClip(std::string clipName, float clipDuration,
                             std::vector<KeyframeTrack> clipTracks)
    : name(std::move(clipName)), duration(clipDuration), tracks(std::move(clipTracks)),
      _id(g_nextClipId++) {
    // Runs after tracks is set, as resetDuration reads it; a given duration of 0 is kept.
    if (duration < 0.0f) {
        resetDuration();
    }
}

AnimationClip& AnimationClip::resetDuration() {
    float last = 0.0f;
    for (const KeyframeTrack& track : tracks) {
        if (!track.times.empty()) {
            // Relies on keys in ascending order, which validate checks; with no keys the result is
            // 0.
            last = std::max(last, track.times.back());
        }
    }
    duration = last;
    return *this;
}

AnimationClip& AnimationClip::trim() {
    for (KeyframeTrack& track : tracks) {
        track.trim(0.0f, duration);
    }
    return *this;
}

AnimationClip& AnimationClip::optimize() {
    for (KeyframeTrack& track : tracks) {
        track.optimize();
    }
    return *this;
}

std::string AnimationClip::validate() const {
    for (const KeyframeTrack& track : tracks) {
        if (std::string reason = track.validate(); !reason.empty()) {
            return reason;
        }
    }
    return {};
}

std::shared_ptr<AnimationClip> AnimationClip::clone() const {
    return std::make_shared<AnimationClip>(name, duration, tracks);
}

std::shared_ptr<AnimationClip>
AnimationClip::findByName(const std::vector<std::shared_ptr<AnimationClip>>& clips,
                          const std::string& wanted) {
    // Null entries are skipped, and the first of several equal names wins.
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const auto& clip) { return clip && clip->name == wanted; });
    return it != clips.end() ? *it : nullptr;
}

} // namespace scene3d
