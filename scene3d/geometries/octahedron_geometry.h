#pragma once

#include "scene3d/geometries/polyhedron_geometry.h"

namespace scene3d {

// Eight faces (d8 shape).
class OctahedronGeometry : public PolyhedronGeometry {
public:
    explicit OctahedronGeometry(float radius = 1.0f, int detail = 0);
};

} // namespace scene3d
