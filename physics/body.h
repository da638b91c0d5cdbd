#pragma once

#include "physics/body_settings.h"
#include "physics/shape.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

class btRigidBody;

namespace velmora::physics {

class World;

enum class SleepState { awake, sleepy, sleeping };

// One rigid body. Built on its own, then handed to a World, which owns it
// until it is removed again.
class Body {
public:
    Body(Shape shape, const BodySettings& settings, glm::vec3 position, glm::quat orientation);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    const BodySettings& settings() const { return _settings; }
    const Shape& shape() const { return _shape; }
    bool isStatic() const { return _settings.mass <= 0.0f; }
    World* world() const { return _world; }

    glm::vec3 position() const;
    glm::quat orientation() const;
    glm::vec3 linearVelocity() const;
    glm::vec3 angularVelocity() const;
    void setPose(glm::vec3 position, glm::quat orientation);
    void setLinearVelocity(glm::vec3 velocity);
    void setAngularVelocity(glm::vec3 velocity);
    void applyImpulse(glm::vec3 impulse, glm::vec3 relativePosition);

    SleepState sleepState() const { return _sleepState; }
    bool isSleeping() const { return _sleepState == SleepState::sleeping; }
    // Puts the body to rest at once: velocities zero, no integration until woken.
    void sleep();
    void wakeUp();

    btRigidBody* native() const { return _body.get(); }

private:
    friend class World;
    void sleepTick(double time);
    void syncWakeFromEngine();

    Shape _shape;
    BodySettings _settings;
    std::unique_ptr<btRigidBody> _body;
    World* _world = nullptr;
    SleepState _sleepState = SleepState::awake;
    double _timeLastSleepy = 0.0;
};

} // namespace velmora::physics
