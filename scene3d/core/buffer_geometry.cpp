/*
 * Stores vertex data by name with an optional index, and derives bounds, normals and baked
 * transforms from it. Bounds are cached: replacing "position" through setAttribute or calling
 * applyMatrix drops them, and the next bounds accessor rebuilds them. Version counters on the
 * attributes and the index grow with each replacement, so a reader can tell new data from old.
 * Writing through an attribute pointer skips both mechanisms, so the caller must bump the version
 * and recompute the bounds.
 */
#include "scene3d/core/buffer_geometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace scene3d {
namespace {
std::atomic<std::uint64_t> g_nextGeometryId{1};
}

// Needs an index below count() and an itemSize of at least 3, since neither is checked here. The
// version stays as it is, so a caller can write many vertices and call needsUpdate() once.
void BufferAttribute::setXYZ(int index, const glm::vec3& v) {
    const auto at = static_cast<std::size_t>(index * itemSize);
    array[at] = v.x;
    array[at + 1] = v.y;
    array[at + 2] = v.z;
}

BufferGeometry::BufferGeometry() : _id(g_nextGeometryId++) {}

BufferGeometry::~BufferGeometry() = default;

// The new object draws its own id and starts its index and dispose versions at 0. Cached bounds
// come along because they describe the same positions.
std::shared_ptr<BufferGeometry> BufferGeometry::clone() const {
    auto copy = std::make_shared<BufferGeometry>();
    copy->_attributes = _attributes;
    copy->_index = _index;
    copy->groups = groups;
    copy->drawRange = drawRange;
    copy->_boundingBox = _boundingBox;
    copy->_boundingSphere = _boundingSphere;
    return copy;
}

void BufferGeometry::setAttribute(const std::string& name, BufferAttribute attribute) {
    // A replacement must look newer than what it replaces: over an attribute at version 4, fresh
    // data at version 0 is stored as 5, while data already at 7 keeps 7.
    const std::uint32_t version = _attributes.count(name) != 0 ? _attributes[name].version + 1 : 0;
    attribute.version = std::max(attribute.version, version);
    _attributes[name] = std::move(attribute);
    if (name == "position") {
        _boundingBox.reset();
        _boundingSphere.reset();
    }
}

// Null when the name is absent. Map entries don't move, so the pointer survives adding other
// attributes, but deleting this one invalidates it.
BufferAttribute* BufferGeometry::attribute(const std::string& name) {
    auto it = _attributes.find(name);
    return it != _attributes.end() ? &it->second : nullptr;
}

const BufferAttribute* BufferGeometry::attribute(const std::string& name) const {
    auto it = _attributes.find(name);
    return it != _attributes.end() ? &it->second : nullptr;
}

// An empty vector still counts as an index, so elementCount() then returns 0 instead of falling
// back to the positions.
void BufferGeometry::setIndex(std::vector<std::uint32_t> index) {
    _index = std::move(index);
    ++_indexVersion;
}

int BufferGeometry::elementCount() const {
    if (_index) {
        return static_cast<int>(_index->size());
    }
    const BufferAttribute* positions = attribute("position");
    return positions != nullptr ? positions->count() : 0;
}

const Box3& BufferGeometry::boundingBox() {
    if (!_boundingBox) {
        computeBoundingBox();
    }
    return *_boundingBox;
}

const Sphere& BufferGeometry::boundingSphere() {
    if (!_boundingSphere) {
        computeBoundingSphere();
    }
    return *_boundingSphere;
}

// Without positions a default box is still stored, so boundingBox() has a value to dereference.
void BufferGeometry::computeBoundingBox() {
    Box3 box;
    if (const BufferAttribute* positions = attribute("position")) {
        for (int i = 0; i < positions->count(); ++i) {
            box.expandByPoint(positions->xyz(i));
        }
    }
    _boundingBox = box;
}

void BufferGeometry::computeBoundingSphere() {
    Sphere sphere;
    const BufferAttribute* positions = attribute("position");
    if (positions != nullptr && positions->count() > 0) {
        // The centre comes from the cached box, so after editing positions in place call
        // computeBoundingBox() first. The radius is measured to the current vertices. For points
        // at x = 0 and x = 2 the centre is x = 1 and the radius 1.
        sphere.center = boundingBox().center();
        float maxSq = 0.0f;
        for (int i = 0; i < positions->count(); ++i) {
            const glm::vec3 d = positions->xyz(i) - sphere.center;
            // Comparing squared lengths leaves a single square root for the end.
            maxSq = std::max(maxSq, glm::dot(d, d));
        }
        sphere.radius = std::sqrt(maxSq);
    }
    _boundingSphere = sphere;
}

