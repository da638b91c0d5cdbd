/*
 * Makes a drawable node for one connected line, whose clones share its geometry and materials.
 */
#pragma once

#include "scene3d/objects/drawable.h"

namespace scene3d {

// A connected strip of line segments through the positions.
class Line : public Drawable {
public:
    explicit Line(std::shared_ptr<BufferGeometry> geometry = std::make_shared<BufferGeometry>(),
                  std::shared_ptr<Material> material = nullptr)
        : Drawable(std::move(geometry), std::move(material)) {}
    ObjectType type() const override { return ObjectType::Line; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        // Passing the geometry keeps the default argument from allocating an empty one that
        // copyDrawableFrom() would replace at once.
        auto copy = std::make_unique<Line>(geometry);
        copy->copyDrawableFrom(*this);
        return copy;
    }
};

} // namespace scene3d
