/*
 * Blends weighted samples inside one flat buffer and writes the result through the binding. The
 * original value is saved first; then for each sample the caller fills incoming() and calls
 * accumulate, and one apply finishes the round. restoreOriginalState puts the saved value back.
 */
#include "scene3d/animation/property_mixer.h"

#include <glm/gtc/quaternion.hpp>

namespace scene3d {

// Four slots of valueSize floats: for a position, incoming starts at 0, the accumulators at 3 and
// 6, the original at 9.
PropertyMixer::PropertyMixer(PropertyBinding binding, TrackKind kind)
    : _binding(binding), _rotation(kind == TrackKind::Quaternion), _valueSize(binding.valueSize()),
      _buffer(static_cast<std::size_t>(_valueSize) * 4, 0.0f) {}

void PropertyMixer::mix(int to, int from, float t) {
    float* dst = _buffer.data() + to;
    const float* src = _buffer.data() + from;
    if (_rotation) {
        const glm::quat a(dst[3], dst[0], dst[1], dst[2]);
        const glm::quat b(src[3], src[0], src[1], src[2]);
        const glm::quat q = glm::slerp(a, b, t);
        dst[0] = q.x;
        dst[1] = q.y;
        dst[2] = q.z;
        dst[3] = q.w;
        return;
    }
    for (int i = 0; i < _valueSize; ++i) {
        dst[i] = dst[i] * (1.0f - t) + src[i] * t;
    }
}

void PropertyMixer::accumulate(int accuIndex, float weight) {
    const int offset = (accuIndex + 1) * _valueSize;
    // The first sample is copied, which also avoids dividing by zero while the weights so far are
    // 0.
    if (_cumulativeWeight == 0.0f) {
        for (int i = 0; i < _valueSize; ++i) {
            _buffer[static_cast<std::size_t>(offset + i)] = _buffer[static_cast<std::size_t>(i)];
        }
        _cumulativeWeight = weight;
    } else {
        _cumulativeWeight += weight;
        // Keeps a running weighted average: value 0 at weight 1, then 4 at weight 3, mixes by 3/4
        // and gives 3.
        mix(offset, 0, weight / _cumulativeWeight);
    }
}

void PropertyMixer::apply(int accuIndex) {
    const int offset = (accuIndex + 1) * _valueSize;
    const float weight = _cumulativeWeight;
    _cumulativeWeight = 0.0f;
    // A total weight of 0.25 takes 0.75 of the original. Totals above 1 need nothing, as
    // accumulate has already normalised them.
    if (weight < 1.0f) {
        mix(offset, 3 * _valueSize, 1.0f - weight);
    }
    _binding.setValue(_buffer.data() + offset);
}

void PropertyMixer::saveOriginalState() {
    _binding.getValue(_buffer.data() + 3 * _valueSize);
    // Both accumulators start from the original, so a first partial weight blends from it.
    for (int i = 0; i < _valueSize; ++i) {
        const float v = _buffer[static_cast<std::size_t>(3 * _valueSize + i)];
        _buffer[static_cast<std::size_t>(_valueSize + i)] = v;
        _buffer[static_cast<std::size_t>(2 * _valueSize + i)] = v;
    }
    _cumulativeWeight = 0.0f;
}

void PropertyMixer::restoreOriginalState() {
    _binding.setValue(_buffer.data() + 3 * _valueSize);
}

} // namespace scene3d
