#include "scene3d/loaders/glb_file_check.h"

#include "scene3d/loaders/gltf_accessors.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>

namespace scene3d::gltf {
namespace {

// The same JSON type tinygltf parses into, so members read the way it reads them.
using Json = nlohmann::json;

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

constexpr std::uint32_t kJsonChunk = 0x4E4F534Au;
constexpr std::uint32_t kBinChunk = 0x004E4942u;

std::string checkContainer(const std::uint8_t* data, std::size_t size) {
    if (size < 20 || size > std::numeric_limits<std::uint32_t>::max() ||
        std::memcmp(data, "glTF", 4) != 0) {
        return "not a GLB file";
    }
    const std::uint64_t length = littleEndian32(data + 8);
    const std::uint64_t jsonEnd = 20 + std::uint64_t(littleEndian32(data + 12));
    if (littleEndian32(data + 4) != 2 || length > size || jsonEnd > length || jsonEnd == 20 ||
        littleEndian32(data + 16) != kJsonChunk) {
        return "the GLB header does not match the file";
    }
    if (jsonEnd == length) {
        return {};
    }
    // tinygltf checks the binary chunk's length against the file without its
    // own eight header bytes; check it whole.
    if (jsonEnd + 8 > length) {
        return "the GLB binary chunk is cut off";
    }
    const std::uint64_t binEnd = jsonEnd + 8 + littleEndian32(data + jsonEnd);
    if (binEnd > length || littleEndian32(data + jsonEnd + 4) != kBinChunk) {
        return "the GLB binary chunk reaches past the file";
    }
    return {};
}

// A member as tinygltf reads an index: any integer, cut to int.
bool indexMember(const Json& object, const char* key, int* value) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return false;
    }
    *value = static_cast<int>(it->get<std::int64_t>());
    return true;
}

// A member as tinygltf reads a size: only an unsigned integer counts.
bool sizeMember(const Json& object, const char* key, std::size_t* value) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_unsigned()) {
        return false;
    }
    *value = it->get<std::size_t>();
    return true;
}

// Views that tinygltf will refuse anyway (missing fields, bad indices) are
// left to it; a view it would accept must lie inside its buffer.
std::string checkBufferViews(const Json& root) {
    const auto views = root.find("bufferViews");
    const auto buffers = root.find("buffers");
    if (views == root.end() || !views->is_array() || buffers == root.end() ||
        !buffers->is_array()) {
        return {};
    }
    for (std::size_t i = 0; i < views->size(); ++i) {
        const Json& view = (*views)[i];
        int buffer = -1;
        std::size_t offset = 0, length = 0, bufferLength = 0;
        if (!view.is_object() || !indexMember(view, "buffer", &buffer) || buffer < 0 ||
            std::size_t(buffer) >= buffers->size() || !sizeMember(view, "byteLength", &length) ||
            !(*buffers)[std::size_t(buffer)].is_object() ||
            !sizeMember((*buffers)[std::size_t(buffer)], "byteLength", &bufferLength)) {
            continue;
        }
        sizeMember(view, "byteOffset", &offset);
        if (!rangeFits(offset, length, bufferLength)) {
            return "buffer view " + std::to_string(i) + " reaches past its buffer";
        }
    }
    return {};
}

} // namespace

std::string checkGlbFile(const std::uint8_t* data, std::size_t size, int maxJsonDepth) {
    if (std::string reason = checkContainer(data, size); !reason.empty()) {
        return reason;
    }
    // nlohmann's parser keeps its own stack; the callback stops it from
    // building anything deeper than the cap.
    bool tooDeep = false;
    const Json::parser_callback_t callback = [&](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= maxJsonDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    const char* json = reinterpret_cast<const char*>(data + 20);
    const Json root = Json::parse(json, json + littleEndian32(data + 12), callback, false);
    if (tooDeep) {
        return "the model's JSON nests deeper than allowed";
    }
    if (root.is_discarded() || !root.is_object()) {
        return "the model's JSON cannot be read";
    }
    return checkBufferViews(root);
}

} // namespace scene3d::gltf
