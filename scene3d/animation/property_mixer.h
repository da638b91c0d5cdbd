#pragma once

#include "scene3d/animation/property_binding.h"

#include <vector>

namespace scene3d {

// Blends what several actions want for one bound property. Each action
// accumulates its sampled value with its weight; apply() fills the weight
// missing to 1 with the value the property had before any action touched it,
// and writes the result. Rotations are blended by slerp, the rest linearly.
class PropertyMixer {
public:
    PropertyMixer(PropertyBinding binding, TrackKind kind);

    const PropertyBinding& binding() const { return _binding; }
    int valueSize() const { return _valueSize; }
    // Where an action's sampler writes the value it accumulates next.
    float* incoming() { return _buffer.data(); }
    void accumulate(int accuIndex, float weight);
    void apply(int accuIndex);
    void saveOriginalState();
    void restoreOriginalState();

    // Active actions using this property; the mixer saves and restores the original around it.
    int useCount = 0;
    // Cached actions referring to it.
    int referenceCount = 0;

private:
    void mix(int to, int from, float t);

    PropertyBinding _binding;
    bool _rotation;
    int _valueSize;
    // incoming | accumulator 0 | accumulator 1 | original
    std::vector<float> _buffer;
    float _cumulativeWeight = 0.0f;
};

} // namespace scene3d
