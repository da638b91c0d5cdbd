#pragma once

#include "scene3d/core/buffer_geometry.h"
#include "scene3d/core/object3d.h"
#include "scene3d/materials/material.h"

#include <memory>
#include <vector>

namespace scene3d {

// A node drawn with a geometry and one material, or one material per
// geometry group (material index into `materials`).
class Drawable : public Object3D {
public:
    std::shared_ptr<BufferGeometry> geometry;
    std::vector<std::shared_ptr<Material>> materials;

    // The first material, or null.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(std::shared_ptr<Material> material) { materials = {std::move(material)}; }

protected:
    Drawable(std::shared_ptr<BufferGeometry> g, std::shared_ptr<Material> m)
        : geometry(std::move(g)) {
        if (m) {
            materials.push_back(std::move(m));
        }
    }
    void copyDrawableFrom(const Drawable& source) {
        copyBaseFrom(source);
        geometry = source.geometry;
        materials = source.materials;
    }
};

} // namespace scene3d
