#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Triangles with positions, unit normals and texture coordinates, built from
// simple solids. Coordinates are model units (metres), y up.
struct MeshData {
    std::vector<float> positions; // xyz per vertex
    std::vector<float> normals;   // xyz per vertex, unit length
    std::vector<float> uvs;       // uv per vertex
    std::vector<std::uint16_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    void vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);
    void triangle(int a, int b, int c);
    // Appends another mesh moved by (dx, dy, dz).
    void append(const MeshData& other, float dx = 0, float dy = 0, float dz = 0);
};

// An axis-aligned box centred on the origin.
MeshData boxMesh(float width, float height, float depth);
// A quad in the xy plane facing +z, centred on the origin.
MeshData quadMesh(float width, float height);
// The open side wall of a cylinder about y, centred on the origin.
MeshData cylinderSide(float radius, float height, int segments);
// A disc in the xz plane at height y, facing up (+y) or down; its uv maps the
// disc onto the whole texture, read upright from the side it faces.
MeshData discMesh(float radius, float y, int segments, bool facingUp);
MeshData sphereMesh(float radius, int widthSegments, int heightSegments);
// A tube wound as a helix about y from y = 0 to `height`.
MeshData helixMesh(float coilRadius, float tubeRadius, float height, float turns,
                   int stepsPerTurn, int tubeSegments);

} // namespace assetgen
