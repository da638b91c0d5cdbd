/*
 * Checks the fixed data kept for the dice kinds and the functions that read an orientation
 * quaternion as a rolled face. The first tests pin names, assets, scales and face tables,
 * including their row order. The later ones rotate those same table normals and expect faceUp,
 * flatness and upFaceNormal to agree on the row that ends up highest. Row order matters to both
 * halves, because the reading falls back to the earlier row on a tie and to the first row on NaN.
 */
#include "app/dice/die_kind.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

namespace velmora {
namespace {

// Tolerance for normals as stored in float; the tests that rotate a die set their own limits,
// since a rotation adds error.
constexpr float kEpsilon = 1e-5f;

struct KindRow {
    DieKind kind;
    int sides;
    const char* name;
    const char* asset;
    double scale;
};

// The order has to match allDieKinds, because row i is compared with element i.
const KindRow kKinds[] = {
    {DieKind::d6, 6, "d6", "assets/dice3d/d6.glb", 8.0},
    {DieKind::d8, 8, "d8", "assets/dice3d/d8.glb", 10.0},
    {DieKind::d12, 12, "d12", "assets/dice3d/d12.glb", 9.0},
    {DieKind::d20, 20, "d20", "assets/dice3d/d20.glb", 8.5},
};

TEST(DieKindTest, FieldsAndTextForms) {
    // Fatal on purpose: the loop indexes allDieKinds by the length of kKinds, so a shorter list
    // would be read past its end.
    ASSERT_EQ(allDieKinds.size(), std::size(kKinds));
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        const KindRow& row = kKinds[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(allDieKinds[i], row.kind) << "kinds are walked in declaration order";
        EXPECT_EQ(sides(row.kind), row.sides);
        EXPECT_EQ(kindName(row.kind), QString::fromLatin1(row.name));
        EXPECT_EQ(toString(row.kind), QStringLiteral("DieKind.") + QString::fromLatin1(row.name));
        EXPECT_EQ(modelAsset(row.kind), QString::fromLatin1(row.asset));
        EXPECT_DOUBLE_EQ(scale(row.kind), row.scale);
    }
}

// The data checks below catch a mistyped row: every table is a permutation of
// 1..sides with unit normals, and opposite faces sum to sides + 1.
TEST(DieKindTest, FaceTablesAreConsistentSolids) {
    for (DieKind kind : allDieKinds) {
        SCOPED_TRACE(kindName(kind).toStdString());
        const QList<DiceFaceTopology>& table = topology(kind);
        // Also fatal, since values.at(v - 1) below needs one value for each side.
        ASSERT_EQ(table.size(), sides(kind));

        QList<int> values;
        for (const DiceFaceTopology& face : table) {
            values.append(face.value());
            EXPECT_NEAR(glm::length(face.normal()), 1.0f, kEpsilon);
        }
        // After sorting, a permutation of 1..n has v at index v - 1. A doubled value shows up as a
        // gap: 1, 2, 3, 3, 5, 6 fails at v = 4.
        std::sort(values.begin(), values.end());
        for (int v = 1; v <= sides(kind); ++v) {
            EXPECT_EQ(values.at(v - 1), v);
        }

        for (const DiceFaceTopology& face : table) {
            const auto opposite =
                std::find_if(table.cbegin(), table.cend(), [&](const DiceFaceTopology& other) {
                    // Opposite unit normals have a dot product of -1. The limit leaves about a
                    // quarter of a degree for float rounding.
                    return glm::dot(face.normal(), other.normal()) < -0.99999f;
                });
            ASSERT_NE(opposite, table.cend()) << "face " << face.value() << " has no opposite face";
            // On a d20 the sum is 21, so the 5 has to lie opposite the 16.
            EXPECT_EQ(face.value() + opposite->value(), sides(kind) + 1) << "face " << face.value();
        }
    }
}

TEST(DieKindTest, TablesAreSharedAndKeepTheirRowOrder) {
    // Compares addresses, not contents: topology must hand out one lasting table, which callers
    // may hold by reference.
    EXPECT_EQ(&topology(DieKind::d20), &topology(DieKind::d20));
    // The sorted check above cannot notice swapped rows, yet a swap would change which face wins a
    // tie.
    const QList<int> d6Order{1, 6, 3, 4, 2, 5};
    const QList<int> d8Order{6, 7, 5, 8, 4, 1, 3, 2};
    const QList<int> d12Order{12, 8, 7, 3, 9, 11, 2, 4, 10, 6, 5, 1};
    const QList<int> d20Order{5, 13, 11, 4,  18, 15, 1, 9,  14, 2,
                              7, 19, 6,  20, 12, 17, 3, 16, 8,  10};
    const std::pair<DieKind, QList<int>> orders[] = {{DieKind::d6, d6Order},
                                                     {DieKind::d8, d8Order},
                                                     {DieKind::d12, d12Order},
                                                     {DieKind::d20, d20Order}};
    for (const auto& [kind, order] : orders) {
        QList<int> values;
        for (const DiceFaceTopology& face : topology(kind)) {
            values.append(face.value());
        }
        EXPECT_EQ(values, order) << kindName(kind).toStdString();
    }
    // Normals are stored normalised; d8 row 5 is slightly off unit in the data.
    const glm::vec3 d8Row5 = topology(DieKind::d8).at(4).normal();
    EXPECT_NEAR(d8Row5.y, 0.948415f, 1e-5f);
    EXPECT_NEAR(glm::length(d8Row5), 1.0f, 1e-6f);
}

TEST(DiceFaceTopologyTest, NormalisesItsNormal) {
    // The length is 2, so the division is exact in float and the vector can be compared with
    // EXPECT_EQ.
    const DiceFaceTopology face(3, 0.0, 2.0, 0.0);
    EXPECT_EQ(face.value(), 3);
    EXPECT_EQ(face.normal(), glm::vec3(0.0f, 1.0f, 0.0f));
    // A 3-4-5 triangle: dividing by the length 5 gives 0.6 and -0.8, which float holds only
    // approximately.
    const DiceFaceTopology slanted(4, 3.0, 0.0, -4.0);
    EXPECT_NEAR(slanted.normal().x, 0.6f, kEpsilon);
    EXPECT_NEAR(slanted.normal().z, -0.8f, kEpsilon);
}

// Turning each row's normal straight up must read that row's value, flat.
TEST(DieKindTest, EveryFaceReadsWhenTurnedUp) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (DieKind kind : allDieKinds) {
        for (const DiceFaceTopology& face : topology(kind)) {
            SCOPED_TRACE(kindName(kind).toStdString() + " face " + std::to_string(face.value()));
            // A yaw about world y afterwards must not change the reading.
            for (float yaw : {0.0f, 1.1f, -2.7f}) {
                // Built in double: a float rotation from a nearly opposite normal is too coarse.
                const glm::dquat turnUp =
                    glm::rotation(glm::normalize(glm::dvec3(face.normal())), glm::dvec3(up));
                // The right-hand factor acts first, so the face is turned up and then spun about
                // the vertical. With the factors swapped, the yaw would move the normal before
                // turnUp and another face could end on top.
                const glm::quat orientation =
                    glm::quat(glm::angleAxis(double(yaw), glm::dvec3(up)) * turnUp);
                EXPECT_EQ(faceUp(kind, orientation), face.value());
                EXPECT_NEAR(flatness(kind, orientation), 1.0, 1e-5);
                const glm::vec3 normal = upFaceNormal(kind, orientation);
                // The sideways limits are wider than the one for y because a small tilt t moves x
                // or z by about t, but y only by t * t / 2. A tilt of 0.001 lowers y by just
                // 0.0000005.
                EXPECT_NEAR(normal.x, 0.0f, 1e-3f);
                EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
                EXPECT_NEAR(normal.z, 0.0f, 1e-3f);
            }
        }
    }
}

TEST(DieKindTest, ReadsTheD6InKnownOrientations) {
    // The constructor takes w first, so this is no rotation and the +y face, value 1, stays on
    // top.
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(faceUp(DieKind::d6, identity), 1);
    EXPECT_NEAR(flatness(DieKind::d6, identity), 1.0, 1e-7);

    // A quarter turn about z carries +x (row 3, value 3) to the top.
    const glm::quat quarterZ = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(faceUp(DieKind::d6, quarterZ), 3);
    const glm::vec3 normal = upFaceNormal(DieKind::d6, quarterZ);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);

