#pragma once

#include "scene3d/geometries/polyhedron_geometry.h"

namespace scene3d {

// Twenty faces (d20 shape); with detail, a geodesic sphere.
class IcosahedronGeometry : public PolyhedronGeometry {
public:
    explicit IcosahedronGeometry(float radius = 1.0f, int detail = 0);
};

} // namespace scene3d