void BufferGeometry::computeVertexNormals() {
    const BufferAttribute* positions = attribute("position");
    if (positions == nullptr) {
        return;
    }
    const int count = positions->count();
    std::vector<glm::vec3> normals(static_cast<std::size_t>(count), glm::vec3(0.0f));
    auto accumulate = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Triangles that refer to vertices beyond the positions are skipped, as they would read
        // and write out of bounds.
        if (a >= static_cast<std::uint32_t>(count) || b >= static_cast<std::uint32_t>(count) ||
            c >= static_cast<std::uint32_t>(count)) {
            return;
        }
        const glm::vec3 pa = positions->xyz(static_cast<int>(a));
        // The cross product is left unnormalized: its length is twice the triangle's area, which
        // gives larger triangles more weight. For a = (0,0,0), b = (1,0,0), c = (0,1,0) it is
        // (0,0,1), so counter-clockwise triangles face the viewer.
        const glm::vec3 n =
            glm::cross(positions->xyz(static_cast<int>(c)) - positions->xyz(static_cast<int>(b)),
                       pa - positions->xyz(static_cast<int>(b)));
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    };
    if (_index) {
        // An incomplete last triangle is ignored: with 7 indices the loop runs for 0 and 3 only.
        for (std::size_t i = 0; i + 2 < _index->size(); i += 3) {
            accumulate((*_index)[i], (*_index)[i + 1], (*_index)[i + 2]);
        }
    } else {
        for (int i = 0; i + 2 < count; i += 3) {
            accumulate(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1),
                       static_cast<std::uint32_t>(i + 2));
        }
    }
    std::vector<float> data;
    data.reserve(static_cast<std::size_t>(count) * 3);
    for (const glm::vec3& n : normals) {
        const float length = glm::length(n);
        // Vertices in no triangle, or whose contributions cancel out, have a zero sum; dividing by
        // it would give NaN, so they point up instead.
        const glm::vec3 unit = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
        data.insert(data.end(), {unit.x, unit.y, unit.z});
    }
    setAttribute("normal", BufferAttribute(std::move(data), 3));
}

void BufferGeometry::applyMatrix(const glm::mat4& m) {
    if (BufferAttribute* positions = attribute("position")) {
        for (int i = 0; i < positions->count(); ++i) {
            positions->setXYZ(i, glm::vec3(m * glm::vec4(positions->xyz(i), 1.0f)));
        }
        positions->needsUpdate();
    }
    if (BufferAttribute* normals = attribute("normal")) {
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // turns the direction (1,1,0) into (0.5,1,0) before normalizing. The matrix's 3x3 part
        // must be invertible.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
        for (int i = 0; i < normals->count(); ++i) {
            normals->setXYZ(i, glm::normalize(normalMatrix * normals->xyz(i)));
        }
        normals->needsUpdate();
    }
    // Positions were written in place, without setAttribute, so the bounds must be dropped here.
    _boundingBox.reset();
    _boundingSphere.reset();
}

// This and the helpers below rewrite the vertices relative to the geometry's origin, so calls
// accumulate and their order matters: x = 1 moved by 1 then scaled by 2 gives 4, the other way
// round 3.
void BufferGeometry::translate(float x, float y, float z) {
    applyMatrix(glm::translate(glm::mat4(1.0f), {x, y, z}));
}
void BufferGeometry::rotateX(float angle) {
    applyMatrix(glm::rotate(glm::mat4(1.0f), angle, {1, 0, 0}));
}
void BufferGeometry::rotateY(float angle) {
    applyMatrix(glm::rotate(glm::mat4(1.0f), angle, {0, 1, 0}));
}
void BufferGeometry::rotateZ(float angle) {
    applyMatrix(glm::rotate(glm::mat4(1.0f), angle, {0, 0, 1}));
}
void BufferGeometry::scale(float x, float y, float z) {
    applyMatrix(glm::scale(glm::mat4(1.0f), {x, y, z}));
}

} // namespace scene3d
