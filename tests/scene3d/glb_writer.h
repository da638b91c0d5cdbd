#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace scene3d::testing {

// Builds a GLB model in memory: data goes into one buffer, each piece behind
// its own buffer view and accessor.
struct GlbWriter {
    tinygltf::Model model;
    tinygltf::Buffer buffer;

    // The accessor's index; `target` is the buffer view's (0 for none).
    int accessor(const void* data, std::size_t bytes, int componentType, std::size_t count,
                 int type, int target = 0) {
        const std::size_t offset = buffer.data.size();
        buffer.data.resize(offset + (bytes + 3) / 4 * 4);
        std::memcpy(buffer.data.data() + offset, data, bytes);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = offset;
        view.byteLength = bytes;
        view.target = target;
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        a.componentType = componentType;
        a.count = count;
        a.type = type;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }
    int floats(const std::vector<float>& values, int type, int components, int target = 0) {
        return accessor(values.data(), values.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        values.size() / static_cast<std::size_t>(components), type, target);
    }
    // The model with scene 0 holding `roots`, as GLB bytes.
    std::vector<std::uint8_t> write(std::vector<int> roots) {
        model.buffers.push_back(buffer);
        tinygltf::Scene scene;
        scene.nodes = std::move(roots);
        model.scenes.push_back(scene);
        model.defaultScene = 0;
        model.asset.version = "2.0";
        std::ostringstream out;
        tinygltf::TinyGLTF writer;
        writer.WriteGltfSceneToStream(&model, out, false, true);
        const std::string bytes = out.str();
        return {bytes.begin(), bytes.end()};
    }
};

// A GLB around hand-written JSON and, when given, a binary chunk; lengths
// and padding as the container wants them.
inline std::vector<std::uint8_t> glbAround(std::string json,
                                           std::vector<std::uint8_t> binary = {}) {
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    while (binary.size() % 4 != 0) {
        binary.push_back(0);
    }
    std::vector<std::uint8_t> bytes;
    auto word = [&bytes](std::size_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::size_t binaryChunk = binary.empty() ? 0 : 8 + binary.size();
    word(0x46546C67u); // "glTF"
    word(2);
    word(12 + 8 + json.size() + binaryChunk);
    word(json.size());
    word(0x4E4F534Au); // "JSON"
    bytes.insert(bytes.end(), json.begin(), json.end());
    if (!binary.empty()) {
        word(binary.size());
        word(0x004E4942u); // "BIN"
        bytes.insert(bytes.end(), binary.begin(), binary.end());
    }
    return bytes;
}

} // namespace scene3d::testing
