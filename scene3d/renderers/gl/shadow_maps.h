#pragma once

#include "scene3d/renderers/gl/gl_handle.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <unordered_map>

namespace scene3d {
class Object3D;
}

namespace scene3d::gl {

class RenderContext;
struct FrameLights;

// The depth maps of the shadow-casting directional lights, one per light,
// kept between frames and dropped with the light.
class ShadowMaps {
public:
    struct Map {
        Framebuffer framebuffer;
        TextureName depth;
        glm::ivec2 size{0};
        // World position to shadow-map coordinates (0..1 in x, y and depth).
        glm::mat4 matrix{1.0f};
        bool used = false;
        int filter = -1;
        // What the map was last drawn from: the light, its camera and every caster's pose.
        std::uint64_t signature = 0;
    };

    // Brings the maps of the lights' first `directionalShadows` entries up to
    // date. With autoUpdate a map is drawn again only when its light, its
    // shadow camera or any caster in its view changed (moved, deformed, hidden,
    // edited); needsUpdate draws every map once regardless.
    void render(RenderContext& context, Object3D& root, const FrameLights& lights,
                WebGLRenderer::ShadowMapSettings& settings);
    const Map* find(std::uint64_t lightId) const;
    void clear() { _maps.clear(); }

private:
    std::unordered_map<std::uint64_t, Map> _maps;
};

} // namespace scene3d::gl
