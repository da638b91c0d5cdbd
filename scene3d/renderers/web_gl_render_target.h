#pragma once

#include "scene3d/textures/texture.h"

#include <cstdint>
#include <memory>

namespace scene3d {

struct RenderTargetOptions {
    bool depthBuffer = true;
    int samples = 0;
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    ColorSpace colorSpace = ColorSpace::Linear;
    // HalfFloat and Float keep linear values above 1 (an HDR capture).
    TextureDataType type = TextureDataType::UnsignedByte;
};

// An offscreen colour (and depth) target. With `samples` above 0 the renderer
// draws into a multisampled buffer and resolves it into `texture()` when the
// frame is done, so the texture is always the plain, sampleable result.
class WebGLRenderTarget {
public:
    using Options = RenderTargetOptions;

    WebGLRenderTarget(int width, int height, Options options = {});
    ~WebGLRenderTarget();
    WebGLRenderTarget(const WebGLRenderTarget&) = delete;
    WebGLRenderTarget& operator=(const WebGLRenderTarget&) = delete;

    std::uint64_t id() const { return _id; }
    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _options.samples; }
    bool depthBuffer() const { return _options.depthBuffer; }
    TextureDataType type() const { return _options.type; }
    // Resizing drops the GPU storage; the renderer makes it again at the new size.
    void setSize(int width, int height);
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Bumped whenever the GPU storage must be made again.
    std::uint32_t version() const { return _version; }
    void dispose() { ++_version; }

private:
    std::uint64_t _id;
    int _width;
    int _height;
    Options _options;
    std::shared_ptr<Texture> _texture;
    std::uint32_t _version = 1;
};

} // namespace scene3d
