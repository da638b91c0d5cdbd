/*
 * Turns a scene collected through the add calls into the bytes of one GLB file. Those calls only
 * store their argument, and the index they return is its position in the list, which is also the
 * index the JSON uses. All the work happens in write, which sends raw data through a
 * BinaryBuilder, describes it in JSON and finally joins both as two chunks behind a header. The
 * order in which write visits the lists fixes the layout of the binary chunk.
 */
#include "glb_writer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint32_t kMagic = 0x46546C67;     // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;  // "BIN\0"
// The numbers glTF takes over from OpenGL for buffer targets and component types.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;

// Names the element type of an animation output: translation and scale have 3 components, a
// rotation has 4.
const char* vectorType(std::size_t components) {
    switch (components) {
    case 1:
        return "SCALAR";
    case 3:
        return "VEC3";
    case 4:
        return "VEC4";
    default:
        return "MAT4";
    }
}

// Writes the lowest byte first, as GLB demands, whatever the byte order of the machine. kMagic
// comes out as 67 6C 54 46, which reads "glTF".
void appendU32(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Fills up to the next multiple of 4: 5 bytes become 8, while 8 stay 8.
void pad(QByteArray& out, char fill) {
    while (out.size() % 4 != 0) {
        out.append(fill);
    }
}

// Collects the binary chunk and the buffer views and accessors that point into it.
class BinaryBuilder {
public:
    int view(const void* data, qsizetype size, std::optional<int> target) {
        // Padding has to come before the offset is read, so that every view starts on a multiple
        // of 4. Three indices take 6 bytes, for example, and the next view then starts 8 bytes
        // after them. byteLength leaves the padding out.
        pad(_bin, '\0');
        Json view{{"buffer", 0}, {"byteOffset", _bin.size()}, {"byteLength", size}};
        if (target) {
            view["target"] = *target;
        }
        _bin.append(static_cast<const char*>(data), size);
        _views.push_back(std::move(view));
        return static_cast<int>(_views.size()) - 1;
    }

    // Vertex data goes to an array-buffer view; animation and skin data to
    // views without a target.
    int floats(const std::vector<float>& values, int components, const char* type, bool bounds,
               std::optional<int> target = kArrayBuffer) {
        // The number of values must be a multiple of components: 12 floats as VEC3 give a count of
        // 4.
        const int v = view(values.data(), qsizetype(values.size() * sizeof(float)), target);
        Json accessor{{"bufferView", v},
                      {"componentType", kFloat},
                      {"count", values.size() / static_cast<std::size_t>(components)},
                      {"type", type}};
        if (bounds) {
            std::vector<float> lo(static_cast<std::size_t>(components), std::numeric_limits<float>::max());
            // lowest() is the most negative float; min() would be the smallest positive one and
            // spoil the maximum of all-negative data.
            std::vector<float> hi(static_cast<std::size_t>(components), std::numeric_limits<float>::lowest());
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Values are interleaved, so the remainder picks the component: with VEC3 data,
                // value 4 is the y of the second element.
                const std::size_t c = i % static_cast<std::size_t>(components);
                lo[c] = std::min(lo[c], values[i]);
                hi[c] = std::max(hi[c], values[i]);
            }
            accessor["min"] = lo;
            accessor["max"] = hi;
        }
        _accessors.push_back(std::move(accessor));
        return static_cast<int>(_accessors.size()) - 1;
    }

    // Indices have 16 bits, so a single primitive cannot address a vertex beyond number 65535.
    int indices(const std::vector<std::uint16_t>& values) {
        const int v = view(values.data(), qsizetype(values.size() * sizeof(std::uint16_t)),
                           kElementArrayBuffer);
        _accessors.push_back(Json{{"bufferView", v},
                                  {"componentType", kUnsignedShort},
                                  {"count", values.size()},
                                  {"type", "SCALAR"}});
        return static_cast<int>(_accessors.size()) - 1;
    }

    // Four joint slots form one element, so the count is the number of vertices and has to match
    // that of the weights.
    int joints(const std::vector<std::uint16_t>& values) {
        const int v = view(values.data(), qsizetype(values.size() * sizeof(std::uint16_t)), kArrayBuffer);
        _accessors.push_back(Json{{"bufferView", v},
                                  {"componentType", kUnsignedShort},
                                  {"count", values.size() / 4},
                                  {"type", "VEC4"}});
        return static_cast<int>(_accessors.size()) - 1;
    }

    // These three hand out the builder's own data, and write moves the JSON lists away. No view or
    // accessor may be added after that.
    QByteArray& bin() { return _bin; }
    Json& views() { return _views; }
    Json& accessors() { return _accessors; }

private:
    QByteArray _bin;
    // Starts as an explicit array, because a default Json value is null.
    Json _views = Json::array();
    Json _accessors = Json::array();
};

} // namespace

