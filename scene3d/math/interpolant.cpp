/*
 * Samples a keyframe track at a given time into a buffer owned by the interpolant. evaluate()
 * finds the interval around the time, starting from the one used last, and then hands it to the
 * routine for the track's interpolation mode. Times outside the keys take the first or last value,
 * so the blending routines run only between two existing keys. Since the cached interval and the
 * result buffer change on each call, one interpolant must not be shared between threads without
 * locking.
 */
#include "scene3d/math/interpolant.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace scene3d {

// Keeps a pointer to the track and fixes the buffer size here, so the track's value size must not
// change afterwards.
Interpolant::Interpolant(const KeyframeTrack& track)
    : _track(&track), _valueSize(std::max(1, track.getValueSize())),
      _result(static_cast<std::size_t>(_valueSize), 0.0f) {}

// Key times must be in ascending order. With times 0, 1, 2, a time of 1 returns 2, because a time
// equal to a key belongs to the interval that starts there.
int Interpolant::findInterval(float t) {
    const std::vector<float>& times = _track->times;
    const int count = static_cast<int>(times.size());
    // Keeps the cached index within the bounds of the current key list.
    int i1 = std::clamp(_cachedIndex, 0, count);
    auto fits = [&](int i) {
        const bool afterPrevious = i == 0 || times[static_cast<std::size_t>(i - 1)] <= t;
        const bool beforeNext = i == count || t < times[static_cast<std::size_t>(i)];
        return afterPrevious && beforeNext;
    };
    // Playback moves by small steps: try the cached interval and its neighbours first.
    if (!fits(i1)) {
        if (i1 < count && fits(i1 + 1)) {
            ++i1;
        } else if (i1 > 0 && fits(i1 - 1)) {
            --i1;
        } else {
            // After a jump, a binary search finds the first key later than t, the same answer
            // fits() accepts.
            i1 = static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
        }
    }
    _cachedIndex = i1;
    return i1;
}

const float* Interpolant::evaluate(double time) {
    const int count = static_cast<int>(_track->times.size());
    // A track without keys yields zeros, and copyKey() is never asked for a key that does not
    // exist.
    if (count == 0) {
        std::fill(_result.begin(), _result.end(), 0.0f);
        return _result.data();
    }
    const float t = static_cast<float>(time);
    const int i1 = findInterval(t);
    if (i1 == 0) {
        copyKey(0);
    } else if (i1 == count) {
        copyKey(count - 1);
    } else if (_track->times[static_cast<std::size_t>(i1 - 1)] ==
               _track->times[static_cast<std::size_t>(i1)]) {
        copyKey(i1);
    } else {
        switch (_track->interpolation()) {
        case Interpolation::Discrete:
            discrete(i1);
            break;
        case Interpolation::Linear:
            linear(i1, t);
            break;
        case Interpolation::Smooth:
            smooth(i1, t);
            break;
        case Interpolation::CubicSpline:
            cubicSpline(i1, t);
            break;
        }
    }
    return _result.data();
}

void Interpolant::copyKey(int key) {
    const int stride = _track->keyStride();
    // A spline key is in-tangent, value, out-tangent: the value sits in the middle.
    const int offset =
        key * stride + (_track->interpolation() == Interpolation::CubicSpline ? _valueSize : 0);
    for (int i = 0; i < _valueSize; ++i) {
        _result[static_cast<std::size_t>(i)] = _track->values[static_cast<std::size_t>(offset + i)];
    }
}

void Interpolant::discrete(int i1) {
    // Holds the earlier key until the next key's time is reached.
    copyKey(i1 - 1);
}

void Interpolant::linear(int i1, float t) {
    const float t0 = _track->times[static_cast<std::size_t>(i1 - 1)];
    const float t1 = _track->times[static_cast<std::size_t>(i1)];
    // findInterval() gives t0 <= t < t1, so the divisor is positive and alpha starts at 0.
    const float alpha = (t - t0) / (t1 - t0);
    const float* v0 = _track->values.data() + static_cast<std::size_t>((i1 - 1) * _valueSize);
    const float* v1 = v0 + _valueSize;
    // Rotations are stored as x, y, z, w and need a spherical blend: mixing the components one by
    // one would change the length and turn at an uneven speed.
    if (_track->kind() == TrackKind::Quaternion && _valueSize == 4) {
        const glm::quat q0(v0[3], v0[0], v0[1], v0[2]);
        const glm::quat q1(v1[3], v1[0], v1[1], v1[2]);
        const glm::quat q = glm::slerp(q0, q1, alpha);
        _result = {q.x, q.y, q.z, q.w};
        return;
    }
    for (int i = 0; i < _valueSize; ++i) {
        _result[static_cast<std::size_t>(i)] = v0[i] + (v1[i] - v0[i]) * alpha;
    }
}

