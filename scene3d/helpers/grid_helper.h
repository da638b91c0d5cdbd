#pragma once

#include "scene3d/math/color.h"
#include "scene3d/objects/line_segments.h"

namespace scene3d {

// A square grid of lines in the xz plane, `size` wide with `divisions` cells
// a side: the two centre lines in `centerColor`, the others in `gridColor`
// (vertex colours on an unlit, not tone-mapped line material).
class GridHelper : public LineSegments {
public:
    explicit GridHelper(float size = 10.0f, int divisions = 10,
                        Color centerColor = Color(0x444444u), Color gridColor = Color(0x888888u));
};

} // namespace scene3d
