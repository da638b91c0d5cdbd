#pragma once

#include "scene3d/animation/animation_clip.h"
#include "scene3d/objects/group.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scene3d {

// What a model file holds: its default scene and its animations.
struct GLTF {
    std::unique_ptr<Group> scene;
    std::vector<std::shared_ptr<AnimationClip>> animations;
};

// Reads single-file glTF (GLB) models: the node tree with names and
// transforms, meshes and their primitives, metal-rough materials and their
// textures, skins (joints become Bones, skinned primitives SkinnedMeshes
// bound to one Skeleton per skin) and animations (one clip each, tracks named
// after the animated nodes). Everything must be inside the file: URIs to
// other files are refused, and sizes are capped so a hostile file cannot
// exhaust memory. Every offset is checked against its buffer before a byte
// is read, and the node hierarchy must be a tree (a node has one parent), so
// a small file cannot name a huge scene. Bad input yields null and a reason,
// never a crash, a hang or an over-read.
class GLTFLoader {
public:
    struct Limits {
        std::size_t maxFileBytes = 64u * 1024u * 1024u;
        int maxImageDimension = 4096;
        // Decoded pixels of all images together, and of all textures made from them.
        std::size_t maxImagePixels = 4u * 4096u * 4096u;
        // Elements of one accessor.
        std::size_t maxVertices = 4u * 1024u * 1024u;
        // Numbers read from all accessors together.
        std::size_t maxValues = 48u * 1024u * 1024u;
        // Objects of the built scene (nodes and the parts of multi-primitive meshes).
        std::size_t maxObjects = 65536;
        int maxNodeDepth = 64;
        int maxJsonDepth = 64;
        int maxJoints = 1024;
    };

    GLTFLoader() = default;
    explicit GLTFLoader(Limits limits) : _limits(limits) {}

    // The default scene and the animations; none with `error` set on failure.
    std::optional<GLTF> parseGltf(const std::uint8_t* data, std::size_t size,
                                  std::string* error = nullptr) const;
    std::optional<GLTF> loadGltf(const std::string& path, std::string* error = nullptr) const;

    // The model's default scene as a group; null with `error` set on failure.
    std::unique_ptr<Group> parse(const std::uint8_t* data, std::size_t size,
                                 std::string* error = nullptr) const;
    std::unique_ptr<Group> parse(const std::vector<std::uint8_t>& data,
                                 std::string* error = nullptr) const {
        return parse(data.data(), data.size(), error);
    }
    std::unique_ptr<Group> load(const std::string& path, std::string* error = nullptr) const;

private:
    Limits _limits;
};

} // namespace scene3d
