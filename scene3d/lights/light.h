#pragma once

#include "scene3d/core/object3d.h"
#include "scene3d/math/color.h"

namespace scene3d {

// Colour times intensity; the lit materials scale it so a white surface facing
// a white light of intensity 1 shows white (three.js's classic light units).
class Light : public Object3D {
public:
    Color color;
    float intensity = 1.0f;

protected:
    Light(Color c, float i) : color(c), intensity(i) {}
    bool facesNegativeZ() const override { return true; }
    void copyLightFrom(const Light& source) {
        copyBaseFrom(source);
        color = source.color;
        intensity = source.intensity;
    }
};

} // namespace scene3d
