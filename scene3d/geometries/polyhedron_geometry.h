#pragma once

#include "scene3d/core/buffer_geometry.h"

#include <cstdint>
#include <vector>

namespace scene3d {

// A convex solid from unit directions and triangles, projected on a sphere of
// `radius`; `detail` subdivides each face. Detail 0 keeps flat faces, higher
// detail gives smooth normals.
class PolyhedronGeometry : public BufferGeometry {
public:
    PolyhedronGeometry(const std::vector<float>& vertices,
                       const std::vector<std::uint32_t>& indices, float radius = 1.0f,
                       int detail = 0);
};

} // namespace scene3d
