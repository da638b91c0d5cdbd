/*
 * Adds to Drawable just a type tag and a clone step, which shares the source's geometry with the
 * copy and then hands the source to copyDrawableFrom for the drawable state.
 */
#pragma once

#include "scene3d/objects/drawable.h"

namespace scene3d {

// Points drawn at the geometry's positions.
class Points : public Drawable {
public:
    explicit Points(std::shared_ptr<BufferGeometry> geometry = std::make_shared<BufferGeometry>(),
                    std::shared_ptr<Material> material = nullptr)
        : Drawable(std::move(geometry), std::move(material)) {}
    ObjectType type() const override { return ObjectType::Points; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<Points>(geometry);
        copy->copyDrawableFrom(*this);
        return copy;
    }
};

} // namespace scene3d
