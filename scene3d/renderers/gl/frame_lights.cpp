/*
 * Uploads the lights gathered for a render call as struct-array uniforms such as
 * pointLights[0].position, moving positions and directions from world into view space.
 * Program::set ends in glUniform calls, which write to the program in use, so p must be current
 * beforehand. No light count is uploaded, and array elements past the lists keep their former
 * values.
 */
#include "scene3d/renderers/gl/frame_lights.h"

#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/hemisphere_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/lights/spot_light.h"
#include "scene3d/renderers/gl/gl_program.h"

#include <cmath>
#include <string>

namespace scene3d::gl {

void setLightUniforms(Program& p, const FrameLights& lights, const glm::mat4& viewMatrix) {
    p.set("ambientLightColor", lights.ambient);
    // The 3x3 part drops the camera's translation, which must not move a direction.
    const glm::mat3 viewRotation(viewMatrix);
    for (std::size_t i = 0; i < lights.directional.size(); ++i) {
        const DirectionalLight& light = *lights.directional[i];
        const std::string base = "directionalLights[" + std::to_string(i) + "].";
        p.set(base + "direction", glm::normalize(viewRotation * -light.direction()));
        p.set(base + "color", light.color.vec() * light.intensity * kLightScale);
    }
    for (std::size_t i = 0; i < lights.points.size(); ++i) {
        const PointLight& light = *lights.points[i];
        const std::string base = "pointLights[" + std::to_string(i) + "].";
        // With w = 1 the view translation applies, as a position needs.
        p.set(base + "position", glm::vec3(viewMatrix * glm::vec4(light.getWorldPosition(), 1.0f)));
        p.set(base + "color", light.color.vec() * light.intensity * kLightScale);
        p.set(base + "distance", light.distance);
        p.set(base + "decay", light.decay);
    }
    for (std::size_t i = 0; i < lights.spots.size(); ++i) {
        const SpotLight& light = *lights.spots[i];
        const std::string base = "spotLights[" + std::to_string(i) + "].";
        // Points from the target back to the light. When the two coincide there is nothing to
        // normalize, so +Y stands in and no NaN reaches the shader.
        glm::vec3 direction = light.getWorldPosition() - light.target().getWorldPosition();
        direction =
            glm::dot(direction, direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
        p.set(base + "position", glm::vec3(viewMatrix * glm::vec4(light.getWorldPosition(), 1.0f)));
        p.set(base + "direction", glm::normalize(viewRotation * direction));
        p.set(base + "color", light.color.vec() * light.intensity * kLightScale);
        p.set(base + "distance", light.distance);
        p.set(base + "decay", light.decay);
        p.set(base + "coneCos", std::cos(light.angle));
        // With an angle of 60 degrees and a penumbra of 0.5, coneCos is 0.5 and penumbraCos is cos
        // 30 = 0.87; a penumbra of 0 makes both equal.
        p.set(base + "penumbraCos", std::cos(light.angle * (1.0f - light.penumbra)));
    }
    for (std::size_t i = 0; i < lights.hemispheres.size(); ++i) {
        const HemisphereLight& light = *lights.hemispheres[i];
        const std::string base = "hemisphereLights[" + std::to_string(i) + "].";
        // The position is read as a direction from the world origin; a light at the origin falls
        // back to +Y.
        glm::vec3 up = light.getWorldPosition();
        up = glm::dot(up, up) > 0.0f ? glm::normalize(up) : glm::vec3(0, 1, 0);
        p.set(base + "direction", glm::normalize(viewRotation * up));
        p.set(base + "skyColor", light.color.vec() * light.intensity * kLightScale);
        p.set(base + "groundColor", light.groundColor.vec() * light.intensity * kLightScale);
    }
}

} // namespace scene3d::gl
