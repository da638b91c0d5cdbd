#pragma once

#include "mesh_builder.h"

#include <QByteArray>

#include <array>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// A metal-rough material; colours are linear.
struct GlbMaterial {
    std::string name;
    std::array<float, 4> baseColor{1, 1, 1, 1};
    float metallic = 0.0f;
    float roughness = 1.0f;
    std::array<float, 3> emissive{0, 0, 0};
    // Index into the writer's images, or none.
    std::optional<int> baseColorImage;
    bool unlit = false;
    bool doubleSided = false;
};

struct GlbPrimitive {
    MeshData mesh;
    int material = 0;
};

// How a skinned primitive's vertices follow the bones: four joint slots
// (indices into the skin's joints) and four weights per vertex.
struct GlbSkinWeights {
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
};

// A skin: its joints (node indices) with their inverse bind matrices (16
// floats each, column-major) and the common root of the joints.
struct GlbSkin {
    std::string name;
    std::vector<int> joints;
    std::vector<float> inverseBindMatrices;
    int skeleton = 0;
};

// One animated property of one node: "translation", "rotation" or "scale".
// `interpolation` is "LINEAR", "STEP" or "CUBICSPLINE" (whose values hold an
// in-tangent, the value and an out-tangent per key).
struct GlbChannel {
    int node = 0;
    std::string path;
    std::vector<float> times;
    std::vector<float> values;
    std::string interpolation = "LINEAR";
};

struct GlbAnimation {
    std::string name;
    std::vector<GlbChannel> channels;
};

struct GlbNode {
    std::string name;
    std::array<float, 3> translation{0, 0, 0};
    // x, y, z, w.
    std::array<float, 4> rotation{0, 0, 0, 1};
    // Primitives of this node's mesh; a node without any is a plain group.
    std::vector<GlbPrimitive> primitives;
    std::vector<int> children;
};

// Writes a single-file glTF 2.0 model: one scene, nodes with their meshes,
// materials and PNG images inside the binary chunk. The output depends only
// on the input, byte for byte.
class GlbWriter {
public:
    int addMaterial(GlbMaterial material);
    int addImage(QByteArray png);
    // Returns the node's index.
    int addNode(GlbNode node);
    int addSkin(GlbSkin skin);
    // A node whose mesh the skin bends; one weight set per primitive.
    int addSkinnedNode(GlbNode node, int skin, std::vector<GlbSkinWeights> weights);
    void addAnimation(GlbAnimation animation);
    void setRootNodes(std::vector<int> roots) { _roots = std::move(roots); }
    void setSceneName(std::string name) { _sceneName = std::move(name); }

    QByteArray write() const;

private:
    std::vector<GlbMaterial> _materials;
    std::vector<QByteArray> _images;
    std::vector<GlbNode> _nodes;
    std::vector<GlbSkin> _skins;
    // Node index to its skin and the weights of its primitives.
    std::map<int, std::pair<int, std::vector<GlbSkinWeights>>> _skinned;
    std::vector<GlbAnimation> _animations;
    std::vector<int> _roots;
    std::string _sceneName;
};

} // namespace assetgen
