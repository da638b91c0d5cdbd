/*
 * Supplies the vertex positions and face index lists of the d8, d12 and d20, chosen by kind. Each
 * index is a row in the same kind's vertex array, so moving a vertex row means renumbering the
 * faces. The order of the faces matters too, because it has to match the rows of the face table.
 * The d6 gets an empty hull.
 */
#include "app/dice/dice_hull.h"

#include <array>

namespace velmora {

namespace {

// Vertices of the shipped models, in model units.
constexpr std::array<glm::vec3, 6> d8Vertices{{
    {-0.269334f, -0.13468f, 0.232469f},
    {-0.218158f, 0.301754f, -0.077933f},
    {-0.156805f, -0.188487f, -0.290871f},
    {0.156805f, 0.188487f, 0.290871f},
    {0.218157f, -0.301753f, 0.077933f},
    {0.269334f, 0.134681f, -0.232469f},
}};

// Vertices come in opposite pairs whose coordinates are negatives of each other, for example rows
// 0 and 7, 8 and 11, 12 and 15, and 16 and 19.
constexpr std::array<glm::vec3, 20> d12Vertices{{
    {0.201093f, -0.061103f, 0.275322f},   {0.326153f, -0.051818f, -0.104466f},
    {-0.0109f, 0.272399f, 0.213669f},     {0.11416f, 0.281685f, -0.16612f},
    {-0.11416f, -0.281685f, 0.16612f},    {0.0109f, -0.272399f, -0.213669f},
    {-0.326153f, 0.051818f, 0.104466f},   {-0.201093f, 0.061103f, -0.275322f},
    {0.13286f, -0.272679f, 0.16724f},     {0.210152f, -0.26694f, -0.067482f},
    {-0.210152f, 0.26694f, 0.067482f},    {-0.13286f, 0.272679f, -0.16724f},
    {0.320555f, 0.075396f, 0.107398f},    {0.189536f, 0.281512f, 0.069295f},
    {-0.189536f, -0.281512f, -0.069295f}, {-0.320555f, -0.075396f, -0.107398f},
    {-0.003757f, 0.060651f, 0.341001f},   {0.198594f, 0.075675f, -0.27351f},
    {-0.198594f, -0.075675f, 0.27351f},   {0.003757f, -0.060651f, -0.341001f},
}};

// Rows are sorted by rising x, and row k is the exact negative of row 11 - k.
constexpr std::array<glm::vec3, 12> d20Vertices{{
    {-0.386378f, -0.048715f, 0.111433f},
    {-0.279391f, 0.047751f, -0.289378f},
    {-0.226339f, 0.335317f, 0.020287f},
    {-0.185129f, -0.335913f, -0.130263f},
    {-0.09929f, 0.129379f, 0.370785f},
    {-0.07382f, -0.285464f, 0.277739f},
    {0.07382f, 0.285464f, -0.277739f},
    {0.09929f, -0.129379f, -0.370785f},
    {0.185129f, 0.335913f, 0.130263f},
    {0.226339f, -0.335317f, -0.020287f},
    {0.279391f, -0.047751f, 0.289378f},
    {0.386378f, 0.048715f, -0.111433f},
}};

// Face k has the normal of row k of the face table.
const std::vector<std::vector<int>>& d8Faces() {
    // Corners run counter-clockwise seen from outside, so the cross product of a face's successive
    // edges points outward: face (0, 3, 1) gives about (-0.126, 0.135, 0.169) before normalising.
    // Two faces that share an edge walk it in opposite directions, which is a quick check after an
    // edit.
    static const std::vector<std::vector<int>> faces{
        {0, 3, 1}, {0, 4, 3}, {0, 2, 4}, {0, 1, 2}, {3, 5, 1}, {4, 5, 3}, {2, 5, 4}, {1, 5, 2},
    };
    return faces;
}

const std::vector<std::vector<int>>& d12Faces() {
    // Each pentagon is listed as a walk around its rim, so neighbouring indices are real edges.
    // The winding is outward as for the d8, and each vertex appears in exactly three faces.
    static const std::vector<std::vector<int>> faces{
        {4, 8, 0, 16, 18},  {19, 17, 1, 9, 5},  {18, 16, 2, 10, 6}, {7, 11, 3, 17, 19},
        {1, 12, 0, 8, 9},   {11, 10, 2, 13, 3}, {9, 8, 4, 14, 5},   {7, 15, 6, 10, 11},
        {2, 16, 0, 12, 13}, {13, 12, 1, 17, 3}, {15, 14, 4, 18, 6}, {7, 19, 5, 14, 15},
    };
    return faces;
}

// Face k has the normal of row k of the face table.
const std::vector<std::vector<int>>& d20Faces() {
    // The first five triangles fan around vertex 9 and the last five around its opposite, vertex
    // 2. Each vertex belongs to five faces, with the same outward winding.
    static const std::vector<std::vector<int>> faces{
        {9, 10, 5}, {9, 11, 10}, {9, 7, 11}, {9, 3, 7},  {9, 5, 3},  {5, 10, 4}, {10, 11, 8},
        {11, 7, 6}, {7, 3, 1},   {3, 5, 0},  {10, 8, 4}, {11, 6, 8}, {7, 1, 6},  {3, 0, 1},
        {5, 4, 0},  {4, 8, 2},   {8, 6, 2},  {6, 1, 2},  {1, 0, 2},  {0, 4, 2},
    };
    return faces;
}

} // namespace

DiceHull diceHull(DieKind kind) {
    switch (kind) {
    case DieKind::d6:
        // Callers need their own d6 branch, as buildDieShape has, before they use the vertices.
        return {};
    case DieKind::d8:
        return {d8Vertices, d8Faces()};
    case DieKind::d12:
        return {d12Vertices, d12Faces()};
    case DieKind::d20:
        return {d20Vertices, d20Faces()};
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace velmora
