#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <span>

class btCollisionShape;

namespace velmora::physics {

// A collision shape, shared between the bodies that use it (a die kind's hull
// serves every die of that kind). Sizes are the full outer size: the margin
// lies inside them, so a small margin keeps thin coins and sharp die edges true.
class Shape {
public:
    static constexpr float defaultMargin = 0.004f;

    // A box of the given half extents.
    static Shape box(glm::vec3 halfExtents, float margin = defaultMargin);
    // A cylinder along the local y axis.
    static Shape cylinder(float radius, float height, float margin = defaultMargin);
    // The convex hull of the points (at least four, not all in one plane).
    static Shape convexHull(std::span<const glm::vec3> points, float margin = defaultMargin);

    float margin() const;

    btCollisionShape* native() const { return _shape.get(); }

private:
    explicit Shape(std::shared_ptr<btCollisionShape> shape) : _shape(std::move(shape)) {}
    std::shared_ptr<btCollisionShape> _shape;
};

} // namespace velmora::physics
