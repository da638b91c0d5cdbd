/*
 * Sorts the smoothed frame time into three zones: over the budget, under the headroom share of it,
 * or between, where both counters restart. With the default settings the limits are 16.7 and
 * 12.525 ms. A step needs framesBeforeStep frames in a row in one outer zone.
 */
#include "scene3d/renderers/adaptive_render_scale.h"

#include <algorithm>
#include <cmath>

namespace scene3d {

float AdaptiveRenderScale::update(double frameMs) {
    if (!std::isfinite(frameMs) || frameMs < 0.0) {
        return _scale;
    }
    _smoothed = _primed ? _smoothed + (frameMs - _smoothed) * _settings.smoothing : frameMs;
    _primed = true;
    if (_smoothed > _settings.budgetMs) {
        _underFrames = 0;
        if (++_overFrames >= _settings.framesBeforeStep && _scale > _settings.minScale) {
            // Rounding to hundredths keeps repeated float steps from drifting, so 1.0 goes to 0.9
            // and then 0.8.
            _scale = std::max(_settings.minScale,
                              std::round((_scale - _settings.step) * 100.0f) / 100.0f);
            _overFrames = 0;
            // The new scale's frames must show themselves before the next step.
            _primed = false;
        }
    } else if (_smoothed < _settings.budgetMs * _settings.headroom) {
        _overFrames = 0;
        if (++_underFrames >= _settings.framesBeforeStep && _scale < 1.0f) {
            _scale = std::min(1.0f, std::round((_scale + _settings.step) * 100.0f) / 100.0f);
            _underFrames = 0;
            _primed = false;
        }
    } else {
        _overFrames = _underFrames = 0;
    }
    return _scale;
}

void AdaptiveRenderScale::reset() {
    _scale = 1.0f;
    _smoothed = 0.0;
    _primed = false;
    _overFrames = _underFrames = 0;
}

} // namespace scene3d