    // Upside down shows the 6.
    const glm::quat flipped = glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(faceUp(DieKind::d6, flipped), 6);

    // Balanced on an edge.
    const glm::quat edge = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    // Both the +y and the +x normal now stand at height cos 45 degrees, so the best face reaches
    // only 0.7071.
    EXPECT_NEAR(flatness(DieKind::d6, edge), 0.70710678, 1e-5);
    // Tilted a little less than the edge, the face nearer the top wins.
    const glm::quat leaning = glm::angleAxis(0.7f, glm::vec3(0.0f, 0.0f, 1.0f));
    // 45 degrees is 0.785 rad. At 0.7 the face 1 normal has height cos 0.7 = 0.765 against sin 0.7
    // = 0.644 for face 3; at 0.9 it is 0.622 against 0.783.
    EXPECT_EQ(faceUp(DieKind::d6, leaning), 1);
    const glm::quat leaningOver = glm::angleAxis(0.9f, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(faceUp(DieKind::d6, leaningOver), 3);
}

TEST(DieKindTest, ExactTieReadsTheEarlierRow) {
    // A unit quaternion (in float) about z by 45 degrees whose rotated rows 1
    // (value 1) and 3 (value 3) come out at exactly the same height.
    const glm::quat edge(0x1.d906cp-1f, 0.0f, 0.0f, 0x1.87de2ap-2f);
    const float row1 = (edge * glm::vec3(0.0f, 1.0f, 0.0f)).y;
    const float row3 = (edge * glm::vec3(1.0f, 0.0f, 0.0f)).y;
    ASSERT_EQ(row1, row3)
        << "the orientation must tie on this platform for the check to mean anything";
    EXPECT_EQ(faceUp(DieKind::d6, edge), 1);
    EXPECT_EQ(upFaceNormal(DieKind::d6, edge), edge * glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(DieKindTest, NanOrientationStillReadsAFace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A comparison with NaN is false, so no row can beat another by height. The reading must still
    // name a row, the first: 1 for the d6, 6 for the d8, 12 for the d12 and 5 for the d20.
    const glm::quat broken(nan, nan, nan, nan);
    for (DieKind kind : allDieKinds) {
        EXPECT_EQ(faceUp(kind, broken), topology(kind).first().value());
    }
}

} // namespace
} // namespace velmora
