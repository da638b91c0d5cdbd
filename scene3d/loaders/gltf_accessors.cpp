/*
 * Turns glTF accessors into plain float and index vectors. Both readers look up the accessor,
 * check its type and count, have elementsOf prove that its bytes lie inside view and buffer, and
 * charge the value budget through spend before they allocate and decode. The budget belongs to the
 * object and only shrinks, so the limit holds across all reads made through one instance. A failed
 * check throws LoadFailure, and no partial result is returned.
 */
#include "scene3d/loaders/gltf_accessors.h"

#include <algorithm>
#include <cstring>

namespace scene3d::gltf {

// Without a view this returns null and leaves *stride untouched, so a caller must deal with null
// before stepping through elements.
const unsigned char* Accessors::elementsOf(int accessorIndex, const tinygltf::Accessor& accessor,
                                           std::size_t elements, std::size_t elementSize,
                                           std::size_t* stride) const {
    if (accessor.bufferView < 0) {
        return nullptr;
    }
    const tinygltf::BufferView& view = at(_model.bufferViews, accessor.bufferView, "buffer view");
    const tinygltf::Buffer& buffer = at(_model.buffers, view.buffer, "buffer");
    *stride = view.byteStride != 0 ? view.byteStride : elementSize;
    // The bytes from the first element's start to the last one's end.
    std::size_t span = 0;
    // Counts whole strides up to the last element, then that element alone: 3 elements of 12 bytes
    // at stride 16 span 2 * 16 + 12 = 44 bytes. Zero elements are handled first because elements -
    // 1 would wrap around. The builtins return true on overflow.
    const bool spanFits = elements == 0 || (!__builtin_mul_overflow(elements - 1, *stride, &span) &&
                                            !__builtin_add_overflow(span, elementSize, &span));
    // The view must fit its buffer and the span must fit the view; it takes both to keep the
    // returned pointer's elements inside the buffer. A stride shorter than an element would make
    // neighbours overlap and is refused.
    if (!rangeFits(view.byteOffset, view.byteLength, buffer.data.size()) || *stride < elementSize ||
        !spanFits || !rangeFits(accessor.byteOffset, span, view.byteLength)) {
        throw LoadFailure("accessor " + std::to_string(accessorIndex) + " reaches past its buffer");
    }
    return buffer.data.data() + view.byteOffset + accessor.byteOffset;
}

// Takes elements times components off the remaining budget, so 100 elements of 3 components cost
// 300. Reading the same accessor twice is charged twice. A refused charge leaves the budget as it
// was.
void Accessors::spend(int accessorIndex, std::size_t elements, std::size_t components) {
    std::size_t values = 0;
    if (__builtin_mul_overflow(elements, components, &values) || values > _valuesLeft) {
        throw LoadFailure("accessor " + std::to_string(accessorIndex) +
                          " goes past the model's data budget");
    }
    _valuesLeft -= values;
}

std::vector<float> Accessors::floats(int accessorIndex, int components, int* count, bool integers) {
    const tinygltf::Accessor& accessor = at(_model.accessors, accessorIndex, "accessor");
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (have != components) {
        throw LoadFailure("accessor " + std::to_string(accessorIndex) +
                          " has the wrong element type");
    }
    const std::size_t elements = accessor.count;
    if (elements > _maxElements) {
        throw LoadFailure("accessor " + std::to_string(accessorIndex) + " is too large");
    }
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    // Tested while still signed: cast to size_t, a negative size would become a huge one.
    if (componentSize <= 0) {
        throw LoadFailure("accessor " + std::to_string(accessorIndex) +
                          " has an unknown component type");
    }
    const std::size_t elementSize =
        static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    std::size_t stride = 0;
    const unsigned char* base = elementsOf(accessorIndex, accessor, elements, elementSize, &stride);
    // Charged for an accessor without a view too, since its zeros take up just as much memory.
    spend(accessorIndex, elements, static_cast<std::size_t>(components));
    std::vector<float> out(elements * static_cast<std::size_t>(components), 0.0f);
    if (base == nullptr) {
        *count = static_cast<int>(elements);
        return out; // all zeros, as the format says
    }
    for (std::size_t i = 0; i < elements; ++i) {
        const unsigned char* element = base + i * stride;
        for (int c = 0; c < components; ++c) {
            const unsigned char* value = element + static_cast<std::size_t>(c * componentSize);
            float f = 0.0f;
            // Integers are first scaled as if normalised, so an unsigned byte of 51 gives 51 / 255
            // = 0.2. The check after the switch replaces or refuses that result when the accessor
            // is not marked normalised.
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied rather than read through a cast pointer, because file offsets and strides
                // need not leave the value aligned for its type.
                std::memcpy(&f, value, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                f = *value / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // The signed range has one more step below zero than above: -128 / 127 is about
                // -1.008, so it is clamped to -1.
                f = std::max(static_cast<signed char>(*value) / 127.0f, -1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, value, 2);
                f = v / 65535.0f;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, value, 2);
                f = std::max(v / 32767.0f, -1.0f);
                break;
            }
            default:
                throw LoadFailure("accessor " + std::to_string(accessorIndex) +
                                  " has an unsupported component type");
            }
            if (!accessor.normalized && accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
                if (!integers) {
                    throw LoadFailure("accessor " + std::to_string(accessorIndex) +
                                      " must be float or normalised");
                }
                // Joint indices: the integer itself.
                switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    f = static_cast<float>(*value);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    std::memcpy(&v, value, 2);
                    f = static_cast<float>(v);
                    break;
                }
                // Signed bytes and shorts end up here when they are not normalised, even with
                // `integers` set.
                default:
                    throw LoadFailure("accessor " + std::to_string(accessorIndex) +
                                      " must hold unsigned bytes or shorts");
                }
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = f;
        }
    }
    *count = static_cast<int>(elements);
    return out;
}

std::vector<std::uint32_t> Accessors::indices(int accessorIndex, int vertexCount) {
    const tinygltf::Accessor& accessor = at(_model.accessors, accessorIndex, "accessor");
    // A missing view is an error here, whereas floats reads it as zeros.
    if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.bufferView < 0) {
        throw LoadFailure("index accessor is not a scalar list");
    }
    const int size =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    // Leaves only sizes 1, 2 and 4, which is why the last branch of the decoding loop can copy
    // four bytes without a test.
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        throw LoadFailure("index accessor has an unsupported type");
    }
    // The cap applies to whole triangles: a limit of 1000 lets through up to 3002 indices, as 3002
    // / 3 rounds down to 1000.
    if (accessor.count / 3 > _maxElements) {
        throw LoadFailure("index accessor is too large");
    }
    std::size_t stride = 0;
    const unsigned char* base = elementsOf(accessorIndex, accessor, accessor.count,
                                           static_cast<std::size_t>(size), &stride);
    spend(accessorIndex, accessor.count, 1);
    std::vector<std::uint32_t> out(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        std::uint32_t v = 0;
        if (size == 1)
            v = base[i * stride];
        else if (size == 2) {
            std::uint16_t s;
            std::memcpy(&s, base + i * stride, 2);
            v = s;
        } else
            std::memcpy(&v, base + i * stride, 4);
        // With 10 vertices, 0 to 9 pass and 10 throws; with none, any index throws.
        if (v >= static_cast<std::uint32_t>(vertexCount)) {
            throw LoadFailure("an index points past the vertices");
        }
        out[i] = v;
    }
    return out;
}

} // namespace scene3d::gltf
