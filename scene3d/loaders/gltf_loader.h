#pragma once

#include "scene3d/objects/group.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene3d {

// Reads single-file glTF (GLB) models: the node tree with names and
// transforms, meshes and their primitives, metal-rough materials and their
// textures. Everything must be inside the file: URIs to other files are
// refused, and sizes are capped so a hostile file cannot exhaust memory.
// Bad input yields null and a reason, never a crash.
class GLTFLoader {
public:
    struct Limits {
        std::size_t maxFileBytes = 64u * 1024u * 1024u;
        int maxImageDimension = 4096;
        std::size_t maxVertices = 4u * 1024u * 1024u;
        int maxNodeDepth = 64;
    };

    GLTFLoader() = default;
    explicit GLTFLoader(Limits limits) : _limits(limits) {}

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
