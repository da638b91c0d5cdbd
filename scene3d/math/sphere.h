#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace scene3d {

// A bounding sphere; a negative radius means empty.
struct Sphere {
    glm::vec3 center{0.0f};
    float radius = -1.0f;

    bool isEmpty() const { return radius < 0.0f; }
    // Centre moved by `m`, radius scaled by its largest axis scale.
    Sphere transformed(const glm::mat4& m) const;
};

} // namespace scene3d
