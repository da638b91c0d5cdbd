#pragma once

#include "scene3d/animation/keyframe_track.h"

namespace scene3d {

// One number per key (a component such as "Node.position[y]", or "Node.material.opacity").
class NumberKeyframeTrack final : public KeyframeTrack {
public:
    NumberKeyframeTrack(std::string name, std::vector<float> times, std::vector<float> values,
                        Interpolation interpolation = Interpolation::Linear)
        : KeyframeTrack(TrackKind::Number, std::move(name), std::move(times), std::move(values),
                        interpolation) {}
};

} // namespace scene3d
