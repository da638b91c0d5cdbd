#pragma once

#include "app/dice/dice3d_camera_frame.h"

#include "scene3d/controls/orbit_controls.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace scene3d {
class PerspectiveCamera;
}

namespace velmora {

// How the user may orbit the dice table: the secondary button rotates, the
// wheel and two fingers dolly (the framing pulls the distance back), no pan.
struct Dice3dOrbitLimits {
    static constexpr float dampingFactor = 0.1f;
    static constexpr float minPolarAngle = 0.3141592653589793f;
    static constexpr float maxPolarAngle = 1.361356816555577f;
    static constexpr float minDistance = 8.0f;
    static constexpr float maxDistance = 48.0f;
};

// The dice table's camera between framings: the orbit target, the user's
// orbit (kept across framings; distance and target spring back), the shake
// offset and the reset pose. Pure scene3d, so its numbers are tested without
// a GL context.
class Dice3dCameraRig {
public:
    Dice3dCameraRig(scene3d::PerspectiveCamera& camera, double targetHeight,
                    double distanceScale, double elevationDegrees);

    scene3d::OrbitControls& orbit() { return _orbit; }
    const scene3d::OrbitControls& orbit() const { return _orbit; }
    glm::dvec3 target() const { return glm::dvec3(_orbit.target); }
    bool isFramed() const { return _framed; }

    // One framing step toward `frame` at follow `rate`: the direction is the
    // user's orbit when `preserveOrbit` and framed once, else the default.
    void frame(const Dice3dCameraFrame& frame, double delta, double rate, bool immediate,
               bool preserveOrbit);
    // Back to the default direction at once: framing `frame` when dice are on
    // the table, else the empty-table pose; the orbit keeps it as its reset.
    void reset(const std::optional<Dice3dCameraFrame>& frame);
    // New framing parameters; the next reset uses them.
    void setFraming(double targetHeight, double distanceScale, double elevationDegrees) {
        _targetHeight = targetHeight;
        _distanceScale = distanceScale;
        _elevationDegrees = elevationDegrees;
    }
    // A view was created: the next framing places the camera at once.
    void forgetFraming() { _framed = false; }

    // Shake is added after the framing and taken off before the next one.
    void setShakeOffset(const glm::dvec3& offset);
    glm::dvec3 shakeOffset() const { return _shake; }
    // Camera position minus shake minus the orbit target: the throw's view.
    glm::dvec3 viewOffset() const;

    // Orbit damping, once a frame after the framing and the shake.
    bool update() { return _orbit.update(); }
    // Input in view pixels; view size for the rotate speed.
    void setViewSize(int width, int height);
    void pointerDown(scene3d::OrbitControls::Button button, glm::vec2 position);
    void pointerMove(glm::vec2 position) { _orbit.pointerMove(position); }
    void pointerUp() { _orbit.pointerUp(); }
    void wheel(double steps) { _orbit.wheel(float(steps)); }
    void touch(const glm::vec2* points, int count);
    void touchEnd() {
        _touchCount = 0;
        _orbit.touchEnd();
    }

private:
    void takeOffShake();

    scene3d::PerspectiveCamera& _camera;
    scene3d::OrbitControls _orbit;
    double _targetHeight;
    double _distanceScale;
    double _elevationDegrees;
    glm::dvec3 _shake{0.0};
    bool _framed = false;
    int _touchCount = 0;
};

} // namespace velmora