int GlbWriter::addMaterial(GlbMaterial material) {
    _materials.push_back(std::move(material));
    return static_cast<int>(_materials.size()) - 1;
}

int GlbWriter::addImage(QByteArray png) {
    _images.push_back(std::move(png));
    return static_cast<int>(_images.size()) - 1;
}

int GlbWriter::addNode(GlbNode node) {
    _nodes.push_back(std::move(node));
    return static_cast<int>(_nodes.size()) - 1;
}

int GlbWriter::addSkin(GlbSkin skin) {
    _skins.push_back(std::move(skin));
    return static_cast<int>(_skins.size()) - 1;
}

// The weights are matched to the node's primitives by position, and skin is an index from addSkin.
// The entry is kept under the node index, where write looks it up.
int GlbWriter::addSkinnedNode(GlbNode node, int skin, std::vector<GlbSkinWeights> weights) {
    const int index = addNode(std::move(node));
    _skinned[index] = {skin, std::move(weights)};
    return index;
}

void GlbWriter::addAnimation(GlbAnimation animation) { _animations.push_back(std::move(animation)); }

// Builds everything anew from the stored lists and changes none of them, so it can be called
// again, also after further add calls.
QByteArray GlbWriter::write() const {
    BinaryBuilder binary;
    Json meshes = Json::array();
    Json nodes = Json::array();
    // Set while the materials are written and read when the root object is put together.
    bool anyUnlit = false;
    for (std::size_t n = 0; n < _nodes.size(); ++n) {
        const GlbNode& node = _nodes[n];
        const auto skinned = _skinned.find(static_cast<int>(n));
        Json out{{"name", node.name}};
        if (!node.children.empty()) {
            out["children"] = node.children;
        }
        // A translation or rotation equal to the glTF default is left out, as readers assume it
        // anyway.
        if (node.translation != std::array<float, 3>{0, 0, 0}) {
            out["translation"] = node.translation;
        }
        if (node.rotation != std::array<float, 4>{0, 0, 0, 1}) {
            out["rotation"] = node.rotation;
        }
        if (!node.primitives.empty()) {
            Json primitives = Json::array();
            for (std::size_t p = 0; p < node.primitives.size(); ++p) {
                // The lookup with at() below throws std::out_of_range if the material index does
                // not exist, so materials must be added before write runs.
                const GlbPrimitive& primitive = node.primitives[p];
                const MeshData& m = primitive.mesh;
                // Braced lists are evaluated from left to right, so positions land in the binary
                // chunk before normals. Swapping entries changes the bytes of the file.
                Json attributes{{"POSITION", binary.floats(m.positions, 3, "VEC3", true)},
                                {"NORMAL", binary.floats(m.normals, 3, "VEC3", false)}};
                // Texture coordinates only where a texture reads them.
                if (_materials.at(static_cast<std::size_t>(primitive.material)).baseColorImage) {
                    attributes["TEXCOORD_0"] = binary.floats(m.uvs, 2, "VEC2", false);
                }
                // Primitives beyond the end of the weight list are written without joints and
                // weights.
                if (skinned != _skinned.end() && p < skinned->second.second.size()) {
                    const GlbSkinWeights& w = skinned->second.second[p];
                    attributes["JOINTS_0"] = binary.joints(w.joints);
                    attributes["WEIGHTS_0"] = binary.floats(w.weights, 4, "VEC4", false);
                }
                primitives.push_back(Json{{"attributes", std::move(attributes)},
                                          {"indices", binary.indices(m.indices)},
                                          {"material", primitive.material}});
            }
            meshes.push_back(Json{{"name", node.name}, {"primitives", std::move(primitives)}});
            // Each node with primitives gets a mesh of its own, the one just appended. Mesh
            // indices therefore differ from node indices once a plain group comes earlier.
            out["mesh"] = meshes.size() - 1;
        }
        if (skinned != _skinned.end()) {
            out["skin"] = skinned->second.first;
        }
        nodes.push_back(std::move(out));
    }

    Json images = Json::array();
    Json textures = Json::array();
    for (const QByteArray& png : _images) {
        const int v = binary.view(png.constData(), png.size(), std::nullopt);
        images.push_back(Json{{"bufferView", v}, {"mimeType", "image/png"}});
        // Every image gets exactly one texture at the same index, and all textures share sampler
        // 0.
        textures.push_back(Json{{"sampler", 0}, {"source", images.size() - 1}});
    }

    Json materials = Json::array();
    for (const GlbMaterial& material : _materials) {
        Json pbr{{"baseColorFactor", material.baseColor},
                 {"metallicFactor", material.metallic},
                 {"roughnessFactor", material.roughness}};
        if (material.baseColorImage) {
            // This field expects a texture index; the image index fits because the two lists run
            // in step.
            pbr["baseColorTexture"] = Json{{"index", *material.baseColorImage}};
        }
        Json out{{"name", material.name}, {"pbrMetallicRoughness", std::move(pbr)}};
        if (material.emissive != std::array<float, 3>{0, 0, 0}) {
            out["emissiveFactor"] = material.emissive;
        }
        if (material.doubleSided) {
            out["doubleSided"] = true;
        }
        if (material.unlit) {
            out["extensions"] = Json{{"KHR_materials_unlit", Json::object()}};
            anyUnlit = true;
        }
        materials.push_back(std::move(out));
    }

    Json skins = Json::array();
    // Each joint needs 16 floats, so two joints bring 32 floats and an accessor count of 2.
    for (const GlbSkin& skin : _skins) {
        skins.push_back(Json{{"name", skin.name},
                             {"inverseBindMatrices",
                              binary.floats(skin.inverseBindMatrices, 16, "MAT4", false, std::nullopt)},
                             {"skeleton", skin.skeleton},
                             {"joints", skin.joints}});
    }

    Json animations = Json::array();
    for (const GlbAnimation& animation : _animations) {
        Json samplers = Json::array();
        Json channels = Json::array();
        for (const GlbChannel& channel : animation.channels) {
            const std::size_t perKey =
                channel.values.size() / std::max<std::size_t>(channel.times.size(), 1);
            // A cubic spline stores three elements per key, so perKey is three times the component
            // count. Ten rotation keys hold 120 values: perKey is 12, components 4, and the
            // accessor counts 30 elements. With LINEAR the same keys hold 40 values and give 10
            // elements.
            const std::size_t components = channel.interpolation == "CUBICSPLINE" ? perKey / 3 : perKey;
            // glTF requires the smallest and largest key time, hence the bounds here and none for
            // the output.
            const int input = binary.floats(channel.times, 1, "SCALAR", true, std::nullopt);
            const int output = binary.floats(channel.values, static_cast<int>(components),
                                             vectorType(components), false, std::nullopt);
            samplers.push_back(Json{{"input", input}, {"interpolation", channel.interpolation}, {"output", output}});
            // Each channel has its own sampler, the one just added, even where two channels share
            // the same key times.
            channels.push_back(Json{{"sampler", samplers.size() - 1},
                                    {"target", Json{{"node", channel.node}, {"path", channel.path}}}});
        }
        animations.push_back(Json{{"name", animation.name}, {"channels", std::move(channels)},
                                  {"samplers", std::move(samplers)}});
    }

    QByteArray& bin = binary.bin();
    // Pads the end of the chunk. This must follow the last view and precede every use of
    // bin.size() below, or the stated lengths would not match the data.
    pad(bin, '\0');
    // Keys are written in the order they are added here, because ordered_json keeps it; moving a
    // line changes the output bytes.
    Json root{{"asset", {{"version", "2.0"}, {"generator", "Velmora assetgen"}}}};
    if (anyUnlit) {
        // glTF wants each extension that a material uses to be listed here as well.
        root["extensionsUsed"] = Json::array({"KHR_materials_unlit"});
    }
    root["scene"] = 0;
    root["scenes"] = Json::array({Json{{"name", _sceneName}, {"nodes", _roots}}});
    root["nodes"] = std::move(nodes);
    root["meshes"] = std::move(meshes);
    root["materials"] = std::move(materials);
    // glTF does not allow these arrays to be empty, so without entries the key is left out.
    if (!skins.empty()) {
        root["skins"] = std::move(skins);
    }
    if (!animations.empty()) {
        root["animations"] = std::move(animations);
    }
    if (!images.empty()) {
        root["images"] = std::move(images);
        root["textures"] = std::move(textures);
        // Linear mipmapped filtering, repeat wrap.
        root["samplers"] = Json::array({Json{{"magFilter", 9729}, {"minFilter", 9987}}});
    }
    root["accessors"] = std::move(binary.accessors());
    root["bufferViews"] = std::move(binary.views());
    root["buffers"] = Json::array({Json{{"byteLength", bin.size()}}});

    // dump() throws if a name is not valid UTF-8.
    QByteArray json = QByteArray::fromStdString(root.dump());
    // Spaces keep the padded text valid JSON. The padding has to happen before the sizes are
    // written below.
    pad(json, ' ');

    QByteArray out;
    appendU32(out, kMagic);
    appendU32(out, 2);
    // The total counts the 12-byte file header, an 8-byte header per chunk and both padded chunks.
    // A JSON text of 101 bytes, padded to 104, and 40 binary bytes give 12 + 8 + 104 + 8 + 40 =
    // 172.
    appendU32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    appendU32(out, static_cast<std::uint32_t>(json.size()));
    appendU32(out, kJsonChunk);
    out.append(json);
    // GLB requires the JSON chunk first and the binary chunk second; in each, the length comes
    // before the type.
    appendU32(out, static_cast<std::uint32_t>(bin.size()));
    appendU32(out, kBinChunk);
    out.append(bin);
    return out;
}

} // namespace assetgen
