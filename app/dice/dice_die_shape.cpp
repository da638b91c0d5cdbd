/*
 * Turns a die kind and a world scale into collision geometry: a cube for the d6, scaled hull
 * vertices for the other kinds. Each function handles the d6 before it asks diceHull, which has no
 * vertices for that kind.
 */
#include "app/dice/dice_die_shape.h"

#include "app/dice/dice_hull.h"

#include <algorithm>
#include <limits>

namespace velmora {

physics::Shape buildDieShape(DieKind kind, double worldScale) {
    if (kind == DieKind::d6) {
        const float half = float(diceD6HalfExtent * worldScale);
        return physics::Shape::box(glm::vec3(half));
    }
    const std::vector<glm::vec3> points = dieShapeVertices(kind, worldScale);
    return physics::Shape::convexHull(points);
}

std::vector<glm::vec3> dieShapeVertices(DieKind kind, double worldScale) {
    std::vector<glm::vec3> points;
    if (kind == DieKind::d6) {
        const float half = float(diceD6HalfExtent * worldScale);
        // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5 is (half,
        // -half, half).
        for (int corner = 0; corner < 8; ++corner) {
            points.emplace_back((corner & 1) != 0 ? half : -half, (corner & 2) != 0 ? half : -half,
                                (corner & 4) != 0 ? half : -half);
        }
        return points;
    }
    const DiceHull hull = diceHull(kind);
    points.reserve(hull.vertices.size());
    for (const glm::vec3& vertex : hull.vertices) {
        points.push_back(glm::vec3(glm::dvec3(vertex) * worldScale));
    }
    return points;
}

double dieShapeLowestY(DieKind kind, double worldScale) {
    if (kind == DieKind::d6) {
        return -diceD6HalfExtent * worldScale;
    }
    // Infinity lets the first vertex win; it would also be the result for a hull without vertices.
    double lowest = std::numeric_limits<double>::infinity();
    for (const glm::vec3& vertex : diceHull(kind).vertices) {
        lowest = std::min(lowest, double(vertex.y) * worldScale);
    }
    return lowest;
}

} // namespace velmora
