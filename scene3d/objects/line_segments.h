/*
 * Makes a drawable node for unconnected segments; it is built and cloned as Line is, and differs
 * in the reported type.
 */
#pragma once

#include "scene3d/objects/drawable.h"

namespace scene3d {

// Separate line segments, one per pair of positions.
class LineSegments : public Drawable {
public:
    // Without a material the list stays empty and material() returns null.
    explicit LineSegments(
        std::shared_ptr<BufferGeometry> geometry = std::make_shared<BufferGeometry>(),
        std::shared_ptr<Material> material = nullptr)
        : Drawable(std::move(geometry), std::move(material)) {}
    ObjectType type() const override { return ObjectType::LineSegments; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<LineSegments>(geometry);
        // Replaces the empty material list left by the constructor with the source's.
        copy->copyDrawableFrom(*this);
        return copy;
    }
};

} // namespace scene3d
