/*
 * Keeps the description of an offscreen target without making any GL calls: it clamps the size and
 * sample count, mirrors the size into the texture it hands out, and raises a version number when
 * the GPU storage has to be made again.
 */
#include "scene3d/renderers/web_gl_render_target.h"

#include <algorithm>
#include <atomic>

namespace scene3d {
namespace {
std::atomic<std::uint64_t> g_nextTargetId{1};
}

WebGLRenderTarget::WebGLRenderTarget(int width, int height, Options options)
    : _id(g_nextTargetId++), _width(std::max(1, width)), _height(std::max(1, height)),
      _options(options), _texture(std::make_shared<Texture>()) {
    _options.samples = std::clamp(_options.samples, 0, 16);
    _texture->_renderTarget = true;
    _texture->_width = _width;
    _texture->_height = _height;
    _texture->minFilter = options.minFilter;
    _texture->magFilter = options.magFilter;
    _texture->colorSpace = options.colorSpace;
    _texture->generateMipmaps = false;
    _texture->flipY = false;
}

WebGLRenderTarget::~WebGLRenderTarget() = default;

void WebGLRenderTarget::setSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size returns before the version is raised, so repeating it does not mark the
    // storage as outdated.
    if (width == _width && height == _height) {
        return;
    }
    _width = width;
    _height = height;
    _texture->_width = width;
    _texture->_height = height;
    ++_version;
}

} // namespace scene3d