// Catmull-Rom like cubic through the keys, with the chosen endings.
void Interpolant::smooth(int i1, float t) {
    const std::vector<float>& pp = _track->times;
    const int count = static_cast<int>(pp.size());
    const float t0 = pp[static_cast<std::size_t>(i1 - 1)];
    const float t1 = pp[static_cast<std::size_t>(i1)];
    // The curve also needs the keys on either side of the interval; at the ends of the track a
    // substitute key and time stand in.
    int iPrev = i1 - 2;
    int iNext = i1 + 1;
    float tPrev = 0.0f, tNext = 0.0f;
    if (iPrev < 0) {
        switch (endingStart) {
        case Ending::ZeroSlope:
            // Mirrors the next key to before t0. With an equal gap wP is 0.5, and the terms in v1
            // cancel in the starting slope, leaving it flat.
            iPrev = i1;
            tPrev = 2.0f * t0 - t1;
            break;
        case Ending::WrapAround:
            // In a loop the last key stands for the same moment as the first, so the one before it
            // comes earlier: times 0, 1, 3 give tPrev = 0 + 1 - 3 = -2.
            iPrev = count - 2;
            tPrev =
                t0 + pp[static_cast<std::size_t>(iPrev)] - pp[static_cast<std::size_t>(count - 1)];
            break;
        case Ending::ZeroCurvature:
            // Makes wP = -0.5, so the curve leaves t0 with the slope of the straight line to the
            // next key.
            iPrev = i1;
            tPrev = t1;
            break;
        }
    } else {
        tPrev = pp[static_cast<std::size_t>(iPrev)];
    }
    if (iNext >= count) {
        switch (endingEnd) {
        case Ending::ZeroSlope:
            iNext = i1;
            tNext = 2.0f * t1 - t0;
            break;
        case Ending::WrapAround:
            iNext = 1;
            // Index 1 exists because this routine needs an interval, hence at least two keys.
            // Times 0, 1, 3 give tNext = 3 + 1 - 0 = 4.
            tNext = t1 + pp[1] - pp[0];
            break;
        case Ending::ZeroCurvature:
            iNext = i1 - 1;
            tNext = t0;
            break;
        }
    } else {
        tNext = pp[static_cast<std::size_t>(iNext)];
    }
    iPrev = std::clamp(iPrev, 0, count - 1);
    iNext = std::clamp(iNext, 0, count - 1);
    const float halfDt = (t1 - t0) * 0.5f;
    // Weighs the neighbour by spacing: evenly spaced keys give 0.5, the usual Catmull-Rom weight,
    // and a more distant key counts for less. Equal times give 0 instead of a division by zero.
    const float wP = t0 != tPrev ? halfDt / (t0 - tPrev) : 0.0f;
    const float wN = tNext != t1 ? halfDt / (tNext - t1) : 0.0f;
    const float p = (t - t0) / (t1 - t0);
    const float p2 = p * p;
    const float p3 = p2 * p;
    // The four weights add up to 1 and reduce to s0 = 1 at p = 0 and s1 = 1 at p = 1, so the curve
    // passes through its keys. Halfway between evenly spaced keys they are -0.0625, 0.5625, 0.5625
    // and -0.0625.
    const float sP = -wP * p3 + 2.0f * wP * p2 - wP * p;
    const float s0 = (1.0f + wP) * p3 + (-1.5f - 2.0f * wP) * p2 + (-0.5f + wP) * p + 1.0f;
    const float s1 = (-1.0f - wN) * p3 + (1.5f + wN) * p2 + 0.5f * p;
    const float sN = wN * p3 - wN * p2;
    const float* v = _track->values.data();
    const auto at = [&](int key, int i) { return v[key * _valueSize + i]; };
    for (int i = 0; i < _valueSize; ++i) {
        _result[static_cast<std::size_t>(i)] =
            sP * at(iPrev, i) + s0 * at(i1 - 1, i) + s1 * at(i1, i) + sN * at(iNext, i);
    }
    normalizeIfRotation();
}

// glTF cubic spline: Hermite basis with the out-tangent of key k and the
// in-tangent of key k + 1, both scaled by the interval's length.
void Interpolant::cubicSpline(int i1, float t) {
    const float t0 = _track->times[static_cast<std::size_t>(i1 - 1)];
    const float t1 = _track->times[static_cast<std::size_t>(i1)];
    const float td = t1 - t0;
    const float p = (t - t0) / td;
    const float p2 = p * p;
    const float p3 = p2 * p;
    // s0 and s2 weigh the two values, s1 and s3 the two tangents. At p = 0.5 they are 0.5, 0.5,
    // 0.125 and -0.125.
    const float s2 = -2.0f * p3 + 3.0f * p2;
    const float s3 = p3 - p2;
    const float s0 = 1.0f - s2;
    const float s1 = s3 - p2 + p;
    // With three floats per value a key takes nine: 0 to 2 in-tangent, 3 to 5 value, 6 to 8
    // out-tangent.
    const int stride = _valueSize * 3;
    const float* key0 = _track->values.data() + static_cast<std::size_t>((i1 - 1) * stride);
    const float* key1 = key0 + stride;
    for (int i = 0; i < _valueSize; ++i) {
        const float p0 = key0[_valueSize + i];
        const float m0 = key0[2 * _valueSize + i] * td;
        const float q1 = key1[_valueSize + i];
        const float m1 = key1[i] * td;
        _result[static_cast<std::size_t>(i)] = s0 * p0 + s1 * m0 + s2 * q1 + s3 * m1;
    }
    normalizeIfRotation();
}

// The cubic modes blend quaternion components separately, which leaves a length other than 1.
// Other tracks are untouched, and an all-zero result stays as it is to avoid dividing by zero.
void Interpolant::normalizeIfRotation() {
    if (_track->kind() != TrackKind::Quaternion || _valueSize != 4) {
        return;
    }
    float length = 0.0f;
    for (float c : _result) {
        length += c * c;
    }
    length = std::sqrt(length);
    if (length > 0.0f) {
        for (float& c : _result) {
            c /= length;
        }
    }
}

} // namespace scene3d
