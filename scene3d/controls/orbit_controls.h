#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <numbers>

namespace scene3d {

class Camera;

// Orbits a camera around a target: rotate, dolly (zoom) and pan, with
// optional damping and limits. Input arrives as plain calls (pointer
// positions in pixels of a view of `viewSize`), so any UI layer can forward
// its events; call update() once per frame.
class OrbitControls {
public:
    enum class Action { None, Rotate, Dolly, Pan };
    enum class TouchAction { None, Rotate, Pan, DollyPan, DollyRotate };
    enum class Button { Primary, Middle, Secondary };

    explicit OrbitControls(Camera& camera);

    glm::vec3 target{0.0f};
    bool enabled = true;
    bool enableDamping = false;
    float dampingFactor = 0.05f;
    bool enableRotate = true;
    bool enableZoom = true;
    bool enablePan = true;
    float rotateSpeed = 1.0f;
    float zoomSpeed = 1.0f;
    float panSpeed = 1.0f;
    float minDistance = 0.0f;
    float maxDistance = std::numeric_limits<float>::infinity();
    float minPolarAngle = 0.0f;
    float maxPolarAngle = std::numbers::pi_v<float>;
    float minAzimuthAngle = -std::numeric_limits<float>::infinity();
    float maxAzimuthAngle = std::numeric_limits<float>::infinity();
    Action primaryButton = Action::Rotate;
    Action middleButton = Action::Dolly;
    Action secondaryButton = Action::Pan;
    TouchAction oneFinger = TouchAction::Rotate;
    TouchAction twoFingers = TouchAction::DollyPan;
    glm::vec2 viewSize{1.0f, 1.0f};

    void pointerDown(Button button, glm::vec2 position);
    void pointerMove(glm::vec2 position);
    void pointerUp();
    // Wheel steps: positive moves away (dolly out), as a mouse wheel scrolled down.
    void wheel(float deltaY);
    // Touch input: one or two finger positions.
    void touchStart(const glm::vec2* points, int count);
    void touchMove(const glm::vec2* points, int count);
    void touchEnd();

    // Applies pending motion to the camera; returns true when it moved.
    bool update();
    void saveState();
    // Back to the saved target, position and zoom.
    void reset();

    float polarAngle() const { return _spherical.phi; }
    float azimuthalAngle() const { return _spherical.theta; }
    float distance() const;

private:
    struct Spherical {
        float radius = 1.0f;
        float phi = 0.0f;
        float theta = 0.0f;
    };
    void rotateLeft(float angle) { _sphericalDelta.theta -= angle; }
    void rotateUp(float angle) { _sphericalDelta.phi -= angle; }
    void dollyOut(float scale) { _scale /= scale; }
    void dollyIn(float scale) { _scale *= scale; }
    void pan(glm::vec2 deltaPixels);
    void startAction(Action action, glm::vec2 position);
    float zoomScale() const;

    Camera& _camera;
    Spherical _spherical;
    Spherical _sphericalDelta;
    float _scale = 1.0f;
    glm::vec3 _panOffset{0.0f};
    Action _action = Action::None;
    TouchAction _touchAction = TouchAction::None;
    glm::vec2 _last{0.0f};
    float _lastTouchDistance = 0.0f;
    glm::vec3 _savedTarget{0.0f};
    glm::vec3 _savedPosition{0.0f};
    float _savedZoom = 1.0f;
};

} // namespace scene3d
