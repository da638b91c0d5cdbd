#pragma once

#include "scene3d/animation/keyframe_track.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene3d {

// A named set of tracks played together, shared between mixers through
// std::shared_ptr. Copies (clone) copy the tracks with their interpolation.
class AnimationClip {
public:
    // A negative duration is taken from the last key of any track.
    AnimationClip(std::string name = {}, float duration = -1.0f,
                  std::vector<KeyframeTrack> tracks = {});

    std::uint64_t id() const { return _id; }

    std::string name;
    float duration;
    std::vector<KeyframeTrack> tracks;

    // Duration = the latest key time of all tracks.
    AnimationClip& resetDuration();
    // Cuts every track to [0, duration].
    AnimationClip& trim();
    AnimationClip& optimize();
    // Empty string when every track is valid, else the first reason.
    std::string validate() const;
    // A copy with its own identity.
    std::shared_ptr<AnimationClip> clone() const;

    static std::shared_ptr<AnimationClip>
    findByName(const std::vector<std::shared_ptr<AnimationClip>>& clips, const std::string& name);

private:
    std::uint64_t _id;
};

} // namespace scene3d
