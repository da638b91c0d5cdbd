// Cylinder, sphere, torus and lathe: the geometries swept around an axis.
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/geometries/lathe_geometry.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/geometries/torus_geometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace scene3d {
namespace {

// Hands the finished arrays to the geometry. Empty normals mean the caller computes them
// afterwards, so no normal attribute is set in that case.
void store(BufferGeometry& g, std::vector<float> positions, std::vector<float> normals,
           std::vector<float> uvs, std::vector<std::uint32_t> indices) {
    g.setAttribute("position", BufferAttribute(std::move(positions), 3));
    if (!normals.empty()) {
        g.setAttribute("normal", BufferAttribute(std::move(normals), 3));
    }
    g.setAttribute("uv", BufferAttribute(std::move(uvs), 2));
    g.setIndex(std::move(indices));
}

} // namespace

CylinderGeometry::CylinderGeometry(float radiusTop, float radiusBottom, float height,
                                   int radialSegments, int heightSegments, bool openEnded,
                                   float thetaStart, float thetaLength) {
    const int rs = std::max(3, radialSegments), hs = std::max(1, heightSegments);
    std::vector<float> p, n, uv;
    std::vector<std::uint32_t> idx;
    const float halfHeight = height / 2.0f;
    // The side normal's y part before normalising. Bottom radius 1, top radius 0 and height 1 give
    // slope 1, so the normals tilt 45 degrees upward; equal radii give 0 and level normals.
    const float slope = (radiusBottom - radiusTop) / height;
    // grid[y][x] holds the vertex index, with row 0 at the top. Each row has rs + 1 vertices,
    // because on a full turn the seam needs the same position twice, once with u = 0 and once with
    // u = 1.
    std::vector<std::vector<std::uint32_t>> grid;
    std::uint32_t next = 0;
    for (int y = 0; y <= hs; ++y) {
        std::vector<std::uint32_t> row;
        const float v = static_cast<float>(y) / static_cast<float>(hs);
        const float radius = v * (radiusBottom - radiusTop) + radiusTop;
        for (int x = 0; x <= rs; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(rs);
            const float theta = u * thetaLength + thetaStart;
            const float s = std::sin(theta), c = std::cos(theta);
            p.insert(p.end(), {radius * s, -v * height + halfHeight, radius * c});
            const glm::vec3 normal = glm::normalize(glm::vec3(s, slope, c));
            n.insert(n.end(), {normal.x, normal.y, normal.z});
            uv.insert(uv.end(), {u, 1.0f - v});
            row.push_back(next++);
        }
        grid.push_back(std::move(row));
    }
    for (int x = 0; x < rs; ++x) {
        for (int y = 0; y < hs; ++y) {
            const std::uint32_t a = grid[y][x], b = grid[y + 1][x], c = grid[y + 1][x + 1],
                                d = grid[y][x + 1];
            // With a zero radius, a and d of the top row fall on the same point, so that triangle
            // would have no area and is left out. The other half of the quad still closes the tip,
            // and the next test does the same for the bottom row.
            if (radiusTop > 0.0f || y != 0) {
                idx.insert(idx.end(), {a, b, d});
            }
            if (radiusBottom > 0.0f || y != hs - 1) {
                idx.insert(idx.end(), {b, c, d});
            }
        }
    }
    // The side group must be added before the caps, while idx holds nothing but side triangles.
    addGroup(0, static_cast<int>(idx.size()), 0);
    // Caps get their own vertices, since their normals point along y and not outward like those of
    // the side. With 32 radial segments and one height segment the side takes 192 indices, so the
    // top cap's group starts at 192 and the bottom cap's at 288.
    auto cap = [&](bool top) {
        const int groupStart = static_cast<int>(idx.size());
        const float radius = top ? radiusTop : radiusBottom;
        const float sign = top ? 1.0f : -1.0f;
        const std::uint32_t centerStart = next;
        // Adds one centre vertex per segment, so the triangle for segment x uses centerStart + x
        // with the rim vertices centerEnd + x and centerEnd + x + 1.
        for (int x = 1; x <= rs; ++x) {
            p.insert(p.end(), {0.0f, halfHeight * sign, 0.0f});
            n.insert(n.end(), {0.0f, sign, 0.0f});
            uv.insert(uv.end(), {0.5f, 0.5f});
            ++next;
        }
        const std::uint32_t centerEnd = next;
        for (int x = 0; x <= rs; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(rs);
            const float theta = u * thetaLength + thetaStart;
            const float c = std::cos(theta), s = std::sin(theta);
            p.insert(p.end(), {radius * s, halfHeight * sign, radius * c});
            n.insert(n.end(), {0.0f, sign, 0.0f});
            uv.insert(uv.end(), {c * 0.5f + 0.5f, s * 0.5f * sign + 0.5f});
            ++next;
        }
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(rs); ++x) {
            const std::uint32_t c = centerStart + x, i = centerEnd + x;
            // Seen from below the rim runs the other way round, so the bottom cap swaps its two
            // rim vertices to face downward.
            if (top) {
                idx.insert(idx.end(), {i, i + 1, c});
            } else {
                idx.insert(idx.end(), {i + 1, i, c});
            }
        }
        addGroup(groupStart, static_cast<int>(idx.size()) - groupStart, top ? 1 : 2);
    };
    // A cap with zero radius is skipped along with its group, but the material numbers stay fixed:
    // a bottom cap uses 2 even when there is no top cap.
    if (!openEnded) {
        if (radiusTop > 0.0f) {
            cap(true);
        }
        if (radiusBottom > 0.0f) {
            cap(false);
        }
    }
    store(*this, std::move(p), std::move(n), std::move(uv), std::move(idx));
}

