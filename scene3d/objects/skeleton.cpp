/*
 * Turns the world matrices of bones into the matrices that skin a mesh. The bind pose is kept as
 * inverse matrices: update multiplies them with the bones' current world matrices, and pose
 * inverts them again to move the bones back. calculateInverses and update read world matrices as
 * they stand, so those must be brought up to date first. bones and boneInverses are public and
 * matched by index, which is why pose and update check both sizes.
 */
#include "scene3d/objects/skeleton.h"

#include "scene3d/objects/bone.h"

#include <atomic>
#include <unordered_map>

namespace scene3d {
namespace {
std::atomic<std::uint64_t> g_nextSkeletonId{1};
}

Skeleton::Skeleton(std::vector<Bone*> boneList, std::vector<glm::mat4> inverses)
    : bones(std::move(boneList)), boneInverses(std::move(inverses)), _id(g_nextSkeletonId++) {
    if (boneInverses.empty()) {
        calculateInverses();
    } else {
        // A short list is padded with identity and a long one is cut: 3 bones with 2 inverses get
        // identity as the third.
        boneInverses.resize(bones.size(), glm::mat4(1.0f));
    }
    _boneMatrices.assign(bones.size(), glm::mat4(1.0f));
}

void Skeleton::calculateInverses() {
    boneInverses.assign(bones.size(), glm::mat4(1.0f));
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] != nullptr) {
            boneInverses[i] = glm::inverse(bones[i]->matrixWorld());
        }
    }
}

void Skeleton::pose() {
    std::unordered_map<const Object3D*, glm::mat4> bindWorld;
    for (std::size_t i = 0; i < bones.size() && i < boneInverses.size(); ++i) {
        if (bones[i] != nullptr) {
            bindWorld[bones[i]] = glm::inverse(boneInverses[i]);
        }
    }
    // Parents before children: each bone's local matrix is relative to its
    // parent's bind pose when the parent is a bone of this skeleton.
    for (Bone* bone : bones) {
        if (bone == nullptr) {
            continue;
        }
        glm::mat4 parentWorld(1.0f);
        if (const Object3D* parent = bone->parent()) {
            auto it = bindWorld.find(parent);
            // A parent outside the skeleton counts with its current world matrix, so the result is
            // the bind pose in world space even if that parent has moved since binding.
            parentWorld = it != bindWorld.end() ? it->second : parent->matrixWorld();
        }
        bone->applyMatrix(glm::inverse(parentWorld) * bindWorld[bone]);
    }
    for (Bone* bone : bones) {
        if (bone != nullptr) {
            bone->updateWorldMatrix(true, false);
        }
    }
}

void Skeleton::update() {
    _boneMatrices.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        _boneMatrices[i] = bones[i] != nullptr && i < boneInverses.size()
                               ? bones[i]->matrixWorld() * boneInverses[i]
                               : glm::mat4(1.0f);
    }
    ++_version;
}

Bone* Skeleton::getBoneByName(std::string_view name) const {
    for (Bone* bone : bones) {
        if (bone != nullptr && bone->name == name) {
            return bone;
        }
    }
    return nullptr;
}

std::shared_ptr<Skeleton> Skeleton::clone() const {
    return std::make_shared<Skeleton>(bones, boneInverses);
}

} // namespace scene3d
