/*
 * Builds simple solids as indexed triangles in flat arrays. The builders add corners through
 * MeshData::vertex and join them by number through MeshData::triangle, while append merges
 * finished meshes. Triangles run counter-clockwise seen from the side their normals face, so
 * another corner order would turn a surface inside out. Indices are 16-bit and the casts do not
 * check them, so one mesh, with all that is appended to it, must stay within 65536 vertices.
 */
#include "mesh_builder.h"

#include <cmath>
#include <numbers>

namespace assetgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// Takes a normal of any length except zero, which would divide by zero here. The three arrays grow
// together, so a vertex has the same number in each.
void MeshData::vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    positions.insert(positions.end(), {x, y, z});
    normals.insert(normals.end(), {nx / length, ny / length, nz / length});
    uvs.insert(uvs.end(), {u, v});
}

void MeshData::triangle(int a, int b, int c) {
    indices.insert(indices.end(), {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                                   static_cast<std::uint16_t>(c)});
}

void MeshData::append(const MeshData& other, float dx, float dy, float dz) {
    // Read before the positions grow, since the other mesh's vertex 0 gets this number. With 24
    // vertices present, its index 3 turns into 27.
    const int base = vertexCount();
    for (std::size_t i = 0; i < other.positions.size(); i += 3) {
        positions.insert(positions.end(), {other.positions[i] + dx, other.positions[i + 1] + dy,
                                           other.positions[i + 2] + dz});
    }
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (const auto index : other.indices) {
        indices.push_back(static_cast<std::uint16_t>(index + base));
    }
}

MeshData boxMesh(float width, float height, float depth) {
    MeshData mesh;
    const float hx = width / 2, hy = height / 2, hz = depth / 2;
    // Each face: normal, then the face's right and up axes.
    struct Face {
        // The right axis crossed with the up axis gives the normal on all six faces, which lets
        // them share one corner order. hn, hr and hu are the half sizes along n, r and u.
        float n[3], r[3], u[3];
        float hn, hr, hu;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, hx, hz, hy},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, hx, hz, hy},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, hy, hx, hz},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, hy, hx, hz},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, hz, hx, hy},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, hz, hx, hy},
    };
    for (const Face& f : faces) {
        const int base = mesh.vertexCount();
        for (int corner = 0; corner < 4; ++corner) {
            // Corners go bottom left, bottom right, top right, top left. Corner 0 has sr and su at
            // -1, which gives uv (0, 1), as v runs downwards.
            const float sr = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
            const float su = corner >= 2 ? 1.0f : -1.0f;
            float p[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = f.n[k] * f.hn + f.r[k] * f.hr * sr + f.u[k] * f.hu * su;
            }
            mesh.vertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], (sr + 1) / 2, (1 - su) / 2);
        }
        mesh.triangle(base, base + 1, base + 2);
        mesh.triangle(base, base + 2, base + 3);
    }
    return mesh;
}

MeshData quadMesh(float width, float height) {
    MeshData mesh;
    const float hx = width / 2, hy = height / 2;
    mesh.vertex(-hx, -hy, 0, 0, 0, 1, 0, 1);
    mesh.vertex(hx, -hy, 0, 0, 0, 1, 1, 1);
    mesh.vertex(hx, hy, 0, 0, 0, 1, 1, 0);
    mesh.vertex(-hx, hy, 0, 0, 0, 1, 0, 0);
    mesh.triangle(0, 1, 2);
    mesh.triangle(0, 2, 3);
    return mesh;
}

MeshData cylinderSide(float radius, float height, int segments) {
    MeshData mesh;
    // The extra last pair repeats the first position with u = 1; without it the texture would run
    // backwards across the closing strip. `segments` must be above zero.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = t * 2 * kPi;
        const float x = std::sin(a), z = std::cos(a);
        mesh.vertex(radius * x, height / 2, radius * z, x, 0, z, t, 0);
        mesh.vertex(radius * x, -height / 2, radius * z, x, 0, z, t, 1);
    }
    for (int i = 0; i < segments; ++i) {
        const int a = 2 * i;
        mesh.triangle(a, a + 1, a + 3);
        mesh.triangle(a, a + 3, a + 2);
    }
    return mesh;
}

