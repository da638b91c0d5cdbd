#pragma once

#include <glm/vec3.hpp>

namespace velmora {

// One face of a die model: the number it shows and its outward normal in the
// model's own frame (y up).
class DiceFaceTopology {
public:
    // The normal is normalised here, so the tables can hold rounded data.
    DiceFaceTopology(int value, double x, double y, double z);

    int value() const { return _value; }
    const glm::vec3& normal() const { return _normal; }

    friend bool operator==(const DiceFaceTopology&, const DiceFaceTopology&) = default;

private:
    int _value;
    glm::vec3 _normal;
};

} // namespace velmora
