// Box, plane, circle and ring: the flat-faced procedural geometries.
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/circle_geometry.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/geometries/ring_geometry.h"

#include <algorithm>
#include <cmath>

namespace scene3d {
namespace {

// Collects vertices and triangles until a constructor hands them over in one go. The three vertex
// arrays grow together, so vertex i starts at positions[3i], normals[3i] and uvs[2i].
struct Builder {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(positions.size() / 3); }
    void vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
        positions.insert(positions.end(), {x, y, z});
        normals.insert(normals.end(), {nx, ny, nz});
        uvs.insert(uvs.end(), {u, v});
    }
    // The corners run counter-clockwise as seen from the front. The quad is split along b-d and
    // both halves keep that direction: corners 0, 3, 4, 1 give triangles 0, 3, 1 and 3, 4, 1.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        indices.insert(indices.end(), {a, b, d, b, c, d});
    }
    // Moves the vectors out, so this must be the last use of the builder.
    void into(BufferGeometry& g) {
        g.setAttribute("position", BufferAttribute(std::move(positions), 3));
        g.setAttribute("normal", BufferAttribute(std::move(normals), 3));
        g.setAttribute("uv", BufferAttribute(std::move(uvs), 2));
        g.setIndex(std::move(indices));
    }
};

} // namespace

BoxGeometry::BoxGeometry(float width, float height, float depth, int widthSegments,
                         int heightSegments, int depthSegments) {
    Builder b;
    const int ws = std::max(1, widthSegments), hs = std::max(1, heightSegments),
              ds = std::max(1, depthSegments);
    int groupStart = 0;
    // Builds one side as its own grid. u, v and w are the axis numbers (0 = x, 1 = y, 2 = z) of
    // the columns, the rows and the side's normal. The sign of pd picks one of two opposite sides,
    // and udir and vdir mirror the grid so that the fixed index order in quad() still faces
    // outward.
    auto plane = [&](int u, int v, int w, float udir, float vdir, float pw, float ph, float pd,
                     int gridX, int gridY, int materialIndex) {
        const float segmentWidth = pw / static_cast<float>(gridX);
        const float segmentHeight = ph / static_cast<float>(gridY);
        // Sides share no vertices, so each keeps its own normal along the box edges: with one
        // segment per axis there are 24 vertices, not 8. Indices must therefore be offset by what
        // earlier sides stored.
        const std::uint32_t start = b.vertexCount();
        for (int iy = 0; iy <= gridY; ++iy) {
            const float y = static_cast<float>(iy) * segmentHeight - ph / 2.0f;
            for (int ix = 0; ix <= gridX; ++ix) {
                const float x = static_cast<float>(ix) * segmentWidth - pw / 2.0f;
                float p[3], n[3] = {0, 0, 0};
                p[u] = x * udir;
                p[v] = y * vdir;
                p[w] = pd / 2.0f;
                n[w] = pd > 0 ? 1.0f : -1.0f;
                b.vertex(p[0], p[1], p[2], n[0], n[1], n[2],
                         static_cast<float>(ix) / static_cast<float>(gridX),
                         1.0f - static_cast<float>(iy) / static_cast<float>(gridY));
            }
        }
        const auto row = static_cast<std::uint32_t>(gridX + 1);
        for (int iy = 0; iy < gridY; ++iy) {
            for (int ix = 0; ix < gridX; ++ix) {
                const auto x = static_cast<std::uint32_t>(ix), y = static_cast<std::uint32_t>(iy);
                b.quad(start + x + row * y, start + x + row * (y + 1),
                       start + x + 1 + row * (y + 1), start + x + 1 + row * y);
            }
        }
        // Groups are measured in indices, six per cell, and must follow the order in which the
        // quads were added. With one segment per axis they start at 0, 6, 12, 18, 24 and 30.
        const int count = gridX * gridY * 6;
        addGroup(groupStart, count, materialIndex);
        groupStart += count;
    };
    // For this +x side the first vertex has x = y = -half, and both directions flip it to z =
    // +depth/2, y = +height/2, the top left corner seen from +x.
    plane(2, 1, 0, -1, -1, depth, height, width, ds, hs, 0);
    plane(2, 1, 0, 1, -1, depth, height, -width, ds, hs, 1);
    plane(0, 2, 1, 1, 1, width, depth, height, ws, ds, 2);
    plane(0, 2, 1, 1, -1, width, depth, -height, ws, ds, 3);
    plane(0, 1, 2, 1, -1, width, height, depth, ws, hs, 4);
    plane(0, 1, 2, -1, -1, width, height, -depth, ws, hs, 5);
    b.into(*this);
}

