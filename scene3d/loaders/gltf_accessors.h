#pragma once

// Private to the glTF loader: reading accessors with every offset and size
// checked against the buffers, so a hostile file cannot read out of bounds.
#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace scene3d::gltf {

struct LoadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T> const T& at(const std::vector<T>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw LoadFailure(std::string(what) + " index out of range");
    }
    return list[static_cast<std::size_t>(index)];
}

class Accessors {
public:
    Accessors(const tinygltf::Model& model, std::size_t maxElements)
        : _model(model), _maxElements(maxElements) {}

    // Floats of an accessor, `components` per element, normalised integers
    // scaled to 0..1 (-1..1 signed). With `integers`, unnormalised unsigned
    // bytes and shorts keep their values (joint indices).
    std::vector<float> floats(int accessor, int components, int* count,
                              bool integers = false) const;
    // Triangle indices, each below `vertexCount`.
    std::vector<std::uint32_t> indices(int accessor, int vertexCount) const;

private:
    const tinygltf::Model& _model;
    std::size_t _maxElements;
};

} // namespace scene3d::gltf
