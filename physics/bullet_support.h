#pragma once

// Private to the adapter: conversions and the one-time set-up of Bullet's
// process-wide hooks.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmora::physics::detail {

// Replaces Bullet's profiler hooks with no-ops, once per process, before any
// shape, body or world is made. Bullet's default profiler keeps one global tree
// that two worlds stepping on two threads would race on.
void prepareBullet();

inline btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat fromBt(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace velmora::physics::detail
