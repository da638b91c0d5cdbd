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

// Whether [offset, offset + length) lies within `size` bytes, checked so that
// no sum can wrap around (offsets come from the file and may be anything).
constexpr bool rangeFits(std::size_t offset, std::size_t length, std::size_t size) {
    return offset <= size && length <= size - offset;
}

template <class T> const T& at(const std::vector<T>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw LoadFailure(std::string(what) + " index out of range");
    }
    return list[static_cast<std::size_t>(index)];
}

class Accessors {
public:
    // `maxElements` caps one accessor; `maxValues` caps the numbers read from
    // all accessors together, so a small file naming one huge accessor from
    // many places cannot exhaust memory.
    Accessors(const tinygltf::Model& model, std::size_t maxElements, std::size_t maxValues)
        : _model(model), _maxElements(maxElements), _valuesLeft(maxValues) {}

    // Floats of an accessor, `components` per element, normalised integers
    // scaled to 0..1 (-1..1 signed). With `integers`, unnormalised unsigned
    // bytes and shorts keep their values (joint indices).
    std::vector<float> floats(int accessor, int components, int* count, bool integers = false);
    // Triangle indices, each below `vertexCount`.
    std::vector<std::uint32_t> indices(int accessor, int vertexCount);

private:
    // The first of `elements` elements of `elementSize` bytes, `*stride` apart,
    // after checking that all of them lie inside the accessor's view and the
    // view inside its buffer; null for an accessor without a view.
    const unsigned char* elementsOf(int accessorIndex, const tinygltf::Accessor& accessor,
                                    std::size_t elements, std::size_t elementSize,
                                    std::size_t* stride) const;
    void spend(int accessorIndex, std::size_t elements, std::size_t components);

    const tinygltf::Model& _model;
    std::size_t _maxElements;
    std::size_t _valuesLeft;
};

} // namespace scene3d::gltf
