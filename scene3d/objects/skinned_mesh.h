#pragma once

#include "scene3d/objects/mesh.h"
#include "scene3d/objects/skeleton.h"

#include <optional>

namespace scene3d {

// How the bind matrix follows the mesh: attached meshes move with their own
// world transform (glTF's rule: the skin lives in the bones' space), detached
// ones keep the bind matrix they were bound with.
enum class BindMode { Attached, Detached };

// A mesh whose vertices follow up to four bones each, by the geometry's
// "skinIndex" and "skinWeight" attributes (four floats per vertex).
class SkinnedMesh : public Mesh {
public:
    explicit SkinnedMesh(
        std::shared_ptr<BufferGeometry> geometry = std::make_shared<BufferGeometry>(),
        std::shared_ptr<Material> material = nullptr);
    ObjectType type() const override { return ObjectType::SkinnedMesh; }

    std::shared_ptr<Skeleton> skeleton;
    BindMode bindMode = BindMode::Attached;

    // Binds to `skeleton`. Without a bind matrix the mesh's current world
    // matrix is used and the skeleton's inverses are taken from the bones'
    // current pose (rigging by hand).
    void bind(std::shared_ptr<Skeleton> skeleton, std::optional<glm::mat4> bindMatrix = {});
    const glm::mat4& bindMatrix() const { return _bindMatrix; }
    // Inverse of the current world matrix when attached, of the bind matrix otherwise.
    glm::mat4 bindMatrixInverse() const;
    void pose();
    // Scales each vertex's weights to sum to 1.
    void normalizeSkinWeights();
    // A position in the mesh's space moved by vertex `index`'s bones in their current pose.
    glm::vec3 applyBoneTransform(int index, const glm::vec3& position) const;

    // Bounds in the mesh's space of the pose the skeleton had when they were
    // computed (the renderer culls with them; computed once on first use).
    const Box3& boundingBox();
    const Sphere& boundingSphere();
    void computeBoundingBox();
    void computeBoundingSphere();

protected:
    std::unique_ptr<Object3D> cloneSelf() const override;
    void relinkClone(CloneMap& map) override;

private:
    glm::mat4 _bindMatrix{1.0f};
    std::optional<Box3> _boundingBox;
    std::optional<Sphere> _boundingSphere;
};

} // namespace scene3d
