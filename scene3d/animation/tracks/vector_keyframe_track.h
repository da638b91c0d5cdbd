/*
 * Presets the Vector kind on a KeyframeTrack and adds no state of its own, so copying it into a
 * plain KeyframeTrack loses nothing.
 */
#pragma once

#include "scene3d/animation/keyframe_track.h"

namespace scene3d {

// A vector per key ("Node.position", "Node.scale").
class VectorKeyframeTrack final : public KeyframeTrack {
public:
    VectorKeyframeTrack(std::string name, std::vector<float> times, std::vector<float> values,
                        Interpolation interpolation = Interpolation::Linear)
        : KeyframeTrack(TrackKind::Vector, std::move(name), std::move(times), std::move(values),
                        interpolation) {}
};

} // namespace scene3d
