#pragma once

#include "scene3d/animation/keyframe_track.h"

#include <vector>

namespace scene3d {

// How a smooth (Catmull-Rom like) track behaves before its first and after
// its last key: natural spline, flat, or continuing from the other end (loops).
enum class Ending { ZeroCurvature, ZeroSlope, WrapAround };

// Samples one track. Remembers the interval it found last, so playing
// forward or backward costs a comparison or two per sample. Holds a
// reference: the track must outlive the interpolant and keep its keys.
class Interpolant {
public:
    explicit Interpolant(const KeyframeTrack& track);

    // The value at `time` (getValueSize() floats), valid until the next call.
    const float* evaluate(double time);
    int valueSize() const { return _valueSize; }
    const KeyframeTrack& track() const { return *_track; }

    Ending endingStart = Ending::ZeroCurvature;
    Ending endingEnd = Ending::ZeroCurvature;

private:
    // Index i of the first key after `time`, 0 before the first key, count after the last.
    int findInterval(float time);
    void copyKey(int key);
    void discrete(int i1);
    void linear(int i1, float t);
    void smooth(int i1, float t);
    void cubicSpline(int i1, float t);
    void normalizeIfRotation();

    const KeyframeTrack* _track;
    int _valueSize;
    int _cachedIndex = 0;
    std::vector<float> _result;
};

} // namespace scene3d
