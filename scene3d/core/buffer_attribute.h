#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace scene3d {

// Interleaving-free float vertex data, `itemSize` floats per vertex. Bump
// `version` (needsUpdate) after changing `array` so the renderer uploads again.
struct BufferAttribute {
    std::vector<float> array;
    int itemSize = 3;
    std::uint32_t version = 0;

    BufferAttribute() = default;
    BufferAttribute(std::vector<float> data, int size) : array(std::move(data)), itemSize(size) {}

    int count() const { return itemSize > 0 ? static_cast<int>(array.size()) / itemSize : 0; }
    void needsUpdate() { ++version; }
    float get(int index, int component) const {
        return array[static_cast<std::size_t>(index * itemSize + component)];
    }
    glm::vec2 xy(int index) const { return {get(index, 0), get(index, 1)}; }
    glm::vec3 xyz(int index) const { return {get(index, 0), get(index, 1), get(index, 2)}; }
    void setXYZ(int index, const glm::vec3& v);
};

} // namespace scene3d
