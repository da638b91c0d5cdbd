/*
 * Forwards both kinds of environment source to the renderer, which does the filtering, and turns
 * each kind of failure into a null texture plus an optional message.
 */
#include "scene3d/extras/pmrem_generator.h"

#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/textures/texture.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace scene3d {

std::shared_ptr<Texture> PMREMGenerator::fromScene(Scene& scene, float near, float far,
                                                   const glm::vec3& position, int size,
                                                   std::string* error) {
    // Clamping comes first so that a negative size never reaches the unsigned conversion. The
    // result is a power of two from 16 to 1024: 300 becomes 512, and 5 becomes 16.
    size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(size, 16, 1024))));
    try {
        return _renderer.prefilterScene(scene, size, near, far, position);
    } catch (const std::runtime_error& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
    }
    return nullptr;
}

std::shared_ptr<Texture> PMREMGenerator::fromEquirectangular(const std::shared_ptr<Texture>& image,
                                                             std::string* error) {
    std::shared_ptr<Texture> result = _renderer.prefilterEquirectangular(image);
    if (!result && error != nullptr) {
        *error = "the image is not an equirectangular environment, or half floats cannot be drawn";
    }
    return result;
}

} // namespace scene3d
