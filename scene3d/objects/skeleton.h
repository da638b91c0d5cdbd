#pragma once

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace scene3d {

class Bone;

// The bones a skinned mesh is bound to and the inverse of each bone's world
// matrix in the bind pose. Shared by the meshes bound to it (std::shared_ptr).
// The bones are nodes of the scene tree, held by raw pointer: they must live
// as long as the skeleton is drawn or updated (a bone may be null: identity).
class Skeleton {
public:
    // Without inverses they are taken from the bones' current world matrices.
    explicit Skeleton(std::vector<Bone*> bones = {}, std::vector<glm::mat4> boneInverses = {});

    std::uint64_t id() const { return _id; }

    std::vector<Bone*> bones;
    std::vector<glm::mat4> boneInverses;

    // Bind pose = the bones' current world transforms (call after updateMatrixWorld).
    void calculateInverses();
    // Moves the bones back into the bind pose.
    void pose();
    // boneMatrix[i] = bone i's world matrix times its bind inverse (the renderer calls it per
    // frame).
    void update();
    const std::vector<glm::mat4>& boneMatrices() const { return _boneMatrices; }
    // Bumped by every update.
    std::uint32_t version() const { return _version; }

    Bone* getBoneByName(std::string_view name) const;
    // Same bones and inverses, own identity and matrices.
    std::shared_ptr<Skeleton> clone() const;

private:
    std::uint64_t _id;
    std::vector<glm::mat4> _boneMatrices;
    std::uint32_t _version = 0;
};

} // namespace scene3d
