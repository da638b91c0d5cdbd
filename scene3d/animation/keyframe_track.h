#pragma once

#include <string>
#include <vector>

namespace scene3d {

// How values between two keys are found. `CubicSpline` is glTF's Hermite
// spline: every key holds an in-tangent, the value and an out-tangent.
enum class Interpolation { Discrete, Linear, Smooth, CubicSpline };

// What a track's values are; decides the interpolation of rotations (slerp)
// and which properties the track may drive.
enum class TrackKind { Number, Vector, Quaternion };

// Key times (seconds, ascending) and flat key values for one property of one
// node, named "nodeName.property" (e.g. "Hips.quaternion", "Arm.position[x]").
// A plain value: copying a track copies its interpolation, so cubic-spline
// tangents stay meaningful in a copy.
class KeyframeTrack {
public:
    KeyframeTrack(TrackKind kind, std::string name, std::vector<float> times,
                  std::vector<float> values, Interpolation interpolation);

    TrackKind kind() const { return _kind; }
    Interpolation interpolation() const { return _interpolation; }
    // Throws std::invalid_argument when the values cannot hold that layout
    // (a cubic spline needs three entries per key and component).
    void setInterpolation(Interpolation interpolation);

    std::string name;
    std::vector<float> times;
    std::vector<float> values;

    // Components of one sampled value (3 for a position, 4 for a quaternion).
    int getValueSize() const;
    // Floats stored per key: the value size, three times it for a cubic spline.
    int keyStride() const;
    // The value at `time`, holding the first and last keys outside them.
    std::vector<float> evaluate(double time) const;

    // Key times moved by `seconds`; scaled by `factor` (cubic tangents are
    // rescaled too, so the curve keeps its shape).
    KeyframeTrack& shift(float seconds);
    KeyframeTrack& scale(float factor);
    // Keeps the keys inside [start, end] (at least one key stays).
    KeyframeTrack& trim(float start, float end);
    // Drops keys that repeat their neighbours (not for cubic splines or smooth tracks).
    KeyframeTrack& optimize();
    // Empty string when valid, else the reason (times not ascending, values not matching).
    std::string validate() const;

private:
    TrackKind _kind;
    Interpolation _interpolation;
};

} // namespace scene3d
