#pragma once

#include "scene3d/core/buffer_attribute.h"
#include "scene3d/math/box3.h"
#include "scene3d/math/sphere.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scene3d {

// Vertex attributes ("position", "normal", "uv", "color"), an optional index
// and groups that give ranges of the index (or vertices) their own material.
// Shared between meshes through std::shared_ptr.
class BufferGeometry {
public:
    struct Group {
        int start = 0;
        int count = 0;
        int materialIndex = 0;
    };
    struct DrawRange {
        int start = 0;
        int count = std::numeric_limits<int>::max();
    };

    BufferGeometry();
    virtual ~BufferGeometry();
    BufferGeometry(const BufferGeometry&) = delete;
    BufferGeometry& operator=(const BufferGeometry&) = delete;

    std::uint64_t id() const { return _id; }
    // A plain BufferGeometry with its own identity and a copy of the
    // attributes, index, groups and draw range.
    std::shared_ptr<BufferGeometry> clone() const;

    void setAttribute(const std::string& name, BufferAttribute attribute);
    BufferAttribute* attribute(const std::string& name);
    const BufferAttribute* attribute(const std::string& name) const;
    bool hasAttribute(const std::string& name) const { return _attributes.count(name) != 0; }
    void deleteAttribute(const std::string& name) { _attributes.erase(name); }
    const std::map<std::string, BufferAttribute>& attributes() const { return _attributes; }

    void setIndex(std::vector<std::uint32_t> index);
    const std::optional<std::vector<std::uint32_t>>& index() const { return _index; }
    std::uint32_t indexVersion() const { return _indexVersion; }

    void addGroup(int start, int count, int materialIndex = 0) {
        groups.push_back({start, count, materialIndex});
    }
    void clearGroups() { groups.clear(); }
    std::vector<Group> groups;
    DrawRange drawRange;

    // Recomputed on demand; call computeBounding* after changing positions.
    const Box3& boundingBox();
    const Sphere& boundingSphere();
    void computeBoundingBox();
    void computeBoundingSphere();
    // Smooth per-vertex normals from the triangles (area weighted).
    void computeVertexNormals();
    // Transforms positions and normals in place.
    void applyMatrix(const glm::mat4& m);
    void translate(float x, float y, float z);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void scale(float x, float y, float z);
    // Number of vertices the index (or the positions) describe.
    int elementCount() const;

    // Frees the GPU copies; the geometry stays usable and uploads again when drawn.
    void dispose() { ++_disposeVersion; }
    std::uint32_t disposeVersion() const { return _disposeVersion; }

private:
    std::uint64_t _id;
    std::map<std::string, BufferAttribute> _attributes;
    std::optional<std::vector<std::uint32_t>> _index;
    std::uint32_t _indexVersion = 0;
    std::optional<Box3> _boundingBox;
    std::optional<Sphere> _boundingSphere;
    std::uint32_t _disposeVersion = 0;
};

} // namespace scene3d
