/*
 * Moves the camera toward a computed framing while the user can orbit it. The orbit controls hold
 * the target, the camera holds the position, and the shake is a separate offset added to that
 * position. Code that measures or moves the camera has to take the offset out first, or it would
 * be mistaken for part of the view. frame and reset remove it and do not put it back, so the shake
 * has to be set again after them.
 */
#include "app/dice/dice3d_camera_rig.h"

#include "scene3d/cameras/perspective_camera.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace velmora {

Dice3dCameraRig::Dice3dCameraRig(scene3d::PerspectiveCamera& camera, double targetHeight,
                                 double distanceScale, double elevationDegrees)
    : _camera(camera), _orbit(camera), _targetHeight(targetHeight),
      _distanceScale(distanceScale), _elevationDegrees(elevationDegrees) {
    using Action = scene3d::OrbitControls::Action;
    using Touch = scene3d::OrbitControls::TouchAction;
    _orbit.enableDamping = true;
    _orbit.dampingFactor = Dice3dOrbitLimits::dampingFactor;
    // frame steers the target itself, so a pan would be drawn back toward the framing.
    _orbit.enablePan = false;
    _orbit.minPolarAngle = Dice3dOrbitLimits::minPolarAngle;
    _orbit.maxPolarAngle = Dice3dOrbitLimits::maxPolarAngle;
    _orbit.minDistance = Dice3dOrbitLimits::minDistance;
    _orbit.maxDistance = Dice3dOrbitLimits::maxDistance;
    // The primary button and one finger belong to the pick-up.
    _orbit.primaryButton = Action::None;
    _orbit.secondaryButton = Action::Rotate;
    _orbit.oneFinger = Touch::None;
    _orbit.twoFingers = Touch::DollyRotate;
    _orbit.target = glm::vec3(0.0f, float(targetHeight), 0.0f);
    _camera.lookAt(_orbit.target);
}

void Dice3dCameraRig::takeOffShake() {
    // Subtracts the same float offset that was added; zeroing it afterwards makes a second call
    // harmless.
    _camera.position -= glm::vec3(_shake);
    _shake = glm::dvec3(0.0);
}

void Dice3dCameraRig::setShakeOffset(const glm::dvec3& offset) {
    // The new offset replaces the old one, so setting it each frame does not pile up.
    takeOffShake();
    _shake = offset;
    _camera.position += glm::vec3(_shake);
}

glm::dvec3 Dice3dCameraRig::viewOffset() const {
    // Leaves the shake on the camera and discounts it in the result alone.
    return glm::dvec3(_camera.position) - _shake - glm::dvec3(_orbit.target);
}

void Dice3dCameraRig::frame(const Dice3dCameraFrame& frame, double delta, double rate,
                            bool immediate, bool preserveOrbit) {
    takeOffShake();
    glm::dvec3 direction = diceCameraDirection(_elevationDegrees);
    if (preserveOrbit && _framed) {
        const glm::dvec3 offset = glm::dvec3(_camera.position) - glm::dvec3(_orbit.target);
        // A camera sitting on its target has no direction to keep, and normalizing a zero vector
        // would give NaN; the default direction then stands.
        if (glm::length(offset) > 1e-6) {
            direction = glm::normalize(offset);
        }
    }
    const glm::dvec3 goal = frame.target + direction * frame.distance;
    // The first framing jumps straight to the goal, as there is no earlier view to glide from.
    const double k = immediate || !_framed ? 1.0 : diceCameraFollowAlpha(delta, rate);
    const glm::dvec3 target = glm::dvec3(_orbit.target);
    // Target and position move by the same share, so both close in together: with k 0.15, a gap of
    // 10 shrinks to 8.5.
    _orbit.target = glm::vec3(target + (frame.target - target) * k);
    const glm::dvec3 position = glm::dvec3(_camera.position);
    _camera.position = glm::vec3(position + (goal - position) * k);
    _camera.lookAt(_orbit.target);
    _framed = true;
}

void Dice3dCameraRig::reset(const std::optional<Dice3dCameraFrame>& framing) {
    _framed = false;
    takeOffShake();
    if (framing) {
        // An immediate framing uses a share of 1, so the zero delta and rate are not read; the
        // user's orbit is given up for the default direction.
        frame(*framing, 0.0, 0.0, true, false);
    } else {
        _orbit.target = glm::vec3(0.0f, float(_targetHeight), 0.0f);
        _camera.position =
            glm::vec3(0.0f, float(10.5 * _distanceScale), float(17.0 * _distanceScale));
        _camera.lookAt(_orbit.target);
        _framed = true;
    }
    // Saved as the orbit's reset pose; reset() also drops any orbit still
    // damping out, which would otherwise turn the camera off the default.
    _orbit.saveState();
    _orbit.reset();
}

void Dice3dCameraRig::setViewSize(int width, int height) {
    // A size of zero or less becomes 1, so the controls are not handed an empty view.
    _orbit.viewSize = glm::vec2(float(std::max(width, 1)), float(std::max(height, 1)));
}

void Dice3dCameraRig::pointerDown(scene3d::OrbitControls::Button button, glm::vec2 position) {
    _orbit.pointerDown(button, position);
}

void Dice3dCameraRig::touch(const glm::vec2* points, int count) {
    // A change in the number of fingers starts the gesture afresh.
    if (count != _touchCount) {
        _touchCount = count;
        _orbit.touchStart(points, count);
        // The event that changes the count only starts the gesture; movement is passed on from the
        // next event with the same count.
        return;
    }
    _orbit.touchMove(points, count);
}

} // namespace velmora
