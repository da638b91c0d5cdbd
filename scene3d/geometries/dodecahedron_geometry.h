#pragma once

#include "scene3d/geometries/polyhedron_geometry.h"

namespace scene3d {

// Twelve pentagonal faces (d12 shape), each made of three triangles.
class DodecahedronGeometry : public PolyhedronGeometry {
public:
    explicit DodecahedronGeometry(float radius = 1.0f, int detail = 0);
};

} // namespace scene3d
