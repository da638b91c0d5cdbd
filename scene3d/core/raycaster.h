#pragma once

#include "scene3d/math/ray.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace scene3d {

class Camera;
class Object3D;

// One hit of a ray on a mesh triangle.
struct Intersection {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    // Vertex indices of the triangle and its world-space normal.
    struct Face {
        std::uint32_t a = 0, b = 0, c = 0;
        glm::vec3 normal{0.0f};
    } face;
    int faceIndex = 0;
    Object3D* object = nullptr;
};

// Casts rays into a scene to find what lies under a screen point.
class Raycaster {
public:
    Ray ray;
    float near = 0.0f;
    float far = std::numeric_limits<float>::infinity();

    // `ndc` is the point in normalised device coordinates (x and y in -1..1, y up).
    void setFromCamera(const glm::vec2& ndc, const Camera& camera);
    // Hits on visible meshes, nearest first; world matrices must be current.
    std::vector<Intersection> intersectObject(Object3D& object, bool recursive = true) const;
    std::vector<Intersection> intersectObjects(const std::vector<Object3D*>& objects,
                                               bool recursive = true) const;

private:
    void intersectMesh(Object3D& object, std::vector<Intersection>& hits) const;
};

} // namespace scene3d
