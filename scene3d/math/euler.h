#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace scene3d {

// Intrinsic rotation angles in radians, applied in `order` (XYZ by default, as
// three.js does).
struct Euler {
    enum class Order { XYZ, YXZ, ZXY, ZYX, YZX, XZY };

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Order order = Order::XYZ;

    glm::quat toQuaternion() const;
    // Angles of a pure rotation matrix (upper 3 x 3 unscaled) in `order`.
    static Euler fromRotationMatrix(const glm::mat4& m, Order order = Order::XYZ);
    static Euler fromQuaternion(const glm::quat& q, Order order = Order::XYZ);
    bool operator==(const Euler&) const = default;
};

} // namespace scene3d