MeshData discMesh(float radius, float y, int segments, bool facingUp) {
    MeshData mesh;
    const float ny = facingUp ? 1.0f : -1.0f;
    mesh.vertex(0, y, 0, 0, ny, 0, 0.5f, 0.5f);
    // The first rim point is stored again at the end, so i + 1 exists for the last triangle.
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
        const float x = std::cos(a), z = std::sin(a);
        // Seen from above, +x is right and -z is up in the image; from below, -x is right.
        const float u = facingUp ? 0.5f + 0.5f * x : 0.5f - 0.5f * x;
        const float v = facingUp ? 0.5f + 0.5f * z : 0.5f - 0.5f * z;
        mesh.vertex(radius * x, y, radius * z, 0, ny, 0, u, v);
    }
    for (int i = 1; i <= segments; ++i) {
        // The rim angle turns from +x towards +z, clockwise seen from above, so the upward disc
        // takes its rim points in reverse.
        if (facingUp) {
            mesh.triangle(0, i + 1, i);
        } else {
            mesh.triangle(0, i, i + 1);
        }
    }
    return mesh;
}

MeshData sphereMesh(float radius, int widthSegments, int heightSegments) {
    MeshData mesh;
    for (int iy = 0; iy <= heightSegments; ++iy) {
        const float v = static_cast<float>(iy) / static_cast<float>(heightSegments);
        const float theta = v * kPi;
        for (int ix = 0; ix <= widthSegments; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(widthSegments);
            const float phi = u * 2 * kPi;
            float x = -std::cos(phi) * std::sin(theta);
            const float y = std::cos(theta);
            float z = std::sin(phi) * std::sin(theta);
            // In float, sin(theta) is not exactly zero at the lower pole; this makes all vertices
            // of a pole row coincide.
            if (iy == 0 || iy == heightSegments) {
                x = 0;
                z = 0;
            }
            mesh.vertex(radius * x, radius * y, radius * z, x, y, z, u, v);
        }
    }
    const int row = widthSegments + 1;
    for (int iy = 0; iy < heightSegments; ++iy) {
        for (int ix = 0; ix < widthSegments; ++ix) {
            const int a = iy * row + ix + 1, b = iy * row + ix, c = (iy + 1) * row + ix,
                      d = (iy + 1) * row + ix + 1;
            // On the first row a and b are both the pole, and on the last row c and d are, so one
            // triangle of the pair would have no area and is left out.
            if (iy != 0) {
                mesh.triangle(a, b, d);
            }
            if (iy != heightSegments - 1) {
                mesh.triangle(b, c, d);
            }
        }
    }
    return mesh;
}

MeshData helixMesh(float coilRadius, float tubeRadius, float height, float turns,
                   int stepsPerTurn, int tubeSegments) {
    MeshData mesh;
    // Rounding down changes the step length but not the number of turns, as t still runs from 0 to
    // 1. The product must reach 1, or t becomes 0 / 0.
    const int steps = static_cast<int>(turns * static_cast<float>(stepsPerTurn));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float a = t * turns * 2 * kPi;
        const float cx = coilRadius * std::cos(a), cz = coilRadius * std::sin(a);
        // The centre line stays one tube radius away from both ends, so the tube's surface spans y
        // = 0 to `height`.
        const float cy = tubeRadius + t * (height - 2 * tubeRadius);
        // The tube's cross-section lies in the plane of the radial and vertical axes.
        const float rx = std::cos(a), rz = std::sin(a);
        for (int j = 0; j <= tubeSegments; ++j) {
            const float b = static_cast<float>(j) / static_cast<float>(tubeSegments) * 2 * kPi;
            const float nx = rx * std::cos(b), ny = std::sin(b), nz = rz * std::cos(b);
            mesh.vertex(cx + tubeRadius * nx, cy + tubeRadius * ny, cz + tubeRadius * nz, nx, ny, nz,
                        t, static_cast<float>(j) / static_cast<float>(tubeSegments));
        }
    }
    // Each ring repeats its first point, hence the extra one. The two ends of the tube stay open.
    const int ring = tubeSegments + 1;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            const int a = i * ring + j, b = (i + 1) * ring + j;
            mesh.triangle(a, b + 1, b);
            mesh.triangle(a, a + 1, b + 1);
        }
    }
    return mesh;
}

} // namespace assetgen
