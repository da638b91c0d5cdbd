#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace scene3d {

class Scene;
class Texture;
class WebGLRenderer;

// Makes prefiltered environment maps ("PMREM") for image-based light: the
// environment is drawn into a half-float cube (linear colours above 1 stay),
// then convolved with GGX for a range of roughness into the mips of a second
// cube, and its irradiance is kept as spherical harmonics. The result is a
// texture for Scene::environment or MeshStandardMaterial::envMap on the same
// renderer; its GPU storage lives as long as the texture.
class PMREMGenerator {
public:
    explicit PMREMGenerator(WebGLRenderer& renderer) : _renderer(renderer) {}

    // The scene as seen from `position`, `size` texels to a cube face. Null
    // with `error` set when the context cannot draw half floats.
    std::shared_ptr<Texture> fromScene(Scene& scene, float near = 0.1f, float far = 100.0f,
                                       const glm::vec3& position = glm::vec3(0.0f), int size = 256,
                                       std::string* error = nullptr);
    // An equirectangular image (mapping EquirectangularReflection; float data keeps HDR).
    std::shared_ptr<Texture> fromEquirectangular(const std::shared_ptr<Texture>& image,
                                                 std::string* error = nullptr);

private:
    WebGLRenderer& _renderer;
};

} // namespace scene3d
