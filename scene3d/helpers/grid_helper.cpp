/*
 * Builds the grid as separate line segments, two per step, with a colour for each vertex, and
 * turns on vertex colours in the material so that they show.
 */
#include "scene3d/helpers/grid_helper.h"

#include "scene3d/materials/line_basic_material.h"

#include <algorithm>

namespace scene3d {

GridHelper::GridHelper(float size, int divisions, Color centerColor, Color gridColor) {
    // Keeps the step division below from dividing by zero.
    divisions = std::max(1, divisions);
    const float step = size / static_cast<float>(divisions);
    const float half = size / 2.0f;
    // With size 10 and 10 divisions the step is 1, and i = 5 gives k = 0, the pair of lines
    // through the origin.
    const int center = divisions / 2;
    std::vector<float> positions, colors;
    for (int i = 0; i <= divisions; ++i) {
        const float k = -half + static_cast<float>(i) * step;
        positions.insert(positions.end(), {-half, 0, k, half, 0, k, k, 0, -half, k, 0, half});
        const Color& c = i == center ? centerColor : gridColor;
        for (int v = 0; v < 4; ++v) {
            colors.insert(colors.end(), {c.r, c.g, c.b});
        }
    }
    geometry->setAttribute("position", BufferAttribute(std::move(positions), 3));
    geometry->setAttribute("color", BufferAttribute(std::move(colors), 3));
    auto material = std::make_shared<LineBasicMaterial>();
    material->vertexColors = true;
    material->toneMapped = false;
    setMaterial(std::move(material));
}

} // namespace scene3d
