#include "physics/shape.h"

#include "physics/bullet_support.h"

#include <stdexcept>

namespace velmora::physics {

using detail::toBt;

// Boxes and cylinders keep their outer size when the margin changes (Bullet
// moves the inner core), so the margin only rounds their edges.

Shape Shape::box(glm::vec3 halfExtents, float margin) {
    detail::prepareBullet();
    auto* shape = new btBoxShape(toBt(halfExtents));
    shape->setMargin(margin);
    return Shape(std::shared_ptr<btCollisionShape>(shape));
}

Shape Shape::cylinder(float radius, float height, float margin) {
    detail::prepareBullet();
    auto* shape = new btCylinderShape(btVector3(radius, height * 0.5f, radius));
    shape->setMargin(margin);
    return Shape(std::shared_ptr<btCollisionShape>(shape));
}

Shape Shape::convexHull(std::span<const glm::vec3> points, float margin) {
    detail::prepareBullet();
    if (points.size() < 4) {
        throw std::invalid_argument("A convex hull needs at least four points");
    }
    auto* shape = new btConvexHullShape();
    for (const glm::vec3& point : points) {
        shape->addPoint(toBt(point), false);
    }
    shape->recalcLocalAabb();
    // A hull's margin lies outside its points; with a small margin that is
    // well below anything the eye can see.
    shape->setMargin(margin);
    shape->optimizeConvexHull();
    // Face features give stable face-to-face contact for resting dice.
    shape->initializePolyhedralFeatures();
    return Shape(std::shared_ptr<btCollisionShape>(shape));
}

float Shape::margin() const {
    return _shape->getMargin();
}

} // namespace velmora::physics
