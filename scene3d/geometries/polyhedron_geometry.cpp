/*
 * Turns a table of corners and triangles into a solid whose vertices lie on a sphere. The shape
 * classes only pass fixed tables to the shared constructor, which splits each face into a
 * triangular grid and projects the grid points onto the sphere. A second pass then derives normals
 * and texture coordinates from the finished triangles. Vertices are stored as consecutive triples
 * with no index, and the second pass relies on that layout to find the triangle a vertex belongs
 * to.
 */
#include "scene3d/geometries/polyhedron_geometry.h"

#include "scene3d/geometries/dodecahedron_geometry.h"
#include "scene3d/geometries/icosahedron_geometry.h"
#include "scene3d/geometries/octahedron_geometry.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scene3d {

PolyhedronGeometry::PolyhedronGeometry(const std::vector<float>& vertices,
                                       const std::vector<std::uint32_t>& indices, float radius,
                                       int detail) {
    // Each face edge is cut into cols pieces, giving cols * cols triangles per face: detail 1
    // turns 20 faces into 80 triangles. The lower bound keeps the divisions by cols valid.
    const int cols = std::max(0, detail) + 1;
    std::vector<glm::vec3> out;
    auto corner = [&](std::uint32_t i) {
        return glm::vec3(vertices[i * 3], vertices[i * 3 + 1], vertices[i * 3 + 2]);
    };
    // Grid points lie on the flat face, so they are projected here, one triangle at a time. Only
    // the direction of a table corner matters, and it must not be the origin.
    auto triangle = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        a = glm::normalize(a) * radius;
        b = glm::normalize(b) * radius;
        c = glm::normalize(c) * radius;
        // Keep every face wound outward whatever order the table lists it in.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) {
            std::swap(b, c);
        }
        out.insert(out.end(), {a, b, c});
    };
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        const glm::vec3 a = corner(indices[f]), b = corner(indices[f + 1]),
                        c = corner(indices[f + 2]);
        // Row i runs parallel to edge a-b, moved i / cols of the way towards c, and holds cols - i
        // + 1 points. With cols 2 the rows have 3, 2 and 1 points, the last being c itself.
        std::vector<std::vector<glm::vec3>> grid(static_cast<std::size_t>(cols + 1));
        for (int i = 0; i <= cols; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(cols);
            const glm::vec3 aj = glm::mix(a, c, t), bj = glm::mix(b, c, t);
            const int rows = cols - i;
            for (int j = 0; j <= rows; ++j) {
                // The last row has rows == 0, so its single point is taken directly instead of
                // dividing 0 by 0.
                grid[i].push_back(
                    j == 0 && i == cols
                        ? aj
                        : glm::mix(aj, bj,
                                   rows == 0 ? 0.0f
                                             : static_cast<float>(j) / static_cast<float>(rows)));
            }
        }
        for (int i = 0; i < cols; ++i) {
            // Even j has its base on row i, odd j has its base on row i + 1 and fills the gap
            // between two even ones. With cols 2 the strips give 3 and 1 triangles.
            for (int j = 0; j < 2 * (cols - i) - 1; ++j) {
                const int k = j / 2;
                if (j % 2 == 0) {
                    triangle(grid[i][k + 1], grid[i + 1][k], grid[i][k]);
                } else {
                    triangle(grid[i][k + 1], grid[i + 1][k + 1], grid[i + 1][k]);
                }
            }
        }
    }
    std::vector<float> positions, normals, uvs;
    positions.reserve(out.size() * 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const glm::vec3& v = out[i];
        positions.insert(positions.end(), {v.x, v.y, v.z});
        glm::vec3 normal;
        // Flat shading needs one normal for all three vertices of a triangle, so the triple's
        // first index is found by rounding down: vertex 7 belongs to the triple starting at 6. The
        // winding set in the first pass makes the cross product point outward.
        if (detail == 0) {
            const std::size_t face = i - i % 3;
            normal =
                glm::normalize(glm::cross(out[face + 1] - out[face], out[face + 2] - out[face]));
        } else {
            normal = glm::normalize(v);
        }
        normals.insert(normals.end(), {normal.x, normal.y, normal.z});
        const glm::vec3 unit = glm::normalize(v);
        uvs.insert(uvs.end(),
                   {std::atan2(unit.z, -unit.x) / (2.0f * std::numbers::pi_v<float>)+0.5f,
                    std::atan2(-unit.y, std::sqrt(unit.x * unit.x + unit.z * unit.z)) /
                            std::numbers::pi_v<float> +
                        0.5f});
    }
    setAttribute("position", BufferAttribute(std::move(positions), 3));
    setAttribute("normal", BufferAttribute(std::move(normals), 3));
    setAttribute("uv", BufferAttribute(std::move(uvs), 2));
}

OctahedronGeometry::OctahedronGeometry(float radius, int detail)
    : PolyhedronGeometry({1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1},
                         {0, 2, 4, 0, 4, 3, 0, 3, 5, 0, 5, 2, 1, 2, 5, 1, 5, 3, 1, 3, 4, 1, 4, 2},
                         radius, detail) {}

namespace {
constexpr float kPhi = 1.6180339887498949f;
constexpr float kInvPhi = 1.0f / kPhi;
} // namespace

// All corners have length sqrt(3), because 1/phi squared plus phi squared is also 3. Projection
// therefore scales them evenly, and at detail 0 the three triangles of a pentagon stay in one
// plane and look like one face.
DodecahedronGeometry::DodecahedronGeometry(float radius, int detail)
    : PolyhedronGeometry(
          {-1, -1,      -1,   -1,       -1,     1,  -1,       1,    -1, -1,       1,
           1,  1,       -1,   -1,       1,      -1, 1,        1,    1,  -1,       1,
           1,  1,       0,    -kInvPhi, -kPhi,  0,  -kInvPhi, kPhi, 0,  kInvPhi,  -kPhi,
           0,  kInvPhi, kPhi, -kInvPhi, -kPhi,  0,  -kInvPhi, kPhi, 0,  kInvPhi,  -kPhi,
           0,  kInvPhi, kPhi, 0,        -kPhi,  0,  -kInvPhi, kPhi, 0,  -kInvPhi, -kPhi,
           0,  kInvPhi, kPhi, 0,        kInvPhi},
          {3,  11, 7,  3,  7,  15, 3,  15, 13, 7,  19, 17, 7,  17, 6,  7,  6, 15, 17, 4,  8,  17,
           8,  10, 17, 10, 6,  8,  0,  16, 8,  16, 2,  8,  2,  10, 0,  12, 1, 0,  1,  18, 0,  18,
           16, 6,  10, 2,  6,  2,  13, 6,  13, 15, 2,  16, 18, 2,  18, 3,  2, 3,  13, 18, 1,  9,
           18, 9,  11, 18, 11, 3,  4,  14, 12, 4,  12, 0,  4,  0,  8,  11, 9, 5,  11, 5,  19, 11,
           19, 7,  19, 5,  14, 19, 14, 4,  19, 4,  17, 1,  12, 14, 1,  14, 5, 1,  5,  9},
          radius, detail) {}

IcosahedronGeometry::IcosahedronGeometry(float radius, int detail)
    : PolyhedronGeometry({-1, kPhi, 0, 1, kPhi,  0, -1, -kPhi, 0, 1, -kPhi, 0,    0,
                          -1, kPhi, 0, 1, kPhi,  0, -1, -kPhi, 0, 1, -kPhi, kPhi, 0,
                          -1, kPhi, 0, 1, -kPhi, 0, -1, -kPhi, 0, 1},
                         {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                          4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                          6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1},
                         radius, detail) {}

} // namespace scene3d
