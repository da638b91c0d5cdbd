/*
 * Turns a screen point into a world-space ray and collects the mesh triangles it hits, nearest
 * first. Each mesh goes through cheap rejections, a world-space sphere and then a local-space box,
 * before its triangles are tested in local space. Hits are converted back to world space, where
 * distances and the near and far limits apply. The code reads world matrices as they are, so
 * camera and objects must be updated beforehand.
 */
#include "scene3d/core/raycaster.h"

#include "scene3d/cameras/camera.h"
#include "scene3d/cameras/orthographic_camera.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/objects/skinned_mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace scene3d {

// Expects normalized device coordinates, -1 to 1 across the view, and a current inverse projection
// in the camera.
void Raycaster::setFromCamera(const glm::vec2& ndc, const Camera& camera) {
    const glm::mat4 unproject = camera.matrixWorld() * camera.projectionMatrixInverse();
    auto at = [&](float z) {
        const glm::vec4 p = unproject * glm::vec4(ndc, z, 1.0f);
        // Undoing a perspective projection leaves w different from 1, so the division is needed to
        // get a real point.
        return glm::vec3(p) / p.w;
    };
    if (camera.type() == ObjectType::OrthographicCamera) {
        const auto& ortho = static_cast<const OrthographicCamera&>(camera);
        // This is the depth value of the camera's own plane for a projection mapping depth to
        // -1..1: near 1 and far 3 give 4 / -2 = -2. Starting there rather than at the near plane
        // makes distances count from the camera.
        const float nearZ = (ortho.near + ortho.far) / (ortho.near - ortho.far);
        ray.origin = at(nearZ);
        // Orthographic rays are all parallel to the camera's -z; only their origins differ.
        ray.direction = glm::normalize(-glm::vec3(camera.matrixWorld()[2]));
    } else {
        ray.origin = glm::vec3(camera.matrixWorld()[3]);
        // Points at any depth under the same pixel lie on one line through the camera, so 0.5 is
        // just a convenient choice.
        ray.direction = glm::normalize(at(0.5f) - ray.origin);
    }
}

void Raycaster::intersectMesh(Object3D& object, std::vector<Intersection>& hits) const {
    if (!object.isMesh()) {
        return;
    }
    auto& mesh = static_cast<Mesh&>(object);
    // Skinned vertices are tested where their bones put them.
    SkinnedMesh* skinned =
        object.type() == ObjectType::SkinnedMesh ? static_cast<SkinnedMesh*>(&object) : nullptr;
    // The first material is read below to decide culling, so a mesh without materials can't be
    // tested.
    if (!mesh.geometry || mesh.materials.empty()) {
        return;
    }
    BufferGeometry& geometry = *mesh.geometry;
    const BufferAttribute* positions = geometry.attribute("position");
    if (positions == nullptr) {
        return;
    }
    const Sphere& sphere =
        skinned != nullptr ? skinned->boundingSphere() : geometry.boundingSphere();
    if (!ray.intersectsSphere(sphere.transformed(mesh.matrixWorld()))) {
        return;
    }
    // Moving the ray into local space once saves transforming every vertex to world space.
    const glm::mat4 inverse = glm::inverse(mesh.matrixWorld());
    const Ray local = ray.transformed(inverse);
    if (!local.intersectsBox(skinned != nullptr ? skinned->boundingBox()
                                                : geometry.boundingBox())) {
        return;
    }
    auto vertex = [&](std::uint32_t i) {
        const glm::vec3 p = positions->xyz(static_cast<int>(i));
        return skinned != nullptr ? skinned->applyBoneTransform(static_cast<int>(i), p) : p;
    };
    const Material& material = *mesh.materials.front();
    // The first material decides for the whole mesh. If its side is neither Front nor Back, both
    // flags stay false and triangles count from either side.
    const bool cullBack = material.side == Side::Front;
    const bool cullFront = material.side == Side::Back;
    const auto& index = geometry.index();
    const int count = geometry.elementCount();
    for (int i = 0; i + 2 < count; i += 3) {
        std::uint32_t a = static_cast<std::uint32_t>(i), b = a + 1, c = a + 2;
        if (index) {
            a = (*index)[static_cast<std::size_t>(i)];
            b = (*index)[static_cast<std::size_t>(i + 1)];
            c = (*index)[static_cast<std::size_t>(i + 2)];
        }
        // A bad index skips its triangle before any vertex is read.
        if (a >= static_cast<std::uint32_t>(positions->count()) ||
            b >= static_cast<std::uint32_t>(positions->count()) ||
            c >= static_cast<std::uint32_t>(positions->count())) {
            continue;
        }
        const glm::vec3 pa = vertex(a), pb = vertex(b), pc = vertex(c);
        // Swapping two corners reverses the winding, so the same back-face culling now keeps the
        // back faces and drops the front ones.
        auto t = cullFront ? local.intersectTriangle(pa, pc, pb, true)
                           : local.intersectTriangle(pa, pb, pc, cullBack);
        if (!t) {
            continue;
        }
        // The ray parameter belongs to local space, which a scaled mesh stretches: 3 units inside
        // a mesh scaled by 2 are 6 in the world. The distance is therefore measured again between
        // world points.
        const glm::vec3 world = glm::vec3(mesh.matrixWorld() * glm::vec4(local.at(*t), 1.0f));
        const float distance = glm::distance(ray.origin, world);
        if (distance < near || distance > far) {
            continue;
        }
        Intersection hit;
        hit.distance = distance;
        hit.point = world;
        // The normal follows the stored a, b, c order even for back-face hits, so it may point
        // along the ray. The inverse transpose keeps it perpendicular under uneven scale.
        hit.face = {
            a, b, c,
            glm::normalize(glm::transpose(glm::mat3(inverse)) * glm::cross(pb - pa, pc - pa))};
        // Counts triangles from the start, skipped ones included: i = 6 is face 2.
        hit.faceIndex = i / 3;
        hit.object = &mesh;
        hits.push_back(hit);
    }
}

std::vector<Intersection> Raycaster::intersectObject(Object3D& object, bool recursive) const {
    std::vector<Intersection> hits;
    if (recursive) {
        // The walk includes the object itself and stops at hidden nodes, so a hidden object gives
        // no hits.
        object.traverseVisible([&](Object3D& node) { intersectMesh(node, hits); });
    } else if (object.visible) {
        intersectMesh(object, hits);
    }
    std::sort(hits.begin(), hits.end(),
              [](const auto& x, const auto& y) { return x.distance < y.distance; });
    return hits;
}

// Null entries are skipped. An object listed twice, or listed along with a visible ancestor in a
// recursive search, reports its hits twice.
std::vector<Intersection> Raycaster::intersectObjects(const std::vector<Object3D*>& objects,
                                                      bool recursive) const {
    std::vector<Intersection> hits;
    for (Object3D* object : objects) {
        if (object != nullptr) {
            auto more = intersectObject(*object, recursive);
            hits.insert(hits.end(), more.begin(), more.end());
        }
    }
    // Each object's hits are sorted only among themselves: 1, 5 followed by 3 must still become 1,
    // 3, 5.
    std::sort(hits.begin(), hits.end(),
              [](const auto& x, const auto& y) { return x.distance < y.distance; });
    return hits;
}

} // namespace scene3d
