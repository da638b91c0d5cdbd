#pragma once

#include "mesh_builder.h"

#include <QByteArray>

#include <array>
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
    void setRootNodes(std::vector<int> roots) { _roots = std::move(roots); }
    void setSceneName(std::string name) { _sceneName = std::move(name); }

    QByteArray write() const;

private:
    std::vector<GlbMaterial> _materials;
    std::vector<QByteArray> _images;
    std::vector<GlbNode> _nodes;
    std::vector<int> _roots;
    std::string _sceneName;
};

} // namespace assetgen
