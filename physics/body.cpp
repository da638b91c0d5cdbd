/*
 * Wraps one Bullet rigid body behind glm types and decides by its own rules when it sleeps. Poses
 * and velocities are read straight from the Bullet object, so there is no second copy to keep in
 * step. Sleep goes from awake through sleepy to sleeping: after each step World calls
 * syncWakeFromEngine() and then, where its settings allow sleep, sleepTick(). Static bodies stay
 * outside this cycle.
 */
#include "physics/body.h"

#include "physics/bullet_support.h"
#include "physics/world.h"

#include <cmath>

namespace velmora::physics {

using detail::fromBt;
using detail::toBt;

Body::Body(Shape shape, const BodySettings& settings, glm::vec3 position, glm::quat orientation)
    : _shape(std::move(shape)), _settings(settings) {
    detail::prepareBullet();
    const float mass = _settings.mass > 0.0f ? _settings.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    // A static body keeps zero inertia; Bullet treats zero mass as immovable.
    if (mass > 0.0f) {
        _shape.native()->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, _shape.native(), inertia);
    info.m_startWorldTransform = btTransform(toBt(glm::normalize(orientation)), toBt(position));
    info.m_linearDamping = _settings.linearDamping;
    info.m_angularDamping = _settings.angularDamping;
    // The world sets friction and restitution on every contact from its
    // material table; these only keep Bullet's own combination neutral.
    info.m_friction = 1.0f;
    info.m_restitution = 1.0f;
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
    // Bullet's deactivation clock is one process-wide setting; thresholds of
    // zero keep Bullet from ever starting sleep, and sleepTick decides instead.
    _body->setSleepingThresholds(0.0f, 0.0f);
}

// Defined here because the header only forward-declares btRigidBody. _body is declared after
// _shape, so it is destroyed before the shape it points to.
Body::~Body() = default;

glm::vec3 Body::position() const {
    return fromBt(_body->getWorldTransform().getOrigin());
}

glm::quat Body::orientation() const {
    return fromBt(_body->getWorldTransform().getRotation());
}

glm::vec3 Body::linearVelocity() const {
    return fromBt(_body->getLinearVelocity());
}

glm::vec3 Body::angularVelocity() const {
    return fromBt(_body->getAngularVelocity());
}

void Body::setPose(glm::vec3 position, glm::quat orientation) {
    const btTransform transform(toBt(glm::normalize(orientation)), toBt(position));
    _body->setWorldTransform(transform);
    // Moved together with the world transform, so Bullet does not interpolate from the old pose.
    _body->setInterpolationWorldTransform(transform);
    if (_world != nullptr) {
        // The step refreshes only awake bodies' bounds.
        _world->refreshBounds(*this);
    }
}

// Like the other setters and applyImpulse(), this leaves the sleep state alone; a sleeping body
// needs wakeUp() to move.
void Body::setLinearVelocity(glm::vec3 velocity) {
    _body->setLinearVelocity(toBt(velocity));
}

void Body::setAngularVelocity(glm::vec3 velocity) {
    _body->setAngularVelocity(toBt(velocity));
}

void Body::applyImpulse(glm::vec3 impulse, glm::vec3 relativePosition) {
    _body->applyImpulse(toBt(impulse), toBt(relativePosition));
}

void Body::sleep() {
    if (isStatic()) {
        return;
    }
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->forceActivationState(ISLAND_SLEEPING);
    _sleepState = SleepState::sleeping;
}

void Body::wakeUp() {
    if (isStatic()) {
        return;
    }
    _body->forceActivationState(ACTIVE_TAG);
    _body->setDeactivationTime(0.0f);
    _sleepState = SleepState::awake;
}

void Body::syncWakeFromEngine() {
    if (isStatic()) {
        return;
    }
    const int state = _body->getActivationState();
    if (_sleepState == SleepState::sleeping) {
        // Bullet lets a sleeping body take part again when an awake body
        // touches it (its island then is not all asleep).
        if (state != ISLAND_SLEEPING) {
            wakeUp();
        }
    } else if (state != ACTIVE_TAG) {
        // A body counted here as awake or sleepy must stay active in Bullet, or it would stop
        // moving without sleepTick() having decided so.
        _body->forceActivationState(ACTIVE_TAG);
    }
}

void Body::sleepTick(double time) {
    if (isStatic() || !_settings.allowSleep) {
        return;
    }
    const btVector3& v = _body->getLinearVelocity();
    const btVector3& w = _body->getAngularVelocity();
    // Squares are compared to avoid a root. With the default limit of 0.1, speeds of 0.06 and 0.06
    // give 0.0072, under 0.01, so the body turns sleepy; 0.08 and 0.08 give 0.0128 and keep it
    // awake.
    const double speedSquared = double(v.length2()) + double(w.length2());
    const double limitSquared =
        double(_settings.sleepSpeedLimit) * double(_settings.sleepSpeedLimit);
    switch (_sleepState) {
    case SleepState::awake:
        // Both speed tests are strict: a speed exactly at the limit changes nothing, and a limit
        // of 0 never lets a body sleep.
        if (speedSquared < limitSquared) {
            _sleepState = SleepState::sleepy;
            _timeLastSleepy = time;
        }
        break;
    case SleepState::sleepy:
        if (speedSquared > limitSquared) {
            wakeUp();
        } else if (time - _timeLastSleepy > double(_settings.sleepTimeLimit)) {
            sleep();
        }
        break;
    case SleepState::sleeping:
        break;
    }
}

} // namespace velmora::physics