PlaneGeometry::PlaneGeometry(float width, float height, int widthSegments, int heightSegments) {
    Builder b;
    const int gridX = std::max(1, widthSegments), gridY = std::max(1, heightSegments);
    for (int iy = 0; iy <= gridY; ++iy) {
        const float y = static_cast<float>(iy) * height / static_cast<float>(gridY) - height / 2.0f;
        for (int ix = 0; ix <= gridX; ++ix) {
            const float x =
                static_cast<float>(ix) * width / static_cast<float>(gridX) - width / 2.0f;
            // Negating y puts row 0 at the top edge, where v is 1, and makes the rows run
            // downward, as the winding towards +z needs.
            b.vertex(x, -y, 0, 0, 0, 1, static_cast<float>(ix) / static_cast<float>(gridX),
                     1.0f - static_cast<float>(iy) / static_cast<float>(gridY));
        }
    }
    const auto row = static_cast<std::uint32_t>(gridX + 1);
    for (std::uint32_t iy = 0; iy < static_cast<std::uint32_t>(gridY); ++iy) {
        for (std::uint32_t ix = 0; ix < static_cast<std::uint32_t>(gridX); ++ix) {
            b.quad(ix + row * iy, ix + row * (iy + 1), ix + 1 + row * (iy + 1), ix + 1 + row * iy);
        }
    }
    b.into(*this);
}

CircleGeometry::CircleGeometry(float radius, int segments, float thetaStart, float thetaLength) {
    Builder b;
    const int n = std::max(3, segments);
    b.vertex(0, 0, 0, 0, 0, 1, 0.5f, 0.5f);
    // Running to s == n gives n + 1 rim points, so the last triangle can use i + 1 without
    // wrapping and a sector gets its closing edge.
    for (int s = 0; s <= n; ++s) {
        const float angle =
            thetaStart + static_cast<float>(s) / static_cast<float>(n) * thetaLength;
        const float x = radius * std::cos(angle), y = radius * std::sin(angle);
        b.vertex(x, y, 0, 0, 0, 1, (x / radius + 1.0f) / 2.0f, (y / radius + 1.0f) / 2.0f);
    }
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(n); ++i) {
        // Vertex 0 is the centre and the rim starts at 1, so each triangle runs along the rim and
        // back to the centre, counter-clockwise for a positive thetaLength.
        b.indices.insert(b.indices.end(), {i, i + 1, 0});
    }
    b.into(*this);
}

RingGeometry::RingGeometry(float innerRadius, float outerRadius, int thetaSegments, int phiSegments,
                           float thetaStart, float thetaLength) {
    Builder b;
    const int ts = std::max(3, thetaSegments), ps = std::max(1, phiSegments);
    float radius = innerRadius;
    // Rings go from the inside out: radii 0.5 to 1 with two phi segments give 0.5, 0.75 and 1.
    const float step = (outerRadius - innerRadius) / static_cast<float>(ps);
    for (int j = 0; j <= ps; ++j) {
        for (int i = 0; i <= ts; ++i) {
            const float angle =
                thetaStart + static_cast<float>(i) / static_cast<float>(ts) * thetaLength;
            const float x = radius * std::cos(angle), y = radius * std::sin(angle);
            b.vertex(x, y, 0, 0, 0, 1, (x / outerRadius + 1.0f) / 2.0f,
                     (y / outerRadius + 1.0f) / 2.0f);
        }
        radius += step;
    }
    const auto row = static_cast<std::uint32_t>(ts + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(ps); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ts); ++i) {
            const std::uint32_t s = i + j * row;
            b.quad(s, s + row, s + row + 1, s + 1);
        }
    }
    b.into(*this);
}

} // namespace scene3d