SphereGeometry::SphereGeometry(float radius, int widthSegments, int heightSegments, float phiStart,
                               float phiLength, float thetaStart, float thetaLength) {
    const int ws = std::max(3, widthSegments), hs = std::max(2, heightSegments);
    // The end angle is capped at pi so that the tests for a closed south pole below can compare
    // against that exact value.
    const float thetaEnd = std::min(thetaStart + thetaLength, std::numbers::pi_v<float>);
    std::vector<float> p, n, uv;
    std::vector<std::uint32_t> idx;
    std::vector<std::vector<std::uint32_t>> grid;
    std::uint32_t next = 0;
    for (int iy = 0; iy <= hs; ++iy) {
        std::vector<std::uint32_t> row;
        const float v = static_cast<float>(iy) / static_cast<float>(hs);
        // At a pole the whole row falls on one point, but each triangle there still needs its own
        // u. Shifting by half a segment centres it over the triangle's base: with 32 segments the
        // first north pole vertex gets u = 0.5/32, midway between 0 and 1/32. The south pole
        // shifts the other way, because its triangles use the vertex at ix + 1.
        float uOffset = 0.0f;
        if (iy == 0 && thetaStart == 0.0f) {
            uOffset = 0.5f / static_cast<float>(ws);
        } else if (iy == hs && thetaEnd == std::numbers::pi_v<float>) {
            uOffset = -0.5f / static_cast<float>(ws);
        }
        for (int ix = 0; ix <= ws; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(ws);
            const float phi = phiStart + u * phiLength, theta = thetaStart + v * thetaLength;
            const glm::vec3 vertex(-radius * std::cos(phi) * std::sin(theta),
                                   radius * std::cos(theta),
                                   radius * std::sin(phi) * std::sin(theta));
            p.insert(p.end(), {vertex.x, vertex.y, vertex.z});
            // The sphere is centred on the origin, so the direction of a vertex is its normal. A
            // zero radius has no direction to normalise and falls back to +y.
            const glm::vec3 normal =
                glm::length(vertex) > 0.0f ? glm::normalize(vertex) : glm::vec3(0, 1, 0);
            n.insert(n.end(), {normal.x, normal.y, normal.z});
            uv.insert(uv.end(), {u + uOffset, 1.0f - v});
            row.push_back(next++);
        }
        grid.push_back(std::move(row));
    }
    for (int iy = 0; iy < hs; ++iy) {
        for (int ix = 0; ix < ws; ++ix) {
            const std::uint32_t a = grid[iy][ix + 1], b = grid[iy][ix], c = grid[iy + 1][ix],
                                d = grid[iy + 1][ix + 1];
            // In a row that touches a pole, one triangle of each quad has two corners on the same
            // point and is left out. A sphere that starts or ends short of the pole keeps both
            // triangles.
            if (iy != 0 || thetaStart > 0.0f) {
                idx.insert(idx.end(), {a, b, d});
            }
            if (iy != hs - 1 || thetaEnd < std::numbers::pi_v<float>) {
                idx.insert(idx.end(), {b, c, d});
            }
        }
    }
    store(*this, std::move(p), std::move(n), std::move(uv), std::move(idx));
}

