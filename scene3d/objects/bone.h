#pragma once

#include "scene3d/core/object3d.h"

namespace scene3d {

// A joint of a skeleton: a plain node whose world matrix drives the vertices
// bound to it.
class Bone : public Object3D {
public:
    ObjectType type() const override { return ObjectType::Bone; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<Bone>();
        copy->copyBaseFrom(*this);
        return copy;
    }
};

} // namespace scene3d
