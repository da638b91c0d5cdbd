/*
 * Checks the procedural geometries through their attribute and index buffers, without drawing
 * anything. A table of factories feeds one parameterized test, which compares buffer sizes and
 * triangle counts, checks for unit normals and, where the table entry asks for it, tests the
 * winding. Separate tests cover what the table does not express: ring texture coordinates and
 * start angle, box groups, and bounds before and after a move.
 */
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/circle_geometry.h"
#include "scene3d/geometries/cone_geometry.h"
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/geometries/dodecahedron_geometry.h"
#include "scene3d/geometries/icosahedron_geometry.h"
#include "scene3d/geometries/lathe_geometry.h"
#include "scene3d/geometries/octahedron_geometry.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/geometries/ring_geometry.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/geometries/torus_geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <memory>
#include <numbers>

namespace scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct GeometryCase {
    const char* name;
    // A factory rather than an instance, so shapes with different constructors share one table and
    // each test builds its own geometry.
    std::function<std::unique_ptr<BufferGeometry>()> make;
    // Compared with elementCount() / 3, so it counts whole triangles, whether or not the geometry
    // is indexed.
    int triangles;
    // Closed solids around the origin: every face must wind outward.
    bool closedAroundOrigin;
};

class ProceduralGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ProceduralGeometryTest, HasConsistentBuffersAndOutwardFaces) {
    auto geometry = GetParam().make();
    const BufferAttribute* positions = geometry->attribute("position");
    const BufferAttribute* normals = geometry->attribute("normal");
    const BufferAttribute* uvs = geometry->attribute("uv");
    // ASSERT rather than EXPECT: the pointers are dereferenced below, so the test has to stop here
    // on a missing attribute.
    ASSERT_NE(positions, nullptr);
    ASSERT_NE(normals, nullptr);
    ASSERT_NE(uvs, nullptr);
    EXPECT_EQ(normals->count(), positions->count());
    EXPECT_EQ(uvs->count(), positions->count());
    EXPECT_EQ(geometry->elementCount() / 3, GetParam().triangles);
    for (int i = 0; i < normals->count(); ++i) {
        ASSERT_NEAR(glm::length(normals->xyz(i)), 1.0f, 1e-3f) << "normal " << i;
    }
    // The winding test measures "outward" from the origin, which fails for correct shapes such as
    // a torus: the faces on the inside of its ring rightly point towards the centre.
    if (!GetParam().closedAroundOrigin) {
        return;
    }
    const auto& index = geometry->index();
    for (int t = 0; t < geometry->elementCount() / 3; ++t) {
        auto vertex = [&](int k) {
            // Without an index, the vertices are taken in storage order, three per triangle.
            const int i =
                index ? static_cast<int>((*index)[static_cast<std::size_t>(t * 3 + k)]) : t * 3 + k;
            return positions->xyz(i);
        };
        const glm::vec3 a = vertex(0), b = vertex(1), c = vertex(2);
        const glm::vec3 n = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so a triangle with coinciding
        // corners gives about zero and has no direction to test.
        if (glm::length(n) < 1e-7f) {
            continue; // degenerate pole triangles
        }
        // The sum a + b + c is three times the centroid, and only the sign matters. For (0,0,1),
        // (1,0,1), (0,1,1), n is (0,0,1) and the sum (1,1,3), so the dot product is 3: outward.
        ASSERT_GT(glm::dot(n, a + b + c), 0.0f) << "triangle " << t << " faces inward";
    }
}

