#pragma once

#include "scene3d/core/object3d.h"

namespace scene3d {

// A node that only groups others.
class Group : public Object3D {
public:
    ObjectType type() const override { return ObjectType::Group; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<Group>();
        copy->copyBaseFrom(*this);
        return copy;
    }
};

} // namespace scene3d
