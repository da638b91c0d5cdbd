/*
 * Stores key times next to one flat array of values and edits both together. How many floats
 * belong to a key is worked out from the two array sizes and the interpolation, so the sizes must
 * stay in proportion; a cubic-spline key holds an in-tangent, a value and an out-tangent. validate
 * reports data that breaks these rules.
 */
#include "scene3d/animation/keyframe_track.h"

#include "scene3d/math/interpolant.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace scene3d {

KeyframeTrack::KeyframeTrack(TrackKind kind, std::string trackName, std::vector<float> keyTimes,
                             std::vector<float> keyValues, Interpolation interpolation)
    : name(std::move(trackName)), times(std::move(keyTimes)), values(std::move(keyValues)),
      _kind(kind), _interpolation(Interpolation::Linear) {
    // Goes through the setter so that a cubic-spline size mismatch throws here too.
    setInterpolation(interpolation);
}

void KeyframeTrack::setInterpolation(Interpolation interpolation) {
    // Checked before the assignment, so a throw keeps the old mode. Two keys of a three-part value
    // need 18 floats.
    if (interpolation == Interpolation::CubicSpline && !times.empty() &&
        values.size() % (times.size() * 3) != 0) {
        throw std::invalid_argument("A cubic-spline track needs an in-tangent, a value and an "
                                    "out-tangent per key");
    }
    _interpolation = interpolation;
}

// Two cubic-spline keys with 18 values hold 9 floats per key, a value size of 3. Without keys the
// size comes from the kind, which avoids dividing by zero.
int KeyframeTrack::getValueSize() const {
    if (times.empty()) {
        return _kind == TrackKind::Quaternion ? 4 : (_kind == TrackKind::Number ? 1 : 3);
    }
    const int perKey = static_cast<int>(values.size() / times.size());
    return _interpolation == Interpolation::CubicSpline ? perKey / 3 : perKey;
}

int KeyframeTrack::keyStride() const {
    return _interpolation == Interpolation::CubicSpline ? getValueSize() * 3 : getValueSize();
}

std::vector<float> KeyframeTrack::evaluate(double time) const {
    Interpolant sampler(*this);
    const float* value = sampler.evaluate(time);
    return {value, value + sampler.valueSize()};
}

KeyframeTrack& KeyframeTrack::shift(float seconds) {
    if (seconds != 0.0f) {
        for (float& t : times) {
            t += seconds;
        }
    }
    return *this;
}

KeyframeTrack& KeyframeTrack::scale(float factor) {
    // Zero or a negative factor would merge the keys or reverse their order, so it is ignored.
    if (factor == 1.0f || factor <= 0.0f) {
        return *this;
    }
    for (float& t : times) {
        t *= factor;
    }
    if (_interpolation == Interpolation::CubicSpline) {
        // Tangents are per second: a longer track needs flatter ones for the same curve.
        const int size = getValueSize();
        for (std::size_t key = 0; key < times.size(); ++key) {
            float* k = values.data() + key * static_cast<std::size_t>(size) * 3;
            for (int i = 0; i < size; ++i) {
                // Both tangents are divided and the value between them is kept: factor 2 turns a
                // slope of 4 into 2.
                k[i] /= factor;
                k[2 * size + i] /= factor;
            }
        }
    }
    return *this;
}

KeyframeTrack& KeyframeTrack::trim(float start, float end) {
    const int count = static_cast<int>(times.size());
    if (count == 0) {
        return *this;
    }
    // Keys at exactly start or end stay: times 0, 1, 2, 3 cut to [1, 2] keep 1 and 2.
    int from = 0;
    while (from < count && times[static_cast<std::size_t>(from)] < start) {
        ++from;
    }
    int to = count - 1;
    while (to >= 0 && times[static_cast<std::size_t>(to)] > end) {
        --to;
    }
    ++to;
    // No key lies inside: the next key after the range is kept, or the last one if there is none,
    // so the track does not become empty.
    if (from == to) { // keep one key
        from = std::min(from, count - 1);
        to = from + 1;
    }
    if (from >= to) {
        return *this;
    }
    // Must be taken before times is replaced, because the stride is derived from both array sizes.
    const auto stride = static_cast<std::size_t>(keyStride());
    times = std::vector<float>(times.begin() + from, times.begin() + to);
    values = std::vector<float>(values.begin() + static_cast<std::ptrdiff_t>(from * stride),
                                values.begin() + static_cast<std::ptrdiff_t>(to * stride));
    return *this;
}

KeyframeTrack& KeyframeTrack::optimize() {
    // Smooth and cubic curves are shaped by neighbouring keys or tangents, so an equal key still
    // matters to them.
    if (_interpolation == Interpolation::CubicSpline || _interpolation == Interpolation::Smooth ||
        times.size() < 3) {
        return *this;
    }
    const auto stride = static_cast<std::size_t>(keyStride());
    const std::size_t count = times.size();
    std::vector<float> keptTimes;
    std::vector<float> keptValues;
    auto keep = [&](std::size_t key) {
        keptTimes.push_back(times[key]);
        keptValues.insert(keptValues.end(),
                          values.begin() + static_cast<std::ptrdiff_t>(key * stride),
                          values.begin() + static_cast<std::ptrdiff_t>((key + 1) * stride));
    };
    keep(0);
    for (std::size_t key = 1; key + 1 < count; ++key) {
        bool same = true;
        for (std::size_t i = 0; i < stride && same; ++i) {
            const float v = values[key * stride + i];
            // Compares with the original neighbours, so of values 5, 5, 5, 5, 7 the second and
            // third go and the rest stay.
            same = v == values[(key - 1) * stride + i] && v == values[(key + 1) * stride + i];
        }
        if (!same) {
            keep(key);
        }
    }
    keep(count - 1);
    times = std::move(keptTimes);
    values = std::move(keptValues);
    return *this;
}

std::string KeyframeTrack::validate() const {
    // Comes first, since the checks below divide by the key count.
    if (times.empty()) {
        return name + " has no keys";
    }
    const std::size_t perKey = _interpolation == Interpolation::CubicSpline ? 3 : 1;
    if (values.empty() || values.size() % (times.size() * perKey) != 0) {
        return name + " has values that do not match its keys";
    }
    if (_kind == TrackKind::Quaternion && getValueSize() != 4) {
        return name + " needs four values per rotation";
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i])) {
            return name + " has a time that is not a number";
        }
        // Equal neighbouring times pass.
        if (i > 0 && times[i] < times[i - 1]) {
            return name + " has times out of order";
        }
    }
    for (float v : values) {
        if (!std::isfinite(v)) {
            return name + " has a value that is not a number";
        }
    }
    return {};
}

} // namespace scene3d
