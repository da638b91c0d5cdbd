#pragma once

// Private to the glTF loader: what must hold of a GLB file before tinygltf
// reads it, because tinygltf itself does not check it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace scene3d::gltf {

// Checks the container (header, JSON chunk, binary chunk inside the file),
// that the JSON nests no deeper than `maxJsonDepth` (tinygltf copies extras
// recursively) and that every buffer view lies inside its buffer (tinygltf
// points into a buffer at an image's view offset before anyone can check
// it). The reason the file is refused, or empty when it may be parsed.
std::string checkGlbFile(const std::uint8_t* data, std::size_t size, int maxJsonDepth);

} // namespace scene3d::gltf