// Triangle counts follow from the segments: the 12-sided cylinder has 12 * 2 on its side and 12 on
// each cap, 48. The sphere loses one triangle per segment at each pole, hence the - 24. Names
// become test name suffixes, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    All, ProceduralGeometryTest,
    ::testing::Values(
        GeometryCase{"box", [] { return std::make_unique<BoxGeometry>(1, 2, 3, 2, 2, 2); }, 48,
                     true},
        GeometryCase{"plane", [] { return std::make_unique<PlaneGeometry>(2, 1, 3, 2); }, 12,
                     false},
        GeometryCase{"circle", [] { return std::make_unique<CircleGeometry>(1, 12); }, 12, false},
        GeometryCase{"ringSector",
                     [] { return std::make_unique<RingGeometry>(0.27f, 1.56f, 5, 1, 0.3f, 1.2f); },
                     10, false},
        GeometryCase{"cylinderTwoRadii",
                     [] { return std::make_unique<CylinderGeometry>(0.26f, 0.31f, 0.34f, 12); }, 48,
                     true},
        GeometryCase{"cylinderOpen",
                     [] { return std::make_unique<CylinderGeometry>(1, 1, 1, 8, 1, true); }, 16,
                     false},
        GeometryCase{"cone", [] { return std::make_unique<ConeGeometry>(0.16f, 0.26f, 10); }, 20,
                     true},
        GeometryCase{"sphere", [] { return std::make_unique<SphereGeometry>(1.6f, 12, 8); },
                     12 * 8 * 2 - 24, true},
        GeometryCase{"torus", [] { return std::make_unique<TorusGeometry>(45.6f, 0.16f, 6, 96); },
                     6 * 96 * 2, false},
        GeometryCase{"lathe",
                     [] {
                         // Three profile points make two bands; 8 segments with two triangles each
                         // give 2 * 8 * 2 = 32.
                         return std::make_unique<LatheGeometry>(
                             std::vector<glm::vec2>{{0.5f, -1}, {1, 0}, {0.5f, 1}}, 8);
                     },
                     32, false},
        GeometryCase{"octahedron", [] { return std::make_unique<OctahedronGeometry>(1); }, 8, true},
        GeometryCase{"dodecahedron", [] { return std::make_unique<DodecahedronGeometry>(1); }, 36,
                     true},
        GeometryCase{"icosahedron", [] { return std::make_unique<IcosahedronGeometry>(3); }, 20,
                     true},
        GeometryCase{"icosahedronDetail2",
                     [] { return std::make_unique<IcosahedronGeometry>(3000, 2); }, 20 * 9, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeometryTest, RingSectorUvsArePlanarOverTheOuterSquare) {
    RingGeometry ring(0.27f, 1.56f, 3, 1, kPi / 2, 0.5f);
    const BufferAttribute& p = *ring.attribute("position");
    const BufferAttribute& uv = *ring.attribute("uv");
    for (int i = 0; i < p.count(); ++i) {
        // Positions from -1.56 to 1.56 map to 0 to 1 whatever the sector, so the ring's centre
        // lies at 0.5.
        EXPECT_NEAR(uv.get(i, 0), (p.get(i, 0) / 1.56f + 1) / 2, 1e-5f);
        EXPECT_NEAR(uv.get(i, 1), (p.get(i, 1) / 1.56f + 1) / 2, 1e-5f);
    }
    // The sector starts at theta start on the inner radius.
    EXPECT_NEAR(p.get(0, 0), 0.0f, 1e-5f);
    // A start angle of kPi / 2 points along +y, so the first vertex is 0.27 * (cos, sin) = (0,
    // 0.27).
    EXPECT_NEAR(p.get(0, 1), 0.27f, 1e-5f);
}

TEST(GeometryTest, BoxGroupsCoverEveryFaceOnce) {
    BoxGeometry box;
    ASSERT_EQ(box.groups.size(), 6u);
    // Groups must follow each other without gap or overlap: each starts where the previous one
    // ended, and the last ends at the element count. With 6 indices per face the starts would be
    // 0, 6, 12 and so on up to 30, ending at 36.
    int next = 0;
    for (std::size_t i = 0; i < box.groups.size(); ++i) {
        EXPECT_EQ(box.groups[i].start, next);
        EXPECT_EQ(box.groups[i].materialIndex, static_cast<int>(i));
        next += box.groups[i].count;
    }
    EXPECT_EQ(next, box.elementCount());
}

TEST(GeometryTest, BoundsFollowTransforms) {
    BoxGeometry box(2, 2, 2);
    // Half an edge is 1 on each axis, so a corner lies sqrt(1 + 1 + 1) from the centre.
    EXPECT_NEAR(box.boundingSphere().radius, std::sqrt(3.0f), 1e-5f);
    box.translate(5, 0, 0);
    EXPECT_NEAR(box.boundingBox().center().x, 5.0f, 1e-5f);
}

} // namespace
} // namespace scene3d
