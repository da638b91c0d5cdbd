/*
 * Turns pointer, wheel and touch input into an orbit of the camera around a target. The handlers
 * gather rotation, pan and scale as pending amounts; update() applies them to the camera and then
 * clears or decays them. Without damping the move handlers call update() themselves. With damping
 * they leave it to the caller, who has to keep calling update() for the motion to advance and fade
 * out.
 */
#include "scene3d/controls/orbit_controls.h"

#include "scene3d/cameras/orthographic_camera.h"
#include "scene3d/cameras/perspective_camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace scene3d {
namespace {
constexpr float kEps = 1e-6f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

// Saving first gives reset() a state to return to before update() applies the limits and turns the
// camera to the target.
OrbitControls::OrbitControls(Camera& camera) : _camera(camera) {
    saveState();
    update();
}

float OrbitControls::distance() const {
    return glm::distance(_camera.position, target);
}

// The factor for one dolly step: 0.95 at zoomSpeed 1, 0.9025 at 2.
float OrbitControls::zoomScale() const {
    return std::pow(0.95f, zoomSpeed);
}

void OrbitControls::startAction(Action action, glm::vec2 position) {
    _action = action;
    if ((action == Action::Rotate && !enableRotate) || (action == Action::Dolly && !enableZoom) ||
        (action == Action::Pan && !enablePan)) {
        // A disabled action becomes None, so the pointerMove calls that follow are ignored.
        _action = Action::None;
    }
    _last = position;
}

void OrbitControls::pointerDown(Button button, glm::vec2 position) {
    if (!enabled) {
        return;
    }
    startAction(button == Button::Primary  ? primaryButton
                : button == Button::Middle ? middleButton
                                           : secondaryButton,
                position);
}

void OrbitControls::pointerMove(glm::vec2 position) {
    if (!enabled || _action == Action::None) {
        return;
    }
    const glm::vec2 delta = position - _last;
    _last = position;
    switch (_action) {
    case Action::Rotate:
        // Both axes divide by the view height, so a drag turns equally fast either way: at height
        // 600 and rotateSpeed 1, 150 pixels make a quarter turn. The height must not be 0.
        rotateLeft(kTwoPi * delta.x / viewSize.y * rotateSpeed);
        rotateUp(kTwoPi * delta.y / viewSize.y * rotateSpeed);
        break;
    case Action::Dolly:
        // Only the sign of the vertical movement counts: one step per event, however far the
        // pointer went.
        if (delta.y > 0)
            dollyOut(zoomScale());
        else if (delta.y < 0)
            dollyIn(zoomScale());
        break;
    case Action::Pan:
        pan(delta * panSpeed);
        break;
    case Action::None:
        break;
    }
    if (!enableDamping) {
        update();
    }
}

void OrbitControls::pointerUp() {
    _action = Action::None;
}

void OrbitControls::wheel(float deltaY) {
    if (!enabled || !enableZoom || deltaY == 0.0f) {
        return;
    }
    // As with dragging, the size of deltaY is ignored. The update below runs even with damping on,
    // so it also advances a pending rotation or pan by one step.
    if (deltaY > 0)
        dollyOut(zoomScale());
    else
        dollyIn(zoomScale());
    update();
}

// With two or more fingers the midpoint and distance of the first two are tracked; further points
// are ignored.
void OrbitControls::touchStart(const glm::vec2* points, int count) {
    if (!enabled || count <= 0) {
        return;
    }
    _touchAction = count == 1 ? oneFinger : twoFingers;
    _last = count == 1 ? points[0] : (points[0] + points[1]) * 0.5f;
    _lastTouchDistance = count >= 2 ? glm::distance(points[0], points[1]) : 0.0f;
}

void OrbitControls::touchMove(const glm::vec2* points, int count) {
    if (!enabled || count <= 0 || _touchAction == TouchAction::None) {
        return;
    }
    const glm::vec2 center = count == 1 ? points[0] : (points[0] + points[1]) * 0.5f;
    const glm::vec2 delta = center - _last;
    _last = center;
    const bool rotate =
        _touchAction == TouchAction::Rotate || _touchAction == TouchAction::DollyRotate;
    const bool panning = _touchAction == TouchAction::Pan || _touchAction == TouchAction::DollyPan;
    const bool dolly =
        _touchAction == TouchAction::DollyPan || _touchAction == TouchAction::DollyRotate;
    if (rotate && enableRotate) {
        rotateLeft(kTwoPi * delta.x / viewSize.y * rotateSpeed);
        rotateUp(kTwoPi * delta.y / viewSize.y * rotateSpeed);
    }
    if (panning && enablePan) {
        pan(delta * panSpeed);
    }
    if (dolly && enableZoom && count >= 2) {
        const float d = glm::distance(points[0], points[1]);
        // A stored distance of 0 means there is nothing to compare with yet, as after a start with
        // one finger; the ratio then waits for the next move. Going from 100 to 120 at zoomSpeed 1
        // gives 1.2.
        if (_lastTouchDistance > 0.0f && d > 0.0f) {
            dollyOut(std::pow(d / _lastTouchDistance, zoomSpeed));
        }
        _lastTouchDistance = d;
    }
    if (!enableDamping) {
        update();
    }
}

void OrbitControls::touchEnd() {
    _touchAction = TouchAction::None;
}

// Converts pixels to scene units along the camera's own right and up axes, the first two columns
// of its matrix. The target moves against a horizontal drag, so the scene seems to follow the
// pointer.
void OrbitControls::pan(glm::vec2 delta) {
    const glm::vec3 right = glm::vec3(_camera.matrix()[0]);
    const glm::vec3 up = glm::vec3(_camera.matrix()[1]);
    if (_camera.type() == ObjectType::PerspectiveCamera) {
        const auto& p = static_cast<const PerspectiveCamera&>(_camera);
        float targetDistance = glm::distance(_camera.position, target);
        // Now half the height the field of view covers at the target. At distance 10, fov 90 and
        // view height 500, a 50 pixel drag moves the target 2 units.
        targetDistance *= std::tan(glm::radians(p.fov / 2.0f));
        _panOffset += -right * (2.0f * delta.x * targetDistance / viewSize.y);
        _panOffset += up * (2.0f * delta.y * targetDistance / viewSize.y);
    } else if (_camera.type() == ObjectType::OrthographicCamera) {
        const auto& o = static_cast<const OrthographicCamera&>(_camera);
        // The visible width is spread over the view's pixels: 2 units across 800 pixels make a 400
        // pixel drag move 1 unit at zoom 1.
        _panOffset += -right * (delta.x * (o.right - o.left) / o.zoom / viewSize.x);
        _panOffset += up * (delta.y * (o.top - o.bottom) / o.zoom / viewSize.y);
    }
}

// Rereads the orbit from the camera's current position each time, so moves made by other code are
// taken up. The camera's up vector must not have zero length, since it is normalised.
bool OrbitControls::update() {
    // The orbit is about the camera's up axis.
    const glm::quat toYUp = glm::rotation(glm::normalize(_camera.up), glm::vec3(0, 1, 0));
    const glm::quat fromYUp = glm::inverse(toYUp);
    const glm::vec3 oldPosition = _camera.position;
    glm::vec3 offset = toYUp * (_camera.position - target);
    _spherical.radius = glm::length(offset);
    // With the camera on the target there is no direction to measure, and the division below would
    // be by about zero.
    if (_spherical.radius < kEps) {
        _spherical.theta = 0.0f;
        _spherical.phi = 0.0f;
    } else {
        _spherical.theta = std::atan2(offset.x, offset.z);
        // Rounding can push the ratio slightly past 1, where acos returns NaN.
        _spherical.phi = std::acos(std::clamp(offset.y / _spherical.radius, -1.0f, 1.0f));
    }
    // With a factor of 0.05, 5% of the pending turn is applied now and 95% is kept for later
    // calls, so the steps add up to the full turn.
    const float factor = enableDamping ? dampingFactor : 1.0f;
    _spherical.theta += _sphericalDelta.theta * factor;
    _spherical.phi += _sphericalDelta.phi * factor;
    if (std::isfinite(minAzimuthAngle) && std::isfinite(maxAzimuthAngle)) {
        _spherical.theta = std::clamp(_spherical.theta, minAzimuthAngle, maxAzimuthAngle);
    }
    _spherical.phi = std::clamp(_spherical.phi, minPolarAngle, maxPolarAngle);
    // Stays just off the poles, where the view would run parallel to the up axis and lookAt would
    // have no clear sideways direction.
    _spherical.phi = std::clamp(_spherical.phi, kEps, std::numbers::pi_v<float> - kEps);
    _spherical.radius = std::clamp(_spherical.radius * _scale, minDistance, maxDistance);
    // The target moves before the position is rebuilt from it, so a pan carries the camera along.
    target += enableDamping ? _panOffset * dampingFactor : _panOffset;
    const float sinPhi = std::sin(_spherical.phi);
    offset = glm::vec3(_spherical.radius * sinPhi * std::sin(_spherical.theta),
                       _spherical.radius * std::cos(_spherical.phi),
                       _spherical.radius * sinPhi * std::cos(_spherical.theta));
    _camera.position = target + fromYUp * offset;
    _camera.lookAt(target);
    // Refreshes the view matrix, which would otherwise still show the old pose.
    _camera.updateMatrixWorld();
    if (enableDamping) {
        _sphericalDelta.theta *= 1.0f - dampingFactor;
        _sphericalDelta.phi *= 1.0f - dampingFactor;
        _panOffset *= 1.0f - dampingFactor;
    } else {
        _sphericalDelta = {0.0f, 0.0f, 0.0f};
        _panOffset = glm::vec3(0.0f);
    }
    _sphericalDelta.radius = 0.0f;
    // Scale is not damped: each dolly takes full effect in a single update.
    _scale = 1.0f;
    // Compares positions only, so a change smaller than kEps reports false even if damped motion
    // is still pending.
    return glm::distance(oldPosition, _camera.position) > kEps;
}

// Other camera types have no zoom here, so 1 is stored and reset() leaves them alone.
void OrbitControls::saveState() {
    _savedTarget = target;
    _savedPosition = _camera.position;
    _savedZoom = _camera.type() == ObjectType::PerspectiveCamera
                     ? static_cast<PerspectiveCamera&>(_camera).zoom
                 : _camera.type() == ObjectType::OrthographicCamera
                     ? static_cast<OrthographicCamera&>(_camera).zoom
                     : 1.0f;
}

void OrbitControls::reset() {
    target = _savedTarget;
    _camera.position = _savedPosition;
    if (_camera.type() == ObjectType::PerspectiveCamera) {
        auto& p = static_cast<PerspectiveCamera&>(_camera);
        p.zoom = _savedZoom;
        // The restored zoom takes effect only once the projection is rebuilt.
        p.updateProjectionMatrix();
    } else if (_camera.type() == ObjectType::OrthographicCamera) {
        auto& o = static_cast<OrthographicCamera&>(_camera);
        o.zoom = _savedZoom;
        o.updateProjectionMatrix();
    }
    _action = Action::None;
    _touchAction = TouchAction::None;
    // Drops motion still pending from damping, which would otherwise carry the camera away from
    // the restored pose.
    _sphericalDelta = {0.0f, 0.0f, 0.0f};
    _panOffset = glm::vec3(0.0f);
    _scale = 1.0f;
    // The rotation is not saved; update() finds it again by looking at the target, and applies the
    // current limits as well.
    update();
}

} // namespace scene3d
