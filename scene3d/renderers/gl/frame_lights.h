#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace scene3d {
class DirectionalLight;
class HemisphereLight;
class PointLight;
class SpotLight;
} // namespace scene3d

namespace scene3d::gl {

class Program;

// The lights one render call found in its scene.
struct FrameLights {
    glm::vec3 ambient{0.0f};
    std::vector<DirectionalLight*> directional; // shadow casters first
    int directionalShadows = 0;
    std::vector<PointLight*> points;
    std::vector<SpotLight*> spots;
    std::vector<HemisphereLight*> hemispheres;
};

// Three.js's classic light units: intensity 1 on a white matte surface shows white.
constexpr float kLightScale = 3.14159265358979323846f;

// Sets the light uniforms (in view space) of a lit program.
void setLightUniforms(Program& p, const FrameLights& lights, const glm::mat4& viewMatrix);

} // namespace scene3d::gl
