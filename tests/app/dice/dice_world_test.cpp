/*
 * Pins the numbers behind thrown dice, from the scale and spacing of a set, through the solid of
 * each kind, to the walled table a die settles on. The layers meet in a scale: the layout yields
 * one per die, the shape functions take one, and the last test throws shapes built that way into
 * the world and reads how flat they lie. The hull test ties physics to reading, since a resting
 * die is judged by the same face table its hull is compared with.
 */
#include "app/dice/dice_die_shape.h"
#include "app/dice/dice_hull.h"
#include "app/dice/dice_set_layout.h"
#include "app/dice/dice_world.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>

namespace velmora {
namespace {

TEST(DiceSetLayout, ScalesPerSet) {
    struct Case {
        DiceSpec spec;
        double group;
        // One entry per die, in the order of the set.
        std::vector<double> scales;
        double setScale;
    };
    // Each scale is the kind's own scale times the group factor: 8 for d6, 10 for d8, 9 for d12
    // and 8.5 for d20, with 1.0 for one die, 0.9 for two and 0.82 for the larger sets here. The
    // set scale is the largest of them, so the six-dice set gives 9 * 0.82 = 7.38, from its d12.
    const Case cases[] = {
        {DiceSpec::d6(), 1.0, {8.0}, 8.0},
        {DiceSpec::d20(), 1.0, {8.5}, 8.5},
        {DiceSpec::twoD6(), 0.9, {7.2, 7.2}, 7.2},
        {DiceSpec::mixed({DieKind::d6, DieKind::d8}), 0.9, {7.2, 9.0}, 9.0},
        {DiceSpec::multi(DieKind::d6, 3), 0.82, {6.56, 6.56, 6.56}, 6.56},
        {DiceSpec::multi(DieKind::d8, 3), 0.82, {8.2, 8.2, 8.2}, 8.2},
        {DiceSpec::mixed(
             {DieKind::d20, DieKind::d12, DieKind::d6, DieKind::d6, DieKind::d6, DieKind::d6}),
         0.82,
         {6.97, 7.38, 6.56, 6.56, 6.56, 6.56},
         7.38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.toString().toStdString());
        EXPECT_DOUBLE_EQ(diceGroupScaleFactor(c.spec), c.group);
        for (int i = 0; i < c.spec.dieCount(); ++i) {
            EXPECT_NEAR(diceScaleForSpecAt(c.spec, i), c.scales[std::size_t(i)], 1e-12);
        }
        EXPECT_NEAR(diceScaleForSpec(c.spec), c.setScale, 1e-12);
    }
}

TEST(DiceSetLayout, ClusterOffsets) {
    struct Case {
        DiceSpec spec;
        // In units of the pitch, x then z per die.
        std::vector<std::pair<double, double>> offsets;
        // The pitch is 0.92 times the set scale, so the largest die decides the spacing: for d6 +
        // d8 it is 0.92 * 9.0 = 8.28.
        double pitch;
    };
    const Case cases[] = {
        {DiceSpec::d12(), {{0.0, 0.0}}, 0.92 * 9.0},
        {DiceSpec::twoD6(), {{-0.5, 0.0}, {0.5, 0.0}}, 6.624},
        {DiceSpec::mixed({DieKind::d6, DieKind::d8}), {{-0.5, 0.0}, {0.5, 0.0}}, 8.28},
        {DiceSpec::multi(DieKind::d8, 3), {{-0.5, 0.3}, {0.5, 0.3}, {0.0, -0.58}}, 7.544},
        {DiceSpec::multi(DieKind::d6, 4),
         {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}},
         0.92 * 6.56},
        // Three columns, two rows; the short row starts at the left.
        {DiceSpec::multi(DieKind::d6, 5),
         {{-1.0, -0.5}, {0.0, -0.5}, {1.0, -0.5}, {-1.0, 0.5}, {0.0, 0.5}},
         0.92 * 6.56},
        {DiceSpec::multi(DieKind::d6, 6),
         {{-1.0, -0.5}, {0.0, -0.5}, {1.0, -0.5}, {-1.0, 0.5}, {0.0, 0.5}, {1.0, 0.5}},
         0.92 * 6.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.toString().toStdString());
        for (int i = 0; i < c.spec.dieCount(); ++i) {
            const glm::dvec3 offset = diceClusterOffset(c.spec, i);
            EXPECT_NEAR(offset.x, c.offsets[std::size_t(i)].first * c.pitch, 1e-12);
            // Compared exactly, because the cluster is laid out flat and no arithmetic should
            // touch y.
            EXPECT_EQ(offset.y, 0.0);
            EXPECT_NEAR(offset.z, c.offsets[std::size_t(i)].second * c.pitch, 1e-12);
        }
    }
    // Traced by hand: -0.5 * 6.624 = -3.312 here, and -0.58 * 7.544 = -4.37552 for the third d8
    // below.
    EXPECT_NEAR(diceClusterOffset(DiceSpec::twoD6(), 0).x, -3.312, 1e-12);
    EXPECT_NEAR(diceClusterOffset(DiceSpec::multi(DieKind::d8, 3), 2).z, -4.37552, 1e-12);
}

TEST(DieShape, SizeAndLowestPoint) {
    // For the cube the lowest point is half an edge below the centre, the same 2.02508 that every
    // corner coordinate must show.
    EXPECT_NEAR(dieShapeLowestY(DieKind::d6, 8.0), -2.02508, 1e-12);
    const std::vector<glm::vec3> cube = dieShapeVertices(DieKind::d6, 8.0);
    ASSERT_EQ(cube.size(), 8u);
    for (const glm::vec3& corner : cube) {
        // The corners are floats, hence a wider tolerance than for the double result above.
        EXPECT_NEAR(std::fabs(corner.x), 2.02508, 1e-5);
        EXPECT_NEAR(std::fabs(corner.y), 2.02508, 1e-5);
        EXPECT_NEAR(std::fabs(corner.z), 2.02508, 1e-5);
    }
    // The d20's lowest vertex is index 3 (y -0.335913) and 9 is close behind.
    EXPECT_NEAR(dieShapeLowestY(DieKind::d20, 2.0), -0.671826, 1e-6);
    EXPECT_NEAR(dieShapeLowestY(DieKind::d8, 10.0), -3.01753, 1e-5);
    EXPECT_NEAR(dieShapeLowestY(DieKind::d12, 1.0), -0.281685, 1e-6);
    for (DieKind kind : allDieKinds) {
        EXPECT_NO_THROW(buildDieShape(kind, 7.0));
    }
}

// The physics hulls are the same solids as the face tables of the dice, so
// the face a simulated die rests on is the face the table reads.
TEST(DiceHull, FaceNormalsAreTheFaceTableRows) {
    // The d6 is left out because its hull is empty, as the end of the test confirms.
    for (DieKind kind : {DieKind::d8, DieKind::d12, DieKind::d20}) {
        SCOPED_TRACE(kindName(kind).toStdString());
        const DiceHull hull = diceHull(kind);
        const QList<DiceFaceTopology>& table = topology(kind);
        // Fatal on a mismatch, since the checks below assume one hull face for each table row.
        ASSERT_EQ(qsizetype(hull.faces.size()), table.size());
        std::set<int> rowsUsed;
        for (std::size_t k = 0; k < hull.faces.size(); ++k) {
            const std::vector<int>& face = hull.faces[k];
            ASSERT_GE(face.size(), 3u);
            glm::dvec3 centre(0.0);
            for (int index : face) {
                centre += glm::dvec3(hull.vertices[std::size_t(index)]);
            }
            centre /= double(face.size());
            // Newell's normal of the counter-clockwise loop points outward.
            glm::dvec3 normal(0.0);
            for (std::size_t j = 0; j < face.size(); ++j) {
                const glm::dvec3 a(hull.vertices[std::size_t(face[j])]);
                // The modulo joins the last vertex back to the first; an open loop would give a
                // wrong normal.
                const glm::dvec3 b(hull.vertices[std::size_t(face[(j + 1) % face.size()])]);
                normal += glm::cross(a, b);
            }
            normal = glm::normalize(normal);
            // The centre is measured from the origin inside the solid, so a positive product means
            // the normal points outward. A face wound the other way would fail here.
            EXPECT_GT(glm::dot(normal, centre), 0.0);

            int bestRow = 0;
            // The dot product of two unit vectors is at least -1, so the first row always replaces
            // this start value.
            double best = -2.0;
            for (qsizetype row = 0; row < table.size(); ++row) {
                const double d = glm::dot(normal, glm::dvec3(table.at(row).normal()));
                if (d > best) {
                    best = d;
                    bestRow = int(row);
                }
            }
            // A cosine of 0.99999 allows about a quarter of a degree between the face and its row.
            EXPECT_GT(best, 0.99999) << "face " << k;
            // Faces of the d8 and d20 must also follow the order of the table. For the d12 only
            // the match itself is required, not the index.
            if (kind != DieKind::d12) {
                EXPECT_EQ(bestRow, int(k));
            }
            rowsUsed.insert(bestRow);

            // Planar and convex: every vertex lies on or behind the face's plane.
            const double plane = glm::dot(normal, centre);
            for (int index : face) {
                EXPECT_NEAR(glm::dot(normal, glm::dvec3(hull.vertices[std::size_t(index)])), plane,
                            2e-4);
            }
            // No vertex may stand in front of a face, or the solid would not be convex. The margin
            // of 2e-4 absorbs the rounding of the float vertices.
            for (const glm::vec3& vertex : hull.vertices) {
                EXPECT_LE(glm::dot(normal, glm::dvec3(vertex)), plane + 2e-4);
            }
        }
        // With as many distinct rows as faces, no two faces share a row and none is left out.
        EXPECT_EQ(qsizetype(rowsUsed.size()), table.size());
    }
    EXPECT_TRUE(diceHull(DieKind::d6).vertices.empty());
}

TEST(DiceWorld, HoldsTheTableAndItsWalls) {
    const auto world = buildDiceWorld();
    EXPECT_EQ(world->settings().gravity, glm::vec3(0.0f, -100.0f, 0.0f));
    EXPECT_EQ(world->settings().solverIterations, 30);
    ASSERT_EQ(world->bodies().size(), 9u);
    for (const auto& body : world->bodies()) {
        EXPECT_TRUE(body->isStatic());
    }
    const physics::ContactMaterial plain =
        world->contactMaterial(dice::dieMaterial, dice::dieMaterial);
    EXPECT_FLOAT_EQ(plain.friction, 0.8f);
    EXPECT_FLOAT_EQ(plain.restitution, 0.2f);
    // The die is passed second here and first in the next lookup, which exercises both argument
    // orders.
    EXPECT_FLOAT_EQ(world->contactMaterial(dice::innerWallMaterial, dice::dieMaterial).restitution,
                    0.8f);
    EXPECT_FLOAT_EQ(world->contactMaterial(dice::dieMaterial, dice::outerWallMaterial).restitution,
                    0.58f);

    // The walls' inner faces stand 11.9 and 13.9 from the centre and reach
    // from y = -8 to 64; the floor's top is the table plane.
    EXPECT_FLOAT_EQ(dice::floorBox.position.y + dice::floorBox.halfExtents.y, 0.0f);
    for (const auto& [walls, inner] :
         {std::pair{dice::innerWalls, 11.9f}, {dice::outerWalls, 13.9f}}) {
        for (const dice::TableBox& wall : walls) {
            // Distance of the wall's centre from the middle minus its half thickness gives the
            // inner face along that axis.
            const float x = std::fabs(wall.position.x) - wall.halfExtents.x;
            const float z = std::fabs(wall.position.z) - wall.halfExtents.z;
            // A wall moved along x is measured on x, the others on z. This relies on a wall being
            // shifted along one horizontal axis only.
            EXPECT_NEAR(wall.position.x != 0.0f ? x : z, inner, 1e-5f);
            EXPECT_FLOAT_EQ(wall.position.y - wall.halfExtents.y, -8.0f);
            EXPECT_FLOAT_EQ(wall.position.y + wall.halfExtents.y, 64.0f);
        }
    }
}

TEST(DiceWorld, ADieComesToRestOnTheTableInsideTheWalls) {
    for (DieKind kind : allDieKinds) {
        SCOPED_TRACE(kindName(kind).toStdString());
        // A fresh world for each kind, so no die from an earlier round is in the way.
        const auto world = buildDiceWorld();
        physics::BodySettings settings;
        settings.mass = 1.0f;
        settings.linearDamping = 0.4f;
        settings.angularDamping = 0.5f;
        // With sleep off, the low speed at the end has to come from the simulation itself and not
        // from a body being put to rest.
        settings.allowSleep = false;
        // Thrown hard at the +x wall.
        physics::Body& die = world->addBody(std::make_unique<physics::Body>(
            buildDieShape(kind, 8.0), settings, glm::vec3(0.0f, 5.0f, 0.0f),
            glm::angleAxis(0.3f, glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)))));
        // At 60 units per second the wall at 11.9 is about 0.2 s away, so the die meets it early
        // in the run.
        die.setLinearVelocity({60.0f, 5.0f, 0.0f});
        float farthest = 0.0f;
        // 600 steps of 1/120 s make 5 simulated seconds.
        for (int i = 0; i < 2 * 60 * 5; ++i) {
            world->step(1.0f / 120.0f);
            // Taken after every step, because the die may bounce back and its final position would
            // hide a passage through the wall.
            farthest = std::max(farthest, die.position().x);
        }
        EXPECT_LT(farthest, 11.9f);
        // Rules out a die that stayed near its start and so met the upper bound without ever
        // approaching the wall.
        EXPECT_GT(farthest, 6.0f);
        EXPECT_LT(glm::length(die.linearVelocity()), 0.5f);
        // Resting on a face, its centre no lower than its hull allows.
        EXPECT_GT(flatness(kind, die.orientation()), 0.99);
        // The table plane is y = 0, so a centre this low would mean the die had sunk in. From
        // above, a d6 may rest at most at 2.02508 + 0.05, which also catches a die left hovering.
        EXPECT_GT(die.position().y, 0.5f);
        EXPECT_LT(die.position().y, -float(dieShapeLowestY(kind, 8.0)) + 0.05f);
    }
}

} // namespace
} // namespace velmora
