#include "scene3d/textures/texture.h"

#include <atomic>
#include <stdexcept>

namespace scene3d {
namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
}

Texture::Texture() : _id(g_nextTextureId++) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, ColorSpace space)
    : Texture() {
    colorSpace = space;
    setData(width, height, std::move(rgba));
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::fromRgba(int width, int height, std::vector<std::uint8_t> rgba,
                                           ColorSpace colorSpace) {
    return std::make_shared<Texture>(width, height, std::move(rgba), colorSpace);
}

void Texture::setData(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("Texture data must hold width x height RGBA pixels");
    }
    _width = width;
    _height = height;
    _data = std::move(rgba);
    ++_version;
}

} // namespace scene3d