TorusGeometry::TorusGeometry(float radius, float tube, int radialSegments, int tubularSegments,
                             float arc) {
    const int rs = std::max(2, radialSegments), ts = std::max(3, tubularSegments);
    std::vector<float> p, n, uv;
    std::vector<std::uint32_t> idx;
    // j steps round the tube's cross-section and i steps along the arc, so the vertex index is j *
    // (ts + 1) + i. Both loops include their end value to give the seams separate texture
    // coordinates.
    for (int j = 0; j <= rs; ++j) {
        for (int i = 0; i <= ts; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(ts) * arc;
            const float v =
                static_cast<float>(j) / static_cast<float>(rs) * 2.0f * std::numbers::pi_v<float>;
            const glm::vec3 vertex((radius + tube * std::cos(v)) * std::cos(u),
                                   (radius + tube * std::cos(v)) * std::sin(u), tube * std::sin(v));
            p.insert(p.end(), {vertex.x, vertex.y, vertex.z});
            // The normal points from the centre of the tube at angle u to the vertex, not from the
            // centre of the torus.
            const glm::vec3 normal = glm::normalize(
                vertex - glm::vec3(radius * std::cos(u), radius * std::sin(u), 0.0f));
            n.insert(n.end(), {normal.x, normal.y, normal.z});
            uv.insert(uv.end(), {static_cast<float>(i) / static_cast<float>(ts),
                                 static_cast<float>(j) / static_cast<float>(rs)});
        }
    }
    const auto row = static_cast<std::uint32_t>(ts + 1);
    for (std::uint32_t j = 1; j <= static_cast<std::uint32_t>(rs); ++j) {
        for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(ts); ++i) {
            // Both counters start at 1 and look back one step. With ts = 3 a row has 4 vertices,
            // so the first quad is a = 4, b = 0, c = 1, d = 5.
            const std::uint32_t a = row * j + i - 1, b = row * (j - 1) + i - 1,
                                c = row * (j - 1) + i, d = row * j + i;
            idx.insert(idx.end(), {a, b, d, b, c, d});
        }
    }
    store(*this, std::move(p), std::move(n), std::move(uv), std::move(idx));
}

LatheGeometry::LatheGeometry(std::vector<glm::vec2> points, int segments, float phiStart,
                             float phiLength) {
    const int s = std::max(1, segments);
    std::vector<float> p, uv;
    std::vector<std::uint32_t> idx;
    const auto count = static_cast<std::uint32_t>(points.size());
    for (int i = 0; i <= s; ++i) {
        const float phi = phiStart + static_cast<float>(i) / static_cast<float>(s) * phiLength;
        const float sn = std::sin(phi), cs = std::cos(phi);
        // Vertices are stored one profile copy after another, so neighbours along the profile
        // differ by 1 and neighbours around the axis by count.
        for (std::uint32_t j = 0; j < count; ++j) {
            p.insert(p.end(), {points[j].x * sn, points[j].y, points[j].x * cs});
            uv.insert(uv.end(),
                      {static_cast<float>(i) / static_cast<float>(s),
                       count > 1 ? static_cast<float>(j) / static_cast<float>(count - 1) : 0.0f});
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(s); ++i) {
        // Writing j + 1 < count instead of j < count - 1 keeps an empty profile from wrapping the
        // unsigned value round; profiles of fewer than two points give no triangles.
        for (std::uint32_t j = 0; j + 1 < count; ++j) {
            const std::uint32_t base = j + i * count;
            const std::uint32_t a = base, b = base + count, c = base + count + 1, d = base + 1;
            idx.insert(idx.end(), {a, b, d, c, d, b});
        }
    }
    store(*this, std::move(p), {}, std::move(uv), std::move(idx));
    // The slope of a free profile is not known in closed form, so the normals come from the
    // triangles. This must follow store(), which sets the positions and indices.
    computeVertexNormals();
}

} // namespace scene3d
