#pragma once

#include "scene3d/renderers/gl/gl_handle.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace scene3d {
class Texture;
}

namespace scene3d::gl {

class Program;
class RenderContext;

// Prefiltered environments for image-based light, kept as the mips of a
// half-float cube map: mip i holds the radiance convolved with GGX of
// roughness i / maxMip (mip 0 sharp, the last mip, 4 texels a side, for
// roughness 1). The irradiance for diffuse light is kept as nine spherical
// harmonic coefficients, so it costs no texture fetch.
class EnvironmentMaps {
public:
    struct Map {
        std::weak_ptr<Texture> source;
        std::uint32_t version = 0;
        TextureName cube;
        int size = 0;
        int maxMip = 0;
        // E(n) = sum of these times 1, y, z, x, xy, yz, 3z^2 - 1, xz, x^2 - y^2 of the world
        // normal.
        std::array<glm::vec3, 9> irradiance{};
    };

    // A half-float cube with a mip chain and a depth buffer to draw the
    // environment into, one face at a time.
    struct Capture {
        TextureName cube;
        Renderbuffer depth;
        Framebuffer framebuffer;
        int size = 0;
    };

    EnvironmentMaps();
    ~EnvironmentMaps();

    // The map of an environment texture: one made by prefilter(), or that of
    // an equirectangular image, made once per version of it. Null for other
    // textures, or when this context cannot draw into half floats.
    const Map* get(RenderContext& context, const std::shared_ptr<Texture>& texture);

    // Throws std::runtime_error when half-float cubes cannot be drawn into.
    Capture makeCapture(RenderContext& context, int size);
    // Binds the capture's framebuffer with `face` (GL order +x, -x, +y, -y, +z, -z) attached.
    void bindFace(RenderContext& context, Capture& capture, int face);
    // Prefilters a filled capture into a new environment texture (kept until the texture goes).
    std::shared_ptr<Texture> prefilter(RenderContext& context, Capture& capture);
    // The same for an equirectangular image; null when it is none or cannot be drawn.
    std::shared_ptr<Texture> fromEquirectangular(RenderContext& context,
                                                 const std::shared_ptr<Texture>& image);

    void collectGarbage();
    void clear() { _maps.clear(); }
    int count() const { return static_cast<int>(_maps.size()); }

private:
    static bool isEquirectangularImage(const std::shared_ptr<Texture>& texture);
    Map fromImage(RenderContext& context, const std::shared_ptr<Texture>& image);
    Map build(RenderContext& context, Capture& capture);
    void drawEquirectangular(RenderContext& context, const std::shared_ptr<Texture>& image,
                             Capture& capture);

    std::unordered_map<std::uint64_t, Map> _maps;
    std::unique_ptr<Program> _prefilter;
    std::unique_ptr<Program> _equirectangular;
};

} // namespace scene3d::gl
