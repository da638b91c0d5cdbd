/*
 * Converts between Euler angles and rotations for all six axis orders. Angles become a quaternion
 * through half-angle products. The way back always reads a matrix, so a quaternion is first turned
 * into one. The angle of the order's middle axis comes from an arcsine and the other two from
 * arctangents. When the middle angle nears a quarter turn the outer two can no longer be told
 * apart, and the last axis in the order is set to zero.
 */
#include "scene3d/math/euler.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace scene3d {

// The result is the product of three single-axis quaternions in the order's sequence: XYZ is qx *
// qy * qz. All cases use the same products, and the order only changes the signs of the second
// terms. With x = 90 degrees and the rest 0, each order gives x = w = 0.707.
glm::quat Euler::toQuaternion() const {
    const float c1 = std::cos(x / 2), c2 = std::cos(y / 2), c3 = std::cos(z / 2);
    const float s1 = std::sin(x / 2), s2 = std::sin(y / 2), s3 = std::sin(z / 2);
    float qx = 0, qy = 0, qz = 0, qw = 1;
    switch (order) {
    case Order::XYZ:
        qx = s1 * c2 * c3 + c1 * s2 * s3;
        qy = c1 * s2 * c3 - s1 * c2 * s3;
        qz = c1 * c2 * s3 + s1 * s2 * c3;
        qw = c1 * c2 * c3 - s1 * s2 * s3;
        break;
    case Order::YXZ:
        qx = s1 * c2 * c3 + c1 * s2 * s3;
        qy = c1 * s2 * c3 - s1 * c2 * s3;
        qz = c1 * c2 * s3 - s1 * s2 * c3;
        qw = c1 * c2 * c3 + s1 * s2 * s3;
        break;
    case Order::ZXY:
        qx = s1 * c2 * c3 - c1 * s2 * s3;
        qy = c1 * s2 * c3 + s1 * c2 * s3;
        qz = c1 * c2 * s3 + s1 * s2 * c3;
        qw = c1 * c2 * c3 - s1 * s2 * s3;
        break;
    case Order::ZYX:
        qx = s1 * c2 * c3 - c1 * s2 * s3;
        qy = c1 * s2 * c3 + s1 * c2 * s3;
        qz = c1 * c2 * s3 - s1 * s2 * c3;
        qw = c1 * c2 * c3 + s1 * s2 * s3;
        break;
    case Order::YZX:
        qx = s1 * c2 * c3 + c1 * s2 * s3;
        qy = c1 * s2 * c3 + s1 * c2 * s3;
        qz = c1 * c2 * s3 - s1 * s2 * c3;
        qw = c1 * c2 * c3 - s1 * s2 * s3;
        break;
    case Order::XZY:
        qx = s1 * c2 * c3 - c1 * s2 * s3;
        qy = c1 * s2 * c3 - s1 * c2 * s3;
        qz = c1 * c2 * s3 + s1 * s2 * c3;
        qw = c1 * c2 * c3 + s1 * s2 * s3;
        break;
    }
    // This constructor takes w first.
    return glm::quat(qw, qx, qy, qz);
}

// The matrix must carry no scale, because the arcsine reads one element as a plain sine: with a
// scale of 2, y = 30 degrees gives m13 = 1 and would be read as 90 degrees.
Euler Euler::fromRotationMatrix(const glm::mat4& m, Order order) {
    // m[col][row]; three.js names m11 = row 1, col 1.
    const float m11 = m[0][0], m12 = m[1][0], m13 = m[2][0];
    const float m21 = m[0][1], m22 = m[1][1], m23 = m[2][1];
    const float m31 = m[0][2], m32 = m[1][2], m33 = m[2][2];
    Euler e;
    e.order = order;
    // As a sine, this lies within about 0.03 degrees of a quarter turn.
    constexpr float limit = 0.9999999f;
    switch (order) {
    case Order::XYZ:
        // Rounding can push the element slightly past 1, where asin would return NaN.
        e.y = std::asin(std::clamp(m13, -1.0f, 1.0f));
        if (std::abs(m13) < limit) {
            e.x = std::atan2(-m23, m33);
            e.z = std::atan2(-m12, m11);
        } else {
            // Here m11, m12, m23 and m33 are close to zero, so the usual arctangents would be
            // noise. With y = 90 degrees only x + z can be recovered: x = 0.3 and z = 0.2 come
            // back as x = 0.5 and z = 0, the same rotation.
            e.x = std::atan2(m32, m22);
            e.z = 0;
        }
        break;
    case Order::YXZ:
        e.x = std::asin(-std::clamp(m23, -1.0f, 1.0f));
        if (std::abs(m23) < limit) {
            e.y = std::atan2(m13, m33);
            e.z = std::atan2(m21, m22);
        } else {
            e.y = std::atan2(-m31, m11);
            e.z = 0;
        }
        break;
    case Order::ZXY:
        e.x = std::asin(std::clamp(m32, -1.0f, 1.0f));
        if (std::abs(m32) < limit) {
            e.y = std::atan2(-m31, m33);
            e.z = std::atan2(-m12, m22);
        } else {
            e.y = 0;
            e.z = std::atan2(m21, m11);
        }
        break;
    case Order::ZYX:
        e.y = std::asin(-std::clamp(m31, -1.0f, 1.0f));
        if (std::abs(m31) < limit) {
            e.x = std::atan2(m32, m33);
            e.z = std::atan2(m21, m11);
        } else {
            e.x = 0;
            e.z = std::atan2(-m12, m22);
        }
        break;
    case Order::YZX:
        e.z = std::asin(std::clamp(m21, -1.0f, 1.0f));
        if (std::abs(m21) < limit) {
            e.x = std::atan2(-m23, m22);
            e.y = std::atan2(-m31, m11);
        } else {
            e.x = 0;
            e.y = std::atan2(m13, m33);
        }
        break;
    case Order::XZY:
        e.z = std::asin(-std::clamp(m12, -1.0f, 1.0f));
        if (std::abs(m12) < limit) {
            e.x = std::atan2(m32, m22);
            e.y = std::atan2(m13, m11);
        } else {
            e.x = std::atan2(-m23, m33);
            e.y = 0;
        }
        break;
    }
    return e;
}

// The quaternion must have unit length, since mat4_cast does not normalise it.
Euler Euler::fromQuaternion(const glm::quat& q, Order order) {
    return fromRotationMatrix(glm::mat4_cast(q), order);
}

} // namespace scene3d
