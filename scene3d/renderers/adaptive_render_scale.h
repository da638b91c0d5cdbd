#pragma once

namespace scene3d {

// Picks a render scale (WebGLRenderer::setRenderScale) that keeps frames
// within a time budget: when the smoothed frame time stays over the budget
// the scale steps down (to no less than minScale), and when it stays well
// under it the scale steps back up to 1. Holding for a number of frames
// before each step keeps one slow frame from changing anything.
class AdaptiveRenderScale {
public:
    struct Settings {
        double budgetMs = 16.7;
        float minScale = 0.6f;
        float step = 0.1f;
        // Stepping up needs the frame to fit this share of the budget, so the
        // next larger scale is likely to fit as well.
        double headroom = 0.75;
        int framesBeforeStep = 20;
        // Weight of the newest frame in the smoothed time.
        double smoothing = 0.2;
    };

    AdaptiveRenderScale() = default;
    explicit AdaptiveRenderScale(Settings settings) : _settings(settings) {}

    // Takes the time the last frame took (with read back) and returns the scale for the next.
    float update(double frameMs);
    float scale() const { return _scale; }
    double smoothedMs() const { return _smoothed; }
    void reset();

private:
    Settings _settings;
    float _scale = 1.0f;
    double _smoothed = 0.0;
    bool _primed = false;
    int _overFrames = 0;
    int _underFrames = 0;
};

} // namespace scene3d
