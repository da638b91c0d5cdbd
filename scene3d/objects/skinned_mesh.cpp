/*
 * Binds a mesh to a skeleton and works out on the CPU where the bones carry its vertices.
 * applyBoneTransform is the core: a position goes through the bind matrix, is blended over up to
 * four bones and comes back through bindMatrixInverse; both bounds run the vertices through it. It
 * reads the bones' world matrices directly, so those must be current, while Skeleton::update need
 * not have run. bind and relinkClone drop the cached bounds, but moving a bone does not.
 */
#include "scene3d/objects/skinned_mesh.h"

#include "scene3d/objects/bone.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace scene3d {

SkinnedMesh::SkinnedMesh(std::shared_ptr<BufferGeometry> g, std::shared_ptr<Material> m)
    : Mesh(std::move(g), std::move(m)) {}

void SkinnedMesh::bind(std::shared_ptr<Skeleton> target, std::optional<glm::mat4> bindMatrix) {
    skeleton = std::move(target);
    if (!bindMatrix) {
        // The mesh and the bones are refreshed before anything is read, so the bind matrix and the
        // inverses describe the same moment.
        updateWorldMatrix(true, false);
        if (skeleton) {
            for (Bone* bone : skeleton->bones) {
                if (bone != nullptr) {
                    bone->updateWorldMatrix(true, false);
                }
            }
            // This overwrites the inverses in the skeleton itself, so other meshes sharing it are
            // rebound to the current pose too.
            skeleton->calculateInverses();
        }
        bindMatrix = matrixWorld();
    }
    _bindMatrix = *bindMatrix;
    _boundingBox.reset();
    _boundingSphere.reset();
}

glm::mat4 SkinnedMesh::bindMatrixInverse() const {
    // Blended bones give world positions. When attached, the mesh's current world matrix is
    // undone, so moving the mesh without its bones leaves the skinned result where the bones put
    // it.
    return glm::inverse(bindMode == BindMode::Attached ? matrixWorld() : _bindMatrix);
}

void SkinnedMesh::pose() {
    if (skeleton) {
        skeleton->pose();
    }
}

void SkinnedMesh::normalizeSkinWeights() {
    if (!geometry) {
        return;
    }
    BufferAttribute* weights = geometry->attribute("skinWeight");
    if (weights == nullptr || weights->itemSize != 4) {
        return;
    }
    for (int i = 0; i < weights->count(); ++i) {
        float* w = weights->array.data() + static_cast<std::size_t>(i) * 4;
        const float sum = w[0] + w[1] + w[2] + w[3];
        // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. The test also keeps an all-zero vertex
        // from dividing by zero; it ends as 1, 0, 0, 0.
        if (sum > 0.0f) {
            for (int c = 0; c < 4; ++c) {
                w[c] /= sum;
            }
        } else {
            w[0] = 1.0f; // unweighted vertices follow the first bone
        }
    }
    // The loop wrote straight into the array, so the attribute has to be told that its data
    // changed.
    weights->needsUpdate();
}

glm::vec3 SkinnedMesh::applyBoneTransform(int index, const glm::vec3& position) const {
    if (!skeleton || !geometry) {
        return position;
    }
    const BufferAttribute* indices = geometry->attribute("skinIndex");
    const BufferAttribute* weights = geometry->attribute("skinWeight");
    if (indices == nullptr || weights == nullptr || indices->itemSize != 4 ||
        weights->itemSize != 4 || index < 0 || index >= indices->count() ||
        index >= weights->count()) {
        return position;
    }
    const glm::vec4 base = _bindMatrix * glm::vec4(position, 1.0f);
    glm::vec4 skinned(0.0f);
    for (int i = 0; i < 4; ++i) {
        const float weight = weights->get(index, i);
        // Unused slots are skipped before their index is read, so that index may hold anything.
        if (weight == 0.0f) {
            continue;
        }
        const auto bone = static_cast<std::size_t>(indices->get(index, i));
        // A slot pointing past the skeleton adds nothing, and the remaining weights are not scaled
        // up to make good its share.
        if (bone >= skeleton->bones.size() || bone >= skeleton->boneInverses.size()) {
            continue;
        }
        const glm::mat4 world =
            skeleton->bones[bone] != nullptr ? skeleton->bones[bone]->matrixWorld() : glm::mat4(1);
        skinned += world * skeleton->boneInverses[bone] * base * weight;
    }
    // Weights scale x, y and z but w is set back to 1, so they need to sum to 1: a sum of 0.5
    // would pull the point halfway to the origin of the blended space.
    return glm::vec3(bindMatrixInverse() * glm::vec4(glm::vec3(skinned), 1.0f));
}

const Box3& SkinnedMesh::boundingBox() {
    if (!_boundingBox) {
        computeBoundingBox();
    }
    return *_boundingBox;
}

const Sphere& SkinnedMesh::boundingSphere() {
    if (!_boundingSphere) {
        computeBoundingSphere();
    }
    return *_boundingSphere;
}

void SkinnedMesh::computeBoundingBox() {
    Box3 box;
    if (geometry) {
        if (const BufferAttribute* positions = geometry->attribute("position")) {
            for (int i = 0; i < positions->count(); ++i) {
                box.expandByPoint(applyBoneTransform(i, positions->xyz(i)));
            }
        }
    }
    _boundingBox = box;
}

void SkinnedMesh::computeBoundingSphere() {
    const Box3& box = boundingBox();
    Sphere sphere;
    if (!box.isEmpty()) {
        sphere.center = box.center();
        float radius = 0.0f;
        if (const BufferAttribute* positions = geometry->attribute("position")) {
            for (int i = 0; i < positions->count(); ++i) {
                // Measuring to the farthest vertex fits tighter than half the box diagonal: for
                // points one unit out on each axis, both ways, the radius is 1, not 1.73.
                radius = std::max(
                    radius, glm::distance(sphere.center, applyBoneTransform(i, positions->xyz(i))));
            }
        }
        sphere.radius = radius;
    }
    _boundingSphere = sphere;
}

std::unique_ptr<Object3D> SkinnedMesh::cloneSelf() const {
    auto copy = std::make_unique<SkinnedMesh>(geometry);
    copy->copyDrawableFrom(*this);
    // The copy shares the source's skeleton at first; relinkClone swaps it once the cloned nodes
    // are known.
    copy->skeleton = skeleton;
    copy->bindMode = bindMode;
    copy->_bindMatrix = _bindMatrix;
    return copy;
}

void SkinnedMesh::relinkClone(CloneMap& map) {
    if (!skeleton) {
        return;
    }
    // Copied without its bones, the mesh stays bound to the source's skeleton.
    const bool bonesCopied = std::any_of(skeleton->bones.begin(), skeleton->bones.end(),
                                         [&](Bone* bone) { return map.nodes.count(bone) != 0; });
    if (!bonesCopied) {
        return;
    }
    // Meshes that shared a skeleton share one copy of it.
    auto it = map.skeletons.find(skeleton.get());
    if (it == map.skeletons.end()) {
        std::shared_ptr<Skeleton> copy = skeleton->clone();
        for (Bone*& bone : copy->bones) {
            // Bones that were not cloned keep pointing at the source's node, so a partly copied
            // skeleton follows both trees.
            auto mapped = map.nodes.find(bone);
            if (mapped != map.nodes.end()) {
                bone = static_cast<Bone*>(mapped->second);
            }
        }
        it = map.skeletons.emplace(skeleton.get(), std::move(copy)).first;
    }
    skeleton = it->second;
    _boundingBox.reset();
    _boundingSphere.reset();
}

} // namespace scene3d
