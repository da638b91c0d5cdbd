/*
 * Defines a cone purely as a cylinder whose top radius is zero.
 */
#pragma once

#include "scene3d/geometries/cylinder_geometry.h"

namespace scene3d {

// A cone along y with its tip at +height/2.
class ConeGeometry : public CylinderGeometry {
public:
    // The zero top radius makes the base class leave out the top cap and the side triangles that
    // would collapse at the tip.
    explicit ConeGeometry(float radius = 1.0f, float height = 1.0f, int radialSegments = 32,
                          int heightSegments = 1, bool openEnded = false, float thetaStart = 0.0f,
                          float thetaLength = 2.0f * std::numbers::pi_v<float>)
        : CylinderGeometry(0.0f, radius, height, radialSegments, heightSegments, openEnded,
                           thetaStart, thetaLength) {}
};

} // namespace scene3d
