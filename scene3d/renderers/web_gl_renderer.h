#pragma once

#include "scene3d/math/color.h"
#include "scene3d/renderers/renderer_state.h"
#include "scene3d/textures/texture.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace scene3d {

class Camera;
class Object3D;
class Scene;
class WebGLRenderTarget;

enum class ToneMapping { None, ACESFilmic };
enum class ShadowMapType { Basic, PCF, PCFSoft };

struct RendererParameters {
    // The output keeps alpha; otherwise it is cleared opaque.
    bool alpha = false;
};

// Draws a scene with a camera into the current target: a render target, or
// the output framebuffer (the 3D view's own framebuffer; 0 by default). Needs
// its OpenGL ES 3 context current for every call, from construction to
// destruction; GL objects are made on first use and freed when their geometry,
// texture or target is gone, disposed, or the renderer is.
class WebGLRenderer : public RendererStateAccess {
public:
    using Parameters = RendererParameters;

    struct ShadowMapSettings {
        bool enabled = false;
        ShadowMapType type = ShadowMapType::PCFSoft;
        bool autoUpdate = true;
        bool needsUpdate = false;
    };

    struct Info {
        int drawCalls = 0;
        // Shadow maps drawn in the last frame (unchanged ones are kept).
        int shadowMapUpdates = 0;
        int triangles = 0;
        int points = 0;
        int lines = 0;
        int programs = 0;
        int geometries = 0;
        int textures = 0;
        // Prefiltered environment maps held.
        int environments = 0;
    };

    // Throws std::runtime_error when the GL entry points cannot be loaded.
    explicit WebGLRenderer(Parameters parameters = {});
    ~WebGLRenderer() override;
    WebGLRenderer(const WebGLRenderer&) = delete;
    WebGLRenderer& operator=(const WebGLRenderer&) = delete;

    // Logical size; the drawing buffer is this times the pixel ratio.
    void setSize(int width, int height);
    void setPixelRatio(float ratio);
    // The drawing buffer's exact pixel size (a view's surface texture), with
    // the ratio to logical pixels; overrides setSize times the ratio.
    void setDrawingBufferSize(int pixelWidth, int pixelHeight, float ratio);
    float pixelRatio() const;
    // Draws the output at this share of its size in each direction and
    // stretches it over the drawing buffer (1 by default; 0.25 to 1). A lever
    // for frames over budget, picked by AdaptiveRenderScale; render targets
    // are drawn at their own size.
    void setRenderScale(float scale);
    float renderScale() const;
    int drawingBufferWidth() const;
    int drawingBufferHeight() const;
    // The framebuffer drawn to when no render target is set.
    void setOutputFramebuffer(unsigned framebuffer);
    unsigned outputFramebuffer() const;

    void setClearColor(const Color& color, float alpha = 1.0f);
    Color clearColor() const;
    void setClearAlpha(float alpha);
    float clearAlpha() const;
    bool autoClear = true;
    void clear(bool color = true, bool depth = true, bool stencil = true);

    ToneMapping toneMapping = ToneMapping::None;
    float toneMappingExposure = 1.0f;
    // Encode the output framebuffer in sRGB (render targets keep their texture's colour space).
    ColorSpace outputColorSpace = ColorSpace::SRGB;
    ShadowMapSettings shadowMap;
    bool sortObjects = true;
    // Lays down the depth of the opaque meshes first, so the costly shading
    // runs once per pixel instead of once per overlapping surface (used when
    // a frame has two opaque meshes or more).
    bool depthPrepass = true;

    void setRenderTarget(WebGLRenderTarget* target);
    WebGLRenderTarget* renderTarget() const;
    void render(Scene& scene, Camera& camera);
    // RGBA8 rows bottom first, as GL reads them, from the current target.
    std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);
    // Linear RGBA floats, rows bottom first, from the current render target
    // (one of type HalfFloat or Float); empty otherwise.
    std::vector<float> readFloatPixels(int x, int y, int width, int height);

    const Info& info() const;

    // RendererStateAccess: the hooks for a context shared with another user.
    void resetState() override;
    void rebindOutputFramebuffer() override;
    // The narrower steps of the same hook.
    void forgetFramebufferBindings();
    void forgetViewportAndScissor();

    // Frees every GL object the renderer made.
    void dispose();

private:
    friend class PMREMGenerator;
    // Draws the scene from `position` into the six faces of a half-float cube
    // and prefilters it; throws std::runtime_error when that cannot be done.
    std::shared_ptr<Texture> prefilterScene(Scene& scene, int size, float near, float far,
                                            const glm::vec3& position);
    std::shared_ptr<Texture> prefilterEquirectangular(const std::shared_ptr<Texture>& image);

    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace scene3d
