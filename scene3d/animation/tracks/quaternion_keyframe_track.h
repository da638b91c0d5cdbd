#pragma once

#include "scene3d/animation/keyframe_track.h"

namespace scene3d {

// A rotation per key as x, y, z, w ("Node.quaternion"); linear keys are
// slerped and spline results normalised.
class QuaternionKeyframeTrack final : public KeyframeTrack {
public:
    QuaternionKeyframeTrack(std::string name, std::vector<float> times, std::vector<float> values,
                            Interpolation interpolation = Interpolation::Linear)
        : KeyframeTrack(TrackKind::Quaternion, std::move(name), std::move(times), std::move(values),
                        interpolation) {}
};

} // namespace scene3d
